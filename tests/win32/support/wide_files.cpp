// Files and folders by wide names through "\\?\" paths.
#include "support/wide_files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

std::wstring widen(const std::string &utf8)
{
    // With a NULL buffer and size 0 the call only returns how many UTF-16 units the text needs.
    // The second call fills a string of exactly that size. The byte count is passed instead of -1,
    // so no terminator is counted and the result has no trailing L'\0'.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), NULL, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), &wide[0], length);
    return wide;
}

std::string narrow(const std::wstring &wide)
{
    // Same two-call pattern as widen: the first call measures the UTF-8 bytes and the second
    // writes them, with no terminator counted.
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), NULL, 0, NULL, NULL);
    std::string text(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), &text[0], length, NULL, NULL);
    return text;
}

std::wstring extended(const std::wstring &path)
{
    // A path already in "\\?\" form is returned unchanged. Only plain paths go through
    // GetFullPathNameW, which resolves them against the current folder and folds "." and "..".
    if (path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    // 32768 characters hold the longest path a "\\?\" name allows.
    std::vector<wchar_t> full(32768);
    DWORD length = GetFullPathNameW(path.c_str(), (DWORD)full.size(), full.data(), NULL);
    return L"\\\\?\\" + std::wstring(full.data(), length);
}

std::string read_wide_file(const std::wstring &path)
{
    // Sharing both read and write lets this open a file that another handle still holds open for
    // writing.
    HANDLE file = CreateFileW(extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    std::string bytes;
    char buffer[512];
    DWORD got;
    // ReadFile reports 0 bytes at the end of the file, so the loop stops there or on the first
    // failed read.
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

int write_wide_file(const std::wstring &path, const std::string &bytes)
{
    // CREATE_ALWAYS makes the file or truncates an existing one, and sharing 0 keeps other handles
    // out while it is written.
    HANDLE file = CreateFileW(extended(path).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL) && written == bytes.size();
    // CloseHandle is evaluated first, so the handle is closed even after a failed write; the
    // result is 1 only when every byte was written and the close succeeded.
    return CloseHandle(file) && ok;
}

std::string wide_folder_listing(const std::wstring &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((extended(folder) + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(narrow(name));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // std::sort compares the UTF-8 bytes, so names "b" and "a" list as "a b"; a folder that cannot
    // be searched or holds nothing gives "".
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string &name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

int make_wide_folders(const std::wstring &path)
{
    std::wstring full = extended(path);
    // Past "\\?\C:\": each separator after it ends a folder to make.
    for (size_t at = full.find(L'\\', 7); at != std::wstring::npos; at = full.find(L'\\', at + 1))
        CreateDirectoryW(full.substr(0, at).c_str(), NULL);
    // Each ancestor is attempted from the root down, and a failure on one that already exists is
    // ignored. For "\\?\C:\a\b" the loop makes "\\?\C:\a" and this call makes the whole path.
    CreateDirectoryW(full.c_str(), NULL);
    DWORD attributes = GetFileAttributesW(full.c_str());
    // Success is judged by what stands at the path afterwards, not by the create calls: 1 for a
    // folder, 0 for nothing or a file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void remove_wide_tree(const std::wstring &folder)
{
    std::wstring full = extended(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((full + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = full + L"\\" + name;
            // Subfolders are emptied and removed depth first, because RemoveDirectoryW only
            // removes an empty folder.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_wide_tree(child);
            } else {
                // A read-only file refuses DeleteFileW, so its attributes are reset first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(full.c_str());
}
