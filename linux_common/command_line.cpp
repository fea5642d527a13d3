// The command line on Linux: --help and --version on standard output, a refused --seed on
// standard error, each naming the program as it was started. The usage also names, in its
// first line too, the --backend choice read before it (linux_common/backend_choice.h).
#include "linux_common/command_line.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/command_line.h"
#include "linux_common/backend_choice.h"

const char *program_name(const char *argv0)
{
    if (!argv0 || !*argv0)
        return "moony-paws";
    const char *slash = strrchr(argv0, '/');
    return slash && slash[1] ? slash + 1 : argv0;
}

int accept_command_line(int argc, char **argv, int *exit_code)
{
    const char *program = program_name(argc > 0 ? argv[0] : 0);
    static const program_options backend_option = {"[--backend x11|wayland]", backend_usage};
    command_line line;
    read_program_command_line(argc, argv, program, &backend_option, &line);
    if (take_command_line(&line, exit_code))
        return 1;
    if (*exit_code)
        fprintf(stderr, "%s: %s\n", program, line.text);
    else
        printf("%s\n", line.text);
    return 0;
}
