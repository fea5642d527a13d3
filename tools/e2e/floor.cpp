// The cost floor that scripts/measure-cost-win32 compares the pet with: the least a 42x42 topmost
// tool window ticking at the pet's rate can do. Each tick it moves one pixel, gives itself
// a new window shape of about 50 strips (or, with "backdrop", copies the screen beneath it
// instead) and draws its picture in one blit. Nothing is allocated per tick but the region,
// which the window takes over.
//
//   floor MS [shaped|backdrop] [TICKS]    tick every MS ms; exit after TICKS ticks (0: never)
//
// On exit it prints the ticks it saw and the milliseconds they took.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { cell = 42, strip_count = 50 };

static int backdrop_mode;        // 1: rectangular window over a copied backdrop
static int tick_limit;           // ticks before the window closes itself, 0 for none
static int ticks;                // ticks seen so far
static DWORD first_tick_ms;      // GetTickCount at the first tick
static int step_x = 1;           // current direction of travel
static HDC picture_dc;           // the 42x42 picture, drawn once at start
static HBITMAP picture_bitmap;
static HBITMAP picture_old;
static HDC backdrop_dc;          // the screen beneath the window (backdrop mode)
static HBITMAP backdrop_bitmap;
static HBITMAP backdrop_old;

// Two alternating shapes of strip_count bands each, built once as region data so that a
// tick pays only for ExtCreateRegion and SetWindowRgn, as a precomputed-shape program would.
static struct {
    RGNDATAHEADER header;
    RECT rects[strip_count];
} shapes[2];

static void build_shapes(void)
{
    for (int s = 0; s < 2; s++) {
        shapes[s].header.dwSize = sizeof(RGNDATAHEADER);
        shapes[s].header.iType = RDH_RECTANGLES;
        shapes[s].header.nCount = strip_count;
        shapes[s].header.nRgnSize = sizeof shapes[s].rects;
        SetRect(&shapes[s].header.rcBound, 0, 0, cell, cell);
        for (int i = 0; i < strip_count; i++) {
            // 25 rows of two bands each: a lumpy blob, like a cat's outline.
            int row = i / 2 + 8;
            int left = (i % 2) ? 24 + s : 4 + (row % 5);
            int right = (i % 2) ? 38 - (row % 3) : 20 - s;
            SetRect(&shapes[s].rects[i], left, row, right, row + 1);
        }
    }
}

static void make_picture(HWND window)
{
    HDC screen = GetDC(window);
    picture_dc = CreateCompatibleDC(screen);
    picture_bitmap = CreateCompatibleBitmap(screen, cell, cell);
    picture_old = (HBITMAP)SelectObject(picture_dc, picture_bitmap);
    RECT all = {0, 0, cell, cell};
    FillRect(picture_dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
    Ellipse(picture_dc, 4, 8, 38, 34);
    if (backdrop_mode) {
        backdrop_dc = CreateCompatibleDC(screen);
        backdrop_bitmap = CreateCompatibleBitmap(screen, cell, cell);
        backdrop_old = (HBITMAP)SelectObject(backdrop_dc, backdrop_bitmap);
    }
    ReleaseDC(window, screen);
}

static void release_picture(void)
{
    SelectObject(picture_dc, picture_old);
    DeleteObject(picture_bitmap);
    DeleteDC(picture_dc);
    if (backdrop_dc) {
        SelectObject(backdrop_dc, backdrop_old);
        DeleteObject(backdrop_bitmap);
        DeleteDC(backdrop_dc);
    }
}

static void tick(HWND window)
{
    if (ticks++ == 0)
        first_tick_ms = GetTickCount();
    RECT rect;
    GetWindowRect(window, &rect);
    if (rect.left + step_x < 0 || rect.left + step_x > GetSystemMetrics(SM_CXSCREEN) - cell)
        step_x = -step_x;
    int x = rect.left + step_x, y = rect.top;
    if (backdrop_mode) {
        // The pet's mode 0 copies the screen under its new place; the floor does the same.
        HDC screen = GetDC(NULL);
        BitBlt(backdrop_dc, 0, 0, cell, cell, screen, x, y, SRCCOPY);
        ReleaseDC(NULL, screen);
    } else {
        const RGNDATA *data = (const RGNDATA *)&shapes[ticks & 1];
        HRGN shape = ExtCreateRegion(NULL, sizeof shapes[0], data);
        SetWindowRgn(window, shape, FALSE);  // the window owns the region from here on
    }
    MoveWindow(window, x, y, cell, cell, FALSE);
    HDC dc = GetDC(window);
    BitBlt(dc, 0, 0, cell, cell, picture_dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    if (tick_limit && ticks >= tick_limit)
        DestroyWindow(window);
}

static LRESULT CALLBACK floor_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_TIMER:
        tick(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        BitBlt(dc, 0, 0, cell, cell, picture_dc, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, 1);
        release_picture();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int main(int argc, char **argv)
{
    int interval = argc > 1 ? atoi(argv[1]) : 150;
    backdrop_mode = argc > 2 && !strcmp(argv[2], "backdrop");
    tick_limit = argc > 3 ? atoi(argv[3]) : 0;
    if (interval <= 0)
        interval = 150;
    build_shapes();

    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = floor_procedure;
    window_class.hInstance = GetModuleHandleA(NULL);
    window_class.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    window_class.lpszClassName = "MoonyFloorClass";
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "MoonyFloorClass", "Moony Floor",
                                  WS_POPUP, 300, 300, cell, cell, NULL, NULL,
                                  window_class.hInstance, NULL);
    if (!window)
        return 1;
    make_picture(window);
    if (!SetTimer(window, 1, interval, NULL))
        return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    printf("ticks=%d ms=%lu\n", ticks, ticks ? GetTickCount() - first_tick_ms : 0UL);
    return 0;
}
