// The settings file: where it is found, how it is read (defaults, the margin rule and its
// repair, mode and timer taken as they come) and how it is written back.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "win32/settings_store.h"
#include "win32/desktop.h"
#include "support/dialog_support.h"
#include "support/message_recorder.h"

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
        primary_screen_width = 1024;
        primary_screen_height = 768;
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

    // A new file for each use: the platform caches profile files by name.
    void use_file(const char *content)
    {
        snprintf(settings_path, settings_path_size, "%s\\mpaws-%d.ini", folder, ++file_number);
        if (content) {
            FILE *file = fopen(settings_path, "wb");
            ASSERT_NE(nullptr, file) << settings_path;
            fputs(content, file);
            fclose(file);
        }
    }

    std::string file_text(void) { return read_whole_file(settings_path); }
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

        Settings expected = {0, 0, 0, 0, 0, 90, 0, 0, 1, 0};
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
    saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0};
    EXPECT_EQ(1, write_settings());
    WritePrivateProfileStringA(NULL, NULL, NULL, settings_path);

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
    primary_screen_width = 4000;
    primary_screen_height = 4000;
    read_settings();
    expect_settings(written, current_settings, "read back");
}

TEST_F(SettingsFile, WritingCreatesTheFileAndReportsFailure)
{
    use_file(NULL);
    saved_settings = Settings{0, 1, 2, 3, 4, 100, 0, 0, 1, 0};
    EXPECT_EQ(1, write_settings());
    WritePrivateProfileStringA(NULL, NULL, NULL, settings_path);
    EXPECT_EQ("[Setup]\r\nMode=0\r\nTop Margin=1\r\nBottom Margin=2\r\nLeft Margin=3\r\n"
              "Right Margin=4\r\nTimer=100\r\nScale=0\r\nWork Area=0\r\nFull Screen=1\r\n"
              "Walk On Windows=0\r\n",
              file_text());

    snprintf(settings_path, settings_path_size, "%s\\no-such-folder\\mpaws.ini", folder);
    EXPECT_EQ(0, write_settings()) << "a file that cannot be created is a failed write";
}

// Every step of a write made to fail in turn: the copy, each key, the replace. The old file
// stays byte for byte (or stays missing), and nothing is left beside it. The step after the
// last is no step at all, so that write succeeds.
TEST_F(SettingsFile, AFailureAtAnyStepLeavesTheOldFileWhole)
{
    const char *starts[] = {
        "; a comment\r\n[Setup]\r\nTimer=150\r\nExtra=keep\r\n[Other]\r\nMode=9\r\n",
        NULL,
    };
    for (const char *start : starts) {
        use_file(start);
        std::string before = file_text();
        saved_settings = Settings{2, 11, 22, 33, 44, 555, 0, 0, 1, 0};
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
        EXPECT_EQ(1 + settings_key_count + 1, failing_step - 1)
            << "steps: the copy, one per key, the replace";
        EXPECT_EQ(std::string::npos, folder_listing(folder).find(".new")) << folder_listing(folder);
        std::string after = file_text();
        EXPECT_NE(std::string::npos, after.find("Timer=555")) << after;
        if (start) {
            EXPECT_NE(std::string::npos, after.find("Extra=keep")) << after;
        }
    }
}

// The copy's name is the file's with ".new" added, built within the path's 260 characters:
// a path with no room for it is a failed write that touches nothing.
TEST_F(SettingsFile, ThePathMustLeaveRoomForTheCopysName)
{
    saved_settings = Settings{0, 0, 0, 0, 0, 100, 0, 0, 1, 0};
    for (size_t length : {255u, 256u, 259u}) {
        SCOPED_TRACE("path of " + std::to_string(length) + " characters");
        std::string path = std::string(folder) + "\\";
        path += std::string(length - path.size() - 4, 'p') + ".ini";
        ASSERT_EQ(length, path.size());
        snprintf(settings_path, settings_path_size, "%s", path.c_str());
        int expected = length + 4 <= settings_path_size - 1;
        EXPECT_EQ(expected, write_settings());
        EXPECT_EQ(expected ? path.substr(strlen(folder) + 1) : "", folder_listing(folder));
        DeleteFileA(path.c_str());
        WritePrivateProfileStringA(NULL, NULL, NULL, path.c_str());
    }
}

// A bare name is where the profile functions look for it, in the Windows folder: written
// there, the values read back.
TEST_F(SettingsFile, ABareNameIsWrittenInTheWindowsFolder)
{
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    ASSERT_GT(length, 0u);
    std::string windows_folder(windows, length);
    std::string name = "mpaws-test-" + std::to_string(GetCurrentProcessId()) + ".ini";
    std::string full = windows_folder + (windows_folder.back() == '\\' ? "" : "\\") + name;
    HANDLE probe = CreateFileA(full.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (probe == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "the Windows folder cannot be written here";
    CloseHandle(probe);
    DeleteFileA(full.c_str());

    snprintf(settings_path, settings_path_size, "%s", name.c_str());
    saved_settings = Settings{2, 1, 2, 3, 4, 321, 0, 0, 1, 0};
    int written = write_settings();
    std::string text = read_whole_file(full);
    std::string left_copy = read_whole_file(full + ".new");
    read_settings();
    DeleteFileA(full.c_str());
    WritePrivateProfileStringA(NULL, NULL, NULL, name.c_str());
    EXPECT_EQ(1, written);
    EXPECT_NE(std::string::npos, text.find("Timer=321")) << text;
    EXPECT_EQ("(missing)", left_copy);
    EXPECT_EQ(321, current_settings.timer);
}

// The path is the executable's folder plus "mpaws.ini"; a folder too long for that gives
// the bare name, which the profile functions look for in the Windows folder.
TEST(SettingsPath, FromTheModuleName)
{
    std::string folder_246 = "C:\\" + std::string(242, 'a') + "\\";
    std::string folder_247 = "C:\\" + std::string(243, 'a') + "\\";
    ASSERT_EQ(246u, folder_246.size());
    struct path_case {
        std::string module_name;
        std::string expected;
    } cases[] = {
        {"C:\\games\\moony\\moony-paws.exe", "C:\\games\\moony\\mpaws.ini"},
        {"D:moony-paws.exe", "D:mpaws.ini"},
        {"moony-paws.exe", "mpaws.ini"},
        {folder_246 + "m.exe", folder_246 + "mpaws.ini"},
        {folder_247 + "m.exe", "mpaws.ini"},
        {"C:\\" + std::string(250, 'b') + "\\m.exe", "mpaws.ini"},
    };
    for (const path_case &c : cases) {
        settings_path_from_module(c.module_name.c_str(), (unsigned)c.module_name.size());
        EXPECT_EQ(c.expected, std::string(settings_path)) << "module " << c.module_name.size()
                                                          << " chars: " << c.module_name;
    }
}

TEST(SettingsPath, ModuleNameThatFillsTheBufferIsNotOverrun)
{
    // As GetModuleFileNameA leaves a name it had to cut: 260 characters, no terminator.
    // A guard follows, so a read past the buffer would find a separator there.
    struct {
        char name[settings_path_size];
        char guard[8];
    } buffer;
    memset(buffer.name, 'a', sizeof buffer.name);
    buffer.name[2] = '\\';
    memcpy(buffer.guard, "\\\\\\\\\\\\\\", 8);
    settings_path_from_module(buffer.name, settings_path_size);
    EXPECT_EQ(std::string("mpaws.ini"), std::string(settings_path));
}

TEST(SettingsPath, CurrentFolderWhenTheModuleNameIsMissing)
{
    char old_folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof old_folder, old_folder);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);  // ends in a backslash
    std::string folder(temp);
    folder.pop_back();

    struct cwd_case {
        std::string folder;
        std::string expected;
    } cases[] = {
        {folder, folder + "\\mpaws.ini"},
        {"C:\\", "C:\\mpaws.ini"},
    };
    for (const cwd_case &c : cases) {
        ASSERT_TRUE(SetCurrentDirectoryA(c.folder.c_str())) << c.folder;
        settings_path_from_module("", 0);
        EXPECT_EQ(c.expected, std::string(settings_path)) << "current folder " << c.folder;
    }
    SetCurrentDirectoryA(old_folder);
}

TEST(SettingsPath, BuiltBesideThisProgram)
{
    char module_name[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, module_name, sizeof module_name);
    ASSERT_GT(length, 0u);
    std::string expected(module_name, length);
    expected = expected.substr(0, expected.find_last_of("\\:") + 1) + "mpaws.ini";
    build_settings_path();
    EXPECT_EQ(expected, std::string(settings_path));
}
