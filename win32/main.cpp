// Program entry: the command line, then the program's life. The show command is the one
// the process was started with.
#include <windows.h>

#include <stdlib.h>

#include "win32/command_line.h"
#include "win32/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command)
{
    if (!read_command_line(__argc, __argv))
        return exit_bad_arguments;
    return run_moony_paws(instance, show_command);
}
