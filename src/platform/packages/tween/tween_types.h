#pragma once

namespace cl {

class TypeRegistry;

// Registers TweenAnimation (once).
void registerTweenTypes(TypeRegistry& registry);

}  // namespace cl
