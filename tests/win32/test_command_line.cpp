// The program's command line: --seed fixes the start-up seed, a bad one is refused with a
// box naming the usage, and anything else changes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/command_line.h"
#include "behaviour/command_line.h"
#include "behaviour/engine.h"
#include "behaviour/random.h"
#include "support/message_recorder.h"

// The first draws after start-up's seeding: equal for equal seeds.
static std::vector<int> start_draws(void)
{
    uint32_t state = random_seed_for_start(0);
    std::vector<int> draws;
    for (int i = 0; i < 4; i++)
        draws.push_back(random_draw(&state));
    return draws;
}

static std::vector<int> draws_of_seed(uint32_t seed)
{
    random_use_fixed_seed(seed);
    return start_draws();
}

TEST(CommandLine, SeedOption)
{
    const uint32_t untouched = 99;  // fixed before each case: an argument list that sets no seed keeps it
    const struct {
        std::vector<const char *> arguments;  // after the program's name
        int result;
        uint32_t seed;
        const char *box;  // the start of the box's text, or none
    } cases[] = {
        {{}, 1, untouched, nullptr},
        {{"--seed", "7"}, 1, 7, nullptr},
        {{"--seed", "0"}, 1, 0, nullptr},
        {{"--seed", "4294967295"}, 1, 4294967295u, nullptr},
        {{"--seed", "1", "--seed", "2"}, 1, 2, nullptr},
        {{"C:\\some\\file.txt", "--seed", "5", "-x"}, 1, 5, nullptr},  // others are ignored
        {{"--SEED", "5", "seed", "--seed=5"}, 1, untouched, nullptr},
        {{"--seed", "4294967296"}, 0, untouched, "'4294967296' is not a seed."},
        {{"--seed", "-1"}, 0, untouched, "'-1' is not a seed."},
        {{"--seed", ""}, 0, untouched, "'' is not a seed."},
        {{"--seed", "12 "}, 0, untouched, "'12 ' is not a seed."},
        {{"--seed", "--seed", "3"}, 0, untouched, "'--seed' is not a seed."},
        {{"--seed"}, 0, untouched, "--seed needs a number."},
        {{"--seed", "3", "--seed", "x"}, 0, 3, "'x' is not a seed."},  // refused at the bad one
    };
    for (const auto &c : cases) {
        std::string what = "moony-paws.exe";
        std::vector<char *> argv = {(char *)"moony-paws.exe"};
        for (const char *argument : c.arguments) {
            argv.push_back((char *)argument);
            what += std::string(" [") + argument + "]";
        }
        argv.push_back(nullptr);
        start_recording_boxes();
        random_use_fixed_seed(untouched);
        int exit_code = -1;
        EXPECT_EQ(c.result, accept_command_line((int)argv.size() - 1, argv.data(), &exit_code)) << what;
        EXPECT_EQ(c.result ? 0 : exit_bad_arguments, exit_code) << what;
        std::vector<int> taken = start_draws();
        EXPECT_EQ(draws_of_seed(c.seed), taken) << what << ": the seed start-up takes";
        if (c.box) {
            ASSERT_EQ(1u, recorded_boxes.size()) << what << describe_recorded_boxes();
            EXPECT_EQ(0u, recorded_boxes[0].text.find(c.box)) << what << ": " << recorded_boxes[0].text;
            EXPECT_NE(std::string::npos, recorded_boxes[0].text.find("Usage: moony-paws.exe [--seed N]"))
                << what;
            EXPECT_EQ((UINT)MB_ICONERROR, recorded_boxes[0].icon) << what;
            EXPECT_EQ(nullptr, recorded_boxes[0].owner) << what;
        } else {
            EXPECT_TRUE(recorded_boxes.empty()) << what << describe_recorded_boxes();
        }
        stop_recording_boxes();
    }
    random_use_time_seed();
}

// --help and --version answer in a box and end the run with exit code 0, before any seed is
// read after them.
TEST(CommandLine, HelpAndVersion)
{
    const struct {
        std::vector<const char *> arguments;
        const char *box;
    } cases[] = {
        {{"--help"},
         "Usage: moony-paws.exe [--seed N] [--pack DIR | --check-pack DIR | --export-pack DIR] "
         "[--help] [--version]"},
        {{"--seed", "4", "--version"}, "moony-paws 1.0.0"},
        {{"--version", "--seed", "x"}, "moony-paws 1.0.0"},
    };
    for (const auto &c : cases) {
        std::vector<char *> argv = {(char *)"moony-paws.exe"};
        for (const char *argument : c.arguments)
            argv.push_back((char *)argument);
        start_recording_boxes();
        int exit_code = -1;
        EXPECT_EQ(0, accept_command_line((int)argv.size(), argv.data(), &exit_code)) << c.box;
        EXPECT_EQ(0, exit_code) << c.box;
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(0u, recorded_boxes[0].text.find(c.box)) << recorded_boxes[0].text;
        EXPECT_EQ((UINT)MB_ICONINFORMATION, recorded_boxes[0].icon);
        stop_recording_boxes();
    }
    random_use_time_seed();
}

// The box shows its text in a proportional font and wraps long lines at its own width: the
// usage comes in lines, each option followed by its text, with no columns of spaces that
// would not line up and no range cut off onto a line of its own.
TEST(CommandLine, UsageInTheBoxIsLaidOutInLines)
{
    for (const char *argument : {"--help", "--seed"}) {
        char *argv[] = {(char *)"moony-paws.exe", (char *)argument, nullptr};
        start_recording_boxes();
        int exit_code = -1;
        EXPECT_EQ(0, accept_command_line(2, argv, &exit_code)) << argument;
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        const std::string &text = recorded_boxes[0].text;
        EXPECT_EQ(std::string::npos, text.find("  ")) << argument << ": " << text;
        EXPECT_NE(std::string::npos,
                  text.find("\n--seed N: starts the cat's life from the number N, from 0 to "
                            "4294967295, instead of the time, so that a run can be repeated.\n"))
            << argument << ": " << text;
        EXPECT_NE(std::string::npos, text.find("\n--help: shows this text.\n")) << text;
        EXPECT_NE(std::string::npos, text.find("\n--version: shows the program's version.\n"))
            << text;
        stop_recording_boxes();
    }
    random_use_time_seed();
}

// The pack options take their folder with them: --pack starts the pet with the folder for
// every cat, the others answer in a box and end the run with their exit code; a pack
// option without a folder is refused with the usage, and --help still answers first.
TEST(CommandLine, PackOptions)
{
    const struct {
        std::vector<const char *> arguments;
        int result;
        int exit_code;
        const char *box;  // a part of the box's text, or none
        UINT icon;
    } cases[] = {
        {{"--pack", "somewhere", "--seed", "4"}, 1, 0, nullptr, 0},
        {{"--check-pack", "no-such-folder"}, 0, 1,
         "The pet pack \"no-such-folder\" cannot run.", MB_ICONERROR},
        {{"--check-pack"}, 0, exit_bad_arguments, "--check-pack needs a folder.", MB_ICONERROR},
        {{"--seed", "3", "--pack"}, 0, exit_bad_arguments, "--pack needs a folder.", MB_ICONERROR},
        {{"--export-pack", "--help"}, 0, 0, "Usage: moony-paws.exe", MB_ICONINFORMATION},
        {{"--help", "--pack"}, 0, 0, "--pack DIR: runs the pet pack", MB_ICONINFORMATION},
    };
    for (const auto &c : cases) {
        std::string what = "moony-paws.exe";
        std::vector<char *> argv = {(char *)"moony-paws.exe"};
        for (const char *argument : c.arguments) {
            argv.push_back((char *)argument);
            what += std::string(" [") + argument + "]";
        }
        argv.push_back(nullptr);
        start_recording_boxes();
        int exit_code = -1;
        EXPECT_EQ(c.result, accept_command_line((int)argv.size() - 1, argv.data(), &exit_code)) << what;
        EXPECT_EQ(c.exit_code, exit_code) << what;
        if (c.box) {
            ASSERT_EQ(1u, recorded_boxes.size()) << what << describe_recorded_boxes();
            EXPECT_NE(std::string::npos, recorded_boxes[0].text.find(c.box))
                << what << ": " << recorded_boxes[0].text;
            EXPECT_EQ(c.icon, recorded_boxes[0].icon) << what;
        } else {
            EXPECT_TRUE(recorded_boxes.empty()) << what << describe_recorded_boxes();
        }
        stop_recording_boxes();
        use_pack_folder(nullptr);
    }
    random_use_time_seed();
}
