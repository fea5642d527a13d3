// The committed artwork: the sprite sheet and its silhouette mask, the About box bitmaps, the
// icon and the cursors, read straight from resources/ with a small reader of our own, so
// that a regenerated picture that breaks what the program relies on fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Colour components as plain ints, so palette bytes compare directly with the constants below.
struct rgb {
    int r, g, b;
};

bool operator==(const rgb &a, const rgb &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// What read_dib learned of a BMP; ok is 1 only when every check passed and every pixel was read,
// and when it is 0 the other fields may be partly filled.
struct dib {
    int ok;
    int header_size, width, height, planes, bits, compression, colours_used;
    long file_size, declared_size, data_offset;
    std::vector<rgb> palette;
    std::vector<int> index;  // palette index per pixel, top row first
    // Rows are kept top first, so (x, y) is entry y * width + x; no bounds check is made.
    int at(int x, int y) const { return index[(size_t)y * (size_t)width + (size_t)x]; }
    rgb colour(int x, int y) const { return palette[(size_t)at(x, y)]; }
};

// The sheet's background colour; the sheet tests require that it only surrounds the cats.
const rgb key_colour = {255, 255, 0};
// The sheet is 20 columns by 6 rows of 42-pixel cells, 840 by 252 pixels; the first 108 cells hold
// images and the remaining 12 must be white.
const int cell = 42, columns = 20, rows = 6, images = 108;

std::vector<unsigned char> read_file(const char *name)
{
    std::vector<unsigned char> bytes;
    // MOONY_SOURCE_DIR is a macro the tests are built with; a file that cannot be opened gives an
    // empty vector, which read_dib turns away by its size.
    std::string path = std::string(MOONY_SOURCE_DIR) + "/" + name;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

// Little-endian fields, as BMP, ICO and CUR files store them.
long u16(const std::vector<unsigned char> &b, size_t at) { return b[at] | (b[at + 1] << 8); }

long u32(const std::vector<unsigned char> &b, size_t at)
{
    // Assembled in unsigned long so the top byte's shift by 24 does not overflow an int.
    return (long)((unsigned long)b[at] | ((unsigned long)b[at + 1] << 8) | ((unsigned long)b[at + 2] << 16) |
                  ((unsigned long)b[at + 3] << 24));
}

// Rows are padded to whole 32-bit words: 7 pixels at 4 bits are 28 bits, one word, 4 bytes; 840
// pixels at 4 bits are exactly 420 bytes; 269 pixels at 8 bits pad to 272 bytes.
int row_stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Palette indices of one packed DIB row, leftmost pixel in the high bits of a byte.
int packed_pixel(const unsigned char *row, int x, int bits)
{
    // Example for 4 bits and x = 3: two pixels per byte, shift 8 - 4 * 2 = 0, so the low nibble of
    // byte 1; for 1 bit and x = 0 the shift is 7, the top bit.
    int per_byte = 8 / bits;
    int shift = 8 - bits * (x % per_byte + 1);
    return (row[x / per_byte] >> shift) & ((1 << bits) - 1);
}

// Reads a paletted, uncompressed BMP file; ok is 0 when the file is not one.
dib read_dib(const char *name)
{
    dib d = {};
    std::vector<unsigned char> b = read_file(name);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, after which the palette
    // starts.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return d;
    d.file_size = (long)b.size();
    // The file header's size at 2 and pixel offset at 10, then the BITMAPINFOHEADER's size, width,
    // height, planes, bit count, compression and colours used.
    d.declared_size = u32(b, 2);
    d.data_offset = u32(b, 10);
    d.header_size = (int)u32(b, 14);
    d.width = (int)u32(b, 18);
    d.height = (int)u32(b, 22);
    d.planes = (int)u16(b, 26);
    d.bits = (int)u16(b, 28);
    d.compression = (int)u32(b, 30);
    d.colours_used = (int)u32(b, 46);
    // Only the 40-byte header, no compression, a positive height (rows stored bottom-up) and 1, 4
    // or 8 bits per pixel are accepted.
    if (d.header_size != 40 || d.compression != 0 || d.width <= 0 || d.height <= 0 ||
        (d.bits != 1 && d.bits != 4 && d.bits != 8))
        return d;
    // A colours-used count of 0 means the full table of 2 to the power of the bit count.
    int colours = d.colours_used ? d.colours_used : 1 << d.bits;
    if (colours > (1 << d.bits) || 54 + 4 * (size_t)colours > b.size())
        return d;
    // Each palette entry is stored blue, green, red, then a reserved byte.
    for (int i = 0; i < colours; i++)
        d.palette.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
    int stride = row_stride(d.width, d.bits);
    // All rows must fit between the data offset and the end of the file, or the file is turned
    // away before any pixel is read.
    if ((size_t)d.data_offset + (size_t)stride * (size_t)d.height > b.size())
        return d;
    d.index.resize((size_t)d.width * (size_t)d.height);
    for (int y = 0; y < d.height; y++) {
        // rows are stored bottom-up
        const unsigned char *row = &b[(size_t)d.data_offset + (size_t)stride * (size_t)(d.height - 1 - y)];
        for (int x = 0; x < d.width; x++) {
            int v = packed_pixel(row, x, d.bits);
            // An index past the palette makes the whole file not ok.
            if (v >= colours)
                return d;
            d.index[(size_t)y * (size_t)d.width + (size_t)x] = v;
        }
    }
    d.ok = 1;
    return d;
}

// The committed sheet and mask are read once for all the sheet tests.
const dib &sheet()
{
    // Read on the first call only; a failed read stays failed, and every test using it stops at
    // its ASSERT on ok.
    static dib d = read_dib("resources/sprites.bmp");
    return d;
}

const dib &mask()
{
    static dib d = read_dib("resources/silhouette.bmp");
    return d;
}

bool is_key(const dib &d, int x, int y) { return d.colour(x, y) == key_colour; }

// Images are numbered from 1, row by row: image 21 starts at (0, 42) and image 108 at (7 * 42, 5 *
// 42) = (294, 210).
int cell_x(int n) { return (n - 1) % columns * cell; }
int cell_y(int n) { return (n - 1) / columns * cell; }

}  // namespace

TEST(Artwork, BitmapFormats)
{
    struct {
        const char *file;
        int width, height, bits;
    } cases[] = {
        {"resources/sprites.bmp", 840, 252, 4},    {"resources/silhouette.bmp", 840, 252, 1},
        {"resources/logo.bmp", 269, 80, 8},        {"resources/film_frame.bmp", 70, 65, 4},
        {"resources/perforation.bmp", 7, 5, 4},    {"resources/portrait.bmp", 100, 107, 8},
    };
    for (const auto &c : cases) {
        dib d = read_dib(c.file);
        ASSERT_EQ(1, d.ok) << c.file << " is not an uncompressed paletted bottom-up BMP";
        EXPECT_EQ(c.width, d.width) << c.file;
        EXPECT_EQ(c.height, d.height) << c.file;
        EXPECT_EQ(c.bits, d.bits) << c.file;
        EXPECT_EQ(1, d.planes) << c.file;
        // The palette's length equals 2 to the power of the bit count, so the file holds a full
        // colour table.
        EXPECT_EQ(1 << c.bits, (int)d.palette.size()) << c.file << ": full colour table";
        EXPECT_EQ(d.file_size, d.declared_size) << c.file;
        // The pixel rows end exactly at the end of the file, with nothing after them.
        EXPECT_EQ(d.file_size, d.data_offset + (long)row_stride(d.width, d.bits) * d.height) << c.file;
    }
}

TEST(Artwork, SheetKeyColourIsBackgroundOnly)
{
    const dib &s = sheet();
    ASSERT_EQ(1, s.ok);
    int key_entries = 0;
    for (const rgb &c : s.palette)
        key_entries += c == key_colour;
    EXPECT_EQ(1, key_entries) << "one colour table entry is the key colour, no cat colour equals it";

    for (int n = 1; n <= images; n++) {
        int x0 = cell_x(n), y0 = cell_y(n);
        // every key pixel must be reachable from the cell's border through key pixels: a key
        // pixel enclosed by the cat would let the desktop show through it
        std::vector<char> seen(cell * cell, 0);
        std::vector<int> todo;
        int border_cat = 0, key_total = 0;
        // One pass over the cell counts key pixels, counts cat pixels on the border, and seeds the
        // fill with every key pixel on the border.
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++) {
                bool key = is_key(s, x0 + x, y0 + y);
                key_total += key;
                bool border = x == 0 || y == 0 || x == cell - 1 || y == cell - 1;
                if (border && !key)
                    border_cat++;
                if (border && key) {
                    seen[y * cell + x] = 1;
                    todo.push_back(y * cell + x);
                }
            }
        int reached = (int)todo.size();
        // Depth-first fill through the four side neighbours over key pixels; seen keeps each pixel
        // from being counted twice.
        while (!todo.empty()) {
            int p = todo.back();
            todo.pop_back();
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; k++) {
                int x = p % cell + dx[k], y = p / cell + dy[k];
                if (x < 0 || y < 0 || x >= cell || y >= cell || seen[y * cell + x] || !is_key(s, x0 + x, y0 + y))
                    continue;
                seen[y * cell + x] = 1;
                reached++;
                todo.push_back(y * cell + x);
            }
        }
        EXPECT_EQ(0, border_cat) << "image " << n << " touches its cell's edge";
        // The counts match only if every key pixel was reached; a key pixel joined to the rest
        // only at a corner counts as enclosed.
        EXPECT_EQ(key_total, reached) << "image " << n << " has key-coloured holes inside the cat";
    }
}

TEST(Artwork, UnusedCellsAreWhite)
{
    const dib &s = sheet();
    ASSERT_EQ(1, s.ok);
    const rgb white = {255, 255, 255};
    // Cells 109 to 120 lie past the last image.
    for (int n = images + 1; n <= columns * rows; n++) {
        int off = 0;
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++)
                off += !(s.colour(cell_x(n) + x, cell_y(n) + y) == white);
        EXPECT_EQ(0, off) << "cell " << n << ": pixels that are not white";
    }
}

TEST(Artwork, SilhouetteIsTheSheetsNonKeyPixels)
{
    const dib &s = sheet();
    const dib &m = mask();
    ASSERT_EQ(1, s.ok);
    ASSERT_EQ(1, m.ok);
    ASSERT_EQ(2u, m.palette.size());
    EXPECT_TRUE(m.palette[0] == (rgb{0, 0, 0})) << "entry 0 black";
    EXPECT_TRUE(m.palette[1] == (rgb{255, 255, 255})) << "entry 1 white";
    ASSERT_EQ(s.width, m.width);
    ASSERT_EQ(s.height, m.height);
    // In the mask, index 0 marks key pixels and 1 cat pixels; wrong++ == 0 keeps only the first
    // mismatch's place for the message.
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++)
            if (m.at(x, y) != (is_key(s, x, y) ? 0 : 1) && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
    EXPECT_EQ(0, wrong) << "mask pixels that disagree with the sheet, first at (" << first_x << ", " << first_y
                        << ")";
}

TEST(Artwork, EachCatIsOnePieceOfDecentSize)
{
    const dib &m = mask();
    ASSERT_EQ(1, m.ok);
    for (int n = 1; n <= images; n++) {
        int x0 = cell_x(n), y0 = cell_y(n);
        std::vector<char> seen(cell * cell, 0);
        int total = 0, start = -1;
        // Counts the cat pixels (nonzero mask index) and notes the first one in row order as the
        // fill's start.
        for (int p = 0; p < cell * cell; p++)
            if (m.at(x0 + p % cell, y0 + p / cell)) {
                total++;
                if (start < 0)
                    start = p;
            }
        ASSERT_GT(total, 0) << "image " << n << " is empty";
        // flood the first piece with 8-connectivity; a stray pixel would stay unreached
        std::vector<int> todo(1, start);
        seen[start] = 1;
        int reached = 1;
        while (!todo.empty()) {
            int p = todo.back();
            todo.pop_back();
            // Eight neighbours: pixels touching only at a corner belong to the same piece.
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int x = p % cell + dx, y = p / cell + dy;
                    if (x < 0 || y < 0 || x >= cell || y >= cell || seen[y * cell + x] || !m.at(x0 + x, y0 + y))
                        continue;
                    seen[y * cell + x] = 1;
                    reached++;
                    todo.push_back(y * cell + x);
                }
        }
        EXPECT_EQ(total, reached) << "image " << n << " is not one 8-connected piece";
        // 600 is about a third of the cell's 1764 pixels.
        EXPECT_GE(total, 600) << "image " << n << ": the cat is too small to read at 42 by 42";
    }
}

TEST(Artwork, FilmFrameGeometry)
{
    dib d = read_dib("resources/film_frame.bmp");
    ASSERT_EQ(1, d.ok);
    const rgb black = {0, 0, 0}, white = {255, 255, 255};
    int wrong = 0;
    for (int y = 0; y < d.height; y++)
        for (int x = 0; x < d.width; x++) {
            // The expected picture: black side bands over columns 0 to 10 and 59 to 69, black bars
            // over rows 3 to 7 and 57 to 61, white elsewhere.
            bool band = x <= 10 || x >= 59;
            bool bar = (y >= 3 && y <= 7) || (y >= 57 && y <= 61);
            const rgb &want = band || bar ? black : white;
            // Each mismatch is reported; the seventh is tagged " (stopping)" because wrong is 6
            // when tested, and the check below then ends the test.
            if (!(d.colour(x, y) == want))
                ADD_FAILURE() << "film frame pixel (" << x << ", " << y << ") is " << d.colour(x, y).r << ","
                              << d.colour(x, y).g << "," << d.colour(x, y).b << (wrong++ > 5 ? " (stopping)" : "");
            if (wrong > 6)
                return;
        }
}

TEST(Artwork, PerforationHole)
{
    dib d = read_dib("resources/perforation.bmp");
    ASSERT_EQ(1, d.ok);
    for (int y = 0; y < d.height; y++)
        for (int x = 0; x < d.width; x++) {
            // Only the four corner pixels are grey 128; every other pixel is white.
            bool corner = (x == 0 || x == d.width - 1) && (y == 0 || y == d.height - 1);
            rgb want = corner ? rgb{128, 128, 128} : rgb{255, 255, 255};
            EXPECT_TRUE(d.colour(x, y) == want) << "perforation pixel (" << x << ", " << y << ")";
        }
}

TEST(Artwork, LogoAndPortraitBackgrounds)
{
    struct {
        const char *file;
        rgb background;
    } cases[] = {{"resources/logo.bmp", {0, 0, 0}}, {"resources/portrait.bmp", {255, 255, 255}}};
    for (const auto &c : cases) {
        dib d = read_dib(c.file);
        ASSERT_EQ(1, d.ok) << c.file;
        int corners = 0, art = 0, yellow = 0;
        for (int y = 0; y < d.height; y++)
            for (int x = 0; x < d.width; x++) {
                // All four corner pixels must show the background, more than an eighth of the
                // pixels must differ from it, and none may be the sheet's key colour.
                bool bg = d.colour(x, y) == c.background;
                art += !bg;
                yellow += d.colour(x, y) == key_colour;
                if ((x == 0 || x == d.width - 1) && (y == 0 || y == d.height - 1))
                    corners += bg;
            }
        EXPECT_EQ(4, corners) << c.file << ": corners show the background";
        EXPECT_GT(art, d.width * d.height / 8) << c.file << ": too little artwork";
        EXPECT_EQ(0, yellow) << c.file << ": key yellow pixels";
    }
}

namespace {

// One directory entry; hot_x and hot_y are read from the bytes where a cursor keeps its hot spot.
struct icon_entry {
    int width, height, hot_x, hot_y;
    long size, offset;
};

// Directory of an ICO (type 1) or CUR (type 2) file; an empty list when malformed.
std::vector<icon_entry> icon_directory(const std::vector<unsigned char> &b, int type)
{
    std::vector<icon_entry> out;
    // The 6-byte directory header is a 0 word, the type and the image count, followed by 16 bytes
    // per image.
    if (b.size() < 6 || u16(b, 0) != 0 || u16(b, 2) != type)
        return out;
    long count = u16(b, 4);
    if (6 + 16 * (size_t)count > b.size())
        return out;
    for (long i = 0; i < count; i++) {
        size_t e = 6 + 16 * (size_t)i;
        // A width or height byte of 0 stands for 256.
        icon_entry it = {b[e] ? b[e] : 256, b[e + 1] ? b[e + 1] : 256, (int)u16(b, e + 4), (int)u16(b, e + 6),
                         u32(b, e + 8), u32(b, e + 12)};
        // Each image must be at least a 40-byte header long and lie inside the file; one bad entry
        // empties the whole list.
        if (it.offset < 0 || it.size < 40 || (size_t)(it.offset + it.size) > b.size())
            return std::vector<icon_entry>();
        out.push_back(it);
    }
    return out;
}

// 1 when the AND mask of the image leaves pixel (x, y) opaque.
int opaque_at(const std::vector<unsigned char> &b, const icon_entry &e, int x, int y)
{
    // The image starts with a BITMAPINFOHEADER: bit count at 14 and colours used at 32; a count of
    // 0 at 8 bits or fewer means a full table.
    size_t h = (size_t)e.offset;
    int bits = (int)u16(b, h + 14);
    int colours = (int)u32(b, h + 32);
    if (!colours && bits <= 8)
        colours = 1 << bits;
    size_t xor_size = (size_t)row_stride(e.width, bits) * (size_t)e.height;
    // The AND mask follows the header, the palette and the XOR bitmap, sized with the directory's
    // height, not the header's doubled one.
    size_t and_at = h + 40 + 4 * (size_t)colours + xor_size;
    // Mask rows are stored bottom-up at 1 bit per pixel, padded to 32 bits; a 0 bit leaves the
    // pixel opaque.
    size_t row = and_at + (size_t)row_stride(e.width, 1) * (size_t)(e.height - 1 - y);
    return packed_pixel(&b[row], x, 1) == 0;
}

}  // namespace

TEST(Artwork, IconHoldsThreeSizes)
{
    std::vector<unsigned char> b = read_file("resources/moony-paws.ico");
    std::vector<icon_entry> dir = icon_directory(b, 1);
    ASSERT_EQ(3u, dir.size()) << "icon directory";
    const int sizes[] = {16, 32, 48};
    for (int s : sizes) {
        int found = 0;
        for (const icon_entry &e : dir)
            if (e.width == s && e.height == s) {
                found = 1;
                EXPECT_EQ(40, u32(b, (size_t)e.offset)) << s << "px image header";
                // The header's height counts the XOR and AND halves, so it is twice the image's.
                EXPECT_EQ(2 * s, u32(b, (size_t)e.offset + 8)) << s << "px image: XOR and AND halves";
                int opaque = 0;
                for (int y = 0; y < s; y++)
                    for (int x = 0; x < s; x++)
                        opaque += opaque_at(b, e, x, y);
                // More than a third of each image must be opaque.
                EXPECT_GT(opaque, s * s / 3) << s << "px image is mostly transparent";
            }
        EXPECT_EQ(1, found) << s << "px image";
    }
}

TEST(Artwork, CursorsHaveSaneHotSpots)
{
    struct {
        const char *file;
        int x_min, x_max, y_min, y_max;
    } cases[] = {
        {"resources/cat.cur", 0, 2, 0, 2},      // the arrow's tip, top left
        {"resources/grab.cur", 8, 24, 8, 24},   // inside the closed hand
    };
    for (const auto &c : cases) {
        std::vector<unsigned char> b = read_file(c.file);
        std::vector<icon_entry> dir = icon_directory(b, 2);
        // Exactly one 32 by 32 image per cursor, whose header height of 64 again counts both
        // halves.
        ASSERT_EQ(1u, dir.size()) << c.file;
        const icon_entry &e = dir[0];
        EXPECT_EQ(32, e.width) << c.file;
        EXPECT_EQ(32, e.height) << c.file;
        EXPECT_EQ(64, u32(b, (size_t)e.offset + 8)) << c.file << ": XOR and AND halves";
        EXPECT_GE(e.hot_x, c.x_min) << c.file;
        EXPECT_LE(e.hot_x, c.x_max) << c.file;
        EXPECT_GE(e.hot_y, c.y_min) << c.file;
        EXPECT_LE(e.hot_y, c.y_max) << c.file;
        // The hot spot must fall on an opaque pixel of the drawing.
        EXPECT_EQ(1, opaque_at(b, e, e.hot_x, e.hot_y)) << c.file << ": the hot spot is on the drawing";
    }
}
