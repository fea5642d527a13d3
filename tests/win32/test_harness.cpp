// Proves the Win32 test harness: real GDI under Wine, pixels read back exactly.
#include <gtest/gtest.h>
#include <windows.h>

TEST(Harness, DibSectionPixelsRoundTrip)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 42;
    // A negative height makes the bitmap top-down, so row 0 is the top scanline and (41, 0) is the
    // top-right pixel.
    info.bmiHeader.biHeight = -42;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    ASSERT_NE(nullptr, bitmap);
    HDC surface = CreateCompatibleDC(NULL);
    // GDI draws on the bitmap only while it is selected into a memory DC; the returned object is
    // put back before the bitmap is deleted.
    HGDIOBJ old = SelectObject(surface, bitmap);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    RECT all = {0, 0, 42, 42};
    FillRect(surface, &all, yellow);
    SetPixel(surface, 41, 0, RGB(1, 2, 3));
    // The bottom-left corner shows that the fill covered the whole 42 by 42 area; the set pixel
    // must come back exactly, with no rounding at 32 bits.
    EXPECT_EQ(RGB(255, 255, 0), GetPixel(surface, 0, 41));
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(surface, 41, 0));
    SelectObject(surface, old);
    DeleteObject(yellow);
    DeleteDC(surface);
    DeleteObject(bitmap);
}

// A topmost tool popup of 42 by 42 is created; WS_POPUP adds no frame, so the window rectangle
// must be exactly the size asked for.
TEST(Harness, TopmostToolWindowCanBeCreated)
{
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "probe", WS_POPUP,
                                  10, 20, 42, 42, NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, window);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(42, rect.right - rect.left);
    EXPECT_EQ(42, rect.bottom - rect.top);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(window);
}
