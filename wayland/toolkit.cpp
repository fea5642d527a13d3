// The Wayland program's toolkit module (toolkit.h): its X display tried before FLTK touches
// one, since FLTK would end the program at its first window without it.
#include "wayland/toolkit.h"

#include <stdio.h>
#include <stdlib.h>

#include "linux_common/event_loop.h"
#include "linux_common/settings_store.h"

static const char *lack = "";

const char *toolkit_lack(void) { return lack; }

const ui_module *toolkit(void)
{
    static int tried;
    static const ui_module *loaded;
    if (tried)
        return loaded;
    tried = 1;
    const ui_module *module = load_ui_module();
    if (!module) {
        lack = "without its toolkit module";
        return 0;
    }
    if (!module->start(NULL, NULL)) {
        lack = "without an X server";
        const char *name = getenv("DISPLAY");
        char where[160];
        if (name && name[0])
            snprintf(where, sizeof where, "none answers at DISPLAY=%.100s", name);
        else
            snprintf(where, sizeof where, "DISPLAY is not set");
        fprintf(stderr,
                "moony-paws: the boxes and dialogs need an X server (XWayland), and %s: "
                "messages come here (and to the desktop's notifications), and the settings can be "
                "edited in %s\n",
                where, settings_file_path());
        return 0;
    }
    // A Wayland client sees no other window, so has no window tops to walk on.
    module->refuse_walk_on_windows("Wayland shows programs no other window's place");
    loop_hand_to_toolkit(module);
    loaded = module;
    return loaded;
}
