#pragma once

namespace cl {

class TypeRegistry;

// The advertisement widgets of the panels (each once).
void registerServiceTypes(TypeRegistry& registry);

}  // namespace cl
