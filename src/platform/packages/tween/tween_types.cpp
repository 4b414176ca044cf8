/*
 * Makes the punch behaviour known to a type registry under its own class name.
 */
#include "platform/packages/tween/tween_types.h"

#include "platform/engine/reflection.h"
#include "platform/packages/tween/tween_animation.h"

namespace cl {

void registerTweenTypes(TypeRegistry& registry) {
  registry.add<TweenAnimation>("TweenAnimation");
}

}  // namespace cl
