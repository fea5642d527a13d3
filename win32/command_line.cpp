// The command line on Windows: a GUI program has no terminal to print to, so the usage, the
// version and a refused --seed are shown in a box, the usage laid out for its
// proportional font. The pack options are taken here (each with its folder, in UTF-8 from
// the wide command line) and the rest goes to the shared rule.
#include "win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>

#include "behaviour/command_line.h"
#include "behaviour/engine.h"
#include "win32/message.h"
#include "win32/pack_commands.h"

enum pack_option { no_pack_option = 0, run_pack = 1, check_pack = 2, export_pack = 3 };

static const program_options pack_options = {
    "[--pack DIR | --check-pack DIR | --export-pack DIR]",
    "--pack DIR: runs the pet pack in the folder DIR for every cat, in place of the pets the "
    "settings name.\n"
    "--check-pack DIR: checks the pet pack in DIR and shows every error and warning; the exit "
    "code is 0 when it would run, 1 when not.\n"
    "--export-pack DIR: writes the built-in cat as a pet pack into the folder DIR, a start for "
    "a character of your own."};

static int pack_option_of(const char *argument)
{
    if (!argument)
        return no_pack_option;
    if (strcmp(argument, "--pack") == 0)
        return run_pack;
    if (strcmp(argument, "--check-pack") == 0)
        return check_pack;
    if (strcmp(argument, "--export-pack") == 0)
        return export_pack;
    return no_pack_option;
}

// Argument index as UTF-8 into text: from the wide command line when it is the one argv came
// from (argv's own text is in the ANSI code page, which may not hold the folder's name),
// else argv's text as it is. 0 when it does not fit.
static int utf8_argument(int argc, char **argv, int index, char *text, int size)
{
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    int done = 0;
    if (wide && count == argc) {
        char ansi[4096];
        int length = WideCharToMultiByte(CP_ACP, 0, wide[index], -1, ansi, (int)sizeof ansi,
                                         NULL, NULL);
        if (length > 0 && strcmp(ansi, argv[index]) == 0)
            done = WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, text, size, NULL, NULL) > 0;
    }
    if (wide)
        LocalFree(wide);
    if (done)
        return 1;
    return snprintf(text, (size_t)size, "%s", argv[index]) < size;
}

static int refuse(const char *lead, int *exit_code)
{
    const char *help[] = {"moony-paws.exe", "--help"};
    command_line usage;
    read_program_command_line(2, help, "moony-paws.exe", &pack_options, &usage, usage_in_lines);
    static char text[command_text_size + 256];
    snprintf(text, sizeof text, "%s\n\n%s", lead, usage.text);
    show_message(NULL, text, MB_ICONERROR);
    *exit_code = exit_bad_arguments;
    return 0;
}

int accept_command_line(int argc, char **argv, int *exit_code)
{
    // The pack options and their folders are taken out; the shared rule reads the rest.
    static char *rest[512];
    static char folder[4096];
    int rest_count = 0, option = no_pack_option;
    const char *option_name = "";
    for (int i = 0; i < argc && argv[i]; i++) {
        int found = i > 0 ? pack_option_of(argv[i]) : no_pack_option;
        if (found == no_pack_option) {
            if (rest_count < (int)(sizeof rest / sizeof rest[0]) - 1)
                rest[rest_count++] = argv[i];
            continue;
        }
        option = found;
        option_name = argv[i];
        folder[0] = 0;
        // An option after it is not its folder: --export-pack --help makes no folder.
        if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] && strncmp(argv[i + 1], "--", 2) != 0)
            if (!utf8_argument(argc, argv, ++i, folder, (int)sizeof folder))
                folder[0] = 0;
    }
    rest[rest_count] = NULL;
    command_line line;
    read_program_command_line(rest_count, (const char *const *)rest, "moony-paws.exe", &pack_options, &line,
                              usage_in_lines);
    if (!take_command_line(&line, exit_code)) {
        show_message(NULL, line.text, *exit_code ? MB_ICONERROR : MB_ICONINFORMATION);
        return 0;
    }
    if (option != no_pack_option && !folder[0]) {
        char lead[96];
        snprintf(lead, sizeof lead, "%s needs a folder.", option_name);
        return refuse(lead, exit_code);
    }
    if (option == check_pack) {
        *exit_code = check_pack_command(folder);
        return 0;
    }
    if (option == export_pack) {
        *exit_code = export_pack_command(folder);
        return 0;
    }
    if (option == run_pack)
        use_pack_folder(folder);
    return 1;
}
