// The packs a program's cats run, read once per name and kept with the group.
#include "behaviour/pet_packs.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/pack.h"
#include "behaviour/platform.h"

static char forced_folder[4096];  // --pack's folder, for every cat; empty: none

// A folder too long for the room is kept cut, so that it fails to open and gets its box.
void use_pack_folder(const char *folder)
{
    snprintf(forced_folder, sizeof forced_folder, "%s", folder ? folder : "");
}

// The one box for a pack that cannot be used; a long folder name is cut, the reason kept.
static void refuse(const char *pack, const char *first_error)
{
    char text[pack_message_size + 2 * 64 + 128];
    snprintf(text, sizeof text, "The pet pack \"%.128s\" cannot be used:\n%s\nThe built-in cat runs in its place.",
             pack, first_error ? first_error : "");
    platform_message(text, message_warning);
}

// Reads and checks the pack in folder, shown to the user as label; none (after its box)
// when it cannot be used.
static pet_pack *read_pack(const char *folder, const char *label)
{
    static pack_messages messages;  // some 13 KB: kept off the stack
    clear_pack_messages(&messages);
    pet_pack *pack = (pet_pack *)block_alloc(sizeof(pet_pack));
    if (!pack) {
        refuse(label, "out of memory");
        return 0;
    }
    void *kept = 0;
    pack_files files;
    memset(&files, 0, sizeof files);
    int ok = platform_read_pack_files(folder, &files, &kept, &messages) &&
             read_pet_pack(&files, pack, &messages);
    platform_free_pack_files(kept);
    if (!ok) {
        block_free(pack);
        refuse(label, first_pack_error(&messages));
        return 0;
    }
    return pack;
}

// The pack called name, read at its first naming; none for one that cannot be used.
static pet_pack *pack_named(pet_group *group, const char *name, const char *names[max_cats])
{
    for (int32_t k = 0; k < group->pack_count; k++)
        if (strcmp(names[k], name) == 0)
            return group->packs[k];
    if (group->pack_count >= max_cats)
        return 0;
    pet_pack *pack = 0;
    char folder[4096];
    if (!pack_name_valid(name))
        refuse(name, "Pet: a pack is named by its folder's name alone, without \"/\", \"\\\" or \"..\"");
    else if (!platform_find_pack(name, folder, (int32_t)sizeof folder))
        refuse(name, "Pet: no pack folder of that name was found");
    else
        pack = read_pack(folder, name);
    // A failed name is remembered too, so that it gets one box however many cats name it.
    group->packs[group->pack_count] = pack;
    names[group->pack_count++] = name;
    return pack;
}

void load_group_packs(pet_group *group, const char *pet_list, int32_t cats,
                      const pet_pack *packs[max_cats])
{
    for (int32_t k = 0; k < max_cats; k++)
        packs[k] = 0;
    if (forced_folder[0]) {
        pet_pack *pack = read_pack(forced_folder, forced_folder);
        group->packs[0] = pack;
        group->pack_count = 1;
        for (int32_t k = 0; k < cats && k < max_cats; k++)
            packs[k] = pack;
        return;
    }
    static char wanted[max_cats][2 * pack_text_size];  // long enough to see a name too long
    const char *names[max_cats];
    for (int32_t k = 0; k < cats && k < max_cats; k++) {
        if (pet_for_cat(pet_list, k, wanted[k], (int32_t)sizeof wanted[k]) == 0)
            continue;
        packs[k] = pack_named(group, wanted[k], names);
    }
}

void free_group_packs(pet_group *group)
{
    for (int32_t k = 0; k < group->pack_count; k++) {
        if (!group->packs[k])
            continue;
        free_pet_pack(group->packs[k]);
        block_free(group->packs[k]);
        group->packs[k] = 0;
    }
    group->pack_count = 0;
}
