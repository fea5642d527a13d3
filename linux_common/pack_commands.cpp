// --check-pack and --export-pack for the Linux programs and the simulator: the pack read
// through the folder reader and checked by the engine, the built-in cat's sheet and
// silhouette joined into one RGBA sheet and written with its script.
#include "linux_common/pack_commands.h"

#include <stdint.h>
#include <stdlib.h>

#include "linux_common/artwork.h"
#include "linux_common/pack_folder.h"
#include "resources/resource_ids.h"

int load_pack_folder(const char *folder, pet_pack *pack, FILE *out, int all, const char *program)
{
    static pack_messages messages;  // some 13 KB: kept off the stack
    clear_pack_messages(&messages);
    pack_folder_bytes bytes;
    int ok = read_pack_folder(folder, &bytes, &messages) &&
             read_pet_pack(&bytes.files, pack, &messages);
    free_pack_folder(&bytes);
    for (int32_t i = 0; i < messages.count; i++) {
        if (all)
            fprintf(out, "%s\n", messages.lines[i]);
        else if (messages.is_error[i])
            fprintf(out, "%s: %s\n", program, messages.lines[i]);
    }
    int32_t left_out = messages.errors + messages.warnings - messages.count;
    if (left_out > 0)
        fprintf(out, "%s: %d more not shown\n", folder, (int)left_out);
    return ok;
}

int check_pack_command(const char *folder)
{
    static pet_pack pack;
    int ok = load_pack_folder(folder, &pack, stdout, 1, "");
    if (ok)
        free_pet_pack(&pack);
    return fflush(stdout) == 0 && ok ? 0 : 1;
}

int export_pack_command(const char *folder, const char *program)
{
    const art_image *sprites = artwork(IDB_SPRITES);
    const art_image *silhouette = artwork(IDB_SILHOUETTE);
    if (!sprites || !silhouette || sprites->width != silhouette->width ||
        sprites->height != silhouette->height) {
        fprintf(stderr, "%s: the built-in artwork is missing\n", program);
        return 1;
    }
    size_t count = (size_t)sprites->width * (size_t)sprites->height;
    uint8_t *rgba = (uint8_t *)malloc(count * 4);
    if (!rgba) {
        fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
    // The sheet's pixels, with the silhouette as their alpha.
    for (size_t at = 0; at < count; at++) {
        uint32_t pixel = art_pixel(sprites, at);
        rgba[at * 4] = (uint8_t)(pixel >> 16);
        rgba[at * 4 + 1] = (uint8_t)(pixel >> 8);
        rgba[at * 4 + 2] = (uint8_t)pixel;
        rgba[at * 4 + 3] = art_pixel(silhouette, at) != 0 ? 255 : 0;
    }
    written_pack pack;
    int ok = write_builtin_pack(rgba, sprites->width, sprites->height, &pack);
    free(rgba);
    char error[512] = "out of memory";
    ok = ok && write_pack_folder(folder, &pack, error, sizeof error);
    free_written_pack(&pack);
    if (!ok) {
        fprintf(stderr, "%s: %s\n", program, error);
        return 1;
    }
    return 0;
}
