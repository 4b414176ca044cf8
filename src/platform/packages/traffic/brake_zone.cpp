#include "platform/packages/traffic/brake_zone.h"
