// The shared session bus connection (session_bus.h): its address, the greeting, and its
// place in the program's loop.
#include "linux_common/session_bus.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include "linux_common/event_loop.h"

enum { greeting_ms = 500 };

static DBusConnection *bus;  // the open connection, or 0
static int bus_tried;        // the first call was made: no second attempt after a failure
static int bus_fd = -1;      // its socket, as the loop watches it

// The bus address, or 0. No autolaunch: a program started outside a session stays off it.
static const char *bus_address(char *buffer, size_t size)
{
    const char *address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0])
        return address;
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0])
        return 0;
    char path[512];
    int length = snprintf(path, sizeof path, "%s/bus", runtime);
    struct stat seen;
    if (length <= 0 || (size_t)length >= sizeof path || stat(path, &seen) != 0 || !S_ISSOCK(seen.st_mode))
        return 0;
    length = snprintf(buffer, size, "unix:path=%s", path);
    return length > 0 && (size_t)length < size ? buffer : 0;
}

static void read_bus(int, void *)
{
    session_bus_dispatch();
}

static double now_ms(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Authentication, then Hello, bounded: a bus that accepts the socket but never answers costs
// half a second once. libdbus's blocking call would wait for ever on the authentication, so
// that runs here first on read_write's own timeout.
static int greet(DBusConnection *connection)
{
    double deadline = now_ms() + greeting_ms;
    while (!dbus_connection_get_is_authenticated(connection)) {
        int left = (int)(deadline - now_ms());
        if (left <= 0 || !dbus_connection_read_write(connection, left))
            return 0;
    }
    DBusMessage *hello = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "Hello");
    if (!hello)
        return 0;
    DBusError error;
    dbus_error_init(&error);
    int left = (int)(deadline - now_ms());
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, hello, left > 1 ? left : 1, &error);
    dbus_message_unref(hello);
    const char *name = 0;
    int ok = reply && dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) &&
             dbus_bus_set_unique_name(connection, name);
    if (reply)
        dbus_message_unref(reply);
    dbus_error_free(&error);
    return ok;
}

DBusConnection *session_bus(void)
{
    if (bus_tried)
        return bus;
    bus_tried = 1;
    char buffer[600];
    const char *address = bus_address(buffer, sizeof buffer);
    if (!address)
        return 0;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *connection = dbus_connection_open_private(address, &error);
    dbus_error_free(&error);
    if (!connection)
        return 0;
    // The bus going away is an event for the tray, never the program's end.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    int fd = -1;
    if (!greet(connection) || !dbus_connection_get_unix_fd(connection, &fd)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return 0;
    }
    bus = connection;
    bus_fd = fd;
    loop_add_fd(fd, read_bus, 0);
    return bus;
}

void session_bus_dispatch(void)
{
    if (!bus)
        return;
    int connected = dbus_connection_read_write(bus, 0) && dbus_connection_get_is_connected(bus);
    // On a lost connection this hands the filters libdbus's Disconnected signal.
    while (dbus_connection_dispatch(bus) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    if (connected) {
        dbus_connection_flush(bus);
        return;
    }
    session_bus_close();
}

void session_bus_close(void)
{
    bus_tried = 1;
    if (!bus)
        return;
    // Unwatched at once: a closed socket polls readable for ever.
    loop_remove_fd(bus_fd);
    bus_fd = -1;
    DBusConnection *closing = bus;
    bus = 0;
    dbus_connection_close(closing);
    dbus_connection_unref(closing);
}
