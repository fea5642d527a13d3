// Starting with the user's session on Windows: a value named "Moony Paws" under the user's
// Run key, holding this exe's full path in quotes, which Windows runs at each logon. Written
// and read as UTF-16, so that a folder named in any script works.
#include <windows.h>

#include "behaviour/platform.h"

static const wchar_t run_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
static const wchar_t value_name[] = L"Moony Paws";

// The longest path Windows has, the two quotes and the end.
enum { command_capacity = 32767 + 3 };
static wchar_t own_command[command_capacity];     // this exe's path in quotes
static wchar_t recorded_command[command_capacity];  // the value as the registry holds it

// This exe's full path in quotes into own_command; its length in characters, or 0 when the
// path cannot be read whole.
static DWORD read_own_command(void)
{
    DWORD room = command_capacity - 2;  // after the opening quote, before the closing one
    DWORD length = GetModuleFileNameW(NULL, own_command + 1, room);
    if (length == 0 || length >= room)  // filled to the end: cut short
        return 0;
    own_command[0] = L'"';
    own_command[length + 1] = L'"';
    own_command[length + 2] = 0;
    return length + 2;
}

int platform_starts_at_login(void)
{
    if (!read_own_command())
        return 0;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, run_key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0;
    DWORD size = sizeof recorded_command - sizeof recorded_command[0];  // room for an end
    LONG result = RegQueryValueExW(key, value_name, NULL, &type, (BYTE *)recorded_command, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    // A value need not end in a 0: the end goes after the bytes read.
    recorded_command[size / sizeof recorded_command[0]] = 0;
    // Only a value naming this exe counts: one left by a copy in another folder would not
    // start this one. Windows paths compare without regard to case.
    return lstrcmpiW(recorded_command, own_command) == 0;
}

static int record_start(void)
{
    DWORD length = read_own_command();
    if (!length)
        return 0;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, run_key, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return 0;
    LONG result = RegSetValueExW(key, value_name, 0, REG_SZ, (const BYTE *)own_command,
                                 (length + 1) * sizeof own_command[0]);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Gone already counts as removed.
static int remove_start(void)
{
    HKEY key;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, run_key, 0, KEY_SET_VALUE, &key);
    if (result == ERROR_FILE_NOT_FOUND)
        return 1;
    if (result != ERROR_SUCCESS)
        return 0;
    result = RegDeleteValueW(key, value_name);
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

int platform_start_at_login(int on) { return on ? record_start() : remove_start(); }
