// The packs the Option dialog lists, found in the XDG places of a folder made for each test:
// the first place wins a folder name, names a Pet cannot hold are left out, links to a
// pet.ini elsewhere are not read, and the list comes sorted by Name.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "behaviour/platform.h"
#include "linux_common/pack_places.h"

void platform_message(const char *, int) {}

static std::string make_root(void)
{
    char path[] = "/tmp/moony-pack-places-XXXXXX";
    return mkdtemp(path) ? path : "";
}

// A pack folder place/name with a pet.ini holding ini (none when null).
static void add_pack(const std::string &place, const char *name, const char *ini)
{
    std::string folder = place + "/" + name;
    mkdir(folder.c_str(), 0755);
    if (!ini)
        return;
    FILE *file = fopen((folder + "/pet.ini").c_str(), "wb");
    ASSERT_TRUE(file);
    fputs(ini, file);
    fclose(file);
}

TEST(PackPlaces, ListsEveryPlaceSortedByName)
{
    std::string root = make_root();
    ASSERT_FALSE(root.empty());
    std::string home = root + "/home", shared = root + "/shared";
    std::string home_pets = home + "/moony-paws/pets", shared_pets = shared + "/moony-paws/pets";
    for (const std::string &folder : {home, home + "/moony-paws", home_pets, shared,
                                      shared + "/moony-paws", shared_pets})
        mkdir(folder.c_str(), 0755);
    add_pack(home_pets, "pip", "[Pet]\nName=Pip\n");
    add_pack(shared_pets, "pip", "[Pet]\nName=Shared Pip\n");  // the user's pip comes first
    add_pack(shared_pets, "tabby", "[Pet]\nName=Abby\n");
    add_pack(shared_pets, "plain", nullptr);                    // no pet.ini: its folder's name
    add_pack(shared_pets, "a,b", "[Pet]\nName=Comma\n");        // no Pet can name it
    add_pack(shared_pets, "linked", nullptr);
    ASSERT_EQ(0, symlink((home_pets + "/pip/pet.ini").c_str(), (shared_pets + "/linked/pet.ini").c_str()));
    FILE *file = fopen((shared_pets + "/stray.ini").c_str(), "wb");  // a file, not a pack
    ASSERT_TRUE(file);
    fclose(file);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_DATA_DIRS", ("relative:" + shared).c_str(), 1);

    found_pack packs[8];
    ASSERT_EQ(4, list_packs(packs, 8));
    // By Name as a reader sorts, whatever the case; a linked pet.ini is not read.
    const char *expected[4][2] = {{"tabby", "Abby"}, {"linked", "linked"}, {"pip", "Pip"},
                                  {"plain", "plain"}};
    for (int k = 0; k < 4; k++) {
        EXPECT_STREQ(expected[k][0], packs[k].folder) << k;
        EXPECT_STREQ(expected[k][1], packs[k].name) << k;
    }
    EXPECT_EQ(2, list_packs(packs, 2)) << "never more than the caller holds";

    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(0, system(command.c_str()));
}
