// The text routines the loader and the Option dialog rely on: trimming stops at characters
// of code 128 and above, and a digit test that takes no sign and no space.
#include <gtest/gtest.h>

#include <string>

#include "behaviour/text.h"

TEST(Text, TrimSpaces)
{
    struct trim_case {
        const char *given;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"abc", "abc"},
        {"  a b  ", "a b"},
        {"\t\n\v\f\r x \r\n", "x"},
        {" \xA0", "\xA0"},        // a high character ends the trimming from the end
        {"\xA0 ", "\xA0"},
        {" \x85x\x85 ", "\x85x\x85"},  // ... and from the start
    };
    for (const trim_case &c : cases) {
        std::string buffer = c.given;
        char *result = trim_spaces(&buffer[0]);
        EXPECT_EQ(&buffer[0], result) << "returns its argument for '" << c.given << "'";
        EXPECT_STREQ(c.expected, result) << "trimming '" << c.given << "'";
    }
    EXPECT_EQ(nullptr, trim_spaces(nullptr));
}

TEST(Text, ToUpperChangesOnlyAsciiLetters)
{
    std::string buffer = "r9x-az*\xE9";
    EXPECT_STREQ("R9X-AZ*\xE9", to_upper(&buffer[0]));
    EXPECT_EQ(nullptr, to_upper(nullptr));
}

TEST(Text, IsAllDigits)
{
    struct digits_case {
        const char *text;
        int expected;
    } cases[] = {
        {"", 1},   {"0123456789", 1}, {"-1", 0}, {"+5", 0},
        {" 1", 0}, {"1 ", 0},         {"1.5", 0}, {"12a", 0},
    };
    for (const digits_case &c : cases)
        EXPECT_EQ(c.expected, is_all_digits(c.text)) << "'" << c.text << "'";
    EXPECT_EQ(0, is_all_digits(nullptr));
}
