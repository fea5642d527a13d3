// Program entry. The show command is the one the process was started with; the command
// line is not read.
#include <windows.h>

#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command)
{
    return run_moony_paws(instance, show_command);
}
