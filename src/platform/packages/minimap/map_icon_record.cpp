#include "platform/packages/minimap/map_icon_record.h"
