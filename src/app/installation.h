#pragma once

namespace cl {

class TypeRegistry;

// Every folder's component types, each folder's registration once, lower layers (and so every
// base type) first. The application and the tests that run the whole game register through it.
void registerAllTypes(TypeRegistry& types);

}  // namespace cl
