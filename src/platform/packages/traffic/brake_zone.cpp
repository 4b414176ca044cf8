/*
 * Exposes the zone's speed limit to the reflection system under the name targetSpeed.
 */
#include "platform/packages/traffic/brake_zone.h"

#include "platform/engine/reflection.h"

namespace cl {

void BrakeZone::reflect(TypeBuilder<BrakeZone>& t) {
  t.field("targetSpeed", &BrakeZone::targetSpeed);
}

}  // namespace cl
