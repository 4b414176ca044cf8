#pragma once

namespace cl {

class TypeRegistry;

// Registers the behaviours of the play scene folder.
void registerPlayTypes(TypeRegistry& registry);

}  // namespace cl
