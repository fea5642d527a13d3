// Program entry: the command line, then the program's life. The show command is the one
// the process was started with.
#include <windows.h>

#include <stdlib.h>

#include "win32/command_line.h"
#include "win32/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command)
{
    int exit_code = 0;
    if (!accept_command_line(__argc, __argv, &exit_code))
        return exit_code;
    return run_moony_paws(instance, show_command);
}
