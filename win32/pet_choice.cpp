// The Option dialog's Pet row. The list of pets is read as the dialog opens: the built-in
// cat first, then each pack folder beside the exe by the Name its pet.ini gives, sorted,
// the folder in brackets when two share a Name. The Pet value is edited in a copy that OK
// saves with the other keys; a saved name no folder answers to is listed as it is, so that
// OK does not lose it.
#include "win32/pet_choice.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/pack_files.h"

enum { most_listed = 128 };

static const char builtin_label[] = "Moony (built-in)";

struct listed_pet {
    char folder[2 * pack_text_size];  // the Pet name; empty for the built-in cat
    char label[4 * pack_text_size];
};

static listed_pet listed[most_listed + 1];
static int listed_count;
static char pet_list[pet_list_size];

static int by_name(const void *a, const void *b)
{
    const found_pack *x = (const found_pack *)a, *y = (const found_pack *)b;
    int order = _stricmp(x->name, y->name);
    return order ? order : strcmp(x->folder, y->folder);
}

static void add_item(HWND combo, const char *text, LPARAM data)
{
    // The names are UTF-8; the control takes them wide.
    wchar_t wide[4 * pack_text_size];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, (int)(sizeof wide / sizeof wide[0])) <= 0)
        return;
    LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)wide);
    if (at >= 0)
        SendMessageW(combo, CB_SETITEMDATA, (WPARAM)at, data);
}

static void list_pets(HWND combo)
{
    static found_pack found[most_listed];
    int count = (int)find_pack_folders(found, most_listed);
    for (int k = 0; k < count; k++)
        if (!found[k].name[0])
            snprintf(found[k].name, sizeof found[k].name, "%s", found[k].folder);
    qsort(found, (size_t)count, sizeof found[0], by_name);
    listed_count = 0;
    listed[listed_count].folder[0] = 0;
    snprintf(listed[listed_count].label, sizeof listed[0].label, "%s", builtin_label);
    listed_count++;
    for (int k = 0; k < count; k++) {
        int shared = (k > 0 && strcmp(found[k - 1].name, found[k].name) == 0) ||
                     (k + 1 < count && strcmp(found[k + 1].name, found[k].name) == 0);
        listed_pet &pet = listed[listed_count++];
        snprintf(pet.folder, sizeof pet.folder, "%s", found[k].folder);
        if (shared)
            snprintf(pet.label, sizeof pet.label, "%s (%s)", found[k].name, found[k].folder);
        else
            snprintf(pet.label, sizeof pet.label, "%s", found[k].name);
    }
    // The combo box keeps the order given: it has no CBS_SORT.
    for (int k = 0; k < listed_count; k++)
        add_item(combo, listed[k].label, k);
}

// The item of the pet named folder, added at the end when no folder answered to it.
static LRESULT item_of(HWND combo, const char *folder)
{
    LRESULT items = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT at = 0; at < items; at++) {
        LRESULT k = SendMessageW(combo, CB_GETITEMDATA, (WPARAM)at, 0);
        if (k >= 0 && k < listed_count && strcmp(listed[k].folder, folder) == 0)
            return at;
    }
    if (listed_count > most_listed)
        return 0;
    listed_pet &pet = listed[listed_count];
    snprintf(pet.folder, sizeof pet.folder, "%s", folder);
    snprintf(pet.label, sizeof pet.label, "%s", folder);
    add_item(combo, pet.label, listed_count);
    listed_count++;
    return SendMessageW(combo, CB_GETCOUNT, 0, 0) - 1;
}

// The cat the Cat drop-down names: -1 for "All".
static int chosen_cat(HWND dialog)
{
    LRESULT at = SendDlgItemMessageW(dialog, IDC_PET_CAT, CB_GETCURSEL, 0, 0);
    return at <= 0 ? -1 : (int)at - 1;
}

// "All" shows cat 1's pet.
static void show_cats_pet(HWND dialog)
{
    int cat = chosen_cat(dialog);
    char name[2 * pack_text_size];
    pet_for_cat(pet_list, cat < 0 ? 0 : cat, name, (int32_t)sizeof name);
    HWND combo = GetDlgItem(dialog, IDC_PET);
    SendMessageW(combo, CB_SETCURSEL, (WPARAM)item_of(combo, name), 0);
}

void show_pet_choice(HWND dialog, const char *list)
{
    snprintf(pet_list, sizeof pet_list, "%s", list);
    HWND pets = GetDlgItem(dialog, IDC_PET);
    HWND cats = GetDlgItem(dialog, IDC_PET_CAT);
    list_pets(pets);
    add_item(cats, "All", 0);
    for (int k = 1; k <= max_cats; k++) {
        char number[8];
        snprintf(number, sizeof number, "%d", k);
        add_item(cats, number, k);
    }
    SendMessageW(cats, CB_SETCURSEL, 0, 0);
    show_cats_pet(dialog);
}

int pet_choice_changed(HWND dialog, int id)
{
    if (id == IDC_PET_CAT) {
        show_cats_pet(dialog);
        return 1;
    }
    if (id != IDC_PET)
        return 0;
    LRESULT at = SendDlgItemMessageW(dialog, IDC_PET, CB_GETCURSEL, 0, 0);
    LRESULT k = at >= 0 ? SendDlgItemMessageW(dialog, IDC_PET, CB_GETITEMDATA, (WPARAM)at, 0) : -1;
    // A choice the list cannot hold (it would not fit) is undone on the spot.
    if (k < 0 || k >= listed_count ||
        !set_pet_for_cat(pet_list, max_cats, chosen_cat(dialog), listed[k].folder))
        show_cats_pet(dialog);
    return 1;
}

const char *chosen_pet_list(void) { return pet_list; }
