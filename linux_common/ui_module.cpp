// Loading the toolkit module (ui_module.h): the one dlopen of the program, at the first
// menu, dialog or message box.
#include "linux_common/ui_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include "linux_common/backend_choice.h"
#include "linux_common/module_check.h"

#ifndef MOONY_INSTALLED_UI_MODULE
#define MOONY_INSTALLED_UI_MODULE "/usr/lib/x86_64-linux-gnu/moony-paws/moony-paws-ui.so"
#endif

static const char module_name[] = "moony-paws-ui.so";

// The module's table from the file, or 0 with the reason in `why`.
static const ui_module *open_module(const char *file, char *why, size_t why_size)
{
    // dlopen maps a cut file as it is and the program dies at the first page past its end,
    // and a module of another build may not even get through its own start: neither is
    // loaded.
    if (!check_module_path(file, UI_MODULE_SECTION, UI_MODULE_BUILD, why, why_size))
        return 0;
    // Every symbol resolved now: one the program lacks is a refusal here, not a crash at
    // the first dialog.
    void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *error = dlerror();
        snprintf(why, why_size, "%.300s", error ? error : file);
        return 0;
    }
    ui_module_entry entry = (ui_module_entry)dlsym(handle, UI_MODULE_ENTRY);
    const ui_module *module = entry ? entry() : 0;
    if (!module || module->version != ui_module_version || module->size != (int)sizeof(ui_module)) {
        snprintf(why, why_size, "%.300s is of another build", file);
        dlclose(handle);
        return 0;
    }
    return module;
}

const ui_module *load_ui_module(void)
{
    static int tried;
    static const ui_module *module;
    if (tried)
        return module;
    tried = 1;
    char why[400] = "";
    char folder[PATH_MAX];
    char file[PATH_MAX + sizeof module_name];
    program_folder(folder, sizeof folder);
    int length = snprintf(file, sizeof file, "%s%s", folder, module_name);
    // One beside the program is its own build's; the installed one is the package's.
    if (folder[0] && length > 0 && (size_t)length < sizeof file && access(file, R_OK) == 0)
        module = open_module(file, why, sizeof why);
    else
        module = open_module(MOONY_INSTALLED_UI_MODULE, why, sizeof why);
    if (!module)
        fprintf(stderr, "moony-paws: the menu and dialogs cannot be shown: %s\n", why);
    return module;
}
