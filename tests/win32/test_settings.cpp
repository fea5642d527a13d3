// The settings file: where it is found, how it is read (defaults, the margin rule and its
// repair, mode and timer taken as they come, the profile rules as Windows reads them) and
// how it is written back, in folders of any name and paths of any length.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "behaviour/pet_state.h"
#include "behaviour/platform.h"
#include "behaviour/settings_text.h"
#include "behaviour/settings_values.h"
#include "win32/settings_store.h"
#include "win32/desktop.h"
#include "win32/program.h"
#include "support/dialog_support.h"
#include "support/message_recorder.h"
#include "support/wide_files.h"
#include "tests/shared/profile_cases.h"

// settings_path from a path in the ANSI code page, as the temporary folder comes.
static void use_settings_path(const std::string &path)
{
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, settings_path, settings_path_size);
}

// Settings files of these tests live in a fresh folder under the temporary folder.
class SettingsFile : public ::testing::Test {
protected:
    char folder[MAX_PATH];
    int file_number = 0;

    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        snprintf(folder, sizeof folder, "%smoony-settings-%lu", temp, GetCurrentProcessId());
        CreateDirectoryA(folder, NULL);
        program.primary_width = 1024;
        program.primary_height = 768;
        start_recording_boxes();
    }

    void TearDown() override
    {
        stop_recording_boxes();
        for (int n = 1; n <= file_number; n++) {
            char path[MAX_PATH];
            snprintf(path, sizeof path, "%s\\mpaws-%d.ini", folder, n);
            DeleteFileA(path);
            WritePrivateProfileStringA(NULL, NULL, NULL, path);
        }
        RemoveDirectoryA(folder);
    }

    std::string path;  // settings_path as it was given

    // A new file for each use: the platform caches profile files by name.
    void use_file(const char *content)
    {
        char name[MAX_PATH + 32];
        snprintf(name, sizeof name, "%s\\mpaws-%d.ini", folder, ++file_number);
        path = name;
        use_settings_path(path);
        if (content) {
            FILE *file = fopen(path.c_str(), "wb");
            ASSERT_NE(nullptr, file) << path;
            fputs(content, file);
            fclose(file);
        }
    }

    std::string file_text(void) { return read_whole_file(path); }
};

static void expect_settings(const Settings &expected, const Settings &actual, const char *which)
{
    EXPECT_EQ(expected.mode, actual.mode) << which;
    EXPECT_EQ(expected.top_margin, actual.top_margin) << which;
    EXPECT_EQ(expected.bottom_margin, actual.bottom_margin) << which;
    EXPECT_EQ(expected.left_margin, actual.left_margin) << which;
    EXPECT_EQ(expected.right_margin, actual.right_margin) << which;
    EXPECT_EQ(expected.timer, actual.timer) << which;
    EXPECT_EQ(expected.scale, actual.scale) << which;
    EXPECT_EQ(expected.work_area, actual.work_area) << which;
    EXPECT_EQ(expected.full_screen, actual.full_screen) << which;
    EXPECT_EQ(expected.walk_on_windows, actual.walk_on_windows) << which;
    EXPECT_EQ(expected.cats, actual.cats) << which;
    EXPECT_STREQ(expected.pet, actual.pet) << which;
}

TEST_F(SettingsFile, MissingFileOrKeysGiveTheDefaultsSilently)
{
    Settings defaults;
    set_default_settings(&defaults);

    use_file(NULL);
    read_settings();
    expect_settings(defaults, current_settings, "no file: current");
    expect_settings(defaults, saved_settings, "no file: saved");
    EXPECT_EQ("(missing)", file_text()) << "reading must not create the file";

    use_file("[Other]\nMode=2\n[Setup]\nTop Margin=7\n");
    read_settings();
    Settings expected = defaults;
    expected.top_margin = 7;
    expect_settings(expected, current_settings, "one key: current");
    expect_settings(expected, saved_settings, "one key: saved");
    EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
}

// A file from before the desktop keys reads as their defaults; present, they are used as
// they are (the program decides what an odd value means).
TEST_F(SettingsFile, DesktopKeysReadWithTheirDefaults)
{
    use_file("[Setup]\nMode=1\n");
    read_settings();
    EXPECT_EQ(0, current_settings.scale);
    EXPECT_EQ(0, current_settings.work_area);
    EXPECT_EQ(1, current_settings.full_screen);

    use_file("[Setup]\nScale=3\nWork Area=1\nFull Screen=0\n");
    read_settings();
    EXPECT_EQ(3, current_settings.scale);
    EXPECT_EQ(1, current_settings.work_area);
    EXPECT_EQ(0, current_settings.full_screen);
    EXPECT_EQ(3, saved_settings.scale);
    EXPECT_EQ(0, saved_settings.full_screen);
}

// The mode is used as it comes. A Timer the Option dialog would refuse runs the pet at the
// default, silently; the saved copy keeps what the file says, so the dialog shows it.
TEST_F(SettingsFile, ModeAsReadAndATimerOutOfRangeRunsAtTheDefault)
{
    struct timer_case {
        const char *in_file;
        int32_t saved, current;
    } cases[] = {
        {"10", 10, 10},
        {"1000", 1000, 1000},
        {"9", 9, 150},
        {"1001", 1001, 150},
        {"0", 0, 150},
        {"-5", -5, 150},
        {"fast", 0, 150},
        {"100000", 100000, 150},
        {"2147483647", 2147483647, 150},
        {"-2147483648", -2147483647 - 1, 150},
    };
    for (const timer_case &c : cases) {
        std::string content = std::string("[Setup]\nMode=3\nTimer=") + c.in_file + "\n";
        use_file(content.c_str());
        start_recording_boxes();
        read_settings();
        EXPECT_EQ(c.current, current_settings.timer) << "Timer=" << c.in_file;
        EXPECT_EQ(c.saved, saved_settings.timer) << "Timer=" << c.in_file;
        EXPECT_EQ(3, current_settings.mode) << "Timer=" << c.in_file;
        EXPECT_EQ(3, saved_settings.mode) << "Timer=" << c.in_file;
        EXPECT_TRUE(recorded_boxes.empty()) << "Timer=" << c.in_file << ": "
                                            << describe_recorded_boxes();
    }
}

// On a 1024 by 768 screen the pet has 982 by 726 pixels of room to share out as margins.
TEST_F(SettingsFile, MarginRuleAndItsRepair)
{
    struct margin_case {
        const char *name;
        int top, bottom, left, right;
        int valid;
    } cases[] = {
        {"all zero", 0, 0, 0, 0, 1},
        {"no room left, exactly", 363, 363, 500, 482, 1},
        {"one pixel too many across", 0, 0, 500, 483, 0},
        {"one pixel too many down", 700, 27, 0, 0, 0},
        {"one negative, others fine", 10, 10, -1, 10, 0},
        {"huge margins that wrap in 32 bits", 2000000000, 2000000000, 2000000000, 2000000000, 0},
        {"largest margins", 2147483647, 0, 0, 0, 0},
        {"smallest margins", 0, 0, 0, -2147483647 - 1, 0},
    };
    for (const margin_case &c : cases) {
        char content[300];
        snprintf(content, sizeof content,
                 "[Setup]\nMode=0\nTop Margin=%d\nBottom Margin=%d\nLeft Margin=%d\nRight Margin=%d\n"
                 "Timer=90\n",
                 c.top, c.bottom, c.left, c.right);
        use_file(content);
        start_recording_boxes();
        read_settings();

        Settings expected = {0, 0, 0, 0, 0, 90, 0, 0, 1, 0, 1};
        if (c.valid) {
            expected.top_margin = c.top;
            expected.bottom_margin = c.bottom;
            expected.left_margin = c.left;
            expected.right_margin = c.right;
            EXPECT_TRUE(recorded_boxes.empty()) << c.name << ": " << describe_recorded_boxes();
        } else {
            ASSERT_EQ(1u, recorded_boxes.size()) << c.name << ": " << describe_recorded_boxes();
            EXPECT_EQ("Invalid Margin Values !", recorded_boxes[0].text) << c.name;
            EXPECT_EQ((UINT)MB_ICONERROR, recorded_boxes[0].icon) << c.name;
            EXPECT_EQ(nullptr, recorded_boxes[0].owner) << c.name;
        }
        expect_settings(expected, current_settings, c.name);
        expect_settings(expected, saved_settings, c.name);
        // The file keeps its values until the Option dialog writes it.
        EXPECT_NE(std::string::npos, file_text().find("Top Margin=" + std::to_string(c.top))) << c.name;
    }
}

TEST_F(SettingsFile, WritingRewritesAllSixKeysInPlace)
{
    use_file("; kept comment\n[Window]\nMode=9\n[Setup]\nTimer=150\nExtra=keep me\nMode=1\n"
             "Top Margin=0\n[Last]\nx=1\n");
    saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
    EXPECT_EQ(1, write_settings());
    WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());

    std::string text = file_text();
    const char *expected_in_order[] = {
        "; kept comment", "[Window]", "Mode=9",          "[Setup]",         "Timer=555",
        "Extra=keep me",  "Mode=2",   "Top Margin=11", "Bottom Margin=22", "Left Margin=33",
        "Right Margin=44", "[Last]",  "x=1",
    };
    size_t from = 0;
    for (const char *line : expected_in_order) {
        size_t at = text.find(line, from);
        EXPECT_NE(std::string::npos, at) << "\"" << line << "\" missing or out of order in:\n" << text;
        if (at != std::string::npos)
            from = at + strlen(line);
    }
    EXPECT_EQ(std::string::npos, text.find("Mode=1")) << text;

    EXPECT_EQ("mpaws-" + std::to_string(file_number) + ".ini", folder_listing(folder))
        << "nothing but the file is left beside it";

    // What was written reads back as the same six values.
    Settings written = saved_settings;
    program.primary_width = 4000;
    program.primary_height = 4000;
    read_settings();
    expect_settings(written, current_settings, "read back");
}

TEST_F(SettingsFile, WritingCreatesTheFileAndReportsFailure)
{
    use_file(NULL);
    saved_settings = Settings{0, 1, 2, 3, 4, 100, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
    EXPECT_EQ(1, write_settings());
    WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
    EXPECT_EQ("[Setup]\r\nMode=0\r\nTop Margin=1\r\nBottom Margin=2\r\nLeft Margin=3\r\n"
              "Right Margin=4\r\nTimer=100\r\nScale=0\r\nWork Area=0\r\nFull Screen=1\r\n"
              "Walk On Windows=0\r\nCats=1\r\nTray Icon=1\r\nPet=\r\nHide Key=Ctrl+Alt+Shift+M\r\n",
              file_text());

    use_settings_path(std::string(folder) + "\\no-such-folder\\mpaws.ini");
    EXPECT_EQ(0, write_settings()) << "a file that cannot be created is a failed write";
}

// Every step of a write made to fail in turn, as a file held by another program fails it:
// the copy, each key, the replace. The old file stays byte for byte (or stays missing), and
// nothing is left beside it: a copy that failed is not taken for a file not there yet,
// whose save would start empty and drop the file's other lines. The step after the last is
// no step at all, so that write succeeds.
TEST_F(SettingsFile, AFailureAtAnyStepLeavesTheOldFileWhole)
{
    const char *starts[] = {
        "; a comment\r\n[Setup]\r\nTimer=150\r\nExtra=keep\r\n[Other]\r\nMode=9\r\n",
        NULL,
    };
    for (const char *start : starts) {
        use_file(start);
        std::string before = file_text();
        saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
        int failing_step = 1;
        for (;; failing_step++) {
            settings_write_failing_step = failing_step;
            int written = write_settings();
            settings_write_failing_step = 0;
            if (written)
                break;
            SCOPED_TRACE("step " + std::to_string(failing_step) + (start ? ", file" : ", no file"));
            EXPECT_EQ(before, file_text());
            EXPECT_EQ(std::string::npos, folder_listing(folder).find(".new")) << folder_listing(folder);
            ASSERT_LT(failing_step, 100) << "the injected failure is never reached";
        }
        EXPECT_EQ(1 + settings_key_count + settings_text_key_count + 1, failing_step - 1)
            << "steps: the copy, one per key, the replace";
        EXPECT_EQ(std::string::npos, folder_listing(folder).find(".new")) << folder_listing(folder);
        std::string after = file_text();
        EXPECT_NE(std::string::npos, after.find("Timer=555")) << after;
        if (start) {
            EXPECT_NE(std::string::npos, after.find("Extra=keep")) << after;
        }
    }
}

// A folder path of any length: up to where the profile functions reach (the copy's name
// shorter than MAX_PATH) they write the file; past it our own code writes it, by the same
// rules, keeping the file's other lines, with nothing left beside it; either way the values
// read back. The folders nest, each name shorter than a file system allows.
TEST_F(SettingsFile, PathsOfAnyLengthAreWrittenAndReadBack)
{
    std::wstring base = widen(folder);
    for (size_t length : {255u, 256u, 259u, 260u, 300u, 1000u, 4000u}) {
        SCOPED_TRACE("path of " + std::to_string(length) + " characters");
        size_t folder_length = length - 10;  // without "\\mpaws.ini"
        std::wstring place = base, top;
        while (place.size() < folder_length) {
            size_t room = folder_length - place.size() - 1;  // after the separator
            size_t part = std::min<size_t>(room, 120);
            if (room - part == 1)
                part--;  // leave no lone separator for the last folder
            place += L"\\" + std::wstring(part, L'p');
            if (top.empty())
                top = place;
        }
        std::wstring file = place + L"\\mpaws.ini";
        ASSERT_EQ(length, file.size());
        ASSERT_TRUE(make_wide_folders(place));
        ASSERT_TRUE(write_wide_file(file, "; mine\r\n[Setup]\r\nMode=0\r\nTimer=90\r\n[Other]\r\nx=1\r\n"));
        wcscpy(settings_path, file.c_str());

        saved_settings = Settings{2, 1, 2, 3, 4, 321, 2, 1, 0, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
        EXPECT_EQ(1, write_settings());
        WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
        std::string text = read_wide_file(file);
        for (const char *line : {"; mine\r\n", "[Setup]\r\n", "Mode=2\r\n", "Timer=321\r\n", "Scale=2\r\n",
                                 "Full Screen=0\r\n", "[Other]\r\nx=1\r\n"})
            EXPECT_NE(std::string::npos, text.find(line)) << line << " missing from:\n" << text;
        EXPECT_EQ("mpaws.ini", wide_folder_listing(place));

        program.primary_width = 4000;
        program.primary_height = 4000;
        read_settings();
        EXPECT_EQ(321, current_settings.timer);
        EXPECT_EQ(2, current_settings.scale);
        EXPECT_EQ(4, current_settings.right_margin);
        remove_wide_tree(top);
    }
}

// A long path's write made to fail at each of its steps (reading the file, writing the
// copy, the replace): the old file stays byte for byte and nothing is left beside it.
TEST_F(SettingsFile, AFailureAtAnyStepOfALongPathLeavesTheOldFileWhole)
{
    std::wstring place = widen(folder) + L"\\" + std::wstring(150, L'l') + L"\\" + std::wstring(150, L'm');
    ASSERT_TRUE(make_wide_folders(place));
    std::wstring file = place + L"\\mpaws.ini";
    const std::string before = "; a comment\r\n[Setup]\r\nTimer=150\r\nExtra=keep\r\n[Other]\r\nMode=9\r\n";
    ASSERT_TRUE(write_wide_file(file, before));
    wcscpy(settings_path, file.c_str());
    saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
    int failing_step = 1;
    for (;; failing_step++) {
        settings_write_failing_step = failing_step;
        int written = write_settings();
        settings_write_failing_step = 0;
        if (written)
            break;
        SCOPED_TRACE("step " + std::to_string(failing_step));
        EXPECT_EQ(before, read_wide_file(file));
        EXPECT_EQ("mpaws.ini", wide_folder_listing(place));
        ASSERT_LT(failing_step, 100) << "the injected failure is never reached";
    }
    EXPECT_EQ(3, failing_step - 1) << "steps: reading, the copy, the replace";
    std::string after = read_wide_file(file);
    EXPECT_NE(std::string::npos, after.find("Timer=555\r\n")) << after;
    EXPECT_NE(std::string::npos, after.find("Extra=keep\r\n")) << after;
    EXPECT_EQ("mpaws.ini", wide_folder_listing(place));
    remove_wide_tree(widen(folder) + L"\\" + std::wstring(150, L'l'));
}

// A file that is there but cannot be read (another program holds it open and lets no one
// read it, though it may be replaced) is a failed save: starting from an empty copy would
// replace the file by one without its other lines and sections. Both ways of writing.
// (Wine refuses to replace any open file as well; the step test above fails the copy alone.)
TEST_F(SettingsFile, AFileThatCannotBeReadIsAFailedSaveNotAnEmptyOne)
{
    const std::string before = "; mine\r\n[Setup]\r\nTimer=150\r\n[Other]\r\nkeep=1\r\n";
    std::wstring places[] = {
        widen(folder),
        widen(folder) + L"\\" + std::wstring(150, L'h') + L"\\" + std::wstring(150, L'i'),
    };
    for (const std::wstring &place : places) {
        SCOPED_TRACE(place.size() < MAX_PATH ? "through the profile functions" : "through our own code");
        ASSERT_TRUE(make_wide_folders(place));
        std::wstring file = place + L"\\held.ini";
        ASSERT_TRUE(write_wide_file(file, before));
        wcscpy(settings_path, file.c_str());
        HANDLE held = CreateFileW(extended(file).c_str(), GENERIC_READ, FILE_SHARE_DELETE, NULL,
                                  OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
        int written = write_settings();
        CloseHandle(held);
        WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
        EXPECT_EQ(0, written);
        EXPECT_EQ(before, read_wide_file(file));
        EXPECT_EQ(std::string::npos, wide_folder_listing(place).find(".new")) << wide_folder_listing(place);
        SetFileAttributesW(extended(file).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(extended(file).c_str());
    }
    remove_wide_tree(widen(folder) + L"\\" + std::wstring(150, L'h'));
}

// Folders named in other alphabets, as a Greek, Russian or Japanese user's own folder
// is: the file is found beside the program, read, and written with every key there.
TEST_F(SettingsFile, FoldersNamedInOtherAlphabets)
{
    const char *names[] = {"Zoë's Cät Ψ", "Ελληνικά φάκελος", "Кошка на столе", "猫のフォルダ", "고양이"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        std::wstring place = widen(folder) + L"\\" + widen(name);
        ASSERT_TRUE(make_wide_folders(place));
        std::wstring module = place + L"\\moony-paws.exe";
        settings_path_from_module(module.c_str(), (unsigned)module.size());
        EXPECT_EQ(narrow(place + L"\\mpaws.ini"), narrow(settings_path));
        ASSERT_TRUE(write_wide_file(place + L"\\mpaws.ini", "[Setup]\r\nScale=2\r\nTimer=70\r\n"));
        start_recording_boxes();
        read_settings();
        EXPECT_EQ(2, current_settings.scale);
        EXPECT_EQ(70, current_settings.timer);
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();

        saved_settings = Settings{0, 5, 6, 7, 8, 90, 3, 1, 0, 0, 4, 0, "", "Super+F9"};
        EXPECT_EQ(1, write_settings());
        WritePrivateProfileStringW(NULL, NULL, NULL, settings_path);
        EXPECT_EQ("[Setup]\r\nScale=3\r\nTimer=90\r\nMode=0\r\nTop Margin=5\r\nBottom Margin=6\r\n"
                  "Left Margin=7\r\nRight Margin=8\r\nWork Area=1\r\nFull Screen=0\r\n"
                  "Walk On Windows=0\r\nCats=4\r\nTray Icon=0\r\nPet=\r\nHide Key=Super+F9\r\n",
                  read_wide_file(place + L"\\mpaws.ini"));
        EXPECT_EQ("mpaws.ini", wide_folder_listing(place));
        remove_wide_tree(place);
    }
}

// Nowhere to keep the file (no folder could be had for the program): one box says so, the
// run has the defaults, and a save writes nothing, anywhere. A bare name counts as no
// place: the profile functions would take it to the Windows folder.
TEST_F(SettingsFile, WithoutAPlaceOneBoxTheDefaultsAndNothingWritten)
{
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    ASSERT_GT(length, 0u);
    std::string name = "mpaws-test-" + std::to_string(GetCurrentProcessId()) + ".ini";
    std::string in_windows = std::string(windows, length) + "\\" + name;
    const std::string planted = "[Setup]\r\nTimer=321\r\n";
    FILE *plant = fopen(in_windows.c_str(), "wb");
    if (plant) {
        fputs(planted.c_str(), plant);
        fclose(plant);
    }
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    SetCurrentDirectoryA(folder);
    for (const char *given : {"", name.c_str()}) {
        SCOPED_TRACE(std::string("settings path '") + given + "'");
        use_settings_path(given);
        start_recording_boxes();
        read_settings();
        Settings defaults;
        set_default_settings(&defaults);
        expect_settings(defaults, current_settings, "read");
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(settings_nowhere_text, recorded_boxes[0].text);
        EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
        saved_settings = Settings{2, 1, 2, 3, 4, 555, 0, 0, 1, 0, 1, 1, "", "Ctrl+Alt+Shift+M"};
        EXPECT_EQ(0, write_settings());
        EXPECT_EQ(1u, recorded_boxes.size()) << "a save shows no box of its own here";
    }
    SetCurrentDirectoryA(current);
    EXPECT_EQ(plant ? planted : "(missing)", read_whole_file(in_windows));
    EXPECT_EQ("(missing)", read_whole_file(std::string(windows, length) + "\\mpaws.ini"));
    EXPECT_EQ("", folder_listing(folder)) << "nothing in the current folder either";
    DeleteFileA(in_windows.c_str());
    WritePrivateProfileStringA(NULL, NULL, NULL, name.c_str());
}

// The table of cases (tests/shared/profile_cases.h): Windows' own reader gives the answers
// written there, and our reader, the one behind long paths here and the Linux program, the
// same; read by the program at a long path, each case that asks for one of our keys too.
TEST_F(SettingsFile, TheProfileReaderAndOursAgreeOnEveryCase)
{
    std::wstring long_place = widen(folder) + L"\\" + std::wstring(200, L't') + L"\\" + std::wstring(100, L'u');
    ASSERT_TRUE(make_wide_folders(long_place));
    int number = 0;
    for (const profile_case &c : profile_cases) {
        std::wstring file = widen(folder) + L"\\case-" + std::to_wstring(++number) + L".ini";
        ASSERT_TRUE(write_wide_file(file, std::string(c.text, c.length)));
        int windows = (int)GetPrivateProfileIntW(widen(c.section).c_str(), widen(c.key).c_str(),
                                                 profile_case_default, file.c_str());
        WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
        DeleteFileW(file.c_str());
        EXPECT_EQ(c.expected, windows) << "Windows: " << c.what;
        EXPECT_EQ(c.expected, profile_int(c.text, c.length, c.section, c.key, profile_case_default))
            << "ours: " << c.what;

        for (int k = 0; k < settings_key_count; k++) {
            if (strcmp(c.section, "Setup") != 0 || strcmp(c.key, settings_keys[k].name) != 0)
                continue;
            std::wstring long_file = long_place + L"\\mpaws.ini";
            ASSERT_TRUE(write_wide_file(long_file, std::string(c.text, c.length)));
            wcscpy(settings_path, long_file.c_str());
            Settings read;
            for (int j = 0; j < settings_key_count; j++)
                read.*settings_keys[j].field = profile_case_default;
            EXPECT_EQ(1, platform_load_settings(&read));
            EXPECT_EQ(c.expected, read.*settings_keys[k].field) << "the program at a long path: " << c.what;
        }
    }
    remove_wide_tree(widen(folder) + L"\\" + std::wstring(200, L't'));
}

// The text keys' cases: Windows' reader (GetPrivateProfileStringW, converted and cut as the
// program does) and ours give the answers written there, each into a field of exactly the
// case's size; the program at a long path reads Pet so too.
TEST_F(SettingsFile, TheProfileReaderAndOursAgreeOnEveryTextCase)
{
    std::wstring long_place = widen(folder) + L"\\" + std::wstring(200, L't') + L"\\" + std::wstring(100, L'u');
    ASSERT_TRUE(make_wide_folders(long_place));
    int number = 0;
    for (const profile_text_case &c : profile_text_cases) {
        std::wstring file = widen(folder) + L"\\text-" + std::to_wstring(++number) + L".ini";
        ASSERT_TRUE(write_wide_file(file, std::string(c.text, c.length)));
        std::string expected = c.expected ? c.expected : "-";
        std::unique_ptr<char[]> value(new char[c.size]);
        strcpy(value.get(), "-");
        int found = profile_text_from_file(file.c_str(), widen(c.section).c_str(), c.key, value.get(),
                                           (int)c.size);
        WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
        DeleteFileW(file.c_str());
        EXPECT_EQ(c.expected != nullptr, found) << "Windows: " << c.what;
        EXPECT_EQ(expected, std::string(value.get())) << "Windows: " << c.what;
        strcpy(value.get(), "-");
        found = profile_string(c.text, c.length, c.section, c.key, value.get(), c.size);
        EXPECT_EQ(c.expected != nullptr, found) << "ours: " << c.what;
        EXPECT_EQ(expected, std::string(value.get())) << "ours: " << c.what;

        if (strcmp(c.section, "Setup") != 0 || strcmp(c.key, "Pet") != 0 || c.size != profile_text_whole)
            continue;
        std::wstring long_file = long_place + L"\\mpaws.ini";
        ASSERT_TRUE(write_wide_file(long_file, std::string(c.text, c.length)));
        wcscpy(settings_path, long_file.c_str());
        Settings read;
        set_default_settings(&read);
        strcpy(read.pet, "-");
        EXPECT_EQ(1, platform_load_settings(&read));
        EXPECT_EQ(expected, std::string(read.pet)) << "the program at a long path: " << c.what;
    }
    remove_wide_tree(widen(folder) + L"\\" + std::wstring(200, L't'));
}

// Pet written by a save reads back as it was, through the profile functions and at a long
// path, into no file, a file of bytes, a UTF-16 file and one with a UTF-8 mark; the other
// lines stay.
TEST_F(SettingsFile, PetIsWrittenAndReadBack)
{
    std::wstring long_place = widen(folder) + L"\\" + std::wstring(200, L'q') + L"\\" + std::wstring(100, L'r');
    ASSERT_TRUE(make_wide_folders(long_place));
    std::string utf16 = "\xff\xfe";
    for (char ch : std::string("[Setup]\r\nPet=old\r\nNote=kept\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    const struct {
        const char *what;
        const char *start;  // nullptr: no file
        size_t length;
    } starts[] = {
        {"no file", nullptr, 0},
        {"a file of bytes", PROFILE_TEXT("[Setup]\r\nTimer=90\r\nNote=kept\r\n")},
        {"a UTF-16 file", utf16.data(), utf16.size()},
        {"a file with a UTF-8 mark", PROFILE_TEXT("\xef\xbb\xbf[Setup]\r\nPet=old\r\nNote=kept\r\n")},
    };
    const char *values[] = {"tabby", "", "Котик, tabby", " tabby", "\"quoted\"", "\xf0\x9f\x98\xba"};
    int number = 0;
    for (int long_path = 0; long_path <= 1; long_path++) {
        for (const auto &start : starts) {
            for (const char *value : values) {
                SCOPED_TRACE(std::string(start.what) + ", Pet \"" + value + "\"" +
                             (long_path ? ", a long path" : ""));
                std::wstring file = (long_path ? long_place : widen(folder)) + L"\\pet-" +
                                    std::to_wstring(++number) + L".ini";
                if (start.start)
                    ASSERT_TRUE(write_wide_file(file, std::string(start.start, start.length)));
                wcscpy(settings_path, file.c_str());
                set_default_settings(&saved_settings);
                strcpy(saved_settings.pet, value);
                EXPECT_EQ(1, write_settings());
                WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
                Settings read;
                set_default_settings(&read);
                strcpy(read.pet, "-");
                EXPECT_EQ(1, platform_load_settings(&read));
                EXPECT_EQ(std::string(value), std::string(read.pet)) << read_wide_file(file);
                if (start.start) {
                    char note[16] = "-";
                    std::string text = read_wide_file(file);
                    profile_string(text.data(), text.size(), "Setup", "Note", note, sizeof note);
                    EXPECT_STREQ("kept", note) << text;
                }
                WritePrivateProfileStringW(NULL, NULL, NULL, file.c_str());
                DeleteFileW(extended(file).c_str());
            }
        }
    }
    remove_wide_tree(widen(folder) + L"\\" + std::wstring(200, L'q'));
}

// The path is the executable's folder plus "mpaws.ini", at any length; a name without a
// folder gives none (never the Windows folder).
TEST(SettingsPath, FromTheModuleName)
{
    std::wstring folder_246 = L"C:\\" + std::wstring(242, L'a') + L"\\";
    std::wstring folder_247 = L"C:\\" + std::wstring(243, L'a') + L"\\";
    std::wstring folder_32000 = L"\\\\?\\C:\\" + std::wstring(31992, L'c') + L"\\";
    std::wstring folder_too_long = L"\\\\?\\C:\\" + std::wstring(32767 - 7 - 13, L'c') + L"\\";
    ASSERT_EQ(246u, folder_246.size());
    struct path_case {
        std::wstring module_name;
        std::wstring expected;
    } cases[] = {
        {L"C:\\games\\moony\\moony-paws.exe", L"C:\\games\\moony\\mpaws.ini"},
        {L"C:\\Users\\Ζωή\\Desktop\\Zoë's Cät Ψ\\moony-paws.exe", L"C:\\Users\\Ζωή\\Desktop\\Zoë's Cät Ψ\\mpaws.ini"},
        {L"D:moony-paws.exe", L"D:mpaws.ini"},
        {L"\\\\server\\share\\moony-paws.exe", L"\\\\server\\share\\mpaws.ini"},
        {L"moony-paws.exe", L""},
        {folder_246 + L"m.exe", folder_246 + L"mpaws.ini"},
        {folder_247 + L"m.exe", folder_247 + L"mpaws.ini"},
        {L"C:\\" + std::wstring(250, L'b') + L"\\m.exe", L"C:\\" + std::wstring(250, L'b') + L"\\mpaws.ini"},
        {folder_32000 + L"m.exe", folder_32000 + L"mpaws.ini"},
        {folder_too_long + L"m.exe", L""},
    };
    for (const path_case &c : cases) {
        settings_path_from_module(c.module_name.c_str(), (unsigned)c.module_name.size());
        EXPECT_EQ(narrow(c.expected), narrow(settings_path)) << "module of " << c.module_name.size()
                                                             << " characters";
    }
}

TEST(SettingsPath, ModuleNameThatFillsTheBufferIsNotOverrun)
{
    // As GetModuleFileNameW leaves a name it had to cut: the whole buffer, no terminator.
    // A guard follows, so a read past the buffer would find a separator there.
    static struct {
        wchar_t name[settings_path_size];
        wchar_t guard[8];
    } buffer;
    wmemset(buffer.name, L'a', settings_path_size);
    buffer.name[2] = L'\\';
    wmemset(buffer.guard, L'\\', 8);
    settings_path_from_module(buffer.name, settings_path_size);
    EXPECT_EQ(L'\0', settings_path[0]);
}

TEST(SettingsPath, NoModuleNameGivesNoPlace)
{
    wcscpy(settings_path, L"C:\\old\\mpaws.ini");
    settings_path_from_module(L"", 0);
    EXPECT_EQ(L'\0', settings_path[0]) << "not the current folder, not the Windows folder";
}

TEST(SettingsPath, BuiltBesideThisProgram)
{
    wchar_t module_name[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, module_name, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring expected(module_name, length);
    expected = expected.substr(0, expected.find_last_of(L"\\:") + 1) + L"mpaws.ini";
    build_settings_path();
    EXPECT_EQ(narrow(expected), narrow(settings_path));
}
