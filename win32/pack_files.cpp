// Pet pack folders through Win32 calls: pets\NAME beside the exe, each file opened with
// FILE_FLAG_OPEN_REPARSE_POINT so that a link (a symbolic link, a junction) is looked at and
// refused rather than followed, and read to at most its limit. Paths are UTF-8 inside the
// program and wide, in the \\?\ form, at the system, so that neither a long path nor a name
// outside the ANSI code page stops a pack.
#include "win32/pack_files.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/pack.h"
#include "behaviour/platform.h"

static const char *const file_names[3] = {"pet.ini", "script.txt", "sheet.png"};
static const size_t file_limits[3] = {pack_ini_max_bytes, pack_script_max_bytes,
                                      pack_sheet_max_bytes};

// Wide paths are kept off the stack (64 KB each).
static wchar_t relative_path[wide_path_size];

int wide_pack_path(const char *path, wchar_t *wide)
{
    if (!path || !path[0])
        return 0;
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, relative_path,
                                     wide_path_size);
    if (length <= 0)
        return 0;
    for (wchar_t *c = relative_path; *c; c++)
        if (*c == L'/')
            *c = L'\\';
    if (wcsncmp(relative_path, L"\\\\?\\", 4) == 0) {
        wcscpy(wide, relative_path);  // already the long form, taken as it is
        return 1;
    }
    // The long form takes no "." or "..", nor a relative path: the system makes it full.
    enum { prefix = 8 };  // room for \\?\UNC\ in front
    DWORD full = GetFullPathNameW(relative_path, wide_path_size - prefix, wide + prefix, NULL);
    if (full == 0 || full >= wide_path_size - prefix)
        return 0;
    wchar_t *name = wide + prefix;
    if (name[0] == L'\\' && name[1] == L'\\') {  // \\server\share\...: \\?\UNC\server\share
        memmove(wide, L"\\\\?\\UNC", 7 * sizeof(wchar_t));
        memmove(wide + 7, name + 1, (full) * sizeof(wchar_t));  // keeps one backslash
        return 1;
    }
    memmove(wide, L"\\\\?\\", 4 * sizeof(wchar_t));
    memmove(wide + 4, name, (full + 1) * sizeof(wchar_t));
    return 1;
}

// The wide path of file_name inside folder, into wide; 0 when it would not fit.
static int wide_file_path(const char *folder, const char *file_name, wchar_t *wide)
{
    if (!wide_pack_path(folder, wide))
        return 0;
    size_t length = wcslen(wide);
    size_t name_length = strlen(file_name);
    if (length + 1 + name_length + 1 > wide_path_size)
        return 0;
    if (length > 0 && wide[length - 1] != L'\\')
        wide[length++] = L'\\';
    for (size_t k = 0; k <= name_length; k++)  // the file names are plain ASCII
        wide[length + k] = (wchar_t)(unsigned char)file_name[k];
    return 1;
}

static wchar_t file_path[wide_path_size];

void read_pack_file(const char *folder, const char *file_name, size_t limit, pack_file *file,
                    char **buffer)
{
    *file = pack_file();
    *buffer = 0;
    if (!wide_file_path(folder, file_name, file_path)) {
        file->missing = 1;
        return;
    }
    // No share for writing: a file another program is writing is not read half-way.
    HANDLE handle = CreateFileW(file_path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder by that name cannot be opened as a file; anything else counts as missing.
        DWORD attributes = GetFileAttributesW(file_path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            file->refused = "a link (a pack's files are its own, links are not followed)";
        else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            file->refused = "not a plain file";
        else
            file->missing = 1;
        return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        CloseHandle(handle);
        file->refused = "not a plain file";
        return;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        CloseHandle(handle);
        file->refused = "a link (a pack's files are its own, links are not followed)";
        return;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        file->refused = "not a plain file";
        return;
    }
    uint64_t size = ((uint64_t)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    if (size > limit) {
        CloseHandle(handle);
        file->too_large = 1;
        file->data = "";
        return;
    }
    *buffer = (char *)block_alloc(size ? (size_t)size : 1);
    if (!*buffer) {
        CloseHandle(handle);
        file->too_large = 1;
        file->data = "";
        return;
    }
    // Never more than the size asked at the open, even when the file grew since.
    size_t got = 0;
    while (got < size) {
        DWORD part = 0;
        DWORD wanted = (DWORD)(size - got < (1u << 24) ? size - got : (1u << 24));
        if (!ReadFile(handle, *buffer + got, wanted, &part, NULL) || part == 0)
            break;  // shortened while read: what came is what is checked
        got += part;
    }
    CloseHandle(handle);
    file->data = *buffer;
    file->size = got;
}

// ---- where the packs are

static wchar_t module_path[wide_path_size];

int pets_folder(char *folder, int32_t size)
{
    DWORD length = GetModuleFileNameW(NULL, module_path, wide_path_size);
    if (length == 0 || length >= wide_path_size)
        return 0;
    wchar_t *slash = wcsrchr(module_path, L'\\');
    if (!slash)
        return 0;
    slash[1] = 0;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, module_path, -1, folder, size, NULL, NULL);
    if (bytes <= 0 || bytes + 5 > size)
        return 0;
    memcpy(folder + bytes - 1, "pets", 5);
    return 1;
}

static int is_folder(const char *path)
{
    if (!wide_pack_path(path, file_path))
        return 0;
    DWORD attributes = GetFileAttributesW(file_path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int platform_find_pack(const char *name, char *folder, int32_t folder_size)
{
    char pets[4096];
    if (folder_size > 0)
        folder[0] = 0;
    if (!pets_folder(pets, (int32_t)sizeof pets))
        return 0;
    int length = snprintf(folder, (size_t)folder_size, "%s\\%s", pets, name);
    if (length <= 0 || length >= folder_size || !is_folder(folder)) {
        if (folder_size > 0)
            folder[0] = 0;
        return 0;
    }
    return 1;
}

// ---- the engine's calls

struct pack_bytes {
    pack_files files;
    char *buffers[3];
};

int platform_read_pack_files(const char *folder, pack_files *files, void **kept,
                             pack_messages *messages)
{
    *kept = 0;
    if (!is_folder(folder)) {
        add_pack_error(messages, folder, 0, "cannot open the folder (%s)",
                       wide_pack_path(folder, file_path) ? "no folder there" : "not a path");
        return 0;
    }
    pack_bytes *bytes = (pack_bytes *)block_alloc(sizeof(pack_bytes));
    if (!bytes) {
        add_pack_error(messages, folder, 0, "out of memory");
        return 0;
    }
    pack_file *each[3] = {&bytes->files.ini, &bytes->files.script, &bytes->files.sheet};
    for (int k = 0; k < 3; k++)
        read_pack_file(folder, file_names[k], file_limits[k], each[k], &bytes->buffers[k]);
    *files = bytes->files;
    *kept = bytes;
    return 1;
}

void platform_free_pack_files(void *kept)
{
    if (!kept)
        return;
    pack_bytes *bytes = (pack_bytes *)kept;
    for (int k = 0; k < 3; k++)
        block_free(bytes->buffers[k]);
    block_free(bytes);
}

// ---- writing a pack

int write_pack_files(const char *folder, const written_pack *pack, char *error, size_t size)
{
    if (!wide_pack_path(folder, file_path)) {
        snprintf(error, size, "%s: not a path the program can use", folder);
        return 0;
    }
    if (!CreateDirectoryW(file_path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        snprintf(error, size, "%s: cannot make the folder (error %lu)", folder,
                 (unsigned long)GetLastError());
        return 0;
    }
    const void *data[3] = {pack->ini, pack->script, pack->sheet};
    size_t sizes[3] = {pack->ini_size, pack->script_size, pack->sheet_size};
    for (int k = 0; k < 3; k++) {
        if (!wide_file_path(folder, file_names[k], file_path)) {
            snprintf(error, size, "%s: the path is too long", folder);
            return 0;
        }
        HANDLE handle = CreateFileW(file_path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        int ok = handle != INVALID_HANDLE_VALUE &&
                 WriteFile(handle, data[k], (DWORD)sizes[k], &written, NULL) &&
                 written == sizes[k];
        DWORD code = GetLastError();
        if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle))
            ok = 0;
        if (!ok) {
            snprintf(error, size, "%s\\%s: cannot write it (error %lu)", folder, file_names[k],
                     (unsigned long)code);
            return 0;
        }
    }
    return 1;
}

// ---- the packs found, for the Option dialog

static wchar_t search_path[wide_path_size];

int32_t find_pack_folders(found_pack *found, int32_t max_count)
{
    char pets[4096];
    if (!pets_folder(pets, (int32_t)sizeof pets) || !wide_file_path(pets, "*", search_path))
        return 0;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(search_path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int32_t count = 0;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || count >= max_count)
            continue;
        found_pack &pack = found[count];
        int bytes = WideCharToMultiByte(CP_UTF8, 0, entry.cFileName, -1, pack.folder,
                                        (int)sizeof pack.folder, NULL, NULL);
        if (bytes <= 0 || !pack_name_valid(pack.folder) || strchr(pack.folder, ','))
            continue;
        char folder[4096];
        if (snprintf(folder, sizeof folder, "%s\\%s", pets, pack.folder) >= (int)sizeof folder)
            continue;
        pack_file ini;
        char *buffer = 0;
        read_pack_file(folder, "pet.ini", pack_ini_max_bytes, &ini, &buffer);
        pack.name[0] = 0;
        pack_display_name(&ini, pack.name, (int32_t)sizeof pack.name);
        block_free(buffer);
        count++;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return count;
}
