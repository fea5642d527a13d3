// Loading libdbus-1 and its calls by name (dbus_library.h).
#include "linux_common/dbus_library.h"

#include <dlfcn.h>

const dbus_calls *dbus_library(void)
{
    static int tried;
    static dbus_calls calls;
    static const dbus_calls *loaded;
    if (tried)
        return loaded;
    tried = 1;
    void *handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return 0;
    // All or nothing: a library lacking one call is not used at all.
#define MOONY_DBUS_LOOKUP(name)                                                                    \
    calls.name = (decltype(&::name))dlsym(handle, #name);                                          \
    if (!calls.name) {                                                                             \
        dlclose(handle);                                                                           \
        return 0;                                                                                  \
    }
    MOONY_DBUS_CALLS(MOONY_DBUS_LOOKUP)
#undef MOONY_DBUS_LOOKUP
    loaded = &calls;
    return loaded;
}
