// The command line on Windows: a GUI program has no terminal to print to, so the usage, the
// version and a refused --seed are shown in a box.
#include "win32/command_line.h"

#include "behaviour/command_line.h"
#include "behaviour/random.h"
#include "win32/message.h"

int accept_command_line(int argc, char **argv, int *exit_code)
{
    command_line line;
    read_command_line(argc, argv, "moony-paws.exe", &line);
    // A seed before a refusal is taken all the same: the program ends before it would count.
    if (line.has_seed)
        random_use_fixed_seed(line.seed);
    *exit_code = 0;
    switch (line.request) {
    case run_pet_request:
        return 1;
    case bad_arguments_request:
        show_message(NULL, line.text, MB_ICONERROR);
        *exit_code = exit_bad_arguments;
        return 0;
    default:
        show_message(NULL, line.text, MB_ICONINFORMATION);
        return 0;
    }
}
