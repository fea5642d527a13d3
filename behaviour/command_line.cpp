// The command line's rule and its texts, shared by the Windows box and the Linux terminal.
#include "behaviour/command_line.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/random.h"

#ifndef MOONY_VERSION
// Used when the build defines no version, so --version then answers "moony-paws 0".
#define MOONY_VERSION "0"
#endif

// lead goes before the usage: it is empty for --help and holds the reason for a refused seed. A
// space comes before the synopsis, and a newline after the explanation, only when they are
// non-empty, since the explanation has no trailing newline. snprintf cuts the text at size.
static void write_usage(char *text, size_t size, const char *lead, const char *program,
                        const program_options *more, int layout)
{
    const char *synopsis = more && more->synopsis ? more->synopsis : "";
    const char *explanation = more && more->explanation ? more->explanation : "";
    if (layout == usage_in_lines) {
        // The box wraps long lines itself: an option's text follows it on its line.
        snprintf(text, size,
                 "%sUsage: %s [--seed N]%s%s [--help] [--version]\n\n"
                 "--seed N: starts the cat's life from the number N, from 0 to 4294967295, "
                 "instead of the time, so that a run can be repeated.\n"
                 "%s%s"
                 "--help: shows this text.\n"
                 "--version: shows the program's version.\n\n"
                 "Other arguments are ignored.",
                 lead, program, *synopsis ? " " : "", synopsis, explanation,
                 *explanation ? "\n" : "");
        return;
    }
    snprintf(text, size,
             "%sUsage: %s [--seed N]%s%s [--help] [--version]\n\n"
             "--seed N   starts the cat's life from the number N (0 to 4294967295)\n"
             "           instead of the time, so that a run can be repeated\n"
             "%s%s"
             "--help     shows this text\n"
             "--version  shows the program's version\n\n"
             "Other arguments are ignored.",
             lead, program, *synopsis ? " " : "", synopsis, explanation, *explanation ? "\n" : "");
}

void read_command_line(int argc, const char *const *argv, const char *program,
                       command_line *line, int layout)
{
    read_program_command_line(argc, argv, program, 0, line, layout);
}

void read_program_command_line(int argc, const char *const *argv, const char *program,
                               const program_options *more, command_line *line, int layout)
{
    // Every field is set first, so a reused record keeps nothing from an earlier read.
    line->request = run_pet_request;
    line->has_seed = 0;
    line->seed = 0;
    line->text[0] = 0;
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        if (!argument)
            continue;
        // The first --help or --version ends the reading. Later arguments, even a bad --seed, are
        // not looked at, but a seed read before it stays in the record.
        if (strcmp(argument, "--help") == 0) {
            line->request = show_help_request;
            write_usage(line->text, sizeof line->text, "", program, more, layout);
            return;
        }
        if (strcmp(argument, "--version") == 0) {
            line->request = show_version_request;
            snprintf(line->text, sizeof line->text, "moony-paws %s", MOONY_VERSION);
            return;
        }
        if (strcmp(argument, "--seed") != 0)
            continue;
        // The value is consumed with ++i, so a number is never taken for an argument. A --seed
        // given as the last argument gets no value and is refused.
        const char *value = i + 1 < argc ? argv[++i] : NULL;
        uint32_t seed = 0;
        if (!parse_seed(value, &seed)) {
            // The value is quoted up to 64 characters, so the lead with its fixed text fits in 96
            // bytes.
            char lead[96];
            if (value)
                snprintf(lead, sizeof lead, "'%.64s' is not a seed.\n\n", value);
            else
                snprintf(lead, sizeof lead, "--seed needs a number.\n\n");
            line->request = bad_arguments_request;
            write_usage(line->text, sizeof line->text, lead, program, more, layout);
            return;
        }
        // A later good --seed replaces an earlier one: --seed 5 --seed 7 gives 7.
        line->has_seed = 1;
        line->seed = seed;
    }
}

int take_command_line(const command_line *line, int *exit_code)
{
    if (line->has_seed)
        random_use_fixed_seed(line->seed);
    *exit_code = line->request == bad_arguments_request ? exit_bad_arguments : 0;
    return line->request == run_pet_request;
}
