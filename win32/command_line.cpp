// The command line on Windows: a GUI program has no terminal to print to, so the usage, the
// version and a refused --seed are shown in a box, the usage laid out for its
// proportional font.
#include "win32/command_line.h"

#include "behaviour/command_line.h"
#include "win32/message.h"

int accept_command_line(int argc, char **argv, int *exit_code)
{
    command_line line;
    read_command_line(argc, argv, "moony-paws.exe", &line, usage_in_lines);
    if (take_command_line(&line, exit_code))
        return 1;
    show_message(NULL, line.text, *exit_code ? MB_ICONERROR : MB_ICONINFORMATION);
    return 0;
}
