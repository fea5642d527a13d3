// The X11 settings file: reading with its checks, and the save that writes every key at
// once through a temporary file, keeping the rest of the file, or changes nothing.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "behaviour/settings_values.h"
#include "x11/desktop.h"
#include "x11/settings_store.h"
#include "x11/ui.h"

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

static void write_text(const std::string &path, const char *text)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    fputs(text, file);
    fclose(file);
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
};

TEST_F(SettingsStore, NoFileGivesDefaultsAndFirstSaveMakesFolderAndAllKeys)
{
    read_settings();
    Settings defaults;
    set_default_settings(&defaults);
    EXPECT_EQ(0, memcmp(&defaults, &current_settings, sizeof defaults));
    Settings values = defaults;
    values.mode = 2;
    values.timer = 40;
    ASSERT_EQ(1, save_settings(&values));
    EXPECT_EQ("[Setup]\nMode=2\nTop Margin=0\nBottom Margin=0\nLeft Margin=0\nRight Margin=0\n"
              "Timer=40\nScale=0\nWork Area=0\nFull Screen=1\nWalk On Windows=0\n",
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
              "Full Screen=1\nWalk On Windows=0\n[Last]\nx=y\n",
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
        {"[Setup]\nTimer=99999999999\n", &Settings::timer, 150, 2147483647, ""},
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
