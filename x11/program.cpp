// The X11 program's one record (program.h).
#include "x11/program.h"

x11_program x11;
