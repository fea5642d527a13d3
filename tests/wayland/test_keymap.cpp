// The menu's letters from the seat's keymap: which evdev key types each letter, in the text
// forms compositors send (xkbcommon's and xkbcomp's), on layouts that move the letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wayland/keymap.h"

namespace {

// Each case joins its keycodes and symbols into one text; the expected evdev codes are the
// keycodes less 8, as in US, where keycode 54 gives c 46 and keycode 26 gives e 18, and 0 means no
// key types that letter.
struct keymap_case {
    const char *what;
    const char *keycodes;  // none: us_keycodes
    const char *text;
    int sections_found;
    uint32_t expected[4];  // c, o, a, e
};

// Holds lines the reader must step over (minimum, maximum, an alias, an indicator, and an
// xkb_types section after the keycodes); AD01 at 24 lets the French case find a on q's key, 24
// less 8 giving 16.
const char us_keycodes[] =
    "xkb_keymap {\n"
    "xkb_keycodes \"(unnamed)\" {\n"
    "\tminimum = 8;\n\tmaximum = 255;\n"
    "\t<AD03>               = 26;\n\t<AD09>               = 32;\n"
    "\t<AC01>               = 38;\n\t<AB03>               = 54;\n"
    "\t<AD01>               = 24;\n"
    "\talias <LatA>         = <AC01>;\n"
    "\tindicator 1 = \"Caps Lock\";\n"
    "};\n"
    "xkb_types \"(unnamed)\" {\n\ttype \"ALPHABETIC\" { modifiers= Shift+Lock; };\n};\n";

// Only AD03 types a plain letter here, so e is 18 and the accented number-row keys leave c and a
// at 0.
const char number_row_keycodes[] =
    "xkb_keymap {\n"
    "xkb_keycodes \"evdev\" {\n"
    "\t<AE02> = 11;\n\t<AE09> = 18;\n\t<AE10> = 19;\n\t<AD03> = 26;\n"
    "};\n";

// Only the 15-character name is taken, so c is 54 less 8, which is 46, and e stays 0.
const char long_name_keycodes[] =
    "xkb_keymap {\n"
    "xkb_keycodes \"long\" {\n"
    "\t<ABCDEFGHIJKLMNO> = 54;\n\t<ABCDEFGHIJKLMNOP> = 26;\n"
    "};\n";

// In the alias case, LatA stands for AC01, giving a 38 less 8, which is 30; e is only in Group2
// and o is only AD09's second symbol, and both stay 0.
const keymap_case cases[] = {
    {"US, as xkbcommon writes it", nullptr,
     "xkb_symbols \"(unnamed)\" {\n"
     "\tname[Group1]=\"English (US)\";\n"
     "\tkey <AD01>               {\t[               q,               Q ] };\n"
     "\tkey <AD03>               {\t[               e,               E ] };\n"
     "\tkey <AD09>               {\t[               o,               O ] };\n"
     "\tkey <AC01>               {\t[               a,               A ] };\n"
     "\tkey <AB03>               {\t[               c,               C ] };\n"
     "};\n};\n",
     1, {46, 24, 30, 18}},
    {"French, as xkbcomp writes it: a and q change places", nullptr,
     "xkb_symbols \"pc+fr+inet(evdev)\" {\n"
     "    key <AD01> {\n        type= \"FOUR_LEVEL_ALPHABETIC\",\n"
     "        symbols[Group1]= [               a,               A,              ae,              AE ]\n    };\n"
     "    key <AC01> {\n        type= \"FOUR_LEVEL_ALPHABETIC\",\n"
     "        symbols[Group1]= [               q,               Q ]\n    };\n"
     "    key <AD03> { [ e, E, EuroSign, cent ] };\n"
     "    key <AD09> { [ o, O ] };\n    key <AB03> { [ c, C ] };\n"
     "};\n"
     "xkb_geometry \"pc(pc105)\" {\n    row { keys { <AC01>, <AD01> }; };\n};\n};\n",
     1, {46, 24, 16, 18}},
    {"a key named by its alias, and one whose first group is another", nullptr,
     "xkb_symbols \"x\" {\n"
     "    key <LatA> { [ a, A ] };\n"
     "    key <AD03> { symbols[Group2]= [ e, E ] };\n"
     "    key <AD09> { [ Cyrillic_shcha, o ] };\n"
     "};\n};\n",
     1, {0, 0, 30, 0}},
    {"French number row: eacute, agrave and ccedilla are not e, a and c", number_row_keycodes,
     "xkb_symbols \"(unnamed)\" {\n"
     "\tkey <AE02>               {\t[          eacute,               2,      asciitilde ] };\n"
     "\tkey <AE09>               {\t[        ccedilla,               9,     asciicircum ] };\n"
     "\tkey <AE10>               {\t[          agrave,               0,              at ] };\n"
     "\tkey <AD03>               {\t[               e,               E ] };\n"
     "};\n};\n",
     1, {0, 0, 0, 18}},
    {"a key name of 15 characters is read, one of 16 is none", long_name_keycodes,
     "xkb_symbols \"long\" {\n"
     "\tkey <ABCDEFGHIJKLMNO>  {\t[ c ] };\n"
     "\tkey <ABCDEFGHIJKLMNOP> {\t[ e ] };\n"
     "};\n};\n",
     1, {46, 0, 0, 0}},
    {"no symbols section", nullptr, "", 0, {0, 0, 0, 0}},
};

TEST(keymap, letter_keys_follow_the_layout)
{
    for (const keymap_case &c : cases) {
        // The keycodes always come before the symbols in these texts.
        std::string whole = std::string(c.keycodes ? c.keycodes : us_keycodes) + c.text;
        // No terminating NUL is copied, so a read past the given length lands outside the buffer.
        std::vector<char> text(whole.begin(), whole.end());  // exactly that long
        // Starting at 9 shows that each letter is written, with 0 when no key is found.
        uint32_t codes[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.sections_found, keymap_letter_keys(text.data(), text.size(), "coae", 4, codes))
            << c.what;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(c.expected[i], codes[i]) << c.what << ", letter " << "coae"[i];
    }
}

// Every cut of a keymap is read within its length (the address sanitizer watches each, an
// exact-size copy), finds the sections only when both are whole, and never finds another key
// for a letter: a number cut short is no keycode. The keycodes come last, so that the cuts
// end inside their numbers; a key that names itself as its alias types nothing.
TEST(keymap, cut_short_or_looping_text_is_read_safely)
{
    const std::string full = std::string("xkb_keymap {\n") + cases[0].text +
                             "xkb_keycodes \"(unnamed)\" {\n"
                             "\t<AD09> = 32;\n\t<AD03> = 26;\n\t<AB03> = 54;\n\t<AC01>   =   38 ;";
    uint32_t whole[4];
    // The uncut text must give every letter a key, so the checks on the cuts below have real codes
    // to compare against.
    ASSERT_EQ(1, keymap_letter_keys(full.data(), full.size(), "coae", 4, whole));
    for (int i = 0; i < 4; i++)
        ASSERT_NE(0u, whole[i]) << "letter " << "coae"[i];
    // Every prefix is tried, from empty to the whole text.
    for (size_t length = 0; length <= full.size(); length++) {
        std::vector<char> cut(full.begin(), full.begin() + (long)length);  // exactly that long
        std::string seen(full, 0, length);
        // One is expected only once both section names lie inside the prefix.
        int sections = seen.find("xkb_keycodes") != std::string::npos &&
                       seen.find("xkb_symbols") != std::string::npos;
        uint32_t codes[4] = {9, 9, 9, 9};
        EXPECT_EQ(sections, keymap_letter_keys(cut.data(), cut.size(), "coae", 4, codes))
            << "cut at " << length;
        // A cut that ends after the 3 of 38 must give 0 for a, never a code read from the part of
        // the number that is there.
        for (int i = 0; i < 4; i++)
            EXPECT_TRUE(codes[i] == 0 || codes[i] == whole[i])
                << "cut at " << length << ", letter " << "coae"[i] << ": " << codes[i];
    }
    // An alias that names itself must end the lookup: the sections are still found, but a gets no
    // key.
    const char looping[] = "xkb_keycodes { <AC01> = <AC01>; }; xkb_symbols { key <AC01> { [ a ] }; }";
    uint32_t code = 7;
    EXPECT_EQ(1, keymap_letter_keys(looping, sizeof looping - 1, "a", 1, &code));
    EXPECT_EQ(0u, code);
    // A null text of length 0 finds no sections.
    EXPECT_EQ(0, keymap_letter_keys(nullptr, 0, "a", 1, &code));
}

}  // namespace
