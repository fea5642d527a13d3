// Dialogs that fit their monitor. The system lays a dialog out in dialog units, which grow
// with its font and the font with the DPI: at 200 % the Option dialog is taller than a
// 1024 by 768 screen. Such a dialog is made again from a copy of its template with a font
// a point smaller, which shrinks every length of it together, until it fits the work area.
// Each try is a hidden probe without controls (the window's size comes from the template's
// own width and height in dialog units), with a procedure of its own, so the real dialog's
// procedure runs once, for the size that fits, and no control's picture is loaded and lost.
#include "win32/dialog_fit.h"

#include <string.h>

#include "win32/desktop.h"

enum {
    template_room = 8192,  // bytes; our templates take a fraction of it
    smallest_points = 4,   // below this no text can be read: the dialog goes as it is
};

static DWORD template_copy[template_room / sizeof(DWORD)];  // DWORD-aligned, as required
static int made_points;      // the last dialog's font size, in points
static int template_points;  // its template's

// Past a menu, class or title field of a template: 0 none, 0xFFFF and an ordinal, or a
// string. NULL when it runs past the end.
static const WORD *skip_field(const WORD *at, const WORD *end)
{
    if (at >= end)
        return NULL;
    if (*at == 0xFFFF)
        return at + 2 <= end ? at + 2 : NULL;
    while (at < end && *at)
        at++;
    return at < end ? at + 1 : NULL;
}

// The places in a template (DLGTEMPLATE or DLGTEMPLATEEX), in WORDs from its start, of
// its style and its count of controls.
struct template_places {
    int style;
    int controls;
};

// Where the font's point size sits in a template, in WORDs from its start; -1 when it names
// no font.
static int font_size_index(const WORD *words, size_t count, template_places *places)
{
    int extended = count >= 2 && words[0] == 1 && words[1] == 0xFFFF;
    size_t header = extended ? 13 : 9;  // 26 or 18 bytes
    places->style = extended ? 6 : 0;
    places->controls = extended ? 8 : 4;
    if (count < header)
        return -1;
    DWORD style;
    memcpy(&style, words + places->style, sizeof style);
    if (!(style & DS_SETFONT))
        return -1;
    const WORD *end = words + count;
    const WORD *at = skip_field(words + header, end);  // the menu
    at = at ? skip_field(at, end) : NULL;               // the class
    at = at ? skip_field(at, end) : NULL;               // the title
    return at && at < end ? (int)(at - words) : -1;
}

static INT_PTR CALLBACK probe_procedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The template's copy made at points as a hidden probe: 1 when its window fits the work
// area of the monitor the system put it on. *dpi is that monitor's.
static int fits_at(HINSTANCE instance, HWND owner, int size_index, const template_places *places,
                   int points, int *dpi)
{
    WORD *words = (WORD *)template_copy;
    DWORD style;
    memcpy(&style, words + places->style, sizeof style);
    DWORD hidden = style & ~WS_VISIBLE;
    memcpy(words + places->style, &hidden, sizeof hidden);
    WORD controls = words[places->controls];
    words[places->controls] = 0;
    words[size_index] = (WORD)points;
    HWND probe = CreateDialogIndirectParamA(instance, (LPCDLGTEMPLATEA)template_copy, owner,
                                            probe_procedure, 0);
    memcpy(words + places->style, &style, sizeof style);
    words[places->controls] = controls;
    if (!probe)
        return 1;  // nothing to measure: the real creation answers for itself
    RECT window;
    GetWindowRect(probe, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    int fits = 1;
    if (GetMonitorInfoA(MonitorFromWindow(probe, MONITOR_DEFAULTTONEAREST), &monitor))
        fits = window.right - window.left <= monitor.rcWork.right - monitor.rcWork.left &&
               window.bottom - window.top <= monitor.rcWork.bottom - monitor.rcWork.top;
    *dpi = window_dpi(probe);
    DestroyWindow(probe);
    return fits;
}

HWND create_fitting_dialog(HINSTANCE instance, int id, HWND owner, DLGPROC procedure)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : NULL;
    const void *bytes = loaded ? LockResource(loaded) : NULL;
    DWORD size = found ? SizeofResource(instance, found) : 0;
    template_places places = {0, 0};
    int size_index = -1;
    if (bytes && size > 0 && size <= sizeof template_copy) {
        memcpy(template_copy, bytes, size);
        size_index = font_size_index((const WORD *)template_copy, size / sizeof(WORD), &places);
    }
    if (size_index < 0) {
        // No template we can read, or one without a font: made as it is, at the monitor's DPI.
        made_points = template_points = 0;
        return CreateDialogParamA(instance, MAKEINTRESOURCEA(id), owner, procedure, 0);
    }
    WORD *words = (WORD *)template_copy;
    template_points = words[size_index];
    int points = template_points;
    int dpi = base_dpi;
    while (!fits_at(instance, owner, size_index, &places, points, &dpi) &&
           points > smallest_points)
        points--;
    made_points = points;
    words[size_index] = (WORD)points;
    LPARAM fitted_dpi = template_points > 0 ? (LPARAM)dpi * points / template_points : dpi;
    return CreateDialogIndirectParamA(instance, (LPCDLGTEMPLATEA)template_copy, owner, procedure,
                                      fitted_dpi);
}

void last_dialog_points(int *made, int *template_size)
{
    *made = made_points;
    *template_size = template_points;
}
