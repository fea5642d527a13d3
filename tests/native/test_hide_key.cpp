// Hide Key's text: what reads, what it reads as, and what is refused (then the default runs).
#include <gtest/gtest.h>

#include <string>

#include "behaviour/hide_key.h"

// Parses the text and, when it is accepted, writes the key back into a 64-byte buffer, so each
// case checks both what is read and its normalized spelling; a refusal comes back as the word
// "refused".
static std::string round_trip(const char *text)
{
    hide_key key;
    if (!parse_hide_key(text, &key))
        return "refused";
    char written[64];
    hide_key_text(&key, written, sizeof written);
    return written;
}

TEST(HideKey, ReadsAndWritesBack)
{
    // Each case pairs an input with the exact text written back: modifiers come out in Ctrl, Alt,
    // Shift, Super order whatever their order or letter case in the input, and Control, Win and
    // Meta are written as Ctrl, Super and Super.
    const struct {
        const char *text, *read;
    } cases[] = {
        {"Ctrl+Alt+Shift+M", "Ctrl+Alt+Shift+M"},
        {"shift + alt + ctrl + m", "Ctrl+Alt+Shift+M"},
        {"Control+F12", "Ctrl+F12"},
        {"Win+Shift+0", "Shift+Super+0"},
        {"Meta+F1", "Super+F1"},
        {"Alt+F24", "Alt+F24"},
        {" Super+Z ", "Super+Z"},
        {"", "refused"},
        {"M", "refused"},
        {"Ctrl", "refused"},
        {"Ctrl+", "refused"},
        {"Ctrl+Ctrl+M", "refused"},
        {"Ctrl+M+N", "refused"},
        {"Ctrl+F0", "refused"},
        {"Ctrl+F25", "refused"},
        {"Ctrl+F05", "refused"},
        {"Ctrl+Esc", "refused"},
        {"Ctrl++M", "refused"},
        {"Ctrl+\xc3\xa9", "refused"},
        {"Ctrl+Alt+Shift+Super+Control+M", "refused"},
        {"Ctrl+Alt+Shift+M and a very long tail that goes on past the end of it all", "refused"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read, round_trip(c.text)) << "'" << c.text << "'";
    // The default key, written back, must give the same text that the first case reads.
    hide_key key = default_hide_key();
    char text[64];
    hide_key_text(&key, text, sizeof text);
    EXPECT_STREQ("Ctrl+Alt+Shift+M", text);
}
