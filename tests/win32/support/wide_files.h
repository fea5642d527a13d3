// Files and folders by wide names of any length, for the tests of folders named in other
// alphabets and of long paths: every call goes through a "\\?\" path.
#pragma once

#include <string>

std::wstring widen(const std::string &utf8);
std::string narrow(const std::wstring &wide);  // UTF-8, for messages

// path as "\\?\" and its full path.
std::wstring extended(const std::wstring &path);

// The bytes of a file, or "(missing)" when it cannot be opened.
std::string read_wide_file(const std::wstring &path);
int write_wide_file(const std::wstring &path, const std::string &bytes);
// The names in a folder, "." and ".." left out, sorted, separated by blanks.
std::string wide_folder_listing(const std::wstring &folder);
// Makes every folder of path that is missing; 1 when the last one is there.
int make_wide_folders(const std::wstring &path);
// Deletes a folder with everything in it.
void remove_wide_tree(const std::wstring &folder);
