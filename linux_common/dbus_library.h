// libdbus-1, loaded with dlopen at the first use of the session bus (the tray, a
// notification), so that a program run with the icon off maps none of it, and a machine
// without the library runs the pet without an icon. The calls are libdbus's own, by name,
// in one table.
#pragma once

#include <dbus/dbus.h>

#define MOONY_DBUS_CALLS(X)                                                                        \
    X(dbus_error_init) X(dbus_error_free) X(dbus_error_is_set)                                     \
    X(dbus_connection_open_private) X(dbus_connection_close) X(dbus_connection_unref)              \
    X(dbus_connection_set_exit_on_disconnect) X(dbus_connection_get_unix_fd)                       \
    X(dbus_connection_read_write) X(dbus_connection_dispatch) X(dbus_connection_send)              \
    X(dbus_connection_send_with_reply) X(dbus_connection_send_with_reply_and_block)               \
    X(dbus_connection_flush) X(dbus_connection_register_object_path)                               \
    X(dbus_connection_unregister_object_path) X(dbus_connection_add_filter)                        \
    X(dbus_connection_remove_filter) X(dbus_connection_get_is_connected) X(dbus_connection_get_is_authenticated) \
    X(dbus_connection_get_dispatch_status) X(dbus_bus_set_unique_name)                             \
    X(dbus_message_new_method_call) X(dbus_message_new_method_return) X(dbus_message_new_error)    \
    X(dbus_message_new_signal) X(dbus_message_unref) X(dbus_message_is_method_call)                \
    X(dbus_message_is_signal) X(dbus_message_get_member) X(dbus_message_get_interface)             \
    X(dbus_message_get_type) X(dbus_message_get_args) X(dbus_message_append_args)                  \
    X(dbus_message_set_no_reply) X(dbus_message_iter_init) X(dbus_message_iter_init_append)        \
    X(dbus_message_iter_append_basic) X(dbus_message_iter_open_container)                          \
    X(dbus_message_iter_close_container) X(dbus_message_iter_append_fixed_array)                   \
    X(dbus_message_iter_get_arg_type) X(dbus_message_iter_get_basic) X(dbus_message_iter_next)     \
    X(dbus_message_iter_recurse) X(dbus_pending_call_set_notify)                                   \
    X(dbus_pending_call_steal_reply) X(dbus_pending_call_unref)

struct dbus_calls {
#define MOONY_DBUS_MEMBER(name) decltype(&::name) name;
    MOONY_DBUS_CALLS(MOONY_DBUS_MEMBER)
#undef MOONY_DBUS_MEMBER
};

// The table, loaded at the first call; 0 when libdbus-1.so.3 cannot be loaded (said nowhere:
// the pet lives on without the bus).
const dbus_calls *dbus_library(void);
