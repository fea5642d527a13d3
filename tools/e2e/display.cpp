// The end-to-end tests' handle on the desktop itself: prints the monitors, DPI and shell
// windows as Wine reports them, changes the display mode, and stands in for a full-screen
// program. Output is one "key=value" word per fact, like the probe's.
//
//   display-tool [--aware=KIND] COMMAND ...    KIND: unaware, system, monitor, monitor2 (the
//                                              process's DPI awareness, set before anything)
//   display-tool monitors                      each monitor: rectangle, work area, primary
//                                              flag, device name and its DPI
//   display-tool dpi                           awareness, system DPI, screen metrics, and the
//                                              DPI of a window on each monitor
//   display-tool point X Y                     the monitor of a point (null, nearest, primary)
//                                              and of a small window placed there
//   display-tool resize W H                    ChangeDisplaySettingsExA to W by H
//   display-tool fullscreen MONITOR SECONDS    a popup over monitor MONITOR (0 is the first
//                                              listed), brought to the front; gone after
//                                              SECONDS (0: when killed)
//   display-tool shell                         the desktop, shell and foreground windows
//   display-tool watch SECONDS                 a top-level window that prints each display,
//                                              DPI and setting change it is sent
//   display-tool plank X Y W H FILE            an ordinary window at X,Y of W by H, a floor
//                                              for the pet; it follows the order written into
//                                              FILE ("move X Y", "minimise", "close"), then
//                                              deletes it and prints its rectangle again
//
// Exit code 0 on success, 1 when the thing asked for failed, 2 on bad usage. The DPI calls
// are looked up at run time: they are newer than the Windows version the build targets.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef HRESULT(WINAPI *dpi_for_monitor_fn)(HMONITOR, int, UINT *, UINT *);
typedef UINT(WINAPI *dpi_for_window_fn)(HWND);
typedef UINT(WINAPI *dpi_for_system_fn)(void);
typedef BOOL(WINAPI *set_awareness_context_fn)(HANDLE);
typedef HANDLE(WINAPI *get_awareness_context_fn)(void);
typedef int(WINAPI *awareness_from_context_fn)(HANDLE);

static dpi_for_monitor_fn dpi_for_monitor;          // shcore's GetDpiForMonitor, or none
static dpi_for_window_fn dpi_for_window;            // user32's GetDpiForWindow, or none
static dpi_for_system_fn dpi_for_system;            // user32's GetDpiForSystem, or none
static get_awareness_context_fn thread_awareness;   // GetThreadDpiAwarenessContext, or none
static awareness_from_context_fn awareness_of;      // GetAwarenessFromDpiAwarenessContext

static const char window_class[] = "MoonyPawsDisplayTool";
static DWORD start_ms;          // GetTickCount when the tool started, for watch's times
static RECT fullscreen_rect;    // the monitor the full-screen popup covers
static const char *plank_orders;  // the plank's order file
enum { plank_timer_id = 2 };

static void load_dpi_calls(void)
{
    HMODULE user = GetModuleHandleA("user32.dll");
    HMODULE shcore = LoadLibraryA("shcore.dll");
    if (shcore)
        dpi_for_monitor = (dpi_for_monitor_fn)(void *)GetProcAddress(shcore, "GetDpiForMonitor");
    dpi_for_window = (dpi_for_window_fn)(void *)GetProcAddress(user, "GetDpiForWindow");
    dpi_for_system = (dpi_for_system_fn)(void *)GetProcAddress(user, "GetDpiForSystem");
    thread_awareness = (get_awareness_context_fn)(void *)GetProcAddress(user, "GetThreadDpiAwarenessContext");
    awareness_of = (awareness_from_context_fn)(void *)GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext");
}

// The awareness contexts are small negative handles: -1 unaware, -2 system, -3 per monitor,
// -4 per monitor version 2.
static int set_awareness(const char *kind)
{
    static const struct {
        const char *name;
        INT_PTR context;
    } kinds[] = {{"unaware", -1}, {"system", -2}, {"monitor", -3}, {"monitor2", -4}};
    set_awareness_context_fn set_context = (set_awareness_context_fn)(void *)GetProcAddress(
        GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext");
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; i++) {
        if (strcmp(kind, kinds[i].name))
            continue;
        int done = set_context && set_context((HANDLE)kinds[i].context);
        printf("set_awareness=%s ok=%d error=%lu\n", kind, done, done ? 0 : GetLastError());
        return 1;
    }
    return 0;
}

static const char *awareness_name(void)
{
    if (!thread_awareness || !awareness_of)
        return "unknown";
    switch (awareness_of(thread_awareness())) {
    case 0: return "unaware";
    case 1: return "system";
    case 2: return "monitor";
    default: return "invalid";
    }
}

static void print_monitor_dpi(HMONITOR monitor)
{
    static const char *kinds[] = {"effective", "angular", "raw"};
    for (int kind = 0; kind < 3; kind++) {
        UINT x = 0, y = 0;
        HRESULT hr = dpi_for_monitor ? dpi_for_monitor(monitor, kind, &x, &y) : E_NOTIMPL;
        if (SUCCEEDED(hr))
            printf(" dpi_%s=%u,%u", kinds[kind], x, y);
        else
            printf(" dpi_%s=none", kinds[kind]);
    }
}

struct monitor_list {
    int count;
    HMONITOR monitors[16];
};

static BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    monitor_list *list = (monitor_list *)data;
    if (list->count < (int)(sizeof list->monitors / sizeof list->monitors[0]))
        list->monitors[list->count++] = monitor;
    return TRUE;
}

static monitor_list all_monitors(void)
{
    monitor_list list;
    list.count = 0;
    EnumDisplayMonitors(NULL, NULL, collect_monitor, (LPARAM)&list);
    return list;
}

// Which listed monitor a handle is, -1 for none, so that answers read as indexes.
static int monitor_index(HMONITOR monitor)
{
    monitor_list list = all_monitors();
    for (int i = 0; i < list.count; i++)
        if (list.monitors[i] == monitor)
            return i;
    return -1;
}

static void print_rect(const char *key, const RECT *r)
{
    printf(" %s=%ld,%ld,%ld,%ld", key, r->left, r->top, r->right, r->bottom);
}

static int print_monitors(void)
{
    monitor_list list = all_monitors();
    printf("monitors=%d metric_monitors=%d virtual=%d,%d,%d,%d\n", list.count,
           GetSystemMetrics(SM_CMONITORS), GetSystemMetrics(SM_XVIRTUALSCREEN),
           GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
           GetSystemMetrics(SM_CYVIRTUALSCREEN));
    for (int i = 0; i < list.count; i++) {
        MONITORINFOEXA info;
        info.cbSize = sizeof info;
        if (!GetMonitorInfoA(list.monitors[i], &info)) {
            printf("monitor=%d info=none\n", i);
            continue;
        }
        printf("monitor=%d", i);
        print_rect("rect", &info.rcMonitor);
        print_rect("work", &info.rcWork);
        printf(" primary=%d", (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
        print_monitor_dpi(list.monitors[i]);
        printf(" device=%s\n", info.szDevice);
    }
    return list.count > 0 ? 0 : 1;
}

// One order from the plank's file, if one is there.
static void follow_plank_order(HWND window)
{
    FILE *file = plank_orders ? fopen(plank_orders, "r") : NULL;
    if (!file)
        return;
    char order[64] = "";
    int x = 0, y = 0;
    int fields = fscanf(file, "%63s %d %d", order, &x, &y);
    fclose(file);
    remove(plank_orders);
    if (fields >= 1 && !strcmp(order, "close")) {
        DestroyWindow(window);
        return;
    }
    if (fields == 3 && !strcmp(order, "move"))
        SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (fields >= 1 && !strcmp(order, "minimise"))
        ShowWindow(window, SW_MINIMIZE);
    RECT rect;
    GetWindowRect(window, &rect);
    printf("plank=%p", (void *)window);
    print_rect("rect", &rect);
    printf("\n");
    fflush(stdout);
}

static LRESULT CALLBACK tool_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    char title[32] = "";
    if (message == WM_DISPLAYCHANGE || message == 0x02E0 || message == WM_SETTINGCHANGE)
        GetWindowTextA(window, title, sizeof title);
    switch (message) {
    case WM_DISPLAYCHANGE:
        printf("window=%s ms=%lu message=displaychange bpp=%u size=%d,%d metrics=%d,%d\n",
               title, GetTickCount() - start_ms, (unsigned)wparam, LOWORD(lparam), HIWORD(lparam),
               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        fflush(stdout);
        break;
    case 0x02E0:  // WM_DPICHANGED
    {
        const RECT *suggested = (const RECT *)lparam;
        printf("window=%s ms=%lu message=dpichanged dpi=%u,%u", title, GetTickCount() - start_ms, LOWORD(wparam),
               HIWORD(wparam));
        print_rect("suggested", suggested);
        printf("\n");
        fflush(stdout);
        break;
    }
    case WM_SETTINGCHANGE:
        printf("window=%s ms=%lu message=settingchange action=%u area=%s\n", title, GetTickCount() - start_ms,
               (unsigned)wparam, lparam ? (const char *)lparam : "");
        fflush(stdout);
        break;
    case WM_TIMER:
        if (wparam == plank_timer_id) {
            follow_plank_order(window);
            return 0;
        }
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        // Dark grey, not black: a shot then tells the window from an unpainted screen.
        FillRect(paint.hdc, &paint.rcPaint, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static int register_tool_class(void)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = tool_window_proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = window_class;
    return RegisterClassA(&wc) != 0;
}

static void pump_until_quit(void)
{
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static const char *class_of(HWND window, char *buffer, int size)
{
    buffer[0] = 0;
    if (window)
        GetClassNameA(window, buffer, size);
    return buffer[0] ? buffer : "-";
}

static void print_window_line(const char *key, HWND window)
{
    char name[128];
    RECT rect = {0, 0, 0, 0};
    if (window)
        GetWindowRect(window, &rect);
    printf("%s=%p class=%s visible=%d", key, (void *)window, class_of(window, name, sizeof name),
           window && IsWindowVisible(window) ? 1 : 0);
    print_rect("rect", &rect);
    printf("\n");
}

static BOOL CALLBACK print_shell_candidate(HWND window, LPARAM)
{
    char name[128];
    class_of(window, name, sizeof name);
    if (!strcmp(name, "Progman") || !strcmp(name, "WorkerW") || !strcmp(name, "Shell_TrayWnd"))
        print_window_line("top_level", window);
    return TRUE;
}

static int print_shell(void)
{
    print_window_line("desktop", GetDesktopWindow());
    print_window_line("shell", GetShellWindow());
    print_window_line("foreground", GetForegroundWindow());
    print_window_line("progman", FindWindowA("Progman", NULL));
    print_window_line("tray", FindWindowA("Shell_TrayWnd", NULL));
    EnumWindows(print_shell_candidate, 0);
    return 0;
}

static HWND create_tool_window(DWORD style, DWORD ex_style, int x, int y, int w, int h, const char *title)
{
    return CreateWindowExA(ex_style, window_class, title, style, x, y, w, h, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

static int print_dpi(void)
{
    HDC screen = GetDC(NULL);
    printf("context=%p awareness=%s system_dpi=%d logpixels=%d,%d screen=%d,%d desktop_horzres=%d,%d\n",
           thread_awareness ? (void *)thread_awareness() : NULL, awareness_name(), dpi_for_system ? (int)dpi_for_system() : -1,
           GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY),
           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
           GetDeviceCaps(screen, DESKTOPHORZRES), GetDeviceCaps(screen, DESKTOPVERTRES));
    ReleaseDC(NULL, screen);
    monitor_list list = all_monitors();
    for (int i = 0; i < list.count; i++) {
        MONITORINFO info;
        info.cbSize = sizeof info;
        GetMonitorInfoA(list.monitors[i], &info);
        HWND window = create_tool_window(WS_POPUP, WS_EX_TOOLWINDOW, info.rcMonitor.left + 10,
                                         info.rcMonitor.top + 10, 42, 42, "dpi");
        printf("monitor=%d", i);
        print_monitor_dpi(list.monitors[i]);
        printf(" window_dpi=%d\n", window && dpi_for_window ? (int)dpi_for_window(window) : -1);
        if (window)
            DestroyWindow(window);
    }
    return 0;
}

static int print_point(int x, int y)
{
    POINT point = {x, y};
    printf("point=%d,%d from_point_null=%d nearest=%d primary=%d\n", x, y,
           monitor_index(MonitorFromPoint(point, MONITOR_DEFAULTTONULL)),
           monitor_index(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST)),
           monitor_index(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY)));
    HWND window = create_tool_window(WS_POPUP, WS_EX_TOOLWINDOW, x, y, 42, 42, "point");
    if (!window)
        return 1;
    RECT rect;
    GetWindowRect(window, &rect);
    printf("window");
    print_rect("rect", &rect);
    printf(" from_window_null=%d nearest=%d primary=%d\n",
           monitor_index(MonitorFromWindow(window, MONITOR_DEFAULTTONULL)),
           monitor_index(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)),
           monitor_index(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)));
    DestroyWindow(window);
    return 0;
}

static int resize(int width, int height)
{
    DEVMODEA mode;
    memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = (DWORD)width;
    mode.dmPelsHeight = (DWORD)height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG result = ChangeDisplaySettingsExA(NULL, &mode, NULL, 0, NULL);
    printf("resize=%d,%d result=%ld metrics=%d,%d\n", width, height, result,
           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

static int fullscreen(int index, int seconds)
{
    monitor_list list = all_monitors();
    MONITORINFO info;
    info.cbSize = sizeof info;
    if (index < 0 || index >= list.count || !GetMonitorInfoA(list.monitors[index], &info)) {
        printf("monitor=none\n");
        return 1;
    }
    fullscreen_rect = info.rcMonitor;
    HWND window = create_tool_window(WS_POPUP, 0, fullscreen_rect.left, fullscreen_rect.top,
                                     fullscreen_rect.right - fullscreen_rect.left,
                                     fullscreen_rect.bottom - fullscreen_rect.top, "Full screen");
    if (!window) {
        printf("window=none\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    HWND front = GetForegroundWindow();
    printf("fullscreen=%p", (void *)window);
    print_rect("rect", &fullscreen_rect);
    printf(" foreground_is_it=%d\n", front == window ? 1 : 0);
    fflush(stdout);
    if (seconds > 0)
        SetTimer(window, 1, (UINT)seconds * 1000, NULL);
    pump_until_quit();
    return 0;
}

// Two windows listen: an ordinary one ("plain") and one styled like the pet ("tool"), so
// that a message the desktop sends to some windows only shows which.
static int plank(int x, int y, int w, int h, const char *orders)
{
    plank_orders = orders;
    HWND window = create_tool_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, x, y, w, h, "Plank");
    if (!window)
        return 1;
    RECT rect;
    GetWindowRect(window, &rect);
    printf("plank=%p", (void *)window);
    print_rect("rect", &rect);
    printf("\n");
    fflush(stdout);
    SetTimer(window, plank_timer_id, 50, NULL);
    pump_until_quit();
    return 0;
}

static int watch(int seconds)
{
    HWND window = create_tool_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 100, 100, "plain");
    HWND pet_like = create_tool_window(WS_DLGFRAME | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                       200, 200, 42, 42, "tool");
    if (!window || !pet_like)
        return 1;
    printf("watching=%p,%p metrics=%d,%d\n", (void *)window, (void *)pet_like,
           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    fflush(stdout);
    SetTimer(window, 1, (UINT)seconds * 1000, NULL);
    pump_until_quit();
    printf("done metrics=%d,%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
}

int main(int argc, char **argv)
{
    start_ms = GetTickCount();
    int first = 1;
    if (argc > 1 && !strncmp(argv[1], "--aware=", 8)) {
        if (!set_awareness(argv[1] + 8)) {
            fprintf(stderr, "display-tool: unknown awareness %s\n", argv[1] + 8);
            return 2;
        }
        first = 2;
    }
    load_dpi_calls();
    if (!register_tool_class())
        return 1;
    int n = argc - first;
    const char *command = n > 0 ? argv[first] : "";
    char **args = argv + first + 1;
    int result = 2;
    if (!strcmp(command, "monitors") && n == 1)
        result = print_monitors();
    else if (!strcmp(command, "dpi") && n == 1)
        result = print_dpi();
    else if (!strcmp(command, "point") && n == 3)
        result = print_point(atoi(args[0]), atoi(args[1]));
    else if (!strcmp(command, "resize") && n == 3)
        result = resize(atoi(args[0]), atoi(args[1]));
    else if (!strcmp(command, "fullscreen") && n == 3)
        result = fullscreen(atoi(args[0]), atoi(args[1]));
    else if (!strcmp(command, "shell") && n == 1)
        result = print_shell();
    else if (!strcmp(command, "watch") && n == 2)
        result = watch(atoi(args[0]));
    else if (!strcmp(command, "plank") && n == 6)
        result = plank(atoi(args[0]), atoi(args[1]), atoi(args[2]), atoi(args[3]), args[4]);
    else
        fprintf(stderr, "usage: display-tool [--aware=unaware|system|monitor|monitor2] "
                        "monitors|dpi|point X Y|resize W H|fullscreen MONITOR SECONDS|shell|watch SECONDS|"
                        "plank X Y W H FILE\n");
    fflush(stdout);
    return result;
}
