// The program record and the ways from a pet or a window to its cat. Everything starts
// zeroed: no window, nothing stopped.
#include "win32/program.h"

program_record program;

HWND owner_window(void) { return program.cats[0].window; }

cat_record *cat_of(const pet_state_record *pet)
{
    cat_record *cat = pet ? (cat_record *)pet_host(pet) : NULL;
    return cat && cat->window ? cat : NULL;
}

cat_record *cat_of_window(HWND window)
{
    if (!window)
        return NULL;
    for (int k = 0; k < max_cats; k++)
        if (program.cats[k].window == window)
            return &program.cats[k];
    return NULL;
}
