// Renders the Wayland menu's labels at build time, so that the program draws its text
// without a font library: each label at 1 to 4 times the menu's base size, hinted for that
// size (each is sharp, not a blown-up copy), its "&" letter underlined as the X11 menu and
// Windows underline it, written as coverage tables into a C++ source for wayland/artwork.h.
//
// Usage: render-labels FONT.ttf OUTPUT.cpp
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ft2build.h>
#include FT_FREETYPE_H

enum { scales = 4, base_pixels = 12 };

// The letter after "&" is the item's key (wayland/menu.cpp), and is underlined.
static const char *const labels[] = {"&Continue", "&Option", "&About Moony Paws", "&Exit"};
enum { label_count = sizeof labels / sizeof labels[0] };

struct rendered {
    int width;
    int height;
    int baseline;
    unsigned char *coverage;
};

static int fail(const char *what)
{
    fprintf(stderr, "render-labels: %s\n", what);
    return 1;
}

// One line of text on a box as high as the font's line at this size, so that every label
// of one size sits on the same baseline.
static int render(FT_Face face, const char *text, rendered *out)
{
    int ascent = (int)((face->size->metrics.ascender + 63) >> 6);
    int descent = (int)((-face->size->metrics.descender + 63) >> 6);
    // The underline from the font's own metrics, at least a pixel thick and a pixel below
    // the baseline: rows ascent + under_gap to that plus under_rows, under the key's advance.
    long y_scale = face->size->metrics.y_scale;
    int under_gap = (int)((FT_MulFix(-face->underline_position, y_scale) + 32) >> 6);
    int under_rows = (int)((FT_MulFix(face->underline_thickness, y_scale) + 32) >> 6);
    if (under_gap < 1)
        under_gap = 1;
    if (under_rows < 1)
        under_rows = 1;
    if (descent < under_gap + under_rows)
        descent = under_gap + under_rows;
    int width = 0, under_left = -1, under_right = -1;
    for (const char *c = text; *c; c++) {
        if (*c == '&') {
            under_left = width;
            continue;
        }
        if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_DEFAULT))
            return 0;
        width += (int)((face->glyph->advance.x + 32) >> 6);
        if (under_left >= 0 && under_right < 0)
            under_right = width;
    }
    width += 2;  // a glyph's ink may pass its advance a little
    out->width = width;
    out->height = ascent + descent;
    out->baseline = ascent;
    out->coverage = (unsigned char *)calloc((size_t)width * (size_t)out->height, 1);
    if (!out->coverage)
        return 0;
    int pen = 0;
    for (const char *c = text; *c; c++) {
        if (*c == '&')
            continue;
        if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER))
            return 0;
        FT_Bitmap *bitmap = &face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap->rows; row++) {
            int y = ascent - face->glyph->bitmap_top + (int)row;
            for (unsigned column = 0; column < bitmap->width; column++) {
                int x = pen + face->glyph->bitmap_left + (int)column;
                if (x < 0 || x >= width || y < 0 || y >= out->height)
                    continue;
                unsigned char value = bitmap->buffer[row * (unsigned)bitmap->pitch + column];
                unsigned char *target = &out->coverage[(size_t)y * (size_t)width + (size_t)x];
                if (value > *target)
                    *target = value;
            }
        }
        pen += (int)((face->glyph->advance.x + 32) >> 6);
    }
    // The key's advance less the pixel of space most letters keep on their right.
    for (int y = ascent + under_gap; under_left >= 0 && y < ascent + under_gap + under_rows; y++)
        memset(&out->coverage[(size_t)y * (size_t)width + (size_t)under_left], 255,
               (size_t)(under_right - under_left - 1));
    return 1;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: render-labels FONT.ttf OUTPUT.cpp");
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face))
        return fail("cannot read the font");
    FILE *out = fopen(argv[2], "w");
    if (!out)
        return fail("cannot write the output");
    const char *font_name = strrchr(argv[1], '/') ? strrchr(argv[1], '/') + 1 : argv[1];
    fprintf(out, "// Made by tools/wayland/render-labels from %s; do not edit.\n", font_name);
    fprintf(out, "#include \"wayland/artwork.h\"\n\n");
    rendered all[scales][label_count];
    for (int s = 0; s < scales; s++) {
        if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)(base_pixels * (s + 1))))
            return fail("the font has no such size");
        for (int l = 0; l < label_count; l++) {
            if (!render(face, labels[l], &all[s][l]))
                return fail("cannot render a label");
            fprintf(out, "static const uint8_t label_%d_%d[] = {", s, l);
            size_t bytes = (size_t)all[s][l].width * (size_t)all[s][l].height;
            for (size_t i = 0; i < bytes; i++)
                fprintf(out, "%s%d,", i % 24 ? "" : "\n    ", all[s][l].coverage[i]);
            fprintf(out, "\n};\n");
        }
    }
    fprintf(out, "\nconst menu_label menu_labels[menu_label_scales][menu_label_count] = {\n");
    for (int s = 0; s < scales; s++) {
        fprintf(out, "    {");
        for (int l = 0; l < label_count; l++)
            fprintf(out, "{%d, %d, %d, label_%d_%d}%s", all[s][l].width, all[s][l].height,
                    all[s][l].baseline, s, l, l + 1 < label_count ? ", " : "");
        fprintf(out, "},\n");
    }
    fprintf(out, "};\n");
    if (fclose(out) != 0)
        return fail("cannot write the output");
    return 0;
}
