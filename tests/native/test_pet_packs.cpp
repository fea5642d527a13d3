// The packs a program's cats run: Pet names one for each cat (the last for the rest), a
// name is read once however many cats run it, and a name that is refused, missing or
// faulty gets one box and the built-in cat in its place, the settings file untouched.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/pet_packs.h"
#include "behaviour/pet_state.h"
#include "behaviour/random.h"
#include "behaviour/script_tables.h"
#include "support/recorders.h"

typedef std::vector<std::string> lines;

// A folder of packs for one test: the built-in cat's files written under name, with
// replace's text swapped in pet.ini or script.txt, over a sheet of width by height pixels.
struct pack_folder_fixture {
    char place[64];
    pack_folder_fixture()
    {
        snprintf(place, sizeof place, "/tmp/moony-packs-XXXXXX");
        EXPECT_NE(nullptr, mkdtemp(place));
    }
    ~pack_folder_fixture()
    {
        std::string command = std::string("rm -rf '") + place + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    void add(const char *name, int32_t width, int32_t height, const char *from = "",
             const char *to = "")
    {
        std::vector<uint8_t> rgba((size_t)width * height * 4, 255);
        written_pack written;
        ASSERT_EQ(1, write_builtin_pack(rgba.data(), width, height, &written));
        std::string ini(written.ini, written.ini_size), script(written.script, written.script_size);
        for (std::string *text : {&ini, &script}) {
            size_t at = from[0] ? text->find(from) : std::string::npos;
            if (at != std::string::npos)
                text->replace(at, strlen(from), to);
        }
        std::string folder = std::string(place) + "/" + name;
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        const std::pair<const char *, std::string> files[] = {
            {"pet.ini", ini},
            {"script.txt", script},
            {"sheet.png", std::string((const char *)written.sheet, written.sheet_size)}};
        for (const auto &f : files) {
            FILE *out = fopen((folder + "/" + f.first).c_str(), "wb");
            ASSERT_NE(nullptr, out);
            fwrite(f.second.data(), 1, f.second.size(), out);
            fclose(out);
        }
        free_written_pack(&written);
    }
};

TEST(PetList, EachCatTakesItsNameAndTheLastOneTheRest)
{
    const struct {
        const char *list;
        int32_t cat;
        const char *name;
    } rows[] = {
        {"", 0, ""},          {"pip", 0, "pip"},       {"pip", 5, "pip"},
        {",pip", 0, ""},      {",pip", 1, "pip"},      {",pip", 9, "pip"},
        {"pip,", 1, ""},      {" pip , owl ", 1, "owl"}, {"a,b,c", 2, "c"},
        {"a,b,c", 15, "c"},   {"\tpip\t", 0, "pip"},
    };
    for (const auto &r : rows) {
        char name[80];
        int32_t length = pet_for_cat(r.list, r.cat, name, (int32_t)sizeof name);
        EXPECT_STREQ(r.name, name) << "\"" << r.list << "\" cat " << r.cat;
        EXPECT_EQ((int32_t)strlen(r.name), length);
    }
    char small[4];
    EXPECT_EQ(3, pet_for_cat("abcdef", 0, small, (int32_t)sizeof small));
    EXPECT_STREQ("abc", small);
}

class GroupPacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_recorders();
        set_active_script(nullptr);
        stand_in_desktop.has_file = 1;
        set_default_settings(&stand_in_desktop.file);
        stand_in_desktop.pack_place = MOONY_SOURCE_DIR "/pets";
        random_use_fixed_seed(42);
    }
    void TearDown() override
    {
        end_pet_life(&group);
        use_pack_folder(nullptr);
        stand_in_desktop.pack_place = nullptr;
        random_use_time_seed();
        clear_recorders();
    }
    int start(const char *pet, int32_t cats)
    {
        snprintf(stand_in_desktop.file.pet, sizeof stand_in_desktop.file.pet, "%s", pet);
        stand_in_desktop.file.cats = cats;
        return start_pet_life(&group);
    }
    int finds() const
    {
        int count = 0;
        for (const auto &call : recorded_calls)
            count += call.rfind("find pack ", 0) == 0;
        return count;
    }
    pet_group group = pet_group();
};

// Pet=pip for three cats: one read, every cat Pip's 32-pixel cell and sheet; a list gives
// each cat its own, the empty name the built-in cat.
TEST_F(GroupPacks, CatsRunThePacksPetNames)
{
    ASSERT_EQ(1, start("pip", 3));
    EXPECT_EQ(lines{}, recorded_messages);
    EXPECT_EQ(1, finds());
    ASSERT_EQ(3, group.count);
    for (int k = 0; k < 3; k++) {
        pet_art_record art = pet_art(group.pets[k]);
        ASSERT_NE(nullptr, art.rgba) << k;
        EXPECT_EQ(32, art.cell_width);
        EXPECT_EQ(32, art.cell_height);
        EXPECT_EQ(16, art.cells);
        EXPECT_EQ(32, pet_view(group.pets[k]).width);
        EXPECT_EQ(32, pet_view(group.pets[k]).height);
    }
    EXPECT_EQ(pet_art(group.pets[0]).rgba, pet_art(group.pets[2]).rgba);
    end_pet_life(&group);

    ASSERT_EQ(1, start(",pip", 3));
    EXPECT_EQ(nullptr, pet_art(group.pets[0]).rgba);
    EXPECT_EQ(42, pet_view(group.pets[0]).width);
    EXPECT_NE(nullptr, pet_art(group.pets[1]).rgba);
    EXPECT_NE(nullptr, pet_art(group.pets[2]).rgba);
}

// Each bad name: one box naming it and why, however many cats name it; its cats run the
// built-in cat; the file keeps the value.
TEST_F(GroupPacks, ABadNameGetsOneBoxAndTheBuiltInCat)
{
    const struct {
        const char *pet;
        const char *reason;
    } rows[] = {
        {"../pip", "a pack is named by its folder's name alone"},
        {"a/b", "a pack is named by its folder's name alone"},
        {"..", "a pack is named by its folder's name alone"},
        {"nowhere", "no pack folder of that name was found"},
        {"0123456789012345678901234567890123456789012345678901234567890123456789",
         "a pack is named by its folder's name alone"},
    };
    for (const auto &r : rows) {
        recorded_messages.clear();
        ASSERT_EQ(1, start(r.pet, 2)) << r.pet;
        ASSERT_EQ(1u, recorded_messages.size()) << r.pet;
        const std::string &box = recorded_messages[0];
        EXPECT_NE(std::string::npos, box.find(std::string("\"") + r.pet + "\"")) << box;
        EXPECT_NE(std::string::npos, box.find(r.reason)) << box;
        EXPECT_NE(std::string::npos, box.find("The built-in cat runs in its place.")) << box;
        EXPECT_EQ(2, group.count);
        EXPECT_EQ(nullptr, pet_art(group.pets[1]).rgba);
        EXPECT_STREQ(r.pet, saved_settings.pet);
        end_pet_life(&group);
    }
    for (const auto &call : recorded_calls)
        EXPECT_NE("save settings", call);
}

// A faulty pack's box names its first error as FILE:LINE.
TEST_F(GroupPacks, AFaultyPackNamesItsFirstErrorByFileAndLine)
{
    pack_folder_fixture packs;
    packs.add("faulty", 840, 252, "Next = 8-100", "Next = 8-100,200-5");
    stand_in_desktop.pack_place = packs.place;
    ASSERT_EQ(1, start("faulty", 1));
    ASSERT_EQ(1u, recorded_messages.size());
    EXPECT_NE(std::string::npos, recorded_messages[0].find("\"faulty\"")) << recorded_messages[0];
    EXPECT_NE(std::string::npos, recorded_messages[0].find("script.txt:20:")) << recorded_messages[0];
    EXPECT_EQ(nullptr, pet_art(group.pets[0]).rgba);
}

// --pack's folder runs for every cat, whatever Pet says.
TEST_F(GroupPacks, PackFolderRunsForEveryCat)
{
    use_pack_folder(MOONY_SOURCE_DIR "/pets/pip");
    ASSERT_EQ(1, start("nowhere", 2));
    EXPECT_EQ(lines{}, recorded_messages);
    EXPECT_EQ(0, finds());
    EXPECT_EQ(32, pet_view(group.pets[1]).width);
}

// A pack's bigger cell must fit the margins too: else the run drops them, with the box.
TEST_F(GroupPacks, MarginsMustLeaveRoomForThePacksCell)
{
    stand_in_desktop.file.left_margin = 1024 - 42 - 5;  // room for 42 pixels, not 48
    pack_folder_fixture packs;
    packs.add("wide", 960, 240, "Cell Width=42\nCell Height=42\nCells=108\nPaws Row=41",
              "Cell Width=48\nCell Height=40\nCells=108\nPaws Row=39");
    use_pack_folder((std::string(packs.place) + "/wide").c_str());
    ASSERT_EQ(1, start("", 1));
    EXPECT_EQ(lines{"Invalid Margin Values !"}, recorded_messages);
    EXPECT_EQ(0, current_settings.left_margin);
    EXPECT_EQ(1024 - 42 - 5, saved_settings.left_margin);
    EXPECT_EQ(48, pet_view(group.pets[0]).width);
    EXPECT_EQ(40, pet_view(group.pets[0]).height);
}

// The Option dialog's choice for one cat keeps every other cat's pack, in the shortest list.
TEST(PetList, ChoosingForOneCatKeepsTheOthers)
{
    const struct {
        const char *before;
        int32_t cats, index;
        const char *name, *after;
    } rows[] = {
        {"", 3, -1, "pip", "pip"},        {"pip", 3, -1, "", ""},
        {"", 3, 1, "pip", ",pip,"},       {"", 3, 2, "pip", ",,pip"},
        {"pip", 3, 0, "", ",pip"},        {"pip", 3, 2, "owl", "pip,pip,owl"},
        {",pip", 2, 1, "", ""},           {"a,b,c", 3, 2, "b", "a,b"},
        {"a,b", 4, 3, "c", "a,b,b,c"},    {"ж,b", 2, 0, "b", "b"},
    };
    for (const auto &r : rows) {
        char list[pet_list_size];
        snprintf(list, sizeof list, "%s", r.before);
        EXPECT_EQ(1, set_pet_for_cat(list, r.cats, r.index, r.name)) << r.before;
        EXPECT_STREQ(r.after, list) << r.before << " cat " << r.index << " " << r.name;
    }
    char list[pet_list_size] = "pip";
    EXPECT_EQ(0, set_pet_for_cat(list, 3, 1, "a,b"));
    EXPECT_EQ(0, set_pet_for_cat(list, 3, 3, "owl"));
    EXPECT_STREQ("pip", list);
}
