#include "platform/packages/webview/plugin_class.h"
