// The command line on Linux: --help and --version on standard output, a refused --seed on
// standard error, each naming the program as it was started. The usage also names, in its
// first line too, the --backend choice read before it (linux_common/backend_choice.h) and
// the pack options read here: --pack for the run, --check-pack and --export-pack instead
// of one (linux_common/pack_commands.h).
#include "linux_common/command_line.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/command_line.h"
#include "behaviour/engine.h"
#include "linux_common/backend_choice.h"
#include "linux_common/pack_commands.h"

static const char pack_usage[] =
    "--pack DIR runs the pet pack in folder DIR for every cat instead of the\n"
    "           settings' Pet\n"
    "--check-pack DIR\n"
    "           checks the pack in DIR, prints every error and warning as\n"
    "           FILE:LINE: error|warning: reason and exits 0 when it would run, 1 not\n"
    "--export-pack DIR\n"
    "           writes the built-in cat as a pack into DIR (made if need be)";

const char *program_name(const char *argv0)
{
    if (!argv0 || !*argv0)
        return "moony-paws";
    const char *slash = strrchr(argv0, '/');
    return slash && slash[1] ? slash + 1 : argv0;
}

static const char *const pack_options[3] = {"--pack", "--check-pack", "--export-pack"};

// The pack options, in order: --check-pack or --export-pack, the first given, runs at once
// (1, *exit_code its result); a last --pack is given to the engine. 0 and *exit_code 0 to
// go on; an option without its folder is refused (1, exit_bad_arguments).
static int run_pack_options(int argc, char **argv, const char *program, int *exit_code)
{
    const char *pack = 0;
    for (int i = 1; i < argc; i++) {
        int option = 0;
        while (option < 3 && (!argv[i] || strcmp(argv[i], pack_options[option]) != 0))
            option++;
        if (option == 3)
            continue;
        const char *folder = i + 1 < argc ? argv[++i] : 0;
        if (!folder || !folder[0]) {
            fprintf(stderr, "%s: %s needs a folder (see --help)\n", program, pack_options[option]);
            *exit_code = exit_bad_arguments;
            return 1;
        }
        if (option == 1) {
            *exit_code = check_pack_command(folder);
            return 1;
        }
        if (option == 2) {
            *exit_code = export_pack_command(folder, program);
            return 1;
        }
        pack = folder;
    }
    if (pack)
        use_pack_folder(pack);
    *exit_code = 0;
    return 0;
}

int accept_command_line(int argc, char **argv, int *exit_code)
{
    const char *program = program_name(argc > 0 ? argv[0] : 0);
    static char explanation[1024];
    snprintf(explanation, sizeof explanation, "%s\n%s", backend_usage, pack_usage);
    static const program_options linux_options = {
        "[--backend x11|wayland] [--pack DIR] [--check-pack DIR] [--export-pack DIR]",
        explanation};
    command_line line;
    read_program_command_line(argc, argv, program, &linux_options, &line);
    if (line.request == run_pet_request && run_pack_options(argc, argv, program, exit_code))
        return 0;
    if (take_command_line(&line, exit_code))
        return 1;
    if (*exit_code)
        fprintf(stderr, "%s: %s\n", program, line.text);
    else
        printf("%s\n", line.text);
    return 0;
}
