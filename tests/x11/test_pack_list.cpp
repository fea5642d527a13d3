// The Option dialog's list of packs, read from pack places of the test's own: what is left
// out, which of two places a folder name comes from, the order, and the cap.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "behaviour/platform.h"
#include "linux_common/pack_list.h"

void platform_message(const char *, int) {}

static std::string temporary_root(void)
{
    char folder[] = "/tmp/moony-pack-list-XXXXXX";
    return mkdtemp(folder) ? folder : "";
}

static void make_folder(const std::string &path) { ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << path; }

static void write_file(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

// A folder NAME in place holding a pet.ini of that text (none when text is empty).
static void make_pack(const std::string &place, const std::string &name, const std::string &ini)
{
    make_folder(place + "/" + name);
    if (!ini.empty())
        write_file(place + "/" + name + "/pet.ini", ini);
}

static std::string named(const char *name) { return std::string("[Pet]\nName=") + name + "\n"; }

TEST(PackList, ListsWhatPetCanNameFirstPlaceFirstByName)
{
    std::string root = temporary_root();
    ASSERT_FALSE(root.empty());
    std::string home = root + "/home", shared = root + "/shared";
    std::string first = home + "/moony-paws/pets", second = shared + "/moony-paws/pets";
    for (const std::string &folder : {home, home + "/moony-paws", first, shared,
                                      shared + "/moony-paws", second})
        make_folder(folder);

    make_pack(first, "pip", named("Pip"));
    make_pack(first, "zed", named("Alpha"));
    make_pack(first, "twin", named("Pip"));           // a Name shared: both listed
    make_pack(first, "noname", "[Pet]\nCells=4\n");    // no Name: the folder's
    make_pack(first, "a,b", named("Comma"));          // Pet= cannot hold it
    make_pack(first, ".hidden", named("Hidden"));
    make_pack(first, "empty", "");                    // no pet.ini
    make_pack(first, "linked", "");
    ASSERT_EQ(0, symlink((first + "/pip/pet.ini").c_str(), (first + "/linked/pet.ini").c_str()));
    make_pack(first, "big", named("Big") + "; " + std::string(pack_ini_max_bytes, 'x') + "\n");
    make_pack(first, "tiny", named("Tiny"));
    ASSERT_EQ(0, symlink((first + "/tiny").c_str(), (first + "/alias").c_str()));  // a folder link runs
    write_file(first + "/loose-file", named("Loose"));
    make_pack(second, "pip", named("Other"));         // the first place's pip is the one loaded
    make_pack(second, "empty", named("Shadowed"));    // so is its empty folder: no pack
    make_pack(second, "only2", named("beta"));

    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_DATA_DIRS", (shared + ":" + root + "/none").c_str(), 1);
    pack_list_entry entries[pack_list_max];
    int32_t count = list_packs(entries, pack_list_max);
    std::vector<std::string> got;
    for (int32_t k = 0; k < count; k++)
        got.push_back(std::string(entries[k].name) + "=" + entries[k].folder);
    EXPECT_EQ((std::vector<std::string>{"Alpha=zed", "beta=only2", "noname=noname", "Pip=pip",
                                        "Pip=twin", "Tiny=alias", "Tiny=tiny"}),
              got);

    // Capped: no more than asked for, and no write past them.
    pack_list_entry two[3];
    memset(&two[2], 0x5a, sizeof two[2]);
    EXPECT_EQ(2, list_packs(two, 2));
    EXPECT_EQ(0x5a, (unsigned char)two[2].folder[0]);

    // No place at all: nothing.
    setenv("XDG_DATA_HOME", (root + "/none").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/none").c_str(), 1);
    EXPECT_EQ(0, list_packs(entries, pack_list_max));
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    std::string remove = "rm -rf '" + root + "'";
    EXPECT_EQ(0, system(remove.c_str()));
}
