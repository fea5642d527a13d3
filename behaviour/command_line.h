// The programs' command line, one rule for every platform: `--seed N` starts the cat's life
// from N instead of the time, `--help` and `--version` answer and end the run, and anything
// else is ignored, as it always was on Windows. A `--seed` without a number from 0 to
// 4294967295 is refused: whoever asked for a repeatable run must not silently get another.
#pragma once

#include <stdint.h>

enum command_request {
    run_pet_request = 0,        // start the pet
    show_help_request = 1,      // show text (the usage) and end with exit code 0
    show_version_request = 2,   // show text (the version) and end with exit code 0
    bad_arguments_request = 3,  // show text (why, and the usage) and end with exit_bad_arguments
};

enum { exit_bad_arguments = 2, command_text_size = 2048 };

struct command_line {
    int request;       // a command_request
    int has_seed;      // a good --seed came before any refusal; the last one counts
    uint32_t seed;
    char text[command_text_size];  // for the user: the usage, the version or the refusal
};

// How the usage is laid out: in columns aligned by spaces, for a terminal's fixed-width font;
// or in lines, each option followed by its text, for a box's proportional font, which wraps
// long lines itself.
enum usage_layout { usage_in_columns = 0, usage_in_lines = 1 };

// Reads argv[1..argc-1]; program names the program in the usage (moony-paws.exe,
// moony-paws). The first --help or --version found answers; a bad --seed stops the reading.
void read_command_line(int argc, const char *const *argv, const char *program,
                       command_line *line, int layout = usage_in_columns);

// Options a program reads besides these (the Linux program's --backend), for its usage:
// synopsis goes into the usage line ("[--backend x11|wayland]"), explanation (lines without
// a trailing newline) among the options' lines. Either may be null.
struct program_options {
    const char *synopsis;
    const char *explanation;
};

// As read_command_line, with more in the usage; more may be null.
void read_program_command_line(int argc, const char *const *argv, const char *program,
                               const program_options *more, command_line *line,
                               int layout = usage_in_columns);

// Takes the line's seed, also one before a refusal (the program ends before it would count).
// 1 when the pet starts; else 0, the text is for the user, and *exit_code is the program's:
// 0 after --help or --version, exit_bad_arguments after a refusal.
int take_command_line(const command_line *line, int *exit_code);
