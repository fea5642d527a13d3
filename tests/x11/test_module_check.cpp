// The toolkit module's file check (linux_common/module_check.h) on the real module of this
// build and on copies of it cut or changed, each in a heap buffer of its exact length, under
// the address sanitizer: every one refused with the reason, none read past its end.
#include <elf.h>
#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux_common/module_check.h"

static const char section[] = ".moony_build";
static const char build[] = "moony-paws-ui " MOONY_VERSION ", table 4";

static std::vector<unsigned char> module_bytes(void)
{
    std::vector<unsigned char> bytes;
    FILE *file = fopen(MOONY_TEST_UI_MODULE, "rb");
    if (!file)
        return bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);
    return bytes;
}

static int read_memory(void *source, uint64_t offset, void *buffer, size_t length)
{
    memcpy(buffer, (const unsigned char *)source + offset, length);
    return 1;
}

// The check over the first `size` bytes, copied into a buffer of exactly that length.
static int check_copy(const std::vector<unsigned char> &bytes, size_t size, std::string *why)
{
    unsigned char *copy = new unsigned char[size ? size : 1];
    memcpy(copy, bytes.data(), size);
    module_file file = {read_memory, copy, size};
    char text[512] = "";
    int usable = check_module(&file, "the module", section, build, text, sizeof text);
    delete[] copy;
    *why = text;
    return usable;
}

TEST(ModuleCheck, TheBuildsOwnModuleIsUsable)
{
    std::vector<unsigned char> bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u) << MOONY_TEST_UI_MODULE;
    std::string why;
    EXPECT_EQ(1, check_copy(bytes, bytes.size(), &why)) << why;
    char text[512] = "";
    EXPECT_EQ(1, check_module_path(MOONY_TEST_UI_MODULE, section, build, text, sizeof text)) << text;
}

// Cut anywhere, it is refused: in the headers, inside the load segments (what dlopen would
// map past the end), and in the section headers at the file's end.
TEST(ModuleCheck, EveryCutIsRefused)
{
    std::vector<unsigned char> bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u);
    std::vector<size_t> cuts;
    for (size_t n = 0; n <= 4096; n++)
        cuts.push_back(n);
    for (size_t n = 4097; n < bytes.size() - 4096; n += 4093)
        cuts.push_back(n);
    for (size_t n = bytes.size() - 4096; n < bytes.size(); n++)
        cuts.push_back(n);
    for (size_t cut : cuts) {
        std::string why;
        ASSERT_EQ(0, check_copy(bytes, cut, &why)) << "cut at " << cut;
        EXPECT_TRUE(why.find("the module is damaged") == 0 || why.find("the module is not a module") == 0)
            << "cut at " << cut << ": " << why;
    }
}

// A few telling ones, with their messages.
TEST(ModuleCheck, MessagesSayWhy)
{
    std::vector<unsigned char> bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u);
    struct row {
        size_t size;
        const char *start;
    } rows[] = {
        {0, "the module is not a module for this computer"},
        {bytes.size() / 2, "the module is damaged: "},
        {bytes.size() - 1, "the module is damaged: its section headers cannot be read"},
    };
    for (const row &r : rows) {
        std::string why;
        EXPECT_EQ(0, check_copy(bytes, r.size, &why));
        EXPECT_EQ(0u, why.find(r.start)) << "size " << r.size << ": " << why;
    }
    std::string why;
    check_copy(bytes, bytes.size() / 2, &why);
    EXPECT_NE(std::string::npos, why.find(std::to_string(bytes.size() / 2) + " bytes, where its load segments need"))
        << why;
}

// Another build's tag, or none, is refused by name; so is a file that is not ELF.
TEST(ModuleCheck, AnotherBuildIsRefused)
{
    std::vector<unsigned char> bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u);
    std::string image(bytes.begin(), bytes.end());
    size_t at = image.find(build);
    ASSERT_NE(std::string::npos, at);
    std::vector<unsigned char> other = bytes;
    other[at + strlen(build) - 1] = '2';  // "table 2"
    std::string why;
    EXPECT_EQ(0, check_copy(other, other.size(), &why));
    EXPECT_EQ(0u, why.find("the module is of another build (moony-paws-ui " MOONY_VERSION ", table 2; this program is "))
        << why;
    // The section renamed: no tag at all.
    std::vector<unsigned char> untagged = bytes;
    size_t name = image.find(section);
    ASSERT_NE(std::string::npos, name);
    untagged[name + 1] = 'n';
    EXPECT_EQ(0, check_copy(untagged, untagged.size(), &why));
    EXPECT_EQ(0u, why.find("the module is of another build (it carries no build tag")) << why;
    std::vector<unsigned char> text(bytes.size(), 'x');
    EXPECT_EQ(0, check_copy(text, text.size(), &why));
    EXPECT_EQ(0u, why.find("the module is not a module for this computer")) << why;
}

// Header fields set to values that would point outside the file or overflow a sum: refused,
// nothing read outside the buffer.
TEST(ModuleCheck, WildHeaderFieldsAreRefused)
{
    std::vector<unsigned char> bytes = module_bytes();
    ASSERT_GT(bytes.size(), 4096u);
    Elf64_Ehdr header;
    memcpy(&header, bytes.data(), sizeof header);
    struct field {
        size_t offset;
        size_t size;
    } fields[] = {
        {offsetof(Elf64_Ehdr, e_phoff), 8}, {offsetof(Elf64_Ehdr, e_phnum), 2},
        {offsetof(Elf64_Ehdr, e_shoff), 8}, {offsetof(Elf64_Ehdr, e_shnum), 2},
        {offsetof(Elf64_Ehdr, e_shstrndx), 2},
        // The first load segment's offset and size in the file.
        {header.e_phoff + offsetof(Elf64_Phdr, p_offset), 8},
        {header.e_phoff + offsetof(Elf64_Phdr, p_filesz), 8},
    };
    const uint64_t values[] = {UINT64_MAX, UINT64_MAX - 7, 0x8000000000000000ull, bytes.size(), bytes.size() - 1,
                               0xffff, 0};
    for (const field &f : fields) {
        for (uint64_t value : values) {
            std::vector<unsigned char> changed = bytes;
            memcpy(&changed[f.offset], &value, f.size);
            std::string why;
            if (check_copy(changed, changed.size(), &why))
                continue;  // some values leave it whole (an offset of 0 for the first segment)
            EXPECT_FALSE(why.empty()) << "field at " << f.offset << " = " << value;
        }
    }
}
