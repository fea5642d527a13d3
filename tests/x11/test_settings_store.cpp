// The X11 settings file: where it is, reading with its checks and by the rules Windows
// reads it by, and the save that writes every key at once through a temporary file,
// keeping the rest of the file, its permissions and a symbolic link to it, or changes
// nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "tests/shared/profile_cases.h"
#include "x11/desktop.h"
#include "linux_common/settings_store.h"
#include "linux_ui/ui.h"

// Stand-ins for the display and the message box: a 1024 by 768 screen at scale 1.
static std::string messages;
screen_rect primary_monitor(void) { return {0, 0, 1024, 768}; }
void ui_message(const char *text, int) { messages += text; }
void platform_message(const char *text, int) { messages += text; }

static std::string folder;

static std::string read_text(const std::string &path)
{
    std::string text;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "<none>";
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

static void write_text(const std::string &path, const char *text, size_t length)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    fwrite(text, 1, length, file);
    fclose(file);
}
static void write_text(const std::string &path, const char *text)
{
    write_text(path, text, strlen(text));
}

// The names in a folder, sorted, joined by spaces.
static std::string listing(const std::string &where)
{
    std::string command = "ls -A '" + where + "' 2>/dev/null | sort | tr '\\n' ' '";
    FILE *pipe = popen(command.c_str(), "r");
    std::string text;
    char chunk[256];
    size_t got;
    while (pipe && (got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        text.append(chunk, got);
    if (pipe)
        pclose(pipe);
    return text;
}

class SettingsStore : public ::testing::Test {
protected:
    std::string file, temporary;
    void SetUp() override
    {
        if (folder.empty()) {
            char base[] = "/tmp/moony-settings-XXXXXX";
            ASSERT_TRUE(mkdtemp(base));
            folder = base;
            setenv("XDG_CONFIG_HOME", base, 1);
        }
        file = settings_file_path();
        temporary = file + ".new";
        ASSERT_EQ(folder + "/moony-paws/mpaws.ini", file);
        unlink(file.c_str());
        rmdir(temporary.c_str());
        unlink(temporary.c_str());
        messages.clear();
    }
    void TearDown() override
    {
        unlink(file.c_str());
        unlink((folder + "/elsewhere/mpaws.ini").c_str());
        unlink((folder + "/elsewhere/target.ini").c_str());
        rmdir((folder + "/elsewhere").c_str());
    }
};

TEST_F(SettingsStore, NoFileGivesDefaultsAndFirstSaveMakesFolderAndAllKeys)
{
    read_settings();
    Settings defaults = Settings();  // zeroed: the bytes after Pet's end are compared too
    set_default_settings(&defaults);
    EXPECT_EQ(0, memcmp(&defaults, &current_settings, sizeof defaults));
    Settings values = defaults;
    values.mode = 2;
    values.timer = 40;
    ASSERT_EQ(1, save_settings(&values));
    EXPECT_EQ("[Setup]\nMode=2\nTop Margin=0\nBottom Margin=0\nLeft Margin=0\nRight Margin=0\n"
              "Timer=40\nScale=0\nWork Area=0\nFull Screen=1\nWalk On Windows=0\nCats=1\nTray Icon=1\n",
              read_text(file));
    EXPECT_EQ("<none>", read_text(temporary));
    read_settings();
    EXPECT_EQ(2, current_settings.mode);
    EXPECT_EQ(40, current_settings.timer);
}

TEST_F(SettingsStore, SaveKeepsOtherLinesAndSectionsAndReplacesEachKeyOnce)
{
    write_text(file, "; my cat\n[Other]\nMode=9\n[setup]\n mode = 0 ; old\nTimer=500\nmine=1\n\n"
                     "[Last]\nx=y");
    Settings values;
    set_default_settings(&values);
    values.top_margin = 12;
    ASSERT_EQ(1, save_settings(&values));
    EXPECT_EQ("; my cat\n[Other]\nMode=9\n[setup]\nMode=1\nTimer=150\nmine=1\n\nTop Margin=12\n"
              "Bottom Margin=0\nLeft Margin=0\nRight Margin=0\nScale=0\nWork Area=0\n"
              "Full Screen=1\nWalk On Windows=0\nCats=1\nTray Icon=1\n[Last]\nx=y\n",
              read_text(file));
    EXPECT_EQ(12, saved_settings.top_margin);
}

TEST_F(SettingsStore, FailedSaveChangesNeitherFileNorSavedCopy)
{
    write_text(file, "[Setup]\nMode=2\n");
    read_settings();
    ASSERT_EQ(0, mkdir(temporary.c_str(), 0755));  // the temporary file cannot be made
    Settings values = saved_settings;
    values.mode = 0;
    EXPECT_EQ(0, save_settings(&values));
    EXPECT_EQ("[Setup]\nMode=2\n", read_text(file));
    EXPECT_EQ(2, saved_settings.mode);
}

// Values as the Windows profile reader takes them, and the start-up checks.
TEST_F(SettingsStore, ReadingChecksValuesAsOnWindows)
{
    struct read_case {
        const char *text;
        int32_t Settings::*field;
        int32_t current, saved;
        const char *message;
    } cases[] = {
        {"[Setup]\nMode=cat\n", &Settings::mode, 0, 0, ""},
        {"[Setup]\nMode=2x\n", &Settings::mode, 2, 2, ""},
        {"[Setup]\nMode=\n", &Settings::mode, 1, 1, ""},
        {"[SETUP]\nMODE=0\nMode=2\n", &Settings::mode, 0, 0, ""},
        {"Mode=2\n", &Settings::mode, 1, 1, ""},
        {"[Setup]\nTimer=0\n", &Settings::timer, 150, 0, ""},
        {"[Setup]\nTimer=99999999999\n", &Settings::timer, 150, 1215752191, ""},  // wraps, as on Windows
        {"[Setup]\nTimer=10\n", &Settings::timer, 10, 10, ""},
        {"[Setup]\nLeft Margin=-1\n", &Settings::left_margin, 0, 0, "Invalid Margin Values !"},
        {"[Setup]\nTop Margin=400\nBottom Margin=400\n", &Settings::top_margin, 0, 0,
         "Invalid Margin Values !"},
        {"[Setup]\nTop Margin=363\nBottom Margin=363\n", &Settings::top_margin, 363, 363, ""},
        {"\x01\xff[[=\n[Setup]\nnonsense\nRight Margin=5\n", &Settings::right_margin, 5, 5, ""},
    };
    for (const read_case &c : cases) {
        write_text(file, c.text);
        messages.clear();
        read_settings();
        EXPECT_EQ(c.current, current_settings.*c.field) << c.text;
        EXPECT_EQ(c.saved, saved_settings.*c.field) << c.text;
        EXPECT_EQ(c.message, messages) << c.text;
    }
}

TEST_F(SettingsStore, MarginsFitTheStartScreen)
{
    EXPECT_EQ(1, margins_fit_screen(0, 0, 0, 0));
    EXPECT_EQ(1, margins_fit_screen(363, 491, 363, 491));
    EXPECT_EQ(0, margins_fit_screen(364, 0, 363, 0));
    EXPECT_EQ(0, margins_fit_screen(0, -1, 0, 0));
    EXPECT_EQ(0, margins_fit_screen(2147483647, 0, 2147483647, 0));
}

// The table of cases Windows' own reader answers (tests/shared/profile_cases.h), read
// through the file by the program's reader: each case that asks for one of our keys.
TEST_F(SettingsStore, ReadsTheFileAsWindowsReadsIt)
{
    int asked = 0;
    for (const profile_case &c : profile_cases) {
        for (int k = 0; k < settings_key_count; k++) {
            if (strcmp(c.section, "Setup") != 0 || strcmp(c.key, settings_keys[k].name) != 0)
                continue;
            write_text(file, c.text, c.length);
            Settings read;
            for (int j = 0; j < settings_key_count; j++)
                read.*settings_keys[j].field = profile_case_default;
            EXPECT_EQ(1, platform_load_settings(&read)) << c.what;
            EXPECT_EQ(c.expected, read.*settings_keys[k].field) << c.what;
            asked++;
        }
    }
    EXPECT_GT(asked, 100);
}

// XDG_CONFIG_HOME names the folder only as an absolute path; a relative or empty one is
// ignored for ~/.config, and without HOME there is no file at all.
TEST_F(SettingsStore, WhereTheFileIs)
{
    const char *old_xdg = getenv("XDG_CONFIG_HOME");
    std::string kept_xdg = old_xdg ? old_xdg : "";
    const char *old_home = getenv("HOME");
    std::string kept_home = old_home ? old_home : "";
    const struct {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/cfg", "/home/cat", "/cfg/moony-paws/mpaws.ini"},
        {"cfg", "/home/cat", "/home/cat/.config/moony-paws/mpaws.ini"},
        {"./cfg", "/home/cat", "/home/cat/.config/moony-paws/mpaws.ini"},
        {"", "/home/cat", "/home/cat/.config/moony-paws/mpaws.ini"},
        {nullptr, "/home/cat", "/home/cat/.config/moony-paws/mpaws.ini"},
        {"cfg", "home/cat", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto &c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(c.expected, std::string(settings_file_path()))
            << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    setenv("XDG_CONFIG_HOME", kept_xdg.c_str(), 1);
    if (old_home)
        setenv("HOME", kept_home.c_str(), 1);
    EXPECT_EQ(file, settings_file_path());
}

// A write of the temporary file that fails part-way (here the file-size limit; on a full
// disk the same) leaves the old file whole, no temporary file, and reports the failure.
TEST_F(SettingsStore, AWriteThatFailsKeepsTheOldFile)
{
    const char *old_text = "; my settings\n[Setup]\nMode=2\nTimer=300\n[Other]\nx=1\n";
    write_text(file, old_text);
    read_settings();
    Settings values = saved_settings;
    values.timer = 40;
    struct rlimit old_limit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old_limit));
    struct rlimit small = old_limit;
    small.rlim_cur = 20;  // the merged text is longer
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    int saved = save_settings(&values);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(0, saved);
    EXPECT_EQ(old_text, read_text(file));
    EXPECT_EQ("mpaws.ini ", listing(folder + "/moony-paws"));
    EXPECT_EQ(300, saved_settings.timer);
    EXPECT_EQ(1, save_settings(&values)) << "without the limit the same save succeeds";
    EXPECT_EQ(40, saved_settings.timer);
}

// A settings file that is a symbolic link (to a dotfiles folder, say) is saved through the
// link: the link stays, its target gets the keys, and the temporary file is made beside the
// target. A file keeps its permissions; a new one gets 0644 less the umask.
TEST_F(SettingsStore, SaveWritesThroughLinksAndKeepsPermissions)
{
    std::string elsewhere = folder + "/elsewhere";
    mkdir(elsewhere.c_str(), 0755);
    std::string target = elsewhere + "/target.ini";
    const struct {
        const char *what;
        const char *link;  // the link's text; none: the file itself
        mode_t mode;       // the old file's; 0: there is none
        mode_t expected_mode;
    } cases[] = {
        {"a private file", nullptr, 0600, 0600},
        {"a file others may read", nullptr, 0644, 0644},
        {"a file of odd permissions", nullptr, 0640, 0640},
        {"a new file", nullptr, 0, 0644 & ~022},
        {"an absolute link", "TARGET", 0600, 0600},
        {"a relative link", "../elsewhere/target.ini", 0600, 0600},
        {"a link to a file not made yet", "TARGET", 0, 0644 & ~022},
    };
    mode_t old_umask = umask(022);
    Settings values;
    set_default_settings(&values);
    values.timer = 77;
    for (const auto &c : cases) {
        unlink(file.c_str());
        unlink(target.c_str());
        std::string written = file;
        if (c.link) {
            std::string text = std::string(c.link) == "TARGET" ? target : c.link;
            ASSERT_EQ(0, symlink(text.c_str(), file.c_str())) << c.what;
            written = target;
        }
        if (c.mode) {
            write_text(written, "[Setup]\nTimer=5\n[Keep]\nme=1\n");
            chmod(written.c_str(), c.mode);
        }
        EXPECT_EQ(1, save_settings(&values)) << c.what;
        struct stat link_status, status;
        ASSERT_EQ(0, lstat(file.c_str(), &link_status)) << c.what;
        EXPECT_EQ(c.link != nullptr, S_ISLNK(link_status.st_mode)) << c.what;
        ASSERT_EQ(0, stat(written.c_str(), &status)) << c.what;
        EXPECT_EQ(c.expected_mode, status.st_mode & 07777) << c.what;
        std::string text = read_text(written);
        EXPECT_NE(std::string::npos, text.find("Timer=77\n")) << c.what << ": " << text;
        if (c.mode) {
            EXPECT_NE(std::string::npos, text.find("[Keep]\nme=1\n")) << c.what << ": " << text;
        }
        EXPECT_EQ("mpaws.ini ", listing(folder + "/moony-paws")) << c.what;
        EXPECT_EQ(c.link ? "target.ini " : "", listing(elsewhere)) << c.what;
    }
    umask(old_umask);
}

// A link that leads round in a circle is no file to save to: nothing is written.
TEST_F(SettingsStore, ALinkLoopIsAFailedSave)
{
    ASSERT_EQ(0, symlink("mpaws.ini", file.c_str()));
    Settings values;
    set_default_settings(&values);
    EXPECT_EQ(0, save_settings(&values));
    struct stat status;
    ASSERT_EQ(0, lstat(file.c_str(), &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ("mpaws.ini ", listing(folder + "/moony-paws"));
}
