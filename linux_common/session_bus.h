// The program's one connection to the session bus, which the tray and the notifications
// share: opened at the first use, read by the program's loop (event_loop.h) only when the
// bus sends something, so that it adds no wake of its own. Never started by us: where no
// bus runs, there is none.
#pragma once

#include <dbus/dbus.h>

// The connection, opened at the first call: the address in DBUS_SESSION_BUS_ADDRESS, else
// the user's bus socket ($XDG_RUNTIME_DIR/bus). 0 when there is none or the bus does not
// greet us within half a second; and 0 for good once the bus went away.
DBusConnection *session_bus(void);

// Reads what came, runs its handlers and filters, and writes what they queued. The loop
// calls it when the connection has input; call it after queueing messages outside a
// handler, and after a blocking call, which may have read more than its reply.
void session_bus_dispatch(void);

// Closes the connection (the program's end); session_bus() opens none after it.
void session_bus_close(void);
