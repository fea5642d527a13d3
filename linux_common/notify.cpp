// Notifications through the desktop's server (notify.h): one Notify call, its answer unread.
#include "linux_common/notify.h"

#include <stddef.h>

#include "linux_common/session_bus.h"

// `text` as valid UTF-8 in `out` (bounded), each byte of a broken sequence as '?': libdbus
// refuses, and by default aborts on, a string that is not.
static void clean_utf8(const char *text, char *out, size_t size)
{
    size_t at = 0;
    const unsigned char *in = (const unsigned char *)text;
    while (*in && at + 1 < size) {
        int length = *in < 0x80 ? 1 : (*in & 0xe0) == 0xc0 ? 2 : (*in & 0xf0) == 0xe0 ? 3
                   : (*in & 0xf8) == 0xf0 ? 4 : 0;
        int good = length > 0 && at + length < size;
        for (int k = 1; good && k < length; k++)
            good = (in[k] & 0xc0) == 0x80;
        // Overlong forms, surrogates and values past U+10FFFF are refused as well.
        if (good && length == 2)
            good = *in >= 0xc2;
        if (good && length == 3) {
            unsigned value = (in[0] & 0x0f) << 12 | (in[1] & 0x3f) << 6 | (in[2] & 0x3f);
            good = value >= 0x800 && (value < 0xd800 || value > 0xdfff);
        }
        if (good && length == 4) {
            unsigned value = (in[0] & 0x07) << 18 | (in[1] & 0x3f) << 12 | (in[2] & 0x3f) << 6 | (in[3] & 0x3f);
            good = value >= 0x10000 && value <= 0x10ffff;
        }
        if (!good) {
            out[at++] = '?';
            in++;
            continue;
        }
        for (int k = 0; k < length; k++)
            out[at++] = (char)*in++;
    }
    out[at] = 0;
}

void notify_desktop(const char *text)
{
    DBusConnection *bus = session_bus();
    if (!bus || !text)
        return;
    char body[1024];
    clean_utf8(text, body, sizeof body);
    const char *body_text = body;
    DBusMessage *call = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                         "/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "Notify");
    if (!call)
        return;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const char *app = "Moony Paws", *icon = "moony-paws", *summary = "Moony Paws";
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = -1;  // the server's default
    DBusMessageIter out, actions, hints;
    dbus_message_iter_init_append(call, &out);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_STRING, &body_text);
    dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&out, &actions);
    dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&out, &hints);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_INT32, &expire);
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(bus, call, 0);
    dbus_message_unref(call);
    session_bus_dispatch();
}
