// A stand-in toolkit module for the end-to-end case x11.module_faults: the right build tag
// in its section, but a table of another version behind it, as a module half rebuilt would
// be. The program must refuse it when it reads the table, after loading it.
#include "linux_common/ui_module.h"

__attribute__((section(UI_MODULE_SECTION), used)) static const char build_tag[] = UI_MODULE_BUILD;

static const int other_table[2] = {ui_module_version - 1, 16};

extern "C" const ui_module *moony_ui_module(void) { return (const ui_module *)other_table; }
