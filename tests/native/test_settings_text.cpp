// Our reader of the settings file against the table of cases whose answers are Windows'
// (tests/shared/profile_cases.h, checked against the profile functions in the Win32 tests),
// and the merge that writes the keys back: what it writes reads back as written, whatever
// the file held, and every other line stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/settings_text.h"
#include "tests/shared/profile_cases.h"

// A file's bytes on the heap in a block of exactly their length, with nothing after them:
// a read one byte past the end is the address sanitizer's to see.
static std::unique_ptr<char[]> exact_copy(const char *bytes, size_t length)
{
    std::unique_ptr<char[]> copy(new char[length]);
    std::copy(bytes, bytes + length, copy.get());
    return copy;
}

TEST(SettingsText, ReadsEveryCaseAsWindowsDoes)
{
    for (const profile_case &c : profile_cases) {
        std::unique_ptr<char[]> text = exact_copy(c.text, c.length);
        EXPECT_EQ(c.expected, profile_int(text.get(), c.length, c.section, c.key, profile_case_default))
            << c.what;
    }
}

// Each text case into a field of exactly its size on the heap: a write past it is the
// sanitizer's to see. nullptr cases leave the field as it was.
TEST(SettingsText, ReadsEveryTextCaseAsWindowsDoes)
{
    for (const profile_text_case &c : profile_text_cases) {
        std::unique_ptr<char[]> text = exact_copy(c.text, c.length);
        std::unique_ptr<char[]> value(new char[c.size]);
        strcpy(value.get(), "-");
        int found = profile_string(text.get(), c.length, c.section, c.key, value.get(), c.size);
        EXPECT_EQ(c.expected != nullptr, found) << c.what;
        EXPECT_EQ(std::string(c.expected ? c.expected : "-"), std::string(value.get())) << c.what;
    }
}

static std::string merged_text(const std::string &old, const Settings &values, const char *end = "\n")
{
    char *merged = nullptr;
    size_t length = 0;
    std::unique_ptr<char[]> file = exact_copy(old.data(), old.size());
    EXPECT_EQ(1, merge_settings_text(file.get(), old.size(), &values, end, &merged, &length));
    std::string text(merged ? merged : "", length);
    block_free(merged);
    return text;
}

static Settings sample_values(void)
{
    Settings values = {2, 11, 22, 33, 44, 555, 3, 1, 0, 1, 3, 0, "", ""};
    strcpy(values.pet, "Котик, tabby");
    strcpy(values.hide_key, "Super+F12");
    return values;
}

static Settings read_back(const std::string &text)
{
    Settings read;
    set_default_settings(&read);
    read.mode = -99;  // a key the merge failed to write shows
    strcpy(read.pet, "(not written)");
    read_settings_text(text.data(), text.size(), &read);
    return read;
}

static std::string describe(const Settings &s)
{
    std::string text;
    for (int k = 0; k < settings_key_count; k++)
        text += std::string(settings_keys[k].name) + "=" + std::to_string(s.*settings_keys[k].field) + " ";
    for (int k = 0; k < settings_text_key_count; k++)
        text += std::string(settings_text_keys[k].name) + "=[" + (s.*settings_text_keys[k].field) + "] ";
    return text;
}

// Whatever a file holds, the keys written read back as written; and a key of the table that
// is not one of ours (another section, a comment line) reads as before.
TEST(SettingsText, MergedKeysReadBackFromEveryCase)
{
    Settings values = sample_values();
    for (const profile_case &c : profile_cases) {
        std::string merged = merged_text(std::string(c.text, c.length), values);
        EXPECT_EQ(describe(values), describe(read_back(merged))) << c.what;
        bool ours = false;
        for (int k = 0; k < settings_key_count; k++)
            ours |= std::string(c.section) == "Setup" && std::string(c.key) == settings_keys[k].name;
        if (!ours) {
            EXPECT_EQ(c.expected, profile_int(merged.data(), merged.size(), c.section, c.key,
                                              profile_case_default))
                << c.what;
        }
    }
}

TEST(SettingsText, MergedKeysReadBackFromEveryTextCase)
{
    Settings values = sample_values();
    for (const profile_text_case &c : profile_text_cases) {
        std::string merged = merged_text(std::string(c.text, c.length), values);
        EXPECT_EQ(describe(values), describe(read_back(merged))) << c.what;
        if (std::string(c.section) == "Setup" && std::string(c.key) == "Pet")
            continue;
        std::unique_ptr<char[]> value(new char[c.size]);
        strcpy(value.get(), "-");
        EXPECT_EQ(c.expected != nullptr,
                  profile_string(merged.data(), merged.size(), c.section, c.key, value.get(), c.size))
            << c.what;
    }
}

// A text value reads back as it was written, in a file of bytes and in UTF-16 of either
// order: blanks and quotes at its ends are kept by quoting it; a line end would end it, and
// so it ends there.
TEST(SettingsText, TextValuesReadBackAsWritten)
{
    const struct {
        const char *value, *line, *read;
    } cases[] = {
        {"", "Pet=", ""},
        {"tabby", "Pet=tabby", "tabby"},
        {"Котик, tabby", "Pet=Котик, tabby", "Котик, tabby"},
        {" tabby", "Pet=\" tabby\"", " tabby"},
        {"tabby\t", "Pet=\"tabby\t\"", "tabby\t"},
        {"\"tabby\"", "Pet=\"\"tabby\"\"", "\"tabby\""},
        {"'", "Pet=\"'\"", "'"},
        {"tab\"by", "Pet=tab\"by", "tab\"by"},
        {"tabby\nTimer=5", "Pet=tabby", "tabby"},
        {"\r", "Pet=", ""},
        {"\xf0\x9f\x98\xba", "Pet=\xf0\x9f\x98\xba", "\xf0\x9f\x98\xba"},
    };
    for (const auto &c : cases) {
        Settings values;
        set_default_settings(&values);
        strcpy(values.pet, c.value);
        std::string merged = merged_text("[Setup]\nPet=old\n", values);
        EXPECT_EQ("[Setup]\n" + std::string(c.line) + "\n" + std::string(merged, merged.find("Mode=")),
                  merged)
            << c.value;
        EXPECT_EQ(std::string(c.read), read_back(merged).pet) << c.value;
        for (int big_endian = 0; big_endian <= 1; big_endian++) {
            std::string utf16 = big_endian ? "\xfe\xff" : "\xff\xfe";
            merged = merged_text(utf16, values, "\r\n");
            EXPECT_EQ(std::string(c.read), read_back(merged).pet) << c.value << ", " << big_endian;
        }
    }
}

// The longest Pet, written and read back whole; one byte longer would not be kept.
TEST(SettingsText, TheLongestPetReadsBackWhole)
{
    Settings values;
    set_default_settings(&values);
    std::string longest;
    while (longest.size() + 2 <= pet_list_size - 1)
        longest += "Ж";
    longest += "x";
    ASSERT_EQ((size_t)pet_list_size - 1, longest.size());
    strcpy(values.pet, longest.c_str());
    for (const char *old : {"", "\xff\xfe", "\xfe\xff"}) {
        std::string merged = merged_text(old, values, "\r\n");
        EXPECT_EQ(longest, read_back(merged).pet) << old;
    }
    EXPECT_EQ(longest, std::string(read_back("[Setup]\nPet=" + longest + "y\n").pet));
    std::string letters = longest.substr(0, longest.size() - 1);
    EXPECT_EQ("xx" + letters.substr(0, letters.size() - 2),
              std::string(read_back("[Setup]\nPet=xx" + letters + "\n").pet))
        << "cut before a letter that does not fit";
}

TEST(SettingsText, MergeKeepsTheFileAndReplacesEachKeyOnce)
{
    Settings values;
    set_default_settings(&values);
    values.top_margin = 12;
    const std::string every_key = "Mode=1\nTop Margin=12\nBottom Margin=0\nLeft Margin=0\n"
                                  "Right Margin=0\nTimer=150\nScale=0\nWork Area=0\nFull Screen=1\n"
                                  "Walk On Windows=0\nCats=1\nTray Icon=1\nPet=\nHide Key=Ctrl+Alt+Shift+M\n";
    const std::string but_mode_and_timer = "Top Margin=12\nBottom Margin=0\nLeft Margin=0\n"
                                           "Right Margin=0\nScale=0\nWork Area=0\nFull Screen=1\n"
                                           "Walk On Windows=0\nCats=1\nTray Icon=1\nPet=\nHide Key=Ctrl+Alt+Shift+M\n";
    const std::string but_mode = "Top Margin=12\nBottom Margin=0\nLeft Margin=0\n"
                                 "Right Margin=0\nTimer=150\nScale=0\nWork Area=0\nFull Screen=1\n"
                                 "Walk On Windows=0\nCats=1\nTray Icon=1\nPet=\nHide Key=Ctrl+Alt+Shift+M\n";
    const struct {
        const char *what;
        std::string old, expected;
        const char *end;
    } cases[] = {
        {"no file", "", "[Setup]\n" + every_key, "\n"},
        {"no file, Windows line ends", "",
         "[Setup]\r\nMode=1\r\nTop Margin=12\r\nBottom Margin=0\r\nLeft Margin=0\r\n"
         "Right Margin=0\r\nTimer=150\r\nScale=0\r\nWork Area=0\r\nFull Screen=1\r\n"
         "Walk On Windows=0\r\nCats=1\r\nTray Icon=1\r\nPet=\r\nHide Key=Ctrl+Alt+Shift+M\r\n", "\r\n"},
        {"only another section, its last line without an end", "[Other]\nx=1",
         "[Other]\nx=1\n[Setup]\n" + every_key, "\n"},
        {"other sections, comments, a key in another case and a blank line",
         "; my cat\n[Other]\nMode=9\n[setup]\n mode = 0 ; old\nTimer=500\nmine=1\n\n[Last]\nx=y",
         "; my cat\n[Other]\nMode=9\n[setup]\nMode=1\nTimer=150\nmine=1\n\n" + but_mode_and_timer +
             "[Last]\nx=y\n", "\n"},
        {"each line keeps its own end", "[Setup]\r\nMode=2\r\nextra=1\rTimer=9\n",
         "[Setup]\r\nMode=1\r\nextra=1\rTimer=150\n" + but_mode_and_timer, "\n"},
        {"a key without a value, a repeated key, a repeated section",
         "[Setup]\nTimer\nTimer=5\n[Setup]\nMode=0\n",
         "[Setup]\nTimer=150\nTimer=5\nMode=1\n" + but_mode_and_timer + "[Setup]\nMode=0\n", "\n"},
        {"a commented-out key stays", "[Setup]\n;Mode=2\n", "[Setup]\n;Mode=2\n" + every_key, "\n"},
        {"UTF-8 mark kept", "\xef\xbb\xbf[Setup]\nMode=0\n", "\xef\xbb\xbf[Setup]\nMode=1\n" + but_mode, "\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, merged_text(c.old, values, c.end)) << c.what;
}

// A UTF-16 file stays UTF-16, in its own byte order.
TEST(SettingsText, MergeWritesUtf16InTheFilesOrder)
{
    Settings values = sample_values();
    for (int big_endian = 0; big_endian <= 1; big_endian++) {
        const std::string ascii = "[Setup]\r\nMode=0\r\nNote=\x01\r\n";
        std::string old = big_endian ? "\xfe\xff" : "\xff\xfe";
        for (char c : ascii) {
            old += big_endian ? '\0' : c;
            old += big_endian ? c : '\0';
        }
        old.replace(old.find(big_endian ? std::string("\0\x01", 2) : std::string("\x01\0", 2)), 2,
                    big_endian ? "\x03\xa8" : "\xa8\x03");  // a Greek letter
        std::string merged = merged_text(old, values, "\r\n");
        EXPECT_EQ(describe(values), describe(read_back(merged))) << big_endian;
        EXPECT_EQ(old.substr(0, 2), merged.substr(0, 2)) << big_endian;
        EXPECT_EQ(0u, merged.size() % 2) << big_endian;
        EXPECT_NE(std::string::npos, merged.find(big_endian ? "\x03\xa8" : "\xa8\x03")) << big_endian;
        std::string mode_line = big_endian ? std::string("\0M\0o\0d\0e\0=\0002", 12)
                                           : std::string("M\0o\0d\0e\0=\0002\0", 12);
        EXPECT_NE(std::string::npos, merged.find(mode_line)) << big_endian;
    }
}

// The merge's room for a UTF-16 file: every key added with the longest value, two bytes a
// character, read back whole (its block is exactly as large as reckoned, for the sanitizer).
TEST(SettingsText, MergeHasRoomForEveryKeyInUtf16)
{
    Settings longest;
    for (int k = 0; k < settings_key_count; k++)
        longest.*settings_keys[k].field = -2147483647 - 1;
    // The longest value of every text key, with a blank at its start so that it is written
    // in quotes.
    for (int k = 0; k < settings_text_key_count; k++) {
        char *value = longest.*settings_text_keys[k].field;
        size_t size = sizeof(longest.*settings_text_keys[k].field);
        memset(value, 'x', size - 1);
        value[0] = ' ';
        value[size - 1] = 0;
    }
    const struct {
        const char *what;
        std::string ascii;  // after the mark, each character a unit
        int odd_byte;       // a lone byte at the end
    } cases[] = {
        {"only the mark", "", 0},
        {"another section, its last line without an end", "[Other]\r\nx=1", 0},
        {"an empty Setup section and an odd last byte", "[Setup]\r\n", 1},
    };
    for (const auto &c : cases) {
        for (int big_endian = 0; big_endian <= 1; big_endian++) {
            std::string old = big_endian ? "\xfe\xff" : "\xff\xfe";
            for (char ch : c.ascii) {
                old += big_endian ? '\0' : ch;
                old += big_endian ? ch : '\0';
            }
            if (c.odd_byte)
                old += '\n';
            std::string merged = merged_text(old, longest, "\r\n");
            EXPECT_EQ(describe(longest), describe(read_back(merged))) << c.what << ", " << big_endian;
            EXPECT_EQ(0u, merged.size() % 2) << c.what << ", " << big_endian;
        }
    }
}

TEST(SettingsText, MergeReportsWhenMemoryRunsOut)
{
    Settings values = sample_values();
    char *merged = reinterpret_cast<char *>(1);
    size_t length = 1;
    allocation_reset(1, 0);
    EXPECT_EQ(0, merge_settings_text("[Setup]\n", 8, &values, "\n", &merged, &length));
    allocation_reset(0, 0);
    EXPECT_EQ(nullptr, merged);
    EXPECT_EQ(0u, length);
}
