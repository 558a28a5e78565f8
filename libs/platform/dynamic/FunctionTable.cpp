#include "platform/dynamic/FunctionTable.h"

#include "platform/device/Device.h"

#include <dlfcn.h>

namespace platform {

void* openSharedLibrary(const char* soname) {
    // Local: the library's names stay out of the lookups of libraries loaded later.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) log("Cannot load %s: %s\n", soname, dlerror());
    return library;
}

void* findLibraryFunction(void* library, const char* soname, const char* name) {
    void* address = dlsym(library, name);
    if (!address) log("Cannot load %s: it has no function %s\n", soname, name);
    return address;
}

} // namespace platform
