// Helpers of the dialog tests.
#include "support/dialog_support.h"

#include <stdio.h>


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

std::string folder_listing(const std::string &folder)
{
    std::string names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names += (names.empty() ? "" : " ") + name;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}
