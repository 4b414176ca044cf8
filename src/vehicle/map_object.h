#pragma once

#include "platform/packages/minimap/map_icon_record.h"

namespace cl {

// One marked object of the level and its icon on the map (`icon`, `owner`). The minimap
// controller keeps the list of them, so the record is the minimap package's own type.
using MapObject = MapIconRecord;

}  // namespace cl
