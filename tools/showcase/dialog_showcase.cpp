// Holds the Option dialog and the About box open side by side, the film playing, for a
// look at their fonts, layout and film strip as Wine draws them: scripts/screenshot-dialogs
// takes its pictures while they are up. Writes a file "showing" into the current folder
// once both have been painted, and closes them after the given time.
//
//   dialog-showcase [milliseconds]   (default 6000)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "win32/about_box.h"
#include "behaviour/engine.h"
#include "behaviour/random.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "win32/option_dialog.h"
#include "win32/message.h"
#include "win32/program.h"
#include "win32/artwork.h"
#include "win32/desktop.h"
#include "win32/settings_store.h"

// A box would block the showcase: its text goes to the error output instead.
static int print_box(HWND, const char *text, UINT)
{
    fprintf(stderr, "box: %s\n", text);
    return IDOK;
}

// The program's message loop, dialogs first, for the given time.
static void pump_for(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (route_dialog_message(&message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

int main(int argc, char **argv)
{
    DWORD hold = argc > 1 ? (DWORD)atoi(argv[1]) : 6000;
    message_box_hook = print_box;
    program.instance = GetModuleHandleA(NULL);
    set_default_settings(&current_settings);
    set_default_settings(&saved_settings);
    random_use_time_seed();
    // A pet as start-up makes it gives the film its sequences; the settings beside the
    // showcase, if any, are read as the program reads its own.
    build_settings_path();
    read_primary_screen();
    if (!start_pet_life(&program.group))
        return 1;

    HBITMAP sheet = LoadBitmapA(program.instance, MAKEINTRESOURCEA(IDB_SPRITES));
    BITMAP size = {};
    if (!sheet || !GetObjectA(sheet, sizeof size, &size))
        return 1;
    program.sheet_surface = CreateCompatibleDC(NULL);
    HGDIOBJ old_bitmap = SelectObject(program.sheet_surface, sheet);
    program.sheet_columns = size.bmWidth / frame_cell_size;
    program.sheet_rows = size.bmHeight / frame_cell_size;

    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                 program.instance, NULL);
    open_option_dialog(owner);
    open_about_box(owner, program.group.pets[0]);
    HWND option = FindWindowExA(NULL, NULL, "#32770", "Moony Paws - Option");
    HWND about = FindWindowExA(NULL, NULL, "#32770", "About Moony Paws");
    int shown = option && about;
    if (shown) {
        // Side by side whatever their size: the About box 40 pixels right of the dialog.
        SetWindowPos(option, NULL, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT placed;
        GetWindowRect(option, &placed);
        SetWindowPos(about, NULL, placed.right + 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pump_for(500);
        FILE *flag = fopen("showing", "w");
        if (flag)
            fclose(flag);
        pump_for(hold);
        SendMessageA(about, WM_COMMAND, IDOK, 0);
        SendMessageA(option, WM_COMMAND, IDCANCEL, 0);
    } else {
        fprintf(stderr, "the dialogs did not open\n");
    }
    DestroyWindow(owner);
    SelectObject(program.sheet_surface, old_bitmap);
    DeleteDC(program.sheet_surface);
    DeleteObject(sheet);
    end_pet_life(&program.group);
    return shown ? 0 : 1;
}
