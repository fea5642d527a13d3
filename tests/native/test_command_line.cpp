// The command line's one rule: --seed taken (the last good one counts), a bad one refused
// with the usage, --help and --version answered, everything else ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/command_line.h"
#include "behaviour/random.h"

TEST(CommandLine, Rule)
{
    const struct {
        std::vector<const char *> arguments;  // after the program's name
        int request;
        int has_seed;
        uint32_t seed;
        const char *text;  // how the text starts
    } cases[] = {
        {{}, run_pet_request, 0, 0, ""},
        {{"--seed", "7"}, run_pet_request, 1, 7, ""},
        {{"--seed", "4294967295"}, run_pet_request, 1, 4294967295u, ""},
        {{"--seed", "1", "--seed", "2"}, run_pet_request, 1, 2, ""},
        {{"/some/file", "-x", "--seed=5", "--SEED", "5"}, run_pet_request, 0, 0, ""},
        {{"--seed", "4294967296"}, bad_arguments_request, 0, 0, "'4294967296' is not a seed.\n\nUsage: moony-paws "},
        {{"--seed", "-1"}, bad_arguments_request, 0, 0, "'-1' is not a seed."},
        {{"--seed", ""}, bad_arguments_request, 0, 0, "'' is not a seed."},
        {{"--seed"}, bad_arguments_request, 0, 0, "--seed needs a number.\n\nUsage: moony-paws [--seed N]"},
        {{"--seed", "3", "--seed", "x"}, bad_arguments_request, 1, 3, "'x' is not a seed."},
        {{"--help", "--seed", "x"}, show_help_request, 0, 0, "Usage: moony-paws [--seed N] [--help] [--version]"},
        {{"--seed", "9", "--version"}, show_version_request, 1, 9, "moony-paws 1.0.0"},
        {{"-h", "-v", "help"}, run_pet_request, 0, 0, ""},
    };
    for (const auto &c : cases) {
        std::string what = "moony-paws";
        std::vector<const char *> argv = {"moony-paws"};
        for (const char *argument : c.arguments) {
            argv.push_back(argument);
            what += std::string(" [") + argument + "]";
        }
        command_line line;
        read_command_line((int)argv.size(), argv.data(), "moony-paws", &line);
        EXPECT_EQ(c.request, line.request) << what;
        EXPECT_EQ(c.has_seed, line.has_seed) << what;
        if (c.has_seed)
            EXPECT_EQ(c.seed, line.seed) << what;
        EXPECT_EQ(0u, std::string(line.text).find(c.text)) << what << ": " << line.text;
        int exit_code = -1;
        EXPECT_EQ(c.request == run_pet_request, take_command_line(&line, &exit_code)) << what;
        EXPECT_EQ(c.request == bad_arguments_request ? (int)exit_bad_arguments : 0, exit_code) << what;
    }
    random_use_time_seed();
}

// The usage in both layouts, whole: a terminal's columns, aligned by spaces for its
// fixed-width font, and a box's lines, where nothing leans on the width of a space and the
// box's own wrapping keeps an option's text together. A refusal leads either one.
TEST(CommandLine, UsageLayouts)
{
    const std::string columns =
        "Usage: moony-paws [--seed N] [--help] [--version]\n\n"
        "--seed N   starts the cat's life from the number N (0 to 4294967295)\n"
        "           instead of the time, so that a run can be repeated\n"
        "--help     shows this text\n"
        "--version  shows the program's version\n\n"
        "Other arguments are ignored.";
    const std::string lines =
        "Usage: moony-paws [--seed N] [--help] [--version]\n\n"
        "--seed N: starts the cat's life from the number N, from 0 to 4294967295, instead of "
        "the time, so that a run can be repeated.\n"
        "--help: shows this text.\n"
        "--version: shows the program's version.\n\n"
        "Other arguments are ignored.";
    const struct {
        int layout;
        std::vector<const char *> arguments;
        std::string text;
    } cases[] = {
        {usage_in_columns, {"--help"}, columns},
        {usage_in_lines, {"--help"}, lines},
        {usage_in_columns, {"--seed", "x"}, "'x' is not a seed.\n\n" + columns},
        {usage_in_lines, {"--seed"}, "--seed needs a number.\n\n" + lines},
    };
    for (const auto &c : cases) {
        std::vector<const char *> argv = {"moony-paws"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        command_line line;
        read_command_line((int)argv.size(), argv.data(), "moony-paws", &line, c.layout);
        EXPECT_EQ(c.text, line.text) << "layout " << c.layout << ", " << c.arguments[0];
        if (c.layout == usage_in_lines) {
            EXPECT_EQ(std::string::npos, std::string(line.text).find("  "))
                << "spaces that align columns: " << line.text;
        }
    }
}

// A seed text of any length is quoted at most 64 characters long: the refusal always fits.
TEST(CommandLine, LongSeedTextFits)
{
    std::string long_text(5000, '9');
    const char *argv[] = {"moony-paws", "--seed", long_text.c_str()};
    command_line line;
    read_command_line(3, argv, "moony-paws", &line);
    EXPECT_EQ(bad_arguments_request, line.request);
    std::string expected = "'" + std::string(64, '9') + "' is not a seed.";
    EXPECT_EQ(expected, std::string(line.text).substr(0, expected.size()));
    EXPECT_GT(sizeof line.text, std::string(line.text).size());
}

// A program with an option of its own (the Linux program's --backend) names it in the usage
// line and explains it with the others, in the help and in a refusal alike, whole however
// long the program's name and the refused text.
TEST(CommandLine, ProgramOptionsInTheUsage)
{
    const program_options backend = {"[--backend x11|wayland]",
                                     "--backend x11|wayland\n           runs the cat there"};
    std::string long_name(300, 'p');
    std::string long_seed(5000, 'x');
    const struct {
        std::vector<const char *> arguments;
        const char *program;
        const char *usage;  // the usage line the text must hold
    } cases[] = {
        {{"--help"}, "moony-paws", "Usage: moony-paws [--seed N] [--backend x11|wayland] [--help] [--version]\n"},
        {{"--seed"}, "moony-paws", "Usage: moony-paws [--seed N] [--backend x11|wayland] [--help] [--version]\n"},
        {{"--seed", long_seed.c_str()}, long_name.c_str(),
         "[--seed N] [--backend x11|wayland] [--help] [--version]\n"},
    };
    for (const auto &c : cases) {
        std::vector<const char *> argv = {"moony-paws"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        command_line line;
        read_program_command_line((int)argv.size(), argv.data(), c.program, &backend, &line);
        std::string text = line.text;
        EXPECT_NE(std::string::npos, text.find(c.usage)) << text;
        EXPECT_NE(std::string::npos, text.find("repeated\n--backend x11|wayland\n           runs the cat there\n--help"))
            << text;
        EXPECT_NE(std::string::npos, text.find("Other arguments are ignored.")) << "cut short: " << text;
    }
    // Without them the usage is the one the Windows program shows.
    const char *argv[] = {"moony-paws", "--help"};
    command_line line;
    read_program_command_line(2, argv, "moony-paws", nullptr, &line);
    EXPECT_EQ(0u, std::string(line.text).find("Usage: moony-paws [--seed N] [--help] [--version]\n\n--seed N"));
    EXPECT_EQ(std::string::npos, std::string(line.text).find("\n\n\n"));
}
