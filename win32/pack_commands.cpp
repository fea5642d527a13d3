// --check-pack and --export-pack on Windows: a GUI program has no terminal, so the check's
// lines go into one box, and the built-in cat is read back from the exe's own bitmaps.
#include "win32/pack_commands.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/cells.h"
#include "behaviour/pack.h"
#include "behaviour/platform.h"
#include "resources/resource_ids.h"
#include "win32/artwork.h"
#include "win32/message.h"
#include "win32/pack_files.h"
#include "win32/silhouette.h"

// Room for every kept line and the sentences around them.
static char answer[pack_message_count * pack_message_size + 1024];

// The files' bytes are freed as soon as they are parsed, and the parsed pack is freed at once when
// it was read, because only the messages are used afterwards.
int check_pack_command(const char *folder)
{
    static pack_messages messages;  // some 13 KB: kept off the stack
    static pet_pack pack;
    clear_pack_messages(&messages);
    void *kept = 0;
    pack_files files;
    memset(&files, 0, sizeof files);
    int ok = platform_read_pack_files(folder, &files, &kept, &messages) &&
             read_pet_pack(&files, &pack, &messages);
    platform_free_pack_files(kept);
    if (ok)
        free_pet_pack(&pack);
    size_t used = 0;
    // snprintf returns the length it would have written, so after truncation used can reach or
    // pass sizeof answer; every later append tests used first and is skipped.
    for (int32_t i = 0; i < messages.count && used < sizeof answer; i++)
        used += (size_t)snprintf(answer + used, sizeof answer - used, "%s\n", messages.lines[i]);
    // The messages hold only the first lines, while the totals count all of them. For example, 70
    // errors and 5 warnings with 64 kept lines give "11 more not shown."
    int32_t left_out = messages.errors + messages.warnings - messages.count;
    if (left_out > 0 && used < sizeof answer)
        used += (size_t)snprintf(answer + used, sizeof answer - used, "%d more not shown.\n",
                                 (int)left_out);
    // The verdict is set apart by a blank line only when lines came before it. Any failure
    // outranks warnings, in both the text and the icon.
    if (used < sizeof answer)
        snprintf(answer + used, sizeof answer - used, "%sThe pet pack \"%s\" %s.",
                 used ? "\n" : "", folder,
                 !ok ? "cannot run" : messages.warnings ? "would run, with these warnings"
                                                        : "would run");
    UINT icon = !ok ? MB_ICONERROR : messages.warnings ? MB_ICONWARNING : MB_ICONINFORMATION;
    show_message(NULL, answer, icon);
    return ok ? pack_command_ok : pack_command_failed;
}

// Both bitmaps come from the exe's resources and must have the same nonzero size. The sprites are
// read as 32-bit rows from the top, and the silhouette as 1-bit rows.
unsigned char *builtin_sheet_rgba(int *width, int *height)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HBITMAP sprites = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_SPRITES));
    HBITMAP silhouette = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_SILHOUETTE));
    HDC screen = GetDC(NULL);
    BITMAP sprites_size = {}, mask_size = {};
    unsigned char *rgba = NULL;
    uint8_t *bits = NULL;
    int ok = sprites && silhouette && screen &&
             GetObjectA(sprites, sizeof sprites_size, &sprites_size) &&
             GetObjectA(silhouette, sizeof mask_size, &mask_size) &&
             sprites_size.bmWidth == mask_size.bmWidth &&
             sprites_size.bmHeight == mask_size.bmHeight && sprites_size.bmWidth > 0 &&
             sprites_size.bmHeight > 0;
    int w = ok ? sprites_size.bmWidth : 0, h = ok ? sprites_size.bmHeight : 0;
    // Each 1-bit row is padded to a 4-byte boundary. For w = 100: (107 / 8) = 13 bytes, which
    // rounds up to 16.
    size_t stride = ((size_t)(w + 7) / 8 + 3) / 4 * 4;
    if (ok) {
        rgba = (unsigned char *)block_alloc((size_t)w * h * 4);
        bits = (uint8_t *)block_alloc(stride * h);
        ok = rgba && bits;
    }
    // This runs even after a failure, with w and h at 0. The && chain then skips GetDIBits, and
    // the loop below never runs.
    BITMAPINFO format = top_down_format(w, h);
    int inverted = 0;
    ok = ok && GetDIBits(screen, sprites, 0, (UINT)h, rgba, &format, DIB_RGB_COLORS) == h &&
         read_silhouette_bits(screen, silhouette, w, h, bits, &inverted);
    // The DIB's blue, green, red, unused become red, green, blue, alpha.
    for (int y = 0; ok && y < h; y++) {
        // The silhouette rows are indexed from the bottom, so image row y uses row h - 1 - y.
        const uint8_t *row = bits + (size_t)(h - 1 - y) * stride;
        for (int x = 0; x < w; x++) {
            unsigned char *pixel = rgba + ((size_t)y * w + x) * 4;
            unsigned char blue = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = blue;
            // Bit x is read from byte x / 8, most significant bit first. For x = 10 that is byte
            // 1, mask 0x20. The inverted flag swaps which bit value marks the cat.
            int cat = (row[x / 8] & (0x80 >> (x % 8))) != 0;
            pixel[3] = cat != inverted ? 255 : 0;
        }
    }
    // Cleanup runs on every path. bits is always freed, while rgba is freed only on failure;
    // otherwise the caller owns it.
    if (screen)
        ReleaseDC(NULL, screen);
    if (sprites)
        DeleteObject(sprites);
    if (silhouette)
        DeleteObject(silhouette);
    block_free(bits);
    if (!ok) {
        block_free(rgba);
        return NULL;
    }
    *width = w;
    *height = h;
    return rgba;
}

// The error starts as the artwork message, and each later step that fails overwrites it. The
// pixels are freed before the files are written, and the written pack is freed on every path.
int export_pack_command(const char *folder)
{
    int width = 0, height = 0;
    unsigned char *rgba = builtin_sheet_rgba(&width, &height);
    char error[600] = "The built-in cat's artwork cannot be read.";
    written_pack pack;
    memset(&pack, 0, sizeof pack);
    int ok = rgba != NULL;
    if (ok && !write_builtin_pack(rgba, width, height, &pack)) {
        snprintf(error, sizeof error, "Out of memory.");
        ok = 0;
    }
    block_free(rgba);
    char reason[512];
    if (ok && !write_pack_files(folder, &pack, reason, sizeof reason)) {
        snprintf(error, sizeof error, "The built-in cat cannot be written as a pet pack:\n%s",
                 reason);
        ok = 0;
    }
    free_written_pack(&pack);
    if (!ok)
        show_message(NULL, error, MB_ICONERROR);
    return ok ? pack_command_ok : pack_command_failed;
}
