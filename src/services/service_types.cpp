#include "services/service_types.h"

#include "platform/engine/reflection.h"
#include "services/watch_video.h"

namespace cl {

void registerServiceTypes(TypeRegistry& registry) {
  registry.add<WatchVideo>("WatchVideo");
}

}  // namespace cl
