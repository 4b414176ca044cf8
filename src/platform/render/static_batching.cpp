/*
 * Registers cellSize with the type system as StaticBatching's one reflected field.
 */
#include "platform/render/static_batching.h"

#include "platform/engine/reflection.h"

namespace cl {

void StaticBatching::reflect(TypeBuilder<StaticBatching>& t) {
  t.field("cellSize", &StaticBatching::cellSize);
}

}  // namespace cl
