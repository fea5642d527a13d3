// The tray icon (tray.h): the StatusNotifierItem and its dbusmenu on the shared session
// bus connection, the watcher followed through NameOwnerChanged, and the fallback started
// and stopped as the watcher goes and comes. Every call on the bus is sent without waiting:
// replies come through the program's loop like any other input.
#include "linux_common/tray.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "linux_common/event_loop.h"
#include "linux_common/session_bus.h"

#define WATCHER_NAME "org.kde.StatusNotifierWatcher"
#define ITEM_INTERFACE "org.kde.StatusNotifierItem"
#define MENU_INTERFACE "com.canonical.dbusmenu"
#define PROPERTIES_INTERFACE "org.freedesktop.DBus.Properties"
// The object path that item_message answers on; the watcher is given only the bus name, so this
// path must match the one item_table is registered under in tray_start.
static const char item_path[] = "/StatusNotifierItem";
// Both the Menu property and the dbusmenu signals in emit_menu_changed name this path, so it must
// match the one menu_table is registered under.
static const char menu_path[] = "/MenuBar";
// Shown both as the Title property and as the tool tip's title.
static const char title[] = "Moony Paws";

// The menu as the bus shows it: ids fixed for the item's life, separators without command.
struct menu_entry {
    int id;
    int command;  // a tray_command, 0 for a separator
};
// Ids start at 1 because id 0 is the dbusmenu root, which append_entry_properties and
// append_layout handle apart and find_entry never returns. The first entry must stay Show/Hide:
// emit_menu_changed sends the label of menu_entries[0] when the hidden state flips.
static const menu_entry menu_entries[] = {
    {1, tray_show_hide}, {2, tray_bring_back}, {3, 0}, {4, tray_option},
    {5, tray_about},     {6, 0},               {7, tray_exit},
};
// Seven here; the loops over the menu take this count rather than a sentinel.
enum { menu_entry_count = sizeof menu_entries / sizeof menu_entries[0] };

// A user's action taken from the bus, run after the dispatch that read it: its callback may
// open a dialog whose own loop reads the bus again.
struct tray_action {
    int command;  // a tray_command; 0 for Activate, -1 for the context menu
    // Only the context menu fills these from the call; Activate and menu clicks queue 0, 0.
    int x, y;
};
// queue_action drops any action beyond eight still waiting to run.
enum { most_actions = 8 };

static DBusConnection *bus;               // the shared connection, while on the bus
static const tray_callbacks *callbacks;   // the program's, between start and stop
static const art_image *const *icons;     // the program's icons
static int icon_count;
static const tray_fallback *fallback;     // the program's other icon, or 0
static int fallback_running;              // its start was called and not its stop yet
static int kind = tray_none;              // which icon shows (tray_kind)
// Written only by tray_set_hidden, always 0 or 1; tray_menu_label reads it to choose between Show
// and Hide.
static int hidden;                        // the cats are hidden: "Show" in the menu
static unsigned menu_revision = 1;        // dbusmenu's layout revision, one up per change
static char item_name[64];                // our well-known name, org.kde.StatusNotifierItem-PID-1
static tray_action actions[most_actions]; // waiting for the next turn of the loop
static int action_count;

// ---- the fallback

static void start_fallback(void)
{
    // fallback_running is set before start and stays set even when start returns 0, so a failed
    // fallback is not tried again until stop_fallback clears the flag; kind changes only when
    // start succeeds.
    if (fallback && !fallback_running) {
        fallback_running = 1;
        if (fallback->start(callbacks, icons, icon_count))
            kind = tray_fallback_icon;
    }
}

static void stop_fallback(void)
{
    // stop is called only for a start that was called, so the fallback never sees a stop without a
    // start.
    if (fallback_running) {
        fallback_running = 0;
        fallback->stop();
    }
    // kind is reset only when it names the fallback; a StatusNotifierItem that is showing stays
    // recorded.
    if (kind == tray_fallback_icon)
        kind = tray_none;
}

// ---- actions, run outside the bus's dispatch

static void run_actions(void *)
{
    // The loop ends early when a callback calls tray_stop, which clears callbacks and
    // action_count. Actions queued while a callback runs (its own loop reading the bus) are
    // appended to the array and run in this same pass.
    while (action_count > 0 && callbacks) {
        // The action is copied and removed before its callback runs, so a queue_action made from
        // inside that callback sees the array already shifted. With three waiting, action_count
        // drops to 2 and two entries move down one place.
        tray_action action = actions[0];
        action_count--;
        memmove(actions, actions + 1, action_count * sizeof actions[0]);
        // The sign of command picks the callback: 0 for Activate, negative for the context menu,
        // positive for a menu command; a missing callback drops the action.
        if (action.command == 0 && callbacks->activate)
            callbacks->activate(callbacks->data);
        else if (action.command < 0 && callbacks->context_menu)
            callbacks->context_menu(action.x, action.y, callbacks->data);
        else if (action.command > 0 && callbacks->command)
            callbacks->command(action.command, callbacks->data);
    }
}

static void queue_action(int command, int x, int y)
{
    if (action_count >= most_actions)
        return;
    // The point is kept with the action, since the callback runs after the call's message is gone.
    actions[action_count++] = {command, x, y};
    // Only the first waiting action arms the zero timeout: any that follow run in the same
    // run_actions pass. Once that pass empties the queue, the next action arms it again.
    if (action_count == 1)
        loop_add_timeout(0, run_actions, 0);
}

// ---- building replies

static void append_string(DBusMessageIter *iter, const char *text)
{
    // libdbus reads a string through a pointer to the char pointer, hence &text.
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &text);
}

// Leaves variant open on iter; the caller must close it on the same parent after appending exactly
// one value of signature.
static void open_variant(DBusMessageIter *iter, DBusMessageIter *variant, const char *signature)
{
    dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature, variant);
}

// value points at a value of type, so a string is passed as the address of its char pointer, as
// variant_string does.
static void variant_basic(DBusMessageIter *iter, int type, const char *signature, const void *value)
{
    DBusMessageIter variant;
    open_variant(iter, &variant, signature);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(iter, &variant);
}

static void variant_string(DBusMessageIter *iter, const char *text)
{
    variant_basic(iter, DBUS_TYPE_STRING, "s", &text);
}

static void variant_bool(DBusMessageIter *iter, int value)
{
    // dbus_bool_t is a 32-bit integer that must hold exactly TRUE or FALSE, so any nonzero value
    // becomes TRUE.
    dbus_bool_t truth = value ? TRUE : FALSE;
    variant_basic(iter, DBUS_TYPE_BOOLEAN, "b", &truth);
}

// The icons as a(iiay): width, height, and 32-bit ARGB in network byte order.
static void append_pixmaps(DBusMessageIter *iter)
{
    DBusMessageIter array;
    // The array is written even when it ends up empty, so the reply keeps its a(iiay) signature.
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "(iiay)", &array);
    for (int i = 0; i < icon_count; i++) {
        const art_image *image = icons[i];
        // Images that are missing or outside 1..256 pixels on a side are left out rather than
        // failing the reply.
        if (!image || !image->pixels || image->width <= 0 || image->height <= 0 ||
            image->width > 256 || image->height > 256)
            continue;
        DBusMessageIter item, bytes;
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, 0, &item);
        dbus_int32_t width = image->width, height = image->height;
        dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &width);
        dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &height);
        dbus_message_iter_open_container(&item, DBUS_TYPE_ARRAY, "y", &bytes);
        // Each pixel is split high byte first: 0xFF112233 goes out as FF 11 22 33, alpha first. A
        // 16 by 16 icon thus gives 256 pixels and 1024 bytes.
        for (int at = 0; at < width * height; at++) {
            uint32_t pixel = image->pixels[at];
            unsigned char argb[4] = {(unsigned char)(pixel >> 24), (unsigned char)(pixel >> 16),
                                     (unsigned char)(pixel >> 8), (unsigned char)pixel};
            const unsigned char *start = argb;
            // append_fixed_array takes the address of a pointer to the data, hence start.
            dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &start, 4);
        }
        dbus_message_iter_close_container(&item, &bytes);
        dbus_message_iter_close_container(&array, &item);
    }
    dbus_message_iter_close_container(iter, &array);
}

static void variant_pixmaps(DBusMessageIter *iter)
{
    DBusMessageIter variant;
    open_variant(iter, &variant, "a(iiay)");
    append_pixmaps(&variant);
    dbus_message_iter_close_container(iter, &variant);
}

// The tool tip (sa(iiay)ss): no icon name, the icons, the title, no body.
static void variant_tool_tip(DBusMessageIter *iter)
{
    DBusMessageIter variant, tip;
    open_variant(iter, &variant, "(sa(iiay)ss)");
    dbus_message_iter_open_container(&variant, DBUS_TYPE_STRUCT, 0, &tip);
    // The four fields go in the order of the (sa(iiay)ss) signature opened above: icon name,
    // pixmaps, title, body.
    append_string(&tip, "");
    append_pixmaps(&tip);
    append_string(&tip, title);
    append_string(&tip, "");
    dbus_message_iter_close_container(&variant, &tip);
    dbus_message_iter_close_container(iter, &variant);
}

// ---- the item's properties

static const char *const item_properties[] = {
    "Category", "Id", "Title", "Status", "WindowId", "IconName", "IconPixmap", "OverlayIconName",
    "AttentionIconName", "ToolTip", "ItemIsMenu", "Menu",
};

// Appends property `name` of the item as a variant; 0 for a name it has not.
static int item_property(DBusMessageIter *iter, const char *name)
{
    // Each branch appends exactly one variant. GetAll writes every name in item_properties without
    // checking the return, so every name in that list needs a branch here.
    if (!strcmp(name, "Category"))
        variant_string(iter, "ApplicationStatus");
    else if (!strcmp(name, "Id"))
        variant_string(iter, "moony-paws");
    else if (!strcmp(name, "Title"))
        variant_string(iter, title);
    else if (!strcmp(name, "Status"))
        variant_string(iter, "Active");
    else if (!strcmp(name, "WindowId")) {
        // The item has no window of its own to name, so WindowId is 0.
        dbus_int32_t none = 0;
        variant_basic(iter, DBUS_TYPE_INT32, "i", &none);
    } else if (!strcmp(name, "IconName") || !strcmp(name, "OverlayIconName") ||
               !strcmp(name, "AttentionIconName"))
        variant_string(iter, "");
    else if (!strcmp(name, "IconPixmap"))
        variant_pixmaps(iter);
    else if (!strcmp(name, "ToolTip"))
        variant_tool_tip(iter);
    else if (!strcmp(name, "ItemIsMenu"))
        variant_bool(iter, 0);
    else if (!strcmp(name, "Menu")) {
        // An object path is appended like a string: through the address of its char pointer.
        const char *path = menu_path;
        variant_basic(iter, DBUS_TYPE_OBJECT_PATH, "o", &path);
    }
    else
        return 0;
    return 1;
}

// The names GetAll walks for the menu object; each one must have a branch in menu_property.
static const char *const menu_properties[] = {"Version", "TextDirection", "Status", "IconThemePath"};

static int menu_property(DBusMessageIter *iter, const char *name)
{
    if (!strcmp(name, "Version")) {
        // The dbusmenu protocol version that the layout replies follow.
        dbus_uint32_t version = 3;
        variant_basic(iter, DBUS_TYPE_UINT32, "u", &version);
    } else if (!strcmp(name, "TextDirection"))
        variant_string(iter, "ltr");
    else if (!strcmp(name, "Status"))
        variant_string(iter, "normal");
    else if (!strcmp(name, "IconThemePath")) {
        // An empty array of strings: the menu names no icon theme folder.
        DBusMessageIter variant, paths;
        open_variant(iter, &variant, "as");
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &paths);
        dbus_message_iter_close_container(&variant, &paths);
        dbus_message_iter_close_container(iter, &variant);
    } else
        return 0;
    return 1;
}

// Appends one variant for name and returns 1, or appends nothing and returns 0 for a name the
// object lacks.
typedef int (*property_writer)(DBusMessageIter *iter, const char *name);

// ---- the menu's items

const char *tray_menu_label(int command)
{
    switch (command) {
    case tray_show_hide:
        // The first entry's text follows the hidden state, which is why tray_set_hidden announces
        // a change of label.
        return hidden ? "Show" : "Hide";
    case tray_bring_back:
        return "Bring back";
    case tray_option:
        return "Option...";
    case tray_about:
        return "About...";
    case tray_exit:
        return "Exit";
    }
    // Any other command, such as 0 for a separator, gets an empty label.
    return "";
}

static const menu_entry *find_entry(int id)
{
    // A linear search over the seven entries. Id 0 matches none of them, so callers test for the
    // root themselves.
    for (int i = 0; i < menu_entry_count; i++)
        if (menu_entries[i].id == id)
            return &menu_entries[i];
    return 0;
}

// The asked-for names (an empty list asks for all), at most a few of them.
enum { most_names = 16 };
// Names after the sixteenth are dropped. A list that asks for more than sixteen therefore filters
// by its first sixteen only.
struct name_list {
    const char *names[most_names];
    int count;
};

// count stays 0 when the argument is missing or not an array, and an empty list means every
// property. Reading stops at the first element that is not a string.
static void read_names(DBusMessageIter *array, name_list *list)
{
    list->count = 0;
    if (dbus_message_iter_get_arg_type(array) != DBUS_TYPE_ARRAY)
        return;
    DBusMessageIter each;
    dbus_message_iter_recurse(array, &each);
    while (dbus_message_iter_get_arg_type(&each) == DBUS_TYPE_STRING && list->count < most_names) {
        // The stored pointers point into the call's message and stay valid only while that message
        // lives.
        dbus_message_iter_get_basic(&each, &list->names[list->count++]);
        dbus_message_iter_next(&each);
    }
}

static int wanted(const name_list *list, const char *name)
{
    // A null list, as well as an empty one, lets every property through.
    if (!list || list->count == 0)
        return 1;
    for (int i = 0; i < list->count; i++)
        if (!strcmp(list->names[i], name))
            return 1;
    return 0;
}

static void dict_entry_open(DBusMessageIter *dict, DBusMessageIter *entry, const char *key)
{
    // Leaves entry open after its key; the caller appends the variant and closes the entry on
    // dict.
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, 0, entry);
    append_string(entry, key);
}

// An item's properties a{sv}; id 0 is the root, whose children form a submenu.
static void append_entry_properties(DBusMessageIter *iter, int id, const name_list *names)
{
    // Each kind of node gets its own properties: the root only children-display, a separator only
    // type, a command label and enabled. An unknown id gets an empty dictionary.
    DBusMessageIter dict, entry;
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
    const menu_entry *item = find_entry(id);
    // When the root does not ask for children-display, find_entry(0) is null, so the later
    // branches skip it and its dictionary stays empty.
    if (id == 0 && wanted(names, "children-display")) {
        dict_entry_open(&dict, &entry, "children-display");
        variant_string(&entry, "submenu");
        dbus_message_iter_close_container(&dict, &entry);
    } else if (item && !item->command && wanted(names, "type")) {
        dict_entry_open(&dict, &entry, "type");
        variant_string(&entry, "separator");
        dbus_message_iter_close_container(&dict, &entry);
    } else if (item && item->command) {
        if (wanted(names, "label")) {
            dict_entry_open(&dict, &entry, "label");
            variant_string(&entry, tray_menu_label(item->command));
            dbus_message_iter_close_container(&dict, &entry);
        }
        if (wanted(names, "enabled")) {
            dict_entry_open(&dict, &entry, "enabled");
            variant_bool(&entry, 1);
            dbus_message_iter_close_container(&dict, &entry);
        }
    }
    dbus_message_iter_close_container(iter, &dict);
}

// One layout node (ia{sv}av): the root with its items when `depth` allows, an item alone.
static void append_layout(DBusMessageIter *iter, int id, int depth, const name_list *names)
{
    DBusMessageIter node, children;
    dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, 0, &node);
    dbus_int32_t own_id = id;
    dbus_message_iter_append_basic(&node, DBUS_TYPE_INT32, &own_id);
    append_entry_properties(&node, id, names);
    dbus_message_iter_open_container(&node, DBUS_TYPE_ARRAY, "v", &children);
    // Only the root has children, and only when depth is not 0. The children are written with
    // depth 0, so they carry no children themselves. GetLayout(0, -1, []) thus gives the root and
    // seven leaf nodes; GetLayout(4, ...) gives item 4 alone with an empty children array.
    if (id == 0 && depth != 0)
        for (int i = 0; i < menu_entry_count; i++) {
            DBusMessageIter variant;
            // Each child sits in a variant of the node's own signature, as the av field of the
            // layout requires.
            open_variant(&children, &variant, "(ia{sv}av)");
            append_layout(&variant, menu_entries[i].id, 0, names);
            dbus_message_iter_close_container(&children, &variant);
        }
    dbus_message_iter_close_container(&node, &children);
    dbus_message_iter_close_container(iter, &node);
}

static void menu_clicked(int id)
{
    // Separators and unknown ids are ignored; a command is queued without a point, so it runs
    // after this dispatch.
    const menu_entry *item = find_entry(id);
    if (item && item->command)
        queue_action(item->command, 0, 0);
}

// ---- answering calls

static void send_and_unref(DBusMessage *message)
{
    // A null message, from a failed allocation, is dropped without sending; so is any message
    // while bus is 0.
    if (!message)
        return;
    // No serial is wanted back. The message is released right after, once the connection has it
    // queued.
    dbus_connection_send(bus, message, 0);
    dbus_message_unref(message);
}

static DBusHandlerResult reply_error(DBusMessage *call, const char *name, const char *text)
{
    send_and_unref(dbus_message_new_error(call, name, text));
    // An error reply counts as handling the call, so libdbus sends no reply of its own.
    return DBUS_HANDLER_RESULT_HANDLED;
}

static DBusHandlerResult reply_empty(DBusMessage *call)
{
    send_and_unref(dbus_message_new_method_return(call));
    return DBUS_HANDLER_RESULT_HANDLED;
}

// This text must agree with item_properties and with the methods item_message answers; each method
// and property listed here is handled there.
static const char item_introspection[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node><interface name=\"" ITEM_INTERFACE "\">"
    "<property name=\"Category\" type=\"s\" access=\"read\"/>"
    "<property name=\"Id\" type=\"s\" access=\"read\"/>"
    "<property name=\"Title\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
    "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
    "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
    "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
    "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
    "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
    "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/><arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/><arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
    "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewToolTip\"/>"
    "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
    "</interface></node>\n";

// This text must agree with menu_properties and with the methods menu_message answers.
static const char menu_introspection[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node><interface name=\"" MENU_INTERFACE "\">"
    "<property name=\"Version\" type=\"u\" access=\"read\"/>"
    "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
    "<property name=\"Status\" type=\"s\" access=\"read\"/>"
    "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
    "<method name=\"GetLayout\"><arg type=\"i\" name=\"parentId\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/><arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
    "<arg type=\"u\" name=\"revision\" direction=\"out\"/><arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/></method>"
    "<method name=\"GetGroupProperties\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/><arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/></method>"
    "<method name=\"GetProperty\"><arg type=\"i\" name=\"id\" direction=\"in\"/><arg type=\"s\" name=\"name\" direction=\"in\"/>"
    "<arg type=\"v\" name=\"value\" direction=\"out\"/></method>"
    "<method name=\"Event\"><arg type=\"i\" name=\"id\" direction=\"in\"/><arg type=\"s\" name=\"eventId\" direction=\"in\"/>"
    "<arg type=\"v\" name=\"data\" direction=\"in\"/><arg type=\"u\" name=\"timestamp\" direction=\"in\"/></method>"
    "<method name=\"EventGroup\"><arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>"
    "<method name=\"AboutToShow\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"b\" name=\"needUpdate\" direction=\"out\"/></method>"
    "<method name=\"AboutToShowGroup\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/><arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>"
    "<signal name=\"ItemsPropertiesUpdated\"><arg type=\"a(ia{sv})\" name=\"updatedProps\"/>"
    "<arg type=\"a(ias)\" name=\"removedProps\"/></signal>"
    "<signal name=\"LayoutUpdated\"><arg type=\"u\" name=\"revision\"/><arg type=\"i\" name=\"parent\"/></signal>"
    "</interface></node>\n";

static DBusHandlerResult introspect(DBusMessage *call, const char *xml)
{
    DBusMessage *reply = dbus_message_new_method_return(call);
    // When the reply cannot be allocated, nothing is sent, but the call is still reported as
    // handled.
    if (reply)
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
    send_and_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// Properties.Get and GetAll of one interface's properties.
static DBusHandlerResult properties_call(DBusMessage *call, const char *interface,
                                         const char *const *names, int name_count, property_writer write)
{
    const char *asked_interface = 0, *name = 0;
    DBusMessageIter args, out;
    dbus_message_iter_init(call, &args);
    // The first string is the interface and the second the property name. GetAll carries no name,
    // so name stays 0 for it.
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
        dbus_message_iter_get_basic(&args, &asked_interface);
    dbus_message_iter_next(&args);
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
        dbus_message_iter_get_basic(&args, &name);
    if (dbus_message_is_method_call(call, PROPERTIES_INTERFACE, "GetAll")) {
        DBusMessage *reply = dbus_message_new_method_return(call);
        if (!reply)
            return DBUS_HANDLER_RESULT_NEED_MEMORY;
        dbus_message_iter_init_append(reply, &out);
        DBusMessageIter dict, entry;
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &dict);
        // An empty interface name asks for all of them.
        if (asked_interface && (!asked_interface[0] || !strcmp(asked_interface, interface)))
            for (int i = 0; i < name_count; i++) {
                dict_entry_open(&dict, &entry, names[i]);
                write(&entry, names[i]);
                dbus_message_iter_close_container(&dict, &entry);
            }
        dbus_message_iter_close_container(&out, &dict);
        send_and_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (dbus_message_is_method_call(call, PROPERTIES_INTERFACE, "Get")) {
        DBusMessage *reply = dbus_message_new_method_return(call);
        if (!reply)
            return DBUS_HANDLER_RESULT_NEED_MEMORY;
        dbus_message_iter_init_append(reply, &out);
        // Get does not check the interface: the name is looked up among this object's properties.
        // For an unknown name the half-built reply is freed, and an error goes out instead.
        if (!name || !write(&out, name)) {
            dbus_message_unref(reply);
            return reply_error(call, DBUS_ERROR_UNKNOWN_PROPERTY, "No such property");
        }
        send_and_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // Set, and any other Properties method, gets the read-only error.
    return reply_error(call, DBUS_ERROR_PROPERTY_READ_ONLY, "The properties are read-only");
}

// Two int32 arguments (x, y) of a call, 0 where missing.
static void read_point(DBusMessage *call, int *x, int *y)
{
    // Reads up to two leading int32s and stops at the first other type, leaving 0 in what was not
    // read. ContextMenu(120, 40) gives x 120 and y 40; a call with no arguments gives 0, 0.
    dbus_int32_t values[2] = {0, 0};
    DBusMessageIter args;
    dbus_message_iter_init(call, &args);
    for (int i = 0; i < 2 && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_INT32; i++) {
        dbus_message_iter_get_basic(&args, &values[i]);
        dbus_message_iter_next(&args);
    }
    *x = values[0];
    *y = values[1];
}

static DBusHandlerResult item_message(DBusConnection *, DBusMessage *call, void *)
{
    // Replies and signals pass on to other handlers; only method calls are answered here.
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char *interface = dbus_message_get_interface(call);
    int x, y;
    if (dbus_message_is_method_call(call, "org.freedesktop.DBus.Introspectable", "Introspect"))
        return introspect(call, item_introspection);
    if (interface && !strcmp(interface, PROPERTIES_INTERFACE))
        return properties_call(call, ITEM_INTERFACE, item_properties,
                               sizeof item_properties / sizeof item_properties[0], item_property);
    if (dbus_message_is_method_call(call, ITEM_INTERFACE, "Activate")) {
        // Activate's point is not read: the action is queued as command 0 and the call answered at
        // once.
        queue_action(0, 0, 0);
        return reply_empty(call);
    }
    if (dbus_message_is_method_call(call, ITEM_INTERFACE, "ContextMenu")) {
        read_point(call, &x, &y);
        queue_action(-1, x, y);
        return reply_empty(call);
    }
    // Both calls are accepted and do nothing.
    if (dbus_message_is_method_call(call, ITEM_INTERFACE, "SecondaryActivate") ||
        dbus_message_is_method_call(call, ITEM_INTERFACE, "Scroll"))
        return reply_empty(call);
    return reply_error(call, DBUS_ERROR_UNKNOWN_METHOD, "No such method");
}

// Reads the int32 at `args` into *value and steps on; 0 when it is something else.
static int next_int(DBusMessageIter *args, dbus_int32_t *value)
{
    // Nothing is read and the iterator does not move when the type differs, so a caller can try
    // another type there.
    if (dbus_message_iter_get_arg_type(args) != DBUS_TYPE_INT32)
        return 0;
    dbus_message_iter_get_basic(args, value);
    dbus_message_iter_next(args);
    return 1;
}

static DBusHandlerResult menu_get_layout(DBusMessage *call)
{
    DBusMessageIter args, out;
    dbus_int32_t parent = 0, depth = -1;
    name_list names;
    dbus_message_iter_init(call, &args);
    // Both ints are required. The names after them are optional: a missing list reads as empty,
    // which asks for every property.
    if (!next_int(&args, &parent) || !next_int(&args, &depth))
        return reply_error(call, DBUS_ERROR_INVALID_ARGS, "GetLayout takes (i, i, as)");
    read_names(&args, &names);
    // The parent must be the root or one of the seven ids.
    if (parent != 0 && !find_entry(parent))
        return reply_error(call, DBUS_ERROR_INVALID_ARGS, "No such menu item");
    DBusMessage *reply = dbus_message_new_method_return(call);
    if (!reply)
        return DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_iter_init_append(reply, &out);
    // The revision is sent first, so a panel can compare it with the one in LayoutUpdated.
    dbus_uint32_t revision = menu_revision;
    dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &revision);
    append_layout(&out, parent, depth, &names);
    send_and_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

static DBusHandlerResult menu_group_properties(DBusMessage *call)
{
    DBusMessageIter args, ids, out, array, item;
    name_list names;
    dbus_message_iter_init(call, &args);
    if (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
        return reply_error(call, DBUS_ERROR_INVALID_ARGS, "GetGroupProperties takes (ai, as)");
    dbus_message_iter_recurse(&args, &ids);
    // The ids are read through their own iterator, so args can move on to the property names.
    dbus_message_iter_next(&args);
    read_names(&args, &names);
    DBusMessage *reply = dbus_message_new_method_return(call);
    if (!reply)
        return DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_iter_init_append(reply, &out);
    dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(ia{sv})", &array);
    dbus_int32_t id;
    // An empty list of ids asks for every item.
    int all = dbus_message_iter_get_arg_type(&ids) != DBUS_TYPE_INT32;
    // With the ids given, the loop runs until the first element that is not an int32; i is then
    // only a counter.
    for (int i = 0; all ? i < menu_entry_count : next_int(&ids, &id); i++) {
        if (all)
            id = menu_entries[i].id;
        // Unknown ids are skipped without an error; 0 is accepted and gives the root's properties.
        if (id != 0 && !find_entry(id))
            continue;
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, 0, &item);
        dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &id);
        append_entry_properties(&item, id, &names);
        dbus_message_iter_close_container(&array, &item);
    }
    dbus_message_iter_close_container(&out, &array);
    send_and_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

static DBusHandlerResult menu_get_property(DBusMessage *call)
{
    DBusMessageIter args, out;
    dbus_int32_t id = 0;
    const char *name = 0;
    dbus_message_iter_init(call, &args);
    // Both arguments are needed. A missing name, or id 0 for the root (which find_entry cannot
    // find), gets the no-such-item error.
    if (next_int(&args, &id) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
        dbus_message_iter_get_basic(&args, &name);
    const menu_entry *item = find_entry(id);
    if (!item || !name)
        return reply_error(call, DBUS_ERROR_INVALID_ARGS, "No such menu item");
    DBusMessage *reply = dbus_message_new_method_return(call);
    if (!reply)
        return DBUS_HANDLER_RESULT_NEED_MEMORY;
    dbus_message_iter_init_append(reply, &out);
    // Commands answer label and enabled and separators answer type; any other pairing frees the
    // reply and sends an error.
    if (!strcmp(name, "label") && item->command)
        variant_string(&out, tray_menu_label(item->command));
    else if (!strcmp(name, "enabled") && item->command)
        variant_bool(&out, 1);
    else if (!strcmp(name, "type") && !item->command)
        variant_string(&out, "separator");
    else {
        dbus_message_unref(reply);
        return reply_error(call, DBUS_ERROR_INVALID_ARGS, "No such property");
    }
    send_and_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// One event (i id, s eventId, v data, u timestamp) at `args`: a click chooses the item.
static int menu_event_at(DBusMessageIter *args)
{
    dbus_int32_t id = 0;
    const char *event = 0;
    // Returns 0 for a badly formed event or an unknown id. Any known id with a string event id
    // returns 1, but only "clicked" acts.
    if (!next_int(args, &id) || dbus_message_iter_get_arg_type(args) != DBUS_TYPE_STRING)
        return 0;
    dbus_message_iter_get_basic(args, &event);
    if (!find_entry(id))
        return 0;
    if (!strcmp(event, "clicked"))
        menu_clicked(id);
    return 1;
}

static DBusHandlerResult menu_message(DBusConnection *, DBusMessage *call, void *)
{
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char *interface = dbus_message_get_interface(call);
    if (dbus_message_is_method_call(call, "org.freedesktop.DBus.Introspectable", "Introspect"))
        return introspect(call, menu_introspection);
    if (interface && !strcmp(interface, PROPERTIES_INTERFACE))
        return properties_call(call, MENU_INTERFACE, menu_properties,
                               sizeof menu_properties / sizeof menu_properties[0], menu_property);
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "GetLayout"))
        return menu_get_layout(call);
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "GetGroupProperties"))
        return menu_group_properties(call);
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "GetProperty"))
        return menu_get_property(call);
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "Event")) {
        DBusMessageIter args;
        dbus_message_iter_init(call, &args);
        if (!menu_event_at(&args))
            return reply_error(call, DBUS_ERROR_INVALID_ARGS, "No such menu item");
        return reply_empty(call);
    }
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "EventGroup")) {
        DBusMessageIter args, events, event, out, errors;
        DBusMessage *reply = dbus_message_new_method_return(call);
        if (!reply)
            return DBUS_HANDLER_RESULT_NEED_MEMORY;
        dbus_message_iter_init_append(reply, &out);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "i", &errors);
        dbus_message_iter_init(call, &args);
        if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&args, &events);
            while (dbus_message_iter_get_arg_type(&events) == DBUS_TYPE_STRUCT) {
                dbus_message_iter_recurse(&events, &event);
                DBusMessageIter first = event;
                dbus_int32_t id = 0;
                // menu_event_at has already moved event past the id, so the copy made before it
                // reads the id again for idErrors. Events [(2, "clicked"), (99, "clicked")] queue
                // Bring back and return idErrors [99]. An event whose id is not an int32 is
                // neither run nor reported.
                if (!menu_event_at(&event) && next_int(&first, &id))
                    dbus_message_iter_append_basic(&errors, DBUS_TYPE_INT32, &id);
                dbus_message_iter_next(&events);
            }
        }
        dbus_message_iter_close_container(&out, &errors);
        send_and_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "AboutToShow")) {
        // The menu never needs refreshing before it shows; its changes are sent as signals in
        // emit_menu_changed instead.
        dbus_bool_t no = FALSE;
        DBusMessage *reply = dbus_message_new_method_return(call);
        if (reply)
            dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &no, DBUS_TYPE_INVALID);
        send_and_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (dbus_message_is_method_call(call, MENU_INTERFACE, "AboutToShowGroup")) {
        DBusMessageIter out, none;
        DBusMessage *reply = dbus_message_new_method_return(call);
        if (!reply)
            return DBUS_HANDLER_RESULT_NEED_MEMORY;
        dbus_message_iter_init_append(reply, &out);
        // Two empty int arrays: no updates needed and no id errors.
        for (int i = 0; i < 2; i++) {
            dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "i", &none);
            dbus_message_iter_close_container(&out, &none);
        }
        send_and_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    return reply_error(call, DBUS_ERROR_UNKNOWN_METHOD, "No such method");
}

// ---- the watcher

static void registered(DBusPendingCall *pending, void *)
{
    // A method return means the watcher took the item. An error reply, such as the bus saying no
    // one owns the watcher's name, is a failure.
    DBusMessage *reply = dbus_pending_call_steal_reply(pending);
    int ok = reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    if (reply)
        dbus_message_unref(reply);
    // The reply may come in after tray_stop; then it changes nothing.
    if (!callbacks)
        return;
    if (ok) {
        stop_fallback();
        kind = tray_status_notifier;
    } else if (kind != tray_status_notifier) {
        start_fallback();
    }
}

// Asks the watcher to show the item; its answer (or the bus's "no such name") comes later.
static void register_with_watcher(void)
{
    DBusMessage *call = dbus_message_new_method_call(WATCHER_NAME, "/StatusNotifierWatcher",
                                                         WATCHER_NAME, "RegisterStatusNotifierItem");
    if (!call)
        return;
    const char *name = item_name;
    // The item is named by its unique well-known name; tray_start requests that name on the bus
    // just before this call.
    dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusPendingCall *pending = 0;
    // No timeout of libdbus's own: the loop runs none, and the bus answers for a watcher that
    // is gone before it answers.
    if (dbus_connection_send_with_reply(bus, call, &pending, DBUS_TIMEOUT_INFINITE) && pending) {
        // registered gets the pending call when the reply arrives; no user data is needed, since
        // all state is in this file's statics, and the reference returned here is dropped at once.
        dbus_pending_call_set_notify(pending, registered, 0, 0);
        dbus_pending_call_unref(pending);
    }
    dbus_message_unref(call);
}

// A call to the bus itself whose answer does not matter.
static void tell_bus(const char *member, const char *argument)
{
    DBusMessage *call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", member);
    if (!call)
        return;
    // Every message takes one string: the match rule or the bus name.
    dbus_message_append_args(call, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
    if (!strcmp(member, "RequestName")) {
        // Flags: none; we are the only one to use this name.
        dbus_uint32_t flags = 0;
        // The second append goes after the name, giving RequestName's (s, u) arguments.
        dbus_message_append_args(call, DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID);
    }
    // Nothing waits for the answer, so the bus is told none is wanted.
    dbus_message_set_no_reply(call, TRUE);
    send_and_unref(call);
}

// Matches only the bus's NameOwnerChanged signal about the watcher's name, so watch_bus hears each
// time a watcher comes or goes.
static const char watcher_match[] = "type='signal',sender='org.freedesktop.DBus',"
                                    "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                    "arg0='" WATCHER_NAME "'";

// As a filter it sees every message on the shared connection, so everything it does not act on
// must go back as not handled, or method calls would never reach the object paths.
static DBusHandlerResult watch_bus(DBusConnection *, DBusMessage *message, void *)
{
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        // The bus is gone, and with it the item.
        bus = 0;
        if (callbacks) {
            if (kind == tray_status_notifier)
                kind = tray_none;
            start_fallback();
        }
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (!callbacks || !dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged"))
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    const char *name = 0, *old_owner = 0, *new_owner = 0;
    DBusError error;
    dbus_error_init(&error);
    // On a badly formed signal the error is freed and the signal ignored.
    int read = dbus_message_get_args(message, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                                         &old_owner, DBUS_TYPE_STRING, &new_owner, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    // The name is checked again, since the filter can also see NameOwnerChanged signals that reach
    // the connection through other match rules.
    if (!read || strcmp(name, WATCHER_NAME) != 0)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // An empty new owner means the watcher left. Any new owner means a watcher came or was
    // replaced, so the item registers again, and registered stops the fallback if the new watcher
    // takes it.
    if (!new_owner[0]) {
        if (kind == tray_status_notifier)
            kind = tray_none;
        start_fallback();
    } else {
        register_with_watcher();
    }
    // Even an acted-on signal is passed on, so other filters on the shared connection see it too.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// Only the message function is set: nothing is done when a path is unregistered.
static const DBusObjectPathVTable item_table = {0, item_message, 0, 0, 0, 0};
static const DBusObjectPathVTable menu_table = {0, menu_message, 0, 0, 0, 0};

int tray_start(const tray_callbacks *given_callbacks, const art_image *const *given_icons, int given_count,
               const tray_fallback *given_fallback)
{
    // A second start first stops the first, releasing its name and handlers.
    if (callbacks)
        tray_stop();
    callbacks = given_callbacks;
    icons = given_icons;
    icon_count = given_count;
    fallback = given_fallback;
    kind = tray_none;
    bus = session_bus();
    // Both paths and the filter must be in place; if any one fails, the paths are unregistered and
    // the tray runs without the bus, as if there were none.
    if (bus && (!dbus_connection_register_object_path(bus, item_path, &item_table, 0) ||
                !dbus_connection_register_object_path(bus, menu_path, &menu_table, 0) ||
                !dbus_connection_add_filter(bus, watch_bus, 0, 0))) {
        dbus_connection_unregister_object_path(bus, item_path);
        dbus_connection_unregister_object_path(bus, menu_path);
        bus = 0;
    }
    if (!bus) {
        start_fallback();
        // Without a bus the result is only whether the fallback started.
        return kind != tray_none;
    }
    // The pid keeps the name apart from other programs' items: pid 4242 gives
    // org.kde.StatusNotifierItem-4242-1.
    snprintf(item_name, sizeof item_name, "org.kde.StatusNotifierItem-%d-1", (int)getpid());
    // These go out in this order on one connection: the match comes first so a watcher arriving
    // later is heard, and the name is requested before the watcher is asked to show it.
    tell_bus("AddMatch", watcher_match);
    tell_bus("RequestName", item_name);
    register_with_watcher();
    session_bus_dispatch();
    // Returns 1 before the watcher answers; kind stays tray_none until registered hears back or
    // the fallback starts.
    return 1;
}

static void emit_menu_changed(void)
{
    // The label's new text, then the new layout revision: panels listen to one or the other.
    DBusMessage *signal = dbus_message_new_signal(menu_path, MENU_INTERFACE, "ItemsPropertiesUpdated");
    if (signal) {
        DBusMessageIter out, updated, item, removed;
        dbus_message_iter_init_append(signal, &out);
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(ia{sv})", &updated);
        dbus_message_iter_open_container(&updated, DBUS_TYPE_STRUCT, 0, &item);
        // The only changing label belongs to the first entry, Show/Hide.
        dbus_int32_t id = menu_entries[0].id;
        dbus_message_iter_append_basic(&item, DBUS_TYPE_INT32, &id);
        // A one-name list, so append_entry_properties writes only the label of that item.
        name_list label = {{"label"}, 1};
        append_entry_properties(&item, id, &label);
        dbus_message_iter_close_container(&updated, &item);
        dbus_message_iter_close_container(&out, &updated);
        // The signal's second argument, the removed properties, is an empty array.
        dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(ias)", &removed);
        dbus_message_iter_close_container(&out, &removed);
        send_and_unref(signal);
    }
    signal = dbus_message_new_signal(menu_path, MENU_INTERFACE, "LayoutUpdated");
    if (signal) {
        dbus_uint32_t revision = menu_revision;
        // Parent 0: the change is announced for the whole menu under the root.
        dbus_int32_t parent = 0;
        dbus_message_append_args(signal, DBUS_TYPE_UINT32, &revision, DBUS_TYPE_INT32, &parent,
                                     DBUS_TYPE_INVALID);
        send_and_unref(signal);
    }
    session_bus_dispatch();
}

void tray_set_hidden(int now_hidden)
{
    // Normalised to 0 or 1, so 2 and 1 count as the same state, and no revision is spent when
    // nothing changes.
    now_hidden = now_hidden != 0;
    if (now_hidden == hidden)
        return;
    hidden = now_hidden;
    // The revision rises even without a bus, so a later GetLayout reports the changed menu.
    menu_revision++;
    if (bus && callbacks)
        emit_menu_changed();
}

void tray_stop(void)
{
    // Does nothing unless tray_start ran since the last stop.
    if (!callbacks)
        return;
    stop_fallback();
    // Waiting actions are dropped, and their timeout removed, so no callback runs after the
    // program has taken its callbacks back.
    loop_remove_timeout(run_actions, 0);
    action_count = 0;
    if (bus) {
        // The filter goes first, so no watcher signal can restart the fallback while the rest is
        // taken down.
        dbus_connection_remove_filter(bus, watch_bus, 0);
        dbus_connection_unregister_object_path(bus, item_path);
        dbus_connection_unregister_object_path(bus, menu_path);
        tell_bus("RemoveMatch", watcher_match);
        tell_bus("ReleaseName", item_name);
        session_bus_dispatch();
    }
    bus = 0;
    callbacks = 0;
    kind = tray_none;
}

int tray_kind_now(void)
{
    return kind;
}

void tray_command_chosen(int command)
{
    // Runs the command at once rather than queueing it, and only for values from tray_show_hide to
    // tray_exit while the tray is started.
    if (callbacks && callbacks->command && command >= tray_show_hide && command <= tray_exit)
        callbacks->command(command, callbacks->data);
}
