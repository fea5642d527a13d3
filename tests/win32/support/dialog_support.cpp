// Helpers of the dialog tests.
#include "support/dialog_support.h"

#include <stdio.h>

#include "app/shell.h"

void run_dialog_loop(DWORD milliseconds, HWND until_gone)
{
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            if (route_dialog_message(&message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (until_gone && !IsWindow(until_gone))
            return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

const DLGTEMPLATE *find_dialog_template(int id)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    if (!found)
        return NULL;
    return (const DLGTEMPLATE *)LockResource(LoadResource(module, found));
}

std::string read_whole_file(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return "(missing)";
    std::string bytes;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}
