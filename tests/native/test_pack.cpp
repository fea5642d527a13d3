// Pet packs checked to the line: the built-in cat written as a pack reads back and lives as
// the built-in one, and a table of damaged packs, each with the first error a user sees.
// Every file is handed over in a heap buffer of exactly its length.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "behaviour/tick.h"
#include "support/recorders.h"

// Holds the three files of a pack as raw bytes, with one flag per file that hands that file over
// as missing.
struct pack_text {
    std::string ini, script, sheet;
    bool no_ini, no_script, no_sheet;
};

// The built-in cat as a pack, over a sheet of the built-in size whose pixels do not matter.
static pack_text builtin_pack(int32_t width = 840, int32_t height = 252)
{
    // The size is cast to size_t before multiplying, so the byte count is computed in size_t
    // rather than int. With the defaults that is 840 × 252 × 4 = 846720 bytes, all set to 255.
    std::vector<uint8_t> rgba((size_t)width * height * 4, 255);
    written_pack written;
    EXPECT_EQ(1, write_builtin_pack(rgba.data(), width, height, &written));
    // Each file is built from its pointer and length rather than read up to a terminator, because
    // the sheet is binary PNG data. The copies are made before the written buffers are freed, so
    // the returned pack owns its text.
    pack_text pack = {std::string(written.ini, written.ini_size),
                      std::string(written.script, written.script_size),
                      std::string((const char *)written.sheet, written.sheet_size), false, false, false};
    free_written_pack(&written);
    return pack;
}

// Allocates a block the exact length of the text. An empty text still gets a one-byte block so
// there is a pointer to pass, but the size handed over stays 0.
struct exact_copy {
    char *data;
    explicit exact_copy(const std::string &text) : data(new char[text.size() ? text.size() : 1])
    {
        memcpy(data, text.data(), text.size());
    }
    ~exact_copy() { delete[] data; }
};

// Reads a pack; the messages as lines, and whether it would run.
static int check(const pack_text &text, std::vector<std::string> *lines, pet_pack *kept = 0)
{
    // These copies live only until check returns, and read_pet_pack reads them within the call.
    exact_copy ini(text.ini), script(text.script), sheet(text.sheet);
    pack_files files = {};
    files.ini = {ini.data, text.ini.size(), text.no_ini, 0, 0};
    files.script = {script.data, text.script.size(), text.no_script, 0, 0};
    files.sheet = {sheet.data, text.sheet.size(), text.no_sheet, 0, 0};
    // A missing pet.ini is handed over as a null pointer. A missing script or sheet keeps its
    // buffer and only sets its flag.
    if (text.no_ini)
        files.ini.data = 0;
    // The message list is reused across calls and emptied before each read, so the returned lines
    // come from this read alone.
    static pack_messages messages;
    clear_pack_messages(&messages);
    pet_pack pack;
    int ok = read_pet_pack(&files, &pack, &messages);
    lines->clear();
    for (int i = 0; i < messages.count; i++)
        lines->push_back(messages.lines[i]);
    // On success the pack either goes to the caller, who must call free_pet_pack, or is freed
    // here. On failure nothing is freed, so the leak checks after the tests rely on read_pet_pack
    // leaving nothing allocated when it fails.
    if (ok && kept)
        *kept = pack;
    else if (ok)
        free_pet_pack(&pack);
    return ok;
}

// Only the first occurrence is replaced. If the text is not found, the test fails and the text
// comes back unchanged, so a table row cannot quietly test the good pack.
static std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The line number of the first line of text holding needle.
static int line_of(const std::string &text, const std::string &needle)
{
    size_t at = text.find(needle);
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); i++)
        line += text[i] == '\n';
    return line;
}

// A 1024 by 768 screen without margins, at scale 1.
static pet_world plain_world(void)
{
    screen_rect screen = {0, 0, 1024, 768};
    screen_margins none = {0, 0, 0, 0};
    pet_world world;
    make_world(&screen, &none, 1, 42, &world);
    return world;
}

TEST(Pack, TheBuiltInCatAsAPackLivesAsTheBuiltInOne)
{
    std::vector<std::string> lines;
    pet_pack pack;
    ASSERT_EQ(1, check(builtin_pack(), &lines, &pack)) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(std::vector<std::string>{}, lines) << "no warning either";
    // 840 / 42 gives 20 columns and 252 / 42 gives 6 rows. The sheet therefore has room for 120
    // cells, of which the built-in cat uses 108.
    EXPECT_STREQ("Moony", pack.name);
    EXPECT_EQ(42, pack.cell_width);
    EXPECT_EQ(108, pack.cells);
    EXPECT_EQ(20, pack.columns);

    pet_world world = plain_world();
    Settings settings;
    set_default_settings(&settings);
    // A fixed seed makes the 3000 ticks repeatable. The two pets tick in turn and are compared
    // after every step, so the first tick where they differ is the one reported.
    random_use_fixed_seed(31);
    pet_state_record *built_in = pet_start(&world, &settings, 0);
    pet_state_record *packed = pet_start_pack(&world, &settings, 0, &pack);
    ASSERT_TRUE(built_in && packed);
    for (int t = 0; t < 3000; t++) {
        pet_tick(built_in);
        pet_tick(packed);
        ASSERT_EQ(built_in->current_action, packed->current_action) << "tick " << t;
        ASSERT_EQ(built_in->x, packed->x) << "tick " << t;
        ASSERT_EQ(built_in->y, packed->y) << "tick " << t;
        ASSERT_EQ(built_in->draw_image, packed->draw_image) << "tick " << t;
    }
    free_pet_state(built_in);
    free_pet_state(packed);
    free_pet_pack(&pack);
    // Puts the time seed back, so later tests do not run on the fixed sequence.
    random_use_time_seed();
    EXPECT_EQ(0, allocation_live_blocks());
}

TEST(Pack, DamagedPacksNameTheirFirstErrorToTheLine)
{
    const pack_text good = builtin_pack();
    // These line numbers are taken from the good text. They still hold in the damaged copies
    // because each edit replaces text within a line rather than adding or removing lines.
    const int first_next = line_of(good.script, "Next = 1-6,");
    const int cell_width = line_of(good.ini, "Cell Width");
    std::string huge_sheet = good.sheet;
    // Only the PNG's width field is changed and the chunk's CRC is left as it was. So the first
    // error the reader reports is the checksum, ahead of any size limit.
    huge_sheet[16] = 0, huge_sheet[17] = 0, huge_sheet[18] = 0x13, huge_sheet[19] = (char)0x88;  // 5000 wide
    struct row {
        const char *what;
        pack_text pack;
        std::string first_error;
    };
    // The "image past the cells" row expects the line after [Action 55]. With Cells=100, the first
    // image number above 100 is reached on that line.
    std::vector<row> rows = {
        {"a reference to a missing action",
         {good.ini, replaced(good.script, "Next = 1-6,2-24,3-10,6-3,7-3,10-10,13-4,15-4,21-12,24-6,27-6,42-6,53-3,63-3",
                             "Next = 99-100"), good.sheet, 0, 0, 0},
         "script.txt:" + std::to_string(first_next) + ": error: For action 1, invalid ratio 1000, or next action 99"},
        {"a bad number", {replaced(good.ini, "Cell Width=42", "Cell Width=4x2"), good.script, good.sheet, 0, 0, 0},
         "pet.ini:" + std::to_string(cell_width) + ": error: Cell Width must be a whole number from 16 to 256 (it is '4x2')"},
        {"a 0 by 0 cell", {replaced(replaced(good.ini, "Cell Width=42", "Cell Width=0"), "Cell Height=42", "Cell Height=0"),
                           good.script, good.sheet, 0, 0, 0},
         "pet.ini:" + std::to_string(cell_width) + ": error: Cell Width must be a whole number from 16 to 256 (it is '0')"},
        {"a truncated PNG", {good.ini, good.script, good.sheet.substr(0, 5000), 0, 0, 0}, "sheet.png: error: cut short"},
        {"a sheet that is not whole cells", {replaced(good.ini, "Cell Width=42", "Cell Width=41"), good.script, good.sheet, 0, 0, 0},
         "sheet.png: error: 840 by 252 pixels is not whole cells of 41 by 42 (pet.ini's Cell Width and Cell Height)"},
        {"a missing file", {good.ini, "", good.sheet, 0, 1, 0}, "script.txt: error: missing"},
        {"a sheet over the limit", {good.ini, good.script, huge_sheet, 0, 0, 0}, "sheet.png: error: damaged (a chunk's checksum)"},
        {"more cells than the sheet holds", {replaced(good.ini, "Cells=108", "Cells=121"), good.script, good.sheet, 0, 0, 0},
         "pet.ini:" + std::to_string(line_of(good.ini, "Cells=")) + ": error: Cells is 121, but the sheet holds 120"},
        {"an image past the cells", {replaced(good.ini, "Cells=108", "Cells=100"), good.script, good.sheet, 0, 0, 0},
         "script.txt:" + std::to_string(line_of(good.script, "[Action 55]") + 1) + ": error: Invalid image no. for animation action : 55 ..."},
        {"an unknown key", {good.ini, replaced(good.script, "Dx = -5", "Dxx = -5"), good.sheet, 0, 0, 0},
         "script.txt:" + std::to_string(line_of(good.script, "Dx = -5")) + ": error: unknown key 'Dxx' (Images, Next, Dx, Dy, X Bound, Y Bound, Needed Dx, Needed Dy, Same Ratio, Dislike, Drag Start, Drag End)"},
        {"actions out of order", {good.ini, replaced(good.script, "[Action 3]", "[Action 4]"), good.sheet, 0, 0, 0},
         "script.txt:" + std::to_string(line_of(good.script, "[Action 3]")) + ": error: [Action 4] where [Action 3] comes next"},
        {"no [Pet]", {"[Cat]\nName=x\n", good.script, good.sheet, 0, 0, 0}, "pet.ini: error: no [Pet] section"},
        {"not a PNG", {good.ini, good.script, "GIF89a....", 0, 0, 0}, "sheet.png: error: not a PNG file"},
        {"a NUL in the script", {good.ini, replaced(good.script, "[Action 2]", std::string("[Action\0 2]", 11)), good.sheet, 0, 0, 0},
         "script.txt:" + std::to_string(line_of(good.script, "[Action 2]")) + ": error: a NUL byte in the text"},
    };
    // Every row must be refused and must say why, but only the first line is compared. Later lines
    // may vary with what the first fault hides.
    for (const row &r : rows) {
        std::vector<std::string> lines;
        EXPECT_EQ(0, check(r.pack, &lines)) << r.what;
        if (lines.empty())
            ADD_FAILURE() << "no message: " << r.what;
        if (lines.empty())
            continue;
        EXPECT_EQ(r.first_error, lines[0]) << r.what;
    }
    // Failed reads must also free everything they allocated.
    EXPECT_EQ(0, allocation_live_blocks());
}

// Every problem is listed, not only the first, and warnings beside the errors.
TEST(Pack, EveryErrorIsListed)
{
    const pack_text good = builtin_pack();
    // Puts one fault in each of the three files: a cell height of 999, an unknown script key, and
    // a sheet cut to 100 bytes. The expected lines come in file order: pet.ini, script.txt, then
    // sheet.png.
    pack_text bad = {replaced(good.ini, "Cell Height=42", "Cell Height=999"),
                     replaced(good.script, "Same Ratio = 1", "Colour = 1"), good.sheet.substr(0, 100), 0, 0, 0};
    std::vector<std::string> lines;
    EXPECT_EQ(0, check(bad, &lines));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(0u, lines[0].find("pet.ini:"));
    EXPECT_EQ(0u, lines[1].find("script.txt:"));
    EXPECT_EQ(0u, lines[2].find("sheet.png: error: cut short"));

    // Adds an X Bound to action 1, which has no horizontal movement. This yields only a warning,
    // so the pack still reads.
    pack_text warned = {good.ini, replaced(good.script, "Same Ratio = 1\n", "Same Ratio = 1\nX Bound = 1-100\n"), good.sheet, 0, 0, 0};
    EXPECT_EQ(1, check(warned, &lines)) << "a warning does not stop a pack";
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("script.txt:" + std::to_string(line_of(warned.script, "X Bound = 1-100")) +
                  ": warning: Action [1] have defined X bounding action list but have no horizontal movement",
              lines[0]);
}

TEST(Pack, PetNamesAreFolderNamesOnly)
{
    for (const char *name : {"moony", "Mäuschen", "tabby-2", "a.b"})
        EXPECT_EQ(1, pack_name_valid(name)) << name;
    for (const char *name : {"", ".", "..", "../x", "a/b", "a\\b", "c:", "x..y", "tab\tbed"})
        EXPECT_EQ(0, pack_name_valid(name)) << name;
}

// A pack without About sequences runs, and its film shows its first image.
TEST(Pack, NoAboutSequencesAPlainFilm)
{
    // Everything from [About] onward is cut away. If the marker were absent, find would return
    // npos and the whole script would be kept.
    pack_text text = builtin_pack();
    text.script = text.script.substr(0, text.script.find("[About]"));
    std::vector<std::string> lines;
    pet_pack pack;
    ASSERT_EQ(1, check(text, &lines, &pack)) << (lines.empty() ? "" : lines[0]);
    pet_world world = plain_world();
    Settings settings;
    set_default_settings(&settings);
    pet_state_record *pet = pet_start_pack(&world, &settings, 0, &pack);
    ASSERT_TRUE(pet);
    // With no About sequence to pick, the film stays on the pack's first image, numbered 1.
    pick_about_sequence(pet);
    about_tick(pet, 0);
    EXPECT_EQ(1, current_about_image(pet));
    free_pet_state(pet);
    free_pet_pack(&pack);
}
