// The cats within reach and quiet while unseen, on the real program: the notification-area
// icon (through a recorder in place of the shell) with its clicks, its menu and its end on
// every way out, the hide key as a hot key, and the session's lock and the display's power
// stopping the timer.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "behaviour/engine.h"
#include "behaviour/pet_state.h"
#include "resources/resource_ids.h"
#include "win32/pet_events.h"
#include "win32/pet_tray.h"
#include "win32/program.h"
#include "win32/startup.h"
#include "support/message_recorder.h"
#include "support/pump.h"
#include "support/test_pet.h"

// What the program asked of the shell, and how the shell answers.
struct icon_call {
    DWORD message;
    HWND window;
    UINT id;
    UINT flags;
    UINT callback;
    int has_icon;
    std::wstring tip;
};
static std::vector<icon_call> icon_calls;
static int shell_takes_icons = 1;   // 0: no taskbar, NIM_ADD refused
static int shell_has_version_4 = 1;  // 0: NIM_SETVERSION refused, the old messages come

static BOOL WINAPI record_icon_call(DWORD message, NOTIFYICONDATAW *data)
{
    icon_calls.push_back(icon_call{message, data->hWnd, data->uID, data->uFlags,
                                   data->uCallbackMessage, data->hIcon != NULL, data->szTip});
    if (message == NIM_ADD)
        return shell_takes_icons;
    if (message == NIM_SETVERSION)
        return shell_has_version_4;
    return TRUE;
}

static int calls_of(DWORD message)
{
    int count = 0;
    for (const icon_call &call : icon_calls)
        count += call.message == message;
    return count;
}

static const UINT all_modifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT;

// 1 when another window can have the key: nobody, the program included, holds it.
static int key_is_free(UINT modifiers, UINT virtual_key)
{
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    int free_key = RegisterHotKey(other, 7, modifiers, virtual_key) != 0;
    if (free_key)
        UnregisterHotKey(other, 7);
    DestroyWindow(other);
    return free_key;
}

static int all_cats_shown(void)
{
    for (int k = 0; k < program.group.count; k++)
        if (!IsWindowVisible(program.cats[k].window))
            return 0;
    return 1;
}
static int all_cats_hidden(void)
{
    for (int k = 0; k < program.group.count; k++)
        if (IsWindowVisible(program.cats[k].window))
            return 0;
    return 1;
}

// 1 when the pets' timer runs. Asking kills it, so only the last look of a case asks.
static int timer_was_running(void) { return KillTimer(test_window(), pet_timer_id) != 0; }

class Tray : public ::testing::Test {
  protected:
    void start(Settings settings)
    {
        icon_calls.clear();
        notify_icon_call = record_icon_call;
        start_recording_boxes();
        ASSERT_EQ(1, start_test_pet(settings, SW_SHOWNOACTIVATE)) << describe_recorded_boxes();
        KillTimer(test_window(), 2);  // the full-screen watch looks at nothing here
    }
    void send_icon_event(UINT event, int x = 300, int y = 200)
    {
        // As each shell sends it: the event in the low word with version 4, else alone.
        LPARAM lparam = shell_has_version_4 ? MAKELPARAM(event, pet_tray_icon_id) : event;
        WPARAM wparam = shell_has_version_4 ? MAKEWPARAM(x, y) : (WPARAM)pet_tray_icon_id;
        SendMessageA(test_window(), WM_PET_TRAY_ICON, wparam, lparam);
    }
    void TearDown() override
    {
        end_test_pet();
        stop_recording_boxes();
        notify_icon_call = Shell_NotifyIconW;
        shell_takes_icons = 1;
        shell_has_version_4 = 1;
    }
};

TEST_F(Tray, TheIconIsAddedWithTheProgramsIconAndTip)
{
    start(settings_with_mode(1));
    ASSERT_EQ(2u, icon_calls.size());
    const icon_call &add = icon_calls[0];
    EXPECT_EQ((DWORD)NIM_ADD, add.message);
    EXPECT_EQ(test_window(), add.window) << "the first cat's window owns the icon";
    EXPECT_EQ((UINT)pet_tray_icon_id, add.id);
    EXPECT_EQ((UINT)(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP), add.flags);
    EXPECT_EQ((UINT)WM_PET_TRAY_ICON, add.callback);
    EXPECT_TRUE(add.has_icon);
    EXPECT_EQ(std::wstring(L"Moony Paws"), add.tip);
    EXPECT_EQ((DWORD)NIM_SETVERSION, icon_calls[1].message);
    end_test_pet();

    Settings off = settings_with_mode(1);
    off.tray_icon = 0;
    start(off);
    EXPECT_TRUE(icon_calls.empty()) << "Tray Icon=0: no icon";
    end_test_pet();
    EXPECT_TRUE(icon_calls.empty()) << "nothing to remove";
}

// "TaskbarCreated" (Explorer started again) adds the icon anew, also one the shell refused
// at the start because there was no taskbar yet.
TEST_F(Tray, ANewTaskbarGetsTheIconAgain)
{
    for (int taken_at_start : {1, 0}) {
        SCOPED_TRACE(taken_at_start ? "taken at the start" : "refused at the start");
        shell_takes_icons = taken_at_start;
        start(settings_with_mode(1));
        EXPECT_EQ(1, calls_of(NIM_ADD));
        shell_takes_icons = 1;
        icon_calls.clear();
        SendMessageA(test_window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        ASSERT_EQ(2u, icon_calls.size());
        EXPECT_EQ((DWORD)NIM_ADD, icon_calls[0].message);
        EXPECT_EQ((UINT)WM_PET_TRAY_ICON, icon_calls[0].callback);
        EXPECT_EQ((DWORD)NIM_SETVERSION, icon_calls[1].message);
        end_test_pet();
    }
}

// A left click hides every cat and stops the timer; the next shows them and ticks again.
// Of the two messages each shell sends for one click only the one it means counts.
TEST_F(Tray, ALeftClickHidesTheCatsAndTheNextShowsThem)
{
    struct row {
        int version_4;
        UINT click, ignored;
    } rows[] = {{1, NIN_SELECT, WM_LBUTTONUP}, {1, NIN_KEYSELECT, WM_LBUTTONDOWN},
                {0, WM_LBUTTONUP, NIN_SELECT}};
    for (const row &r : rows) {
        SCOPED_TRACE("version 4: " + std::to_string(r.version_4) + ", message 0x" +
                     std::to_string(r.click));
        shell_has_version_4 = r.version_4;
        Settings settings = settings_with_mode(1);
        settings.cats = 3;
        start(settings);
        ASSERT_EQ(3, program.group.count);
        send_icon_event(r.ignored);
        EXPECT_EQ(0, program.group.hidden);
        EXPECT_TRUE(all_cats_shown());
        send_icon_event(r.click);
        EXPECT_EQ(1, program.group.hidden);
        EXPECT_TRUE(all_cats_hidden());
        EXPECT_FALSE(timer_was_running()) << "hidden cats need no timer";
        send_icon_event(r.click);
        EXPECT_EQ(0, program.group.hidden);
        EXPECT_TRUE(all_cats_shown());
        EXPECT_TRUE(timer_was_running());
        end_test_pet();
    }
}

// The tray menu: read and closed, or a choice made by its letter, from inside its loop.
struct tray_menu_item {
    UINT id;
    std::string text;
};
static std::vector<tray_menu_item> tray_menu_seen;
static char tray_menu_letter;  // 0: close the menu without a choice
static int tray_menu_acted;    // once per menu: a late EndMenu would close the next one

static void CALLBACK act_on_tray_menu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menu_window = FindWindowA("#32768", NULL);
    if (tray_menu_acted || !menu_window || !IsWindowVisible(menu_window))
        return;
    tray_menu_acted = 1;
    HMENU shown = (HMENU)SendMessageA(menu_window, MN_GETHMENU, 0, 0);
    tray_menu_seen.clear();
    for (int k = 0; shown && k < GetMenuItemCount(shown); k++) {
        char text[64] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (GetMenuItemInfoA(shown, k, TRUE, &info))
            tray_menu_seen.push_back(tray_menu_item{info.fType & MFT_SEPARATOR ? 0 : info.wID, text});
    }
    if (!tray_menu_letter) {
        EndMenu();
        return;
    }
    // The letter alone: a key's down and up left in the queue would reach the next menu.
    PostMessageA(menu_window, WM_CHAR, (WPARAM)(tray_menu_letter | 0x20), 0);
}

// Opens the tray menu with a right click as the shell sends it, acts in it, and returns
// once it has closed.
static void use_tray_menu(char letter, int version_4)
{
    tray_menu_seen.clear();
    tray_menu_letter = letter;
    tray_menu_acted = 0;
    pump_waiting_messages();  // what the last choice left (a window hidden) before the click
    UINT_PTR actor = SetTimer(NULL, 0, 100, act_on_tray_menu);
    LPARAM lparam = version_4 ? MAKELPARAM(WM_CONTEXTMENU, pet_tray_icon_id) : WM_RBUTTONUP;
    SendMessageA(test_window(), WM_PET_TRAY_ICON, version_4 ? MAKEWPARAM(300, 200) : 1, lparam);
    KillTimer(NULL, actor);
}

static std::string menu_text(void)
{
    std::string all;
    for (const tray_menu_item &item : tray_menu_seen)
        all += (all.empty() ? "" : "|") + (item.id ? item.text : std::string("-"));
    return all;
}

TEST_F(Tray, TheRightClickMenuHidesShowsAndBringsBack)
{
    for (int version_4 : {1, 0}) {
        SCOPED_TRACE("version 4: " + std::to_string(version_4));
        shell_has_version_4 = version_4;
        Settings settings = settings_with_mode(1);
        settings.cats = 2;
        start(settings);
        use_tray_menu(0, version_4);
        EXPECT_EQ("&Hide|&Bring back|-|&Option...|&About...|-|&Exit", menu_text());
        EXPECT_EQ(0, program.group.hidden) << "closed without a choice";

        use_tray_menu('H', version_4);
        EXPECT_EQ(1, program.group.hidden);
        EXPECT_TRUE(all_cats_hidden());

        use_tray_menu(0, version_4);
        EXPECT_EQ("&Show|&Bring back|-|&Option...|&About...|-|&Exit", menu_text());

        // Bring back from hidden: every cat at a start place of the primary monitor, shown.
        for (int k = 0; k < program.group.count; k++)
            SetWindowPos(program.cats[k].window, NULL, -500, -500, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        use_tray_menu('B', version_4);
        EXPECT_EQ(0, program.group.hidden);
        EXPECT_TRUE(all_cats_shown());
        for (int k = 0; k < program.group.count; k++) {
            RECT place;
            GetWindowRect(program.cats[k].window, &place);
            pet_view_record view = pet_view(program.group.pets[k]);
            EXPECT_EQ(view.x, place.left) << "cat " << k;
            EXPECT_EQ(view.y, place.top) << "cat " << k;
            EXPECT_GE(place.left, 0) << "cat " << k;
            EXPECT_GE(place.top, 0) << "cat " << k;
        }
        EXPECT_TRUE(timer_was_running());
        end_test_pet();
    }
}

// The menu's Option and About open their windows for the first cat, as the cat's menu does.
TEST_F(Tray, TheMenusOptionAndAboutOpenTheirWindows)
{
    start(settings_with_mode(1));
    use_tray_menu('O', 1);
    pump_waiting_messages();
    EXPECT_EQ(1, program.options_open);
    use_tray_menu('A', 1);
    pump_waiting_messages();
    EXPECT_EQ(1, program.about_open);
}

// Every way out removes the icon, once: Exit from the tray menu or the cat's, closing the
// window, and the session's end (after which the window's own end removes nothing more).
static void CALLBACK give_up_waiting(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST_F(Tray, EveryWayOutRemovesTheIcon)
{
    enum way { tray_exit, cat_exit, close_request, session_end };
    const char *names[] = {"tray menu Exit", "cat menu Exit", "close", "end of session"};
    for (int w : {tray_exit, cat_exit, close_request, session_end}) {
        SCOPED_TRACE(names[w]);
        start(settings_with_mode(1));
        HWND window = test_window();
        ASSERT_FALSE(key_is_free(all_modifiers, 'M'));
        icon_calls.clear();
        if (w == tray_exit) {
            use_tray_menu('E', 1);
        } else if (w == cat_exit) {
            PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        } else if (w == close_request) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        } else {
            SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
            SendMessageA(window, WM_ENDSESSION, TRUE, 0);
            ASSERT_EQ(1u, icon_calls.size());
            EXPECT_EQ((DWORD)NIM_DELETE, icon_calls[0].message);
            EXPECT_TRUE(key_is_free(all_modifiers, 'M')) << "the key is given back at once";
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        if (w != tray_exit) {
            UINT_PTR guard = SetTimer(NULL, 0, 5000, give_up_waiting);
            EXPECT_EQ(0, run_message_loop());
            KillTimer(NULL, guard);
        }
        EXPECT_FALSE(IsWindow(window));
        ASSERT_EQ(1u, icon_calls.size());
        EXPECT_EQ((DWORD)NIM_DELETE, icon_calls[0].message);
        EXPECT_EQ(window, icon_calls[0].window);
        EXPECT_EQ((UINT)pet_tray_icon_id, icon_calls[0].id);
        EXPECT_TRUE(key_is_free(all_modifiers, 'M')) << "the hide key is given back";
        end_test_pet();
    }
}

// The hide key is the system's while the program runs; its WM_HOTKEY hides and shows.
TEST_F(Tray, TheHideKeyIsHeldAndToggles)
{
    struct row {
        const char *setting;
        UINT modifiers, virtual_key;
    } rows[] = {{"Ctrl+Alt+Shift+M", all_modifiers, 'M'},
                {"super + f12", MOD_WIN, VK_F12},
                {"Alt+7", MOD_ALT, '7'},
                {"ctrl+shift+F24", MOD_CONTROL | MOD_SHIFT, VK_F24}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.setting);
        ASSERT_TRUE(key_is_free(r.modifiers, r.virtual_key));
        Settings settings = settings_with_mode(1);
        snprintf(settings.hide_key, sizeof settings.hide_key, "%s", r.setting);
        start(settings);
        EXPECT_TRUE(recorded_boxes.empty()) << describe_recorded_boxes();
        EXPECT_FALSE(key_is_free(r.modifiers, r.virtual_key)) << "the program holds the key";
        SendMessageA(test_window(), WM_HOTKEY, 2, MAKELPARAM(r.modifiers, r.virtual_key));
        EXPECT_EQ(0, program.group.hidden) << "another hot key is not ours";
        SendMessageA(test_window(), WM_HOTKEY, 1, MAKELPARAM(r.modifiers, r.virtual_key));
        EXPECT_EQ(1, program.group.hidden);
        EXPECT_TRUE(all_cats_hidden());
        SendMessageA(test_window(), WM_HOTKEY, 1, MAKELPARAM(r.modifiers, r.virtual_key));
        EXPECT_EQ(0, program.group.hidden);
        EXPECT_TRUE(all_cats_shown());
        end_test_pet();
        EXPECT_TRUE(key_is_free(r.modifiers, r.virtual_key)) << "given back at the end";
    }
}

// A Hide Key naming no key: one warning naming the value, and the default key is held.
TEST_F(Tray, ANonsenseHideKeyGivesTheDefaultAndOneBox)
{
    for (const char *value : {"Ctrl+Nope", "M", "Ctrl+Alt+Shift+M+K", "Shift+Shift+A", ""}) {
        SCOPED_TRACE(std::string("Hide Key=") + value);
        Settings settings = settings_with_mode(1);
        snprintf(settings.hide_key, sizeof settings.hide_key, "%s", value);
        start(settings);
        ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
        EXPECT_EQ(std::string("Hide Key=") + value +
                      " names no key; Ctrl+Alt+Shift+M is used instead.",
                  recorded_boxes[0].text);
        EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
        EXPECT_FALSE(key_is_free(all_modifiers, 'M')) << "the default key is held";
        end_test_pet();
    }
}

// A value far longer than any key: the box says its start only, and nothing overflows.
TEST_F(Tray, AHideKeyLongerThanAnyKeyIsCutInItsBox)
{
    Settings settings = settings_with_mode(1);
    std::string long_value(900, 'x');
    snprintf(settings.hide_key, sizeof settings.hide_key, "%s", long_value.c_str());
    start(settings);
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("Hide Key=" + std::string(64, 'x') +
                  " names no key; Ctrl+Alt+Shift+M is used instead.",
              recorded_boxes[0].text);
}

// A key another program holds: one warning, and the cats go on, still reachable by the icon.
TEST_F(Tray, AKeyHeldElsewhereIsSaidOnceAndTheProgramRunsOn)
{
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(RegisterHotKey(other, 7, all_modifiers, 'M'));
    start(settings_with_mode(1));
    ASSERT_EQ(1u, recorded_boxes.size()) << describe_recorded_boxes();
    EXPECT_EQ("The hide key Ctrl+Alt+Shift+M could not be had: another program holds it. "
              "The cats go on without it.",
              recorded_boxes[0].text);
    EXPECT_EQ((UINT)MB_ICONWARNING, recorded_boxes[0].icon);
    EXPECT_TRUE(IsWindow(test_window()));
    EXPECT_EQ(1, calls_of(NIM_ADD));
    send_icon_event(NIN_SELECT);
    EXPECT_EQ(1, program.group.hidden);
    end_test_pet();
    UnregisterHotKey(other, 7);
    DestroyWindow(other);
}

// The lock and the display's power: unseen stops the timer and leaves the windows as they
// are; the cats tick again only when the session is unlocked and the display on.
static void send_display_state(DWORD state)
{
    static const GUID console_display_state = {
        0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    struct {
        POWERBROADCAST_SETTING setting;
        DWORD room;
    } message = {};
    message.setting.PowerSetting = console_display_state;
    message.setting.DataLength = sizeof(DWORD);
    CopyMemory(message.setting.Data, &state, sizeof state);
    EXPECT_EQ(TRUE, SendMessageA(test_window(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                 (LPARAM)&message.setting));
}

TEST_F(Tray, LockAndDisplayOffStopTheTimer)
{
    struct step {
        const char *what;
        UINT message;  // WM_WTSSESSION_CHANGE or WM_POWERBROADCAST
        DWORD value;   // the session event, or the display state
        int unseen;
    };
    const step steps[] = {
        {"locked", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1},
        {"unlocked", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0},
        {"display off", WM_POWERBROADCAST, 0, 1},
        {"display dimmed: still seen", WM_POWERBROADCAST, 2, 0},
        {"display off again", WM_POWERBROADCAST, 0, 1},
        {"and locked", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1},
        {"display on, still locked", WM_POWERBROADCAST, 1, 1},
        {"another session event changes nothing", WM_WTSSESSION_CHANGE, 5 /* logon */, 1},
        {"unlocked with the display on", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0},
    };
    for (size_t n = 0; n < sizeof steps / sizeof steps[0]; n++) {
        // The timer is asked about by killing it: each case starts afresh up to its step.
        SCOPED_TRACE(steps[n].what);
        start(settings_with_mode(1));
        for (size_t k = 0; k <= n; k++) {
            if (steps[k].message == WM_WTSSESSION_CHANGE)
                SendMessageA(test_window(), WM_WTSSESSION_CHANGE, steps[k].value, 1);
            else
                send_display_state(steps[k].value);
        }
        EXPECT_EQ(steps[n].unseen, program.group.unseen);
        EXPECT_TRUE(all_cats_shown()) << "unseen changes no window";
        EXPECT_EQ(!steps[n].unseen, timer_was_running());
        end_test_pet();
    }
}

// Hidden by the user and then unseen: unlocking does not show them; Show does, ticking.
TEST_F(Tray, HiddenAndUnseenTogether)
{
    start(settings_with_mode(1));
    send_icon_event(NIN_SELECT);
    SendMessageA(test_window(), WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
    SendMessageA(test_window(), WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
    EXPECT_TRUE(all_cats_hidden());
    EXPECT_FALSE(timer_was_running());
    SendMessageA(test_window(), WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1);
    send_icon_event(NIN_SELECT);
    EXPECT_TRUE(all_cats_shown()) << "shown while locked, the timer waits for the unlock";
    EXPECT_FALSE(timer_was_running());
    SendMessageA(test_window(), WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
    EXPECT_TRUE(timer_was_running());
}
