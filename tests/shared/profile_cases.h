// How the settings file is read, as cases of file text, section, key and the number read:
// one table run against the Windows profile reader (GetPrivateProfileIntW, in the Win32
// tests) and against our own reader (behaviour/settings_text, natively, in the X11
// settings tests and in the Win32 tests), so the two read every file alike. Each case asks
// with the default -7, so that a key not found shows as -7. The answers are Windows' as
// Wine 8 gives them. Windows documents less than they show: names without regard to case,
// quotes dropped, "the integer equivalent" of the value. The rest is Wine's: the number
// read as RtlUnicodeStringToInteger reads it (a 0x, 0o or 0b prefix taken, 32 bits
// wrapping), from the value's first 29 characters; ";" starting no comment; only ASCII
// letters folded.
#pragma once

#include <stddef.h>
#include <stdint.h>

// One lookup: the whole file text, the section and key asked for, and the number the reader should
// return.
struct profile_case {
    // The case's name, shown when a reader disagrees.
    const char *what;
    // The file's bytes, byte order mark included where a case has one; where they end is given by
    // length.
    const char *text;
    size_t length;  // the text may hold NUL bytes
    // The section name as asked, without brackets; matched without regard to ASCII case.
    const char *section;
    // The key as asked; spaces inside it must match exactly, so "Top  Margin" does not answer "Top
    // Margin".
    const char *key;
    // The number read, or -7 where the key has no value at all.
    int32_t expected;
};

// Distinct from 0 so a key with no value and a value read as 0 tell apart: "Timer=" gives -7 but
// "Timer=fast" and "Timer=;40" give 0.
enum { profile_case_default = -7 };

// A text with its length, NUL bytes included.
#define PROFILE_TEXT(literal) literal, sizeof literal - 1

// Filler for long lines, so a case's length can be counted without one long literal.
#define PROFILE_X10 "xxxxxxxxxx"
// A hundred x's; ten in a row make the line of 1000 characters.
#define PROFILE_X100 PROFILE_X10 PROFILE_X10 PROFILE_X10 PROFILE_X10 PROFILE_X10 \
    PROFILE_X10 PROFILE_X10 PROFILE_X10 PROFILE_X10 PROFILE_X10
// Thirty zeros, one more than the value characters that are read, so "15" after them falls
// outside.
#define PROFILE_ZEROS30 "000000000000000000000000000000"

// Of repeated keys the first counts, even empty, so a later Timer=60 is never read; a section
// repeated further down is not searched again. A comment line is skipped when asking for Timer yet
// found when asked as ";Timer". Values wrap modulo 2^32: eleven nines less 23 times 4294967296
// leave 1215752191. Only 29 value characters are read, so 28 zeros then 15 give 1; with quotes the
// cut falls one character earlier. A NUL at a line's start hides its section, one right after a
// name does not, and one where the value starts leaves none.
static const profile_case profile_cases[] = {
    // Lines and their ends
    {"Windows line ends", PROFILE_TEXT("[Setup]\r\nTop Margin=12\r\n"), "Setup", "Top Margin", 12},
    {"Unix line ends", PROFILE_TEXT("[Setup]\nTop Margin=12\n"), "Setup", "Top Margin", 12},
    {"old Mac line ends", PROFILE_TEXT("[Setup]\rMode=2\rTimer=40\r"), "Setup", "Timer", 40},
    {"no line end at the end", PROFILE_TEXT("[Setup]\nTimer=40"), "Setup", "Timer", 40},
    {"blank lines between", PROFILE_TEXT("\n\n[Setup]\n\n\r\n\nTimer=40\n\n"), "Setup", "Timer", 40},
    {"empty file", PROFILE_TEXT(""), "Setup", "Timer", -7},
    {"comment line of 250 characters ending in the key",
     PROFILE_TEXT("[Setup]\n; " PROFILE_X100 PROFILE_X100 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                  "Top Margin=2000000000\n"),
     "Setup", "Top Margin", -7},
    {"text line of 1000 characters ending in the key",
     PROFILE_TEXT("[Setup]\n" PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100
                  PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100
                  "Top Margin=2000000000\n"),
     "Setup", "Top Margin", -7},
    {"key after a line of 1000 characters",
     PROFILE_TEXT("[Setup]\n" PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100
                  PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100 PROFILE_X100
                  "\nTop Margin=33\n"),
     "Setup", "Top Margin", 33},
    {"value followed by 300 characters",
     PROFILE_TEXT("[Setup]\nTimer=77 " PROFILE_X100 PROFILE_X100 PROFILE_X100 "\n"), "Setup", "Timer", 77},

    // White space
    {"indented key", PROFILE_TEXT("[Setup]\n   Top Margin=2000000000\n"), "Setup", "Top Margin", 2000000000},
    {"key indented by a tab", PROFILE_TEXT("[Setup]\n\tTimer=40\n"), "Setup", "Timer", 40},
    {"indented section", PROFILE_TEXT("  [Setup]\nTimer=40\n"), "Setup", "Timer", 40},
    {"spaces around the equals sign", PROFILE_TEXT("[Setup]\nTimer  =  40\n"), "Setup", "Timer", 40},
    {"trailing spaces and tabs", PROFILE_TEXT("[Setup]   \t\nTimer=40 \t \n"), "Setup", "Timer", 40},
    {"spaces inside the section's brackets", PROFILE_TEXT("[ Setup ]\nTimer=40\n"), "Setup", "Timer", 40},
    {"tabs inside the section's brackets", PROFILE_TEXT("[\tSetup\t]\nTimer=40\n"), "Setup", "Timer", 40},
    {"two spaces inside the key", PROFILE_TEXT("[Setup]\nTop  Margin=12\n"), "Setup", "Top Margin", -7},
    {"a space inside the value", PROFILE_TEXT("[Setup]\nTimer=4 0\n"), "Setup", "Timer", 4},
    {"only spaces after the equals sign", PROFILE_TEXT("[Setup]\nTimer=   \n"), "Setup", "Timer", -7},
    {"Ctrl-Z after the value", PROFILE_TEXT("[Setup]\nTimer=40\x1a\n"), "Setup", "Timer", 40},
    {"Ctrl-Z before the key", PROFILE_TEXT("[Setup]\n\x1aTimer=40\n"), "Setup", "Timer", 40},
    {"vertical tab and form feed around", PROFILE_TEXT("[Setup]\n\v\fTimer=\v40\f\n"), "Setup", "Timer", 40},
    {"no-break space before the key", PROFILE_TEXT("[Setup]\n\xa0Timer=40\n"), "Setup", "Timer", -7},
    {"no-break space before the equals sign", PROFILE_TEXT("[Setup]\nTimer\xa0=40\n"), "Setup", "Timer", -7},
    {"no-break space after the value", PROFILE_TEXT("[Setup]\nTimer=40\xa0\n"), "Setup", "Timer", 40},
    {"control bytes before the digits", PROFILE_TEXT("[Setup]\nTimer=\x01\x02" "40\n"), "Setup", "Timer", 40},
    {"control byte between sign and digits", PROFILE_TEXT("[Setup]\nTimer=-\x01" "40\n"), "Setup", "Timer", 0},
    {"file separator byte before the key", PROFILE_TEXT("[Setup]\n\x1cTimer=40\n"), "Setup", "Timer", -7},

    // Comments
    {"commented out with a semicolon", PROFILE_TEXT("[Setup]\n;Timer=40\n"), "Setup", "Timer", -7},
    {"commented out with a hash", PROFILE_TEXT("[Setup]\n#Timer=40\n"), "Setup", "Timer", -7},
    {"indented comment", PROFILE_TEXT("[Setup]\n  ; Timer=40\n"), "Setup", "Timer", -7},
    {"comment after the value", PROFILE_TEXT("[Setup]\nTimer=40 ; fast\n"), "Setup", "Timer", 40},
    {"comment right after the value", PROFILE_TEXT("[Setup]\nTimer=40;fast\n"), "Setup", "Timer", 40},
    {"comment in place of the value", PROFILE_TEXT("[Setup]\nTimer=;40\n"), "Setup", "Timer", 0},
    {"comment after the section", PROFILE_TEXT("[Setup] ; mine\nTimer=40\n"), "Setup", "Timer", 40},
    {"commented-out section", PROFILE_TEXT(";[Setup]\nTimer=40\n"), "Setup", "Timer", -7},
    {"a comment is a key like any other", PROFILE_TEXT("[Setup]\n;Timer=4\nTimer=5\n"), "Setup", ";Timer", 4},

    // No continuation lines
    {"indented line after a key is a key of its own", PROFILE_TEXT("[Setup]\nMode=2\n  Timer=40\n"), "Setup", "Timer", 40},
    {"indented line does not continue the value", PROFILE_TEXT("[Setup]\nTimer=\n  40\n"), "Setup", "Timer", -7},
    {"backslash at the line's end", PROFILE_TEXT("[Setup]\nTimer=4\\\n0\n"), "Setup", "Timer", 4},

    // Repeated keys and sections
    {"repeated key: the first counts", PROFILE_TEXT("[Setup]\nTimer=40\nTimer=60\n"), "Setup", "Timer", 40},
    {"repeated key, the first empty", PROFILE_TEXT("[Setup]\nTimer=\nTimer=60\n"), "Setup", "Timer", -7},
    {"repeated key, the first text", PROFILE_TEXT("[Setup]\nTimer=fast\nTimer=60\n"), "Setup", "Timer", 0},
    {"repeated key, the first only spaces", PROFILE_TEXT("[Setup]\nTimer=  \nTimer=60\n"), "Setup", "Timer", -7},
    {"repeated key, the first without equals sign", PROFILE_TEXT("[Setup]\nTimer\nTimer=60\n"), "Setup", "Timer", -7},
    {"repeated section: the first counts", PROFILE_TEXT("[Setup]\nTimer=40\n[Setup]\nTimer=60\n"), "Setup", "Timer", 40},
    {"key only in a repeated section", PROFILE_TEXT("[Setup]\nMode=2\n[Other]\n[Setup]\nTimer=60\n"), "Setup", "Timer", -7},
    {"key only in a repeated section, the first empty", PROFILE_TEXT("[Setup]\n[Setup]\nTimer=60\n"), "Setup", "Timer", -7},
    {"key only in a repeated section in another case", PROFILE_TEXT("[setup]\nMode=1\n[SETUP]\nTimer=60\n"), "Setup", "Timer", -7},

    // Case
    {"section and key in capitals", PROFILE_TEXT("[SETUP]\nTIMER=40\n"), "Setup", "Timer", 40},
    {"section and key in small letters", PROFILE_TEXT("[setup]\ntop margin=12\n"), "Setup", "Top Margin", 12},
    {"repeated key in another case", PROFILE_TEXT("[Setup]\ntimer=40\nTimer=60\n"), "Setup", "Timer", 40},
    {"letters outside ASCII are not folded", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nT\xc4\xb0mer=40\n"), "Setup", "Timer", -7},

    // Sections
    {"no section", PROFILE_TEXT("Timer=40\n"), "Setup", "Timer", -7},
    {"key before the section", PROFILE_TEXT("Timer=40\n[Setup]\nMode=2\n"), "Setup", "Timer", -7},
    {"only another section", PROFILE_TEXT("[Other]\nTimer=40\n"), "Setup", "Timer", -7},
    {"key in the section after ours", PROFILE_TEXT("[Setup]\nMode=2\n[Other]\nTimer=40\n"), "Setup", "Timer", -7},
    {"section without its closing bracket", PROFILE_TEXT("[Setup\nTimer=40\n"), "Setup", "Timer", -7},
    {"closing bracket without the opening one", PROFILE_TEXT("Setup]\nTimer=40\n"), "Setup", "Timer", -7},
    {"unclosed section line inside ours", PROFILE_TEXT("[Setup]\n[Other\nTimer=40\n"), "Setup", "Timer", 40},
    {"text after the closing bracket", PROFILE_TEXT("[Setup]x\nTimer=40\n"), "Setup", "Timer", 40},
    {"bracket inside the section's name", PROFILE_TEXT("[Set]up]\nTimer=40\n"), "Set]up", "Timer", 40},
    {"longer section name", PROFILE_TEXT("[Setup2]\nTimer=40\n"), "Setup", "Timer", -7},
    {"two closing brackets: the last ends the name", PROFILE_TEXT("[Setup]]\nTimer=40\n"), "Setup", "Timer", -7},
    {"two closing brackets, asked with both", PROFILE_TEXT("[Setup]]\nTimer=40\n"), "Setup]", "Timer", 40},
    {"a lone bracket inside ours", PROFILE_TEXT("[Setup]\n[\nTimer=40\n"), "Setup", "Timer", 40},
    {"an equals sign inside the brackets", PROFILE_TEXT("[Setup=1]\nTimer=40\n"), "Setup", "Timer", -7},

    // Values
    {"plus sign", PROFILE_TEXT("[Setup]\nTimer=+40\n"), "Setup", "Timer", 40},
    {"minus sign", PROFILE_TEXT("[Setup]\nTimer=-40\n"), "Setup", "Timer", -40},
    {"two signs", PROFILE_TEXT("[Setup]\nTimer=--40\n"), "Setup", "Timer", 0},
    {"space after the sign", PROFILE_TEXT("[Setup]\nTimer=- 40\n"), "Setup", "Timer", 0},
    {"trailing letters", PROFILE_TEXT("[Setup]\nTimer=40ms\n"), "Setup", "Timer", 40},
    {"a word", PROFILE_TEXT("[Setup]\nTimer=fast\n"), "Setup", "Timer", 0},
    {"empty value", PROFILE_TEXT("[Setup]\nTimer=\n"), "Setup", "Timer", -7},
    {"no equals sign", PROFILE_TEXT("[Setup]\nTimer\n"), "Setup", "Timer", -7},
    {"two equals signs", PROFILE_TEXT("[Setup]\nTimer==40\n"), "Setup", "Timer", 0},
    {"decimal point", PROFILE_TEXT("[Setup]\nTimer=12.7\n"), "Setup", "Timer", 12},
    {"exponent", PROFILE_TEXT("[Setup]\nTimer=1e3\n"), "Setup", "Timer", 1},
    {"leading zero", PROFILE_TEXT("[Setup]\nTimer=017\n"), "Setup", "Timer", 17},
    {"hexadecimal prefix", PROFILE_TEXT("[Setup]\nTimer=0x1F\n"), "Setup", "Timer", 31},
    {"binary prefix", PROFILE_TEXT("[Setup]\nTimer=0b101\n"), "Setup", "Timer", 5},
    {"octal prefix", PROFILE_TEXT("[Setup]\nTimer=0o17\n"), "Setup", "Timer", 15},
    {"negative hexadecimal", PROFILE_TEXT("[Setup]\nTimer=-0x10\n"), "Setup", "Timer", -16},
    {"prefix without digits", PROFILE_TEXT("[Setup]\nTimer=0x\n"), "Setup", "Timer", 0},
    {"capital X is no prefix", PROFILE_TEXT("[Setup]\nTimer=0X1f\n"), "Setup", "Timer", 0},
    {"hexadecimal up to a bad digit", PROFILE_TEXT("[Setup]\nTimer=0x1g\n"), "Setup", "Timer", 1},
    {"binary up to a bad digit", PROFILE_TEXT("[Setup]\nTimer=0b12\n"), "Setup", "Timer", 1},
    {"plus and hexadecimal", PROFILE_TEXT("[Setup]\nTimer=+0x10\n"), "Setup", "Timer", 16},
    {"hexadecimal over 32 bits", PROFILE_TEXT("[Setup]\nTimer=0x100000005\n"), "Setup", "Timer", 5},
    {"hexadecimal all ones", PROFILE_TEXT("[Setup]\nTimer=0xffffffff\n"), "Setup", "Timer", -1},
    {"digit grouping", PROFILE_TEXT("[Setup]\nTimer=1,000\n"), "Setup", "Timer", 1},
    {"digits of another script", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nTimer=\xef\xbc\x94\n"), "Setup", "Timer", 0},
    {"double quotes", PROFILE_TEXT("[Setup]\nTimer=\"40\"\n"), "Setup", "Timer", 40},
    {"single quotes", PROFILE_TEXT("[Setup]\nTimer='40'\n"), "Setup", "Timer", 40},
    {"an opening quote only", PROFILE_TEXT("[Setup]\nTimer=\"40\n"), "Setup", "Timer", 0},
    {"quotes that do not match", PROFILE_TEXT("[Setup]\nTimer=\"40'\n"), "Setup", "Timer", 0},
    {"spaces inside the quotes", PROFILE_TEXT("[Setup]\nTimer=\" 40 \"\n"), "Setup", "Timer", 40},
    {"sign inside the quotes", PROFILE_TEXT("[Setup]\nTimer=\"-40\"\n"), "Setup", "Timer", -40},
    {"empty quotes", PROFILE_TEXT("[Setup]\nTimer=\"\"\n"), "Setup", "Timer", -7},
    {"one quote", PROFILE_TEXT("[Setup]\nTimer=\"\n"), "Setup", "Timer", 0},
    {"largest int32", PROFILE_TEXT("[Setup]\nTimer=2147483647\n"), "Setup", "Timer", 2147483647},
    {"smallest int32", PROFILE_TEXT("[Setup]\nTimer=-2147483648\n"), "Setup", "Timer", -2147483647 - 1},
    {"one over the largest", PROFILE_TEXT("[Setup]\nTimer=2147483648\n"), "Setup", "Timer", -2147483647 - 1},
    {"one under the smallest", PROFILE_TEXT("[Setup]\nTimer=-2147483649\n"), "Setup", "Timer", 2147483647},
    {"largest uint32", PROFILE_TEXT("[Setup]\nTimer=4294967295\n"), "Setup", "Timer", -1},
    {"2 to the 32", PROFILE_TEXT("[Setup]\nTimer=4294967296\n"), "Setup", "Timer", 0},
    {"eleven digits", PROFILE_TEXT("[Setup]\nTimer=99999999999\n"), "Setup", "Timer", 1215752191},
    {"eleven digits, negative", PROFILE_TEXT("[Setup]\nTimer=-99999999999\n"), "Setup", "Timer", -1215752191},
    // Only a value's first 29 characters are read.
    {"value of 29 characters", PROFILE_TEXT("[Setup]\nTimer=00000000000000000000000000015\n"), "Setup", "Timer", 15},
    {"value of 29 characters and more text", PROFILE_TEXT("[Setup]\nTimer=00000000000000000000000000015abc\n"), "Setup", "Timer", 15},
    {"value of 30 characters", PROFILE_TEXT("[Setup]\nTimer=000000000000000000000000000015\n"), "Setup", "Timer", 1},
    {"value of 32 characters", PROFILE_TEXT("[Setup]\nTimer=" PROFILE_ZEROS30 "15\n"), "Setup", "Timer", 0},
    {"quoted value of 28 characters", PROFILE_TEXT("[Setup]\nTimer=\"0000000000000000000000000015\"\n"), "Setup", "Timer", 15},
    {"quoted value of 29 characters", PROFILE_TEXT("[Setup]\nTimer=\"00000000000000000000000000015\"\n"), "Setup", "Timer", 1},
    {"quoted value of 30 characters", PROFILE_TEXT("[Setup]\nTimer=\"000000000000000000000000000015\"\n"), "Setup", "Timer", 1},

    // Garbage
    {"control bytes and brackets before the section",
     PROFILE_TEXT("\x01\xff[[=\n[Setup]\nnonsense\nRight Margin=5\n"), "Setup", "Right Margin", 5},
    {"NUL bytes in a line before the key", PROFILE_TEXT("[Setup]\nMode\0\0=2\nTimer=40\n"), "Setup", "Timer", 40},
    {"NUL byte after the value", PROFILE_TEXT("[Setup]\nTimer=40\0 9\n"), "Setup", "Timer", 40},
    {"NUL byte inside the key", PROFILE_TEXT("[Setup]\nTim\0er=40\n"), "Setup", "Timer", -7},
    {"NUL byte ending the key", PROFILE_TEXT("[Setup]\nTimer\0=40\n"), "Setup", "Timer", 40},
    {"NUL byte as the value", PROFILE_TEXT("[Setup]\nTimer=\0\n"), "Setup", "Timer", -7},
    {"NUL byte before the value", PROFILE_TEXT("[Setup]\nTimer=\0" "5\n"), "Setup", "Timer", -7},
    {"NUL byte before the section", PROFILE_TEXT("\0[Setup]\nTimer=40\n"), "Setup", "Timer", -7},
    {"NUL byte inside the section's name", PROFILE_TEXT("[Set\0up]\nTimer=40\n"), "Setup", "Timer", -7},
    {"NUL byte after the section", PROFILE_TEXT("[Setup]\0\nTimer=40\n"), "Setup", "Timer", 40},
    {"NUL line before the section", PROFILE_TEXT("\0\n[Setup]\nTimer=40\n"), "Setup", "Timer", 40},
    {"key without a name", PROFILE_TEXT("[Setup]\n=40\nTimer=5\n"), "Setup", "Timer", 5},
    {"bytes above 127 in the value", PROFILE_TEXT("[Setup]\nTimer=\xa0" "40\n"), "Setup", "Timer", 0},
    {"letters of another alphabet before", PROFILE_TEXT("[Ρύθμιση]\nTimer=1\n[Setup]\nTimer=40\n"), "Setup", "Timer", 40},

    // Encodings
    {"UTF-8 byte order mark", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nTimer=40\n"), "Setup", "Timer", 40},
    {"UTF-16 little-endian with its mark",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\r\0\n\0T\0i\0m\0e\0r\0=\0004\0000\0\r\0\n\0"), "Setup", "Timer", 40},
    {"UTF-16 big-endian with its mark",
     PROFILE_TEXT("\xfe\xff\0[\0S\0e\0t\0u\0p\0]\0\r\0\n\0T\0i\0m\0e\0r\0=\0004\0000\0\r\0\n"), "Setup", "Timer", 40},
    {"UTF-16 of an odd length",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\n\0T\0i\0m\0e\0r\0=\0004\0000\0\n"), "Setup", "Timer", 40},
    {"UTF-16 with a letter outside ASCII",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\n\0\xa8\x03=\0001\0\n\0T\0i\0m\0e\0r\0=\0004\0000\0"), "Setup", "Timer", 40},
    {"UTF-8 mark only", PROFILE_TEXT("\xef\xbb\xbf"), "Setup", "Timer", -7},
    {"UTF-8 mark cut short", PROFILE_TEXT("\xef\xbb"), "Setup", "Timer", -7},
    {"UTF-16 mark cut short", PROFILE_TEXT("\xff"), "Setup", "Timer", -7},
    {"UTF-16 mark and one byte", PROFILE_TEXT("\xfe\xff["), "Setup", "Timer", -7},
    {"UTF-8 mark not at the start", PROFILE_TEXT("[Setup]\n\xef\xbb\xbfTimer=40\n"), "Setup", "Timer", -7},
    {"UTF-16 without a mark",
     PROFILE_TEXT("[\0S\0e\0t\0u\0p\0]\0\r\0\n\0T\0i\0m\0e\0r\0=\0004\0000\0\r\0\n\0"), "Setup", "Timer", -7},
};

// The text keys' cases: the value GetPrivateProfileStringW reads, converted to UTF-8 and cut
// to size - 1 bytes at a character's boundary, or nullptr where the key has no value (the
// section or key missing, or no equals sign), so that the program keeps what it held. A
// file without a byte order mark is the bytes as they are to our reader, but the ANSI code
// page's to Windows: letters outside ASCII are asked of files with a mark only.
struct profile_text_case {
    // The case's name, shown when a reader disagrees.
    const char *what;
    // The file's bytes, read by length as in the number cases.
    const char *text;
    // Byte count from PROFILE_TEXT, NUL bytes included; the NUL case checks that one ends the
    // value, "tab\0by" reading "tab".
    size_t length;
    // The section as asked; "[SETUP]" also answers "Setup".
    const char *section;
    // The key as asked; "Pets" does not answer "Pet", so the whole name must match.
    const char *key;
    // The field's size in bytes, its ending NUL included: size 4 holds "tab" of "tabby", size 6
    // all five letters.
    size_t size;
    // The expected UTF-8, or nullptr when the reader must leave the field alone; an empty string
    // is a value found empty, as "Pet=" and "Pet=   " give.
    const char *expected;
};

// A field with room for every whole value of the table: the cases about cutting ask with
// less, and only the others read alike through the program's own field.
enum { profile_text_whole = 64 };

// "Котик", a cat's folder name in Cyrillic, as UTF-16 little-endian units.
#define PROFILE_KOTIK_UTF16LE "\x1a\x04\x3e\x04\x42\x04\x38\x04\x3a\x04"

// Text values differ from numbers: a semicolon and what follows stay in the value, blanks inside
// it are kept and those at its ends trimmed unless quoted, and an empty value, quoted or not,
// gives an empty string where the number reader returns the default. One pair of matching quotes
// is dropped, so doubled quotes leave one pair, and a lone or mismatched quote stays. Cuts keep
// whole characters: each Cyrillic letter is two UTF-8 bytes, so fields of 8 and 7 bytes both hold
// three letters, and a 6-byte field holds "ab" but not the four-byte character after it.
static const profile_text_case profile_text_cases[] = {
    // The value as written
    {"one name", PROFILE_TEXT("[Setup]\nPet=tabby\n"), "Setup", "Pet", profile_text_whole, "tabby"},
    {"a list of names", PROFILE_TEXT("[Setup]\r\nPet=tabby, ginger,,moon\r\n"), "Setup", "Pet", profile_text_whole,
     "tabby, ginger,,moon"},
    {"spaces around the name and the equals sign", PROFILE_TEXT("[Setup]\n  Pet  =   tabby  \t\n"),
     "Setup", "Pet", profile_text_whole, "tabby"},
    {"spaces and a tab inside the value", PROFILE_TEXT("[Setup]\nPet=my  tab\tby\n"), "Setup", "Pet",
     profile_text_whole, "my  tab\tby"},
    {"a comment after the value is part of it", PROFILE_TEXT("[Setup]\nPet=tabby ; mine\n"), "Setup",
     "Pet", profile_text_whole, "tabby ; mine"},
    {"Ctrl-Z after the value", PROFILE_TEXT("[Setup]\nPet=tabby\x1a\n"), "Setup", "Pet", profile_text_whole, "tabby"},
    {"a NUL byte ends the value", PROFILE_TEXT("[Setup]\nPet=tab\0by\n"), "Setup", "Pet", profile_text_whole, "tab"},
    {"the last line without an end", PROFILE_TEXT("[Setup]\nPet=tabby"), "Setup", "Pet", profile_text_whole, "tabby"},

    // Quotes
    {"double quotes", PROFILE_TEXT("[Setup]\nPet=\"tabby\"\n"), "Setup", "Pet", profile_text_whole, "tabby"},
    {"single quotes", PROFILE_TEXT("[Setup]\nPet='tabby'\n"), "Setup", "Pet", profile_text_whole, "tabby"},
    {"spaces inside the quotes are kept", PROFILE_TEXT("[Setup]\nPet=\" tabby \"\n"), "Setup", "Pet",
     profile_text_whole, " tabby "},
    {"quotes around spaces around quotes", PROFILE_TEXT("[Setup]\nPet=  \"tabby\"  \n"), "Setup",
     "Pet", profile_text_whole, "tabby"},
    {"only one pair is dropped", PROFILE_TEXT("[Setup]\nPet=\"\"tabby\"\"\n"), "Setup", "Pet", profile_text_whole,
     "\"tabby\""},
    {"quotes that do not match", PROFILE_TEXT("[Setup]\nPet=\"tabby'\n"), "Setup", "Pet", profile_text_whole,
     "\"tabby'"},
    {"an opening quote only", PROFILE_TEXT("[Setup]\nPet=\"tabby\n"), "Setup", "Pet", profile_text_whole, "\"tabby"},
    {"a closing quote only", PROFILE_TEXT("[Setup]\nPet=tabby'\n"), "Setup", "Pet", profile_text_whole, "tabby'"},
    {"one quote", PROFILE_TEXT("[Setup]\nPet=\"\n"), "Setup", "Pet", profile_text_whole, "\""},
    {"empty quotes", PROFILE_TEXT("[Setup]\nPet=\"\"\n"), "Setup", "Pet", profile_text_whole, ""},
    {"quotes inside the value", PROFILE_TEXT("[Setup]\nPet=tab\"by\"\n"), "Setup", "Pet", profile_text_whole,
     "tab\"by\""},

    // Empty and missing
    {"empty value", PROFILE_TEXT("[Setup]\nPet=\n"), "Setup", "Pet", profile_text_whole, ""},
    {"only spaces after the equals sign", PROFILE_TEXT("[Setup]\nPet=   \n"), "Setup", "Pet", profile_text_whole, ""},
    {"no equals sign", PROFILE_TEXT("[Setup]\nPet\n"), "Setup", "Pet", profile_text_whole, nullptr},
    {"no key", PROFILE_TEXT("[Setup]\nTimer=40\n"), "Setup", "Pet", profile_text_whole, nullptr},
    {"no section", PROFILE_TEXT("Pet=tabby\n"), "Setup", "Pet", profile_text_whole, nullptr},
    {"empty file", PROFILE_TEXT(""), "Setup", "Pet", profile_text_whole, nullptr},
    {"key in the section after ours", PROFILE_TEXT("[Setup]\nTimer=40\n[Other]\nPet=tabby\n"), "Setup",
     "Pet", profile_text_whole, nullptr},
    {"commented out", PROFILE_TEXT("[Setup]\n;Pet=tabby\n"), "Setup", "Pet", profile_text_whole, nullptr},
    {"a longer key", PROFILE_TEXT("[Setup]\nPets=tabby\n"), "Setup", "Pet", profile_text_whole, nullptr},
    {"repeated key: the first counts", PROFILE_TEXT("[Setup]\nPet=tabby\nPet=ginger\n"), "Setup",
     "Pet", profile_text_whole, "tabby"},
    {"repeated key, the first empty", PROFILE_TEXT("[Setup]\nPet=\nPet=ginger\n"), "Setup", "Pet", profile_text_whole,
     ""},
    {"section and key in another case", PROFILE_TEXT("[SETUP]\npET=tabby\n"), "Setup", "Pet", profile_text_whole,
     "tabby"},

    // Letters outside ASCII
    {"Cyrillic name in UTF-8 with its mark", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nPet=Котик\n"), "Setup",
     "Pet", profile_text_whole, "Котик"},
    {"Cyrillic and Greek names in a list", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nPet=Котик, Γάτα\n"),
     "Setup", "Pet", profile_text_whole, "Котик, Γάτα"},
    {"Cyrillic name in UTF-16 little-endian",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\r\0\n\0P\0e\0t\0=\0" PROFILE_KOTIK_UTF16LE "\r\0\n\0"),
     "Setup", "Pet", profile_text_whole, "Котик"},
    {"quoted name in UTF-16 big-endian",
     PROFILE_TEXT("\xfe\xff\0[\0S\0e\0t\0u\0p\0]\0\n\0P\0e\0t\0=\0\"\0t\0a\0b\0\"\0\n"), "Setup", "Pet",
     profile_text_whole, "tab"},
    {"a character outside the first plane in UTF-16",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\n\0P\0e\0t\0=\0\x3d\xd8\x3a\xde\n\0"), "Setup", "Pet", profile_text_whole,
     "\xf0\x9f\x98\xba"},

    // Cut to the field's size, never inside a character
    {"ASCII cut to the field", PROFILE_TEXT("[Setup]\nPet=tabby\n"), "Setup", "Pet", 4, "tab"},
    {"a value of the field's size less one", PROFILE_TEXT("[Setup]\nPet=tabby\n"), "Setup", "Pet", 6,
     "tabby"},
    {"a long value cut to the field", PROFILE_TEXT("[Setup]\nPet=" PROFILE_X100 "yy\n"), "Setup", "Pet",
     101, PROFILE_X100},
    {"quoted value cut to the field", PROFILE_TEXT("[Setup]\nPet=\"tabby\"\n"), "Setup", "Pet", 4,
     "tab"},
    {"Cyrillic cut before a letter that does not fit",
     PROFILE_TEXT("\xef\xbb\xbf[Setup]\nPet=Котик\n"), "Setup", "Pet", 8, "Кот"},
    {"Cyrillic cut where a letter ends", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nPet=Котик\n"), "Setup",
     "Pet", 7, "Кот"},
    {"UTF-16 Cyrillic cut before a letter that does not fit",
     PROFILE_TEXT("\xff\xfe[\0S\0e\0t\0u\0p\0]\0\n\0P\0e\0t\0=\0" PROFILE_KOTIK_UTF16LE "\n\0"), "Setup",
     "Pet", 6, "Ко"},
    {"cut before a character of four bytes", PROFILE_TEXT("\xef\xbb\xbf[Setup]\nPet=ab\xf0\x9f\x98\xba\n"),
     "Setup", "Pet", 6, "ab"},
};
