// Mesa's software driver keeps a few allocations per GL context until the process ends, and it
// is unloaded before the leak check runs, which then cannot name it. Keeping its libraries
// loaded lets the suppressions below name them; our own code is not suppressed.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libglapi\n";
}

namespace {
struct KeepDriverLoaded {
  KeepDriverLoaded() {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libglapi.so.0"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
};
const KeepDriverLoaded keep;
}  // namespace
