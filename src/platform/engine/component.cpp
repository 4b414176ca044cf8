/*
 * Forwards a component's lookups to its scene object and type record, which must both be set
 * beforehand.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace cl {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::typeName() const { return type_->name; }

}  // namespace cl
