// Program entry: the command line, then the program's life in the same steps as the other
// backends: the desktop, the pets, their windows, the events, the loop, the end. The show
// command is the one the process was started with.
#include <windows.h>

#include <stdlib.h>

#include "win32/command_line.h"
#include "win32/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command)
{
    int exit_code = 0;
    if (!accept_command_line(__argc, __argv, &exit_code))
        return exit_code;
    if (start_up(instance, show_command))  // desktop, pets, their windows, events, shown
        exit_code = run_message_loop();
    end_program();
    return exit_code;
}
