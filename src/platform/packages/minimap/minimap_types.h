#pragma once

namespace cl {

class TypeRegistry;

// Registers MinimapController (once).
void registerMinimapTypes(TypeRegistry& registry);

}  // namespace cl
