#pragma once

namespace cl {

class TypeRegistry;

// Registers the behaviours of the menu folder.
void registerMenuTypes(TypeRegistry& registry);

}  // namespace cl
