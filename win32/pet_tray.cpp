// The notification-area icon (pet_tray.h): added with the program's icon and "Moony Paws" as
// its tip, added again when the taskbar comes back (Explorer restarted), removed at the end.
// A left click hides the cats or shows them; a right click opens the tray menu. Also where
// the first cat's window hands the hide key's, the session's and the display's messages on.
#include "win32/pet_tray.h"

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/hot_key.h"
#include "win32/program.h"
#include "win32/session_watch.h"

notify_icon_function notify_icon_call = Shell_NotifyIconW;

static HWND icon_window;        // none: no icon wanted
static HICON icon_picture;      // loaded for the icon, destroyed when it goes
static int icon_shown;          // the shell took the icon
static int icon_version_4;      // the shell speaks NOTIFYICON_VERSION_4 to us
static int tray_menu_open;
static UINT taskbar_created;    // the shell's message when the taskbar is made anew

static NOTIFYICONDATAW icon_data(UINT flags)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = icon_window;
    data.uID = pet_tray_icon_id;
    data.uFlags = flags;
    data.uCallbackMessage = WM_PET_TRAY_ICON;
    data.hIcon = icon_picture;
    lstrcpynW(data.szTip, L"Moony Paws", sizeof data.szTip / sizeof data.szTip[0]);
    return data;
}

// A shell without a taskbar refuses the icon; it is tried again when a taskbar is made.
static void add_icon(void)
{
    NOTIFYICONDATAW data = icon_data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    icon_shown = notify_icon_call(NIM_ADD, &data) != 0;
    if (!icon_shown)
        return;
    data.uVersion = NOTIFYICON_VERSION_4;
    icon_version_4 = notify_icon_call(NIM_SETVERSION, &data) != 0;
}

static void start_icon(HWND window)
{
    icon_window = window;
    icon_picture = (HICON)LoadImageW(program.instance, MAKEINTRESOURCEW(IDI_MOONY_PAWS),
                                     IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                     GetSystemMetrics(SM_CYSMICON), 0);
    add_icon();
}

static void stop_icon(void)
{
    if (icon_window) {
        NOTIFYICONDATAW data = icon_data(0);
        notify_icon_call(NIM_DELETE, &data);
    }
    if (icon_picture)
        DestroyIcon(icon_picture);
    icon_picture = NULL;
    icon_window = NULL;
    icon_shown = 0;
    icon_version_4 = 0;
}

void toggle_pets_hidden(void) { set_pets_hidden(&program.group, !program.group.hidden); }

// The menu's items as the engine's commands.
static void run_tray_command(UINT item)
{
    static const struct {
        UINT item;
        int command;
    } commands[] = {
        {tray_command_show_hide, group_show_hide}, {tray_command_bring_back, group_bring_back},
        {IDM_OPTION, group_option},                {IDM_ABOUT, group_about},
        {IDM_EXIT, group_exit},
    };
    for (const auto &c : commands)
        if (c.item == item)
            run_group_command(&program.group, c.command);
}

// The menu at the point, made anew each time so that its first item says what it does now.
// The icon's window comes to the front first, or a click elsewhere would leave the menu
// open, and the empty message after it lets the menu close at once.
static void show_tray_menu(int x, int y)
{
    if (tray_menu_open || !icon_window)
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, tray_command_show_hide, program.group.hidden ? L"&Show" : L"&Hide");
    AppendMenuW(menu, MF_STRING, tray_command_bring_back, L"&Bring back");
    AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuW(menu, MF_STRING, IDM_OPTION, L"&Option...");
    AppendMenuW(menu, MF_STRING, IDM_ABOUT, L"&About...");
    AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuW(menu, MF_STRING, IDM_EXIT, L"&Exit");
    tray_menu_open = 1;
    SetForegroundWindow(icon_window);
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0,
                                       icon_window, NULL);
    PostMessageW(icon_window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    tray_menu_open = 0;
    run_tray_command(chosen);
}

// With NOTIFYICON_VERSION_4 the event is the low word and the anchor point comes in wparam;
// before it, lparam is the mouse message and the pointer is where it is now. Each shell
// sends both a mouse message and the event for one click: only one of them counts.
static void on_icon_event(WPARAM wparam, LPARAM lparam)
{
    UINT event = LOWORD(lparam);
    int select = icon_version_4 ? event == NIN_SELECT || event == NIN_KEYSELECT
                                : event == WM_LBUTTONUP;
    int menu = icon_version_4 ? event == WM_CONTEXTMENU : event == WM_RBUTTONUP;
    if (select) {
        toggle_pets_hidden();
    } else if (menu) {
        POINT point = {(short)LOWORD(wparam), (short)HIWORD(wparam)};
        if (!icon_version_4)
            GetCursorPos(&point);
        show_tray_menu(point.x, point.y);
    }
}

void start_pet_tray(void)
{
    HWND window = owner_window();
    if (!window)
        return;
    taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    if (current_settings.tray_icon != 0)
        start_icon(window);
    start_hot_key(window);
    start_session_watch(window);
}

void stop_pet_tray(void)
{
    stop_icon();
    stop_hot_key();
    stop_session_watch();
}

int pet_tray_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT *result)
{
    *result = 0;
    if (message == WM_PET_TRAY_ICON) {
        if (icon_window)
            on_icon_event(wparam, lparam);
        return 1;
    }
    if (taskbar_created && message == taskbar_created) {
        if (icon_window)
            add_icon();  // the new taskbar knows no icon: NIM_ADD, not NIM_MODIFY
        return 1;
    }
    if (message == WM_HOTKEY) {
        if (wparam == hide_hot_key_id)
            toggle_pets_hidden();
        return 1;
    }
    if (message == WM_ENDSESSION) {
        // The process may end without another message: nothing is left in the tray.
        if (wparam)
            stop_pet_tray();
        return 1;
    }
    if (session_watch_message(message, wparam, lparam)) {
        *result = TRUE;  // WM_POWERBROADCAST's answer to anything asked
        return 1;
    }
    return 0;
}
