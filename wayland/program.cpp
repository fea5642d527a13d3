// The Wayland program's one record (program.h), and the loop's call soon.
#include "wayland/program.h"

#include "linux_common/event_loop.h"

wayland_program wayland;

void call_soon(void (*function)(void *), void *data)
{
    loop_remove_timeout(function, data);
    loop_add_timeout(0.0, function, data);
}
