// The settings file "mpaws.ini" beside the executable: where it is, reading it once at
// start-up (with the margin rule's repair and the Timer's range) and writing every key back
// for the Option dialog, all at once or not at all. Every path is wide. A path the profile
// functions take (shorter than MAX_PATH, the copy's name too) goes through them, as it
// always has; a longer one is read and written by our own code under the same rules, with
// "\\?\" paths. A path without a folder is never handed to them: they would take it to the
// Windows folder.
#include "win32/settings_store.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "win32/program.h"
#include "behaviour/platform.h"
#include "behaviour/settings_text.h"
#include "behaviour/settings_values.h"
#include "win32/desktop.h"
#include "win32/message.h"

wchar_t settings_path[settings_path_size];

const char settings_nowhere_text[] =
    "The settings cannot be kept in the folder of moony-paws.exe. This run uses the default "
    "settings, and changes made in the Option dialog cannot be saved.";

static const wchar_t settings_file_name[] = L"mpaws.ini";
static const wchar_t settings_section[] = L"Setup";
static const wchar_t copy_suffix[] = L".new";
enum { file_name_length = 9, copy_suffix_length = 4 };

void settings_path_from_module(const wchar_t *module_name, unsigned length)
{
    settings_path[0] = 0;
    // No name, or one cut short: its folder cannot be trusted.
    if (length == 0 || length >= settings_path_size)
        return;
    // The folder ends after the last separator or drive colon; with none there is no folder.
    size_t end = length;
    while (end > 0 && module_name[end - 1] != L'\\' && module_name[end - 1] != L'/' &&
           module_name[end - 1] != L':')
        end--;
    if (end == 0 || end + file_name_length + copy_suffix_length >= settings_path_size)
        return;
    wmemcpy(settings_path, module_name, end);
    wmemcpy(settings_path + end, settings_file_name, file_name_length + 1);
}

void build_settings_path(void)
{
    static wchar_t module_name[settings_path_size];
    DWORD length = GetModuleFileNameW(NULL, module_name, settings_path_size);
    settings_path_from_module(module_name, length);
}

// A path with a folder in it; a bare name would be looked for in the Windows folder.
static int settings_place_known(void)
{
    return settings_path[0] && wcspbrk(settings_path, L"\\/:") != NULL;
}

// The profile functions take paths shorter than MAX_PATH; a write needs the copy's too.
static int profile_functions_take_it(void)
{
    return wcslen(settings_path) + copy_suffix_length < MAX_PATH;
}

// path as "\\?\" and its full path ("\\?\UNC\" for a share), which every file call takes at
// any length. 0 when it does not fit.
static int extended_path(const wchar_t *path, const wchar_t *suffix, wchar_t *out, size_t size)
{
    static wchar_t full[settings_path_size];
    DWORD length = GetFullPathNameW(path, settings_path_size, full, NULL);
    if (length == 0 || length >= settings_path_size)
        return 0;
    const wchar_t *prefix = L"\\\\?\\";
    const wchar_t *rest = full;
    if (wcsncmp(full, L"\\\\?\\", 4) == 0 || wcsncmp(full, L"\\\\.\\", 4) == 0) {
        prefix = L"";
    } else if (wcsncmp(full, L"\\\\", 2) == 0) {
        prefix = L"\\\\?\\UNC\\";
        rest = full + 2;
    }
    size_t prefix_length = wcslen(prefix), rest_length = wcslen(rest), suffix_length = wcslen(suffix);
    if (prefix_length + rest_length + suffix_length >= size)
        return 0;
    wmemcpy(out, prefix, prefix_length);
    wmemcpy(out + prefix_length, rest, rest_length);
    wmemcpy(out + prefix_length + rest_length, suffix, suffix_length + 1);
    return 1;
}

enum { extended_path_size = settings_path_size + 16 };
static wchar_t extended_file[extended_path_size];
static wchar_t extended_copy[extended_path_size];

// Settings files are small; a larger file is no settings file to read.
enum { largest_settings_file = 1 << 24 };

int settings_write_failing_step;

// Counts the steps of one write; 1 when this one is the step a test asked to fail, which
// then fails as a file held by another program does.
static int injected_failure(int *step)
{
    if (!step || ++*step != settings_write_failing_step)
        return 0;
    SetLastError(ERROR_SHARING_VIOLATION);
    return 1;
}

// The whole file; no text when there is none; 0 when it cannot be read (then a save must
// not go on as if there were no file, or it would drop the file's other lines). The text
// comes from block_alloc. step counts a write's steps; none for a read.
static int read_file_bytes(const wchar_t *path, char **bytes, size_t *length, int *step)
{
    *bytes = 0;
    *length = 0;
    HANDLE file = injected_failure(step)
                      ? INVALID_HANDLE_VALUE
                      : CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    LARGE_INTEGER size;
    int ok = GetFileSizeEx(file, &size) && size.QuadPart < largest_settings_file;
    if (ok) {
        *bytes = (char *)block_alloc((size_t)size.QuadPart + 1);
        ok = *bytes != 0;
    }
    DWORD got = 0;
    ok = ok && ReadFile(file, *bytes, (DWORD)size.QuadPart, &got, NULL) && got == size.QuadPart;
    CloseHandle(file);
    if (!ok) {
        block_free(*bytes);
        *bytes = 0;
        return 0;
    }
    *length = got;
    return 1;
}

// A text value's room in UTF-16 units: more than the field's bytes, so that a value cut
// by the buffer still fills the field (each unit is at least one UTF-8 byte), with a unit to
// spare for a cut that splits a surrogate pair and one for Windows' quirk of dropping the
// last unit copied from a quoted value that just fits.
enum { text_units = pet_list_size + 4, text_utf8_bytes = text_units * 3 + 1 };
static wchar_t text_wide[text_units];
static char text_utf8[text_utf8_bytes];

int profile_text_from_file(const wchar_t *path, const wchar_t *section, const char *key,
                           char *value, int size)
{
    if (size <= 0)
        return 0;
    wchar_t name[64];
    if (!MultiByteToWideChar(CP_UTF8, 0, key, -1, name, 64))
        return 0;
    // No default tells a missing key from an empty one; two unlike defaults do: a key with a
    // value gives it both times.
    DWORD length = GetPrivateProfileStringW(section, name, L"", text_wide, text_units, path);
    if (length == 0 &&
        GetPrivateProfileStringW(section, name, L"-", text_wide, text_units, path) != 0)
        return 0;
    if (length >= text_units - 1 && length > 0 && text_wide[length - 1] >= 0xd800 &&
        text_wide[length - 1] < 0xdc00)
        length--;  // half of a pair the buffer cut
    int bytes = length ? WideCharToMultiByte(CP_UTF8, 0, text_wide, (int)length, text_utf8,
                                             text_utf8_bytes - 1, NULL, NULL)
                       : 0;
    if (bytes < 0)
        bytes = 0;
    size_t kept = utf8_fitting(text_utf8, (size_t)bytes, (size_t)size - 1);
    memcpy(value, text_utf8, kept);
    value[kept] = 0;
    return 1;
}

static int load_through_profile_functions(Settings *settings)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        wchar_t name[32];
        MultiByteToWideChar(CP_ACP, 0, key.name, -1, name, 32);
        settings->*key.field =
            (int32_t)GetPrivateProfileIntW(settings_section, name, key.default_value, settings_path);
    }
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        profile_text_from_file(settings_path, settings_section, key.name, settings->*key.field,
                               (int)sizeof(settings->*key.field));
    }
    return GetFileAttributesW(settings_path) != INVALID_FILE_ATTRIBUTES;
}

// Every key from the file, the table's default where the file lacks it; a missing file
// reads as the defaults.
int platform_load_settings(Settings *settings)
{
    if (!settings_place_known()) {
        show_message(NULL, settings_nowhere_text, MB_ICONWARNING);
        return 0;
    }
    if (profile_functions_take_it())
        return load_through_profile_functions(settings);
    char *bytes;
    size_t length;
    if (!extended_path(settings_path, L"", extended_file, extended_path_size) ||
        !read_file_bytes(extended_file, &bytes, &length, NULL) || !bytes)
        return 0;
    read_settings_text(bytes, length, settings);
    block_free(bytes);
    return 1;
}

// The file and start-up's rules for it, against the primary screen as last read.
void read_settings(void) { read_start_settings(program.primary_width, program.primary_height); }

// --- writing ---------------------------------------------------------------------------
// The keys go into a copy beside the file ("mpaws.ini.new"), which then replaces the file in
// one step, so that a failure part-way never leaves a file with some new values and some old.

// The copy gone: after a failed write, and before a new copy is made (one left by a save
// that was cut short is no base for it).
static void remove_copy(const wchar_t *copy)
{
    SetFileAttributesW(copy, FILE_ATTRIBUTE_NORMAL);  // a copy of a read-only file is read-only
    DeleteFileW(copy);
}

// The profile functions may keep a file's contents cached by name: a flush writes out and
// forgets what they hold, so that copies, deletions and replacements are seen afresh.
static void forget_cached_profile(const wchar_t *path)
{
    WritePrivateProfileStringW(NULL, NULL, NULL, path);
}

// The copy starts as the file, so that its other lines and sections are kept. Only a file
// that is not there starts an empty copy: any other failure to copy it (the file held by
// another program, say) fails the save, or the file's other lines would be lost.
static int start_copy(const wchar_t *file, const wchar_t *copy, int *step)
{
    if (!injected_failure(step) && CopyFileW(file, copy, FALSE))
        return 1;
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return 0;
    return DeleteFileW(copy) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The merged text into a new copy, on the disk; it keeps the file's hidden and similar
// attributes, as a copy made by CopyFileW would.
static int write_copy(const wchar_t *copy, const char *bytes, size_t length, DWORD attributes)
{
    remove_copy(copy);
    DWORD kept = attributes == INVALID_FILE_ATTRIBUTES
                     ? 0
                     : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    HANDLE file = CreateFileW(copy, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                              kept ? kept : FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int ok = WriteFile(file, bytes, (DWORD)length, &written, NULL) && written == length;
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    return ok;
}

static int text_outside_ascii(void)
{
    for (int k = 0; k < settings_text_key_count; k++)
        for (const char *c = saved_settings.*settings_text_keys[k].field; *c; c++)
            if ((unsigned char)*c >= 0x80)
                return 1;
    return 0;
}

// The profile functions write a file without a byte order mark (a new one too) in the ANSI
// code page, where a text value's letters outside it would come back as question marks.
// Such a copy becomes UTF-16 first, its old lines read as Windows reads them, and the
// functions keep it UTF-16. A file with a mark keeps its encoding.
static int copy_keeps_text(const wchar_t *copy)
{
    if (!text_outside_ascii())
        return 1;
    DWORD attributes = GetFileAttributesW(copy);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return 0;  // the keys would be refused anyway
    char *bytes;
    size_t length;
    if (!read_file_bytes(copy, &bytes, &length, NULL))
        return 0;
    const unsigned char *b = (const unsigned char *)bytes;
    int marked = length >= 2 && ((b[0] == 0xff && b[1] == 0xfe) || (b[0] == 0xfe && b[1] == 0xff) ||
                                 (length >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf));
    if (marked) {
        block_free(bytes);
        return 1;
    }
    int units = length ? MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, NULL, 0) : 0;
    char *utf16 = (char *)block_alloc(2 + (size_t)units * 2);
    int ok = utf16 != 0 && (length == 0 || units > 0);
    if (ok) {
        utf16[0] = (char)0xff;
        utf16[1] = (char)0xfe;
        if (units)
            MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, (wchar_t *)(utf16 + 2), units);
        ok = write_copy(copy, utf16, 2 + (size_t)units * 2, attributes);
    }
    block_free(utf16);
    block_free(bytes);
    forget_cached_profile(copy);
    return ok;
}

static int write_keys(const wchar_t *copy, int *step)
{
    for (int k = 0; k < settings_key_count; k++) {
        const settings_key &key = settings_keys[k];
        wchar_t name[32];
        wchar_t value[16];
        MultiByteToWideChar(CP_ACP, 0, key.name, -1, name, 32);
        swprintf(value, 16, L"%d", (int)(saved_settings.*key.field));
        if (injected_failure(step) || !WritePrivateProfileStringW(settings_section, name, value, copy))
            return 0;
    }
    for (int k = 0; k < settings_text_key_count; k++) {
        const settings_text_key &key = settings_text_keys[k];
        static char line[profile_value_line_size];
        static wchar_t wide_line[profile_value_line_size];
        wchar_t name[64];
        size_t length = profile_value_to_write(saved_settings.*key.field, line, sizeof line);
        // A UTF-8 value never takes more UTF-16 units than it has bytes.
        int units = length ? MultiByteToWideChar(CP_UTF8, 0, line, (int)length, wide_line,
                                                 profile_value_line_size - 1)
                           : 0;
        if (length && units <= 0)
            return 0;
        wide_line[units] = 0;
        if (!MultiByteToWideChar(CP_UTF8, 0, key.name, -1, name, 64) || injected_failure(step) ||
            !WritePrivateProfileStringW(settings_section, name, wide_line, copy))
            return 0;
    }
    forget_cached_profile(copy);
    return 1;
}

static int write_through_profile_functions(void)
{
    static wchar_t copy[MAX_PATH];
    size_t length = wcslen(settings_path);
    wmemcpy(copy, settings_path, length);
    wmemcpy(copy + length, copy_suffix, copy_suffix_length + 1);

    int step = 0;
    forget_cached_profile(settings_path);
    if (!start_copy(settings_path, copy, &step) || !copy_keeps_text(copy) || !write_keys(copy, &step) ||
        injected_failure(&step) ||
        !MoveFileExW(copy, settings_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        forget_cached_profile(copy);
        remove_copy(copy);
        return 0;
    }
    return 1;
}

static int write_by_our_own_code(void)
{
    if (!extended_path(settings_path, L"", extended_file, extended_path_size) ||
        !extended_path(settings_path, copy_suffix, extended_copy, extended_path_size))
        return 0;  // nothing touched yet
    int step = 0;
    char *old_bytes = 0;
    size_t old_length = 0;
    // Read-only is the user's word: the profile functions' copy would refuse the keys.
    DWORD attributes = GetFileAttributesW(extended_file);
    if (!read_file_bytes(extended_file, &old_bytes, &old_length, &step) ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))) {
        block_free(old_bytes);
        return 0;
    }
    int had_file = old_bytes != 0;
    char *merged;
    size_t merged_length;
    int ok = merge_settings_text(had_file ? old_bytes : "", old_length, &saved_settings, "\r\n",
                                 &merged, &merged_length);
    block_free(old_bytes);
    if (!ok)
        return 0;
    ok = !injected_failure(&step) &&
         write_copy(extended_copy, merged, merged_length, had_file ? attributes : INVALID_FILE_ATTRIBUTES);
    block_free(merged);
    if (!ok || injected_failure(&step) ||
        !MoveFileExW(extended_copy, extended_file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        remove_copy(extended_copy);
        return 0;
    }
    return 1;
}

// saved_settings is what write_settings writes; it keeps its old values when that fails.
int platform_save_settings(const Settings *settings)
{
    Settings previous = saved_settings;
    saved_settings = *settings;
    if (write_settings())
        return 1;
    saved_settings = previous;
    return 0;
}

int settings_file_blocked(void)
{
    if (!settings_place_known() ||
        !extended_path(settings_path, L"", extended_file, extended_path_size))
        return settings_blocked_by_folder;
    DWORD attributes = GetFileAttributesW(extended_file);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return settings_blocked_by_folder;  // no file: only the folder can refuse it
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return settings_file_read_only;
    // Asking for what a save needs, sharing everything: only another holder refuses it so.
    HANDLE file = CreateFileW(extended_file, GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return settings_blocked_by_folder;
    }
    DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return settings_file_in_use;
    // Access denied on a file that is not read-only: the folder's permissions, as in
    // Program Files.
    return settings_blocked_by_folder;
}

int write_settings(void)
{
    if (!settings_place_known())
        return 0;
    return profile_functions_take_it() ? write_through_profile_functions() : write_by_our_own_code();
}
