// Folder names compared as Windows compares them: ignoring case, by one
// upper-case mapping per UTF-16 unit (Σ and σ, Ж and ж are the same name).
// The same mapping on every platform, so a batch accepted on one is accepted
// on the other.
#pragma once

#include <string>

// strUtf8 (valid UTF-8) with every character of the Basic Multilingual Plane
// mapped to its simple upper case; characters beyond it stay as they are.
std::string UpperCaseForNames(const std::string& strUtf8);

// str with the ASCII letters a to z in upper case, every other byte as it
// is: for the names that are ASCII by definition (device names, sftp/ftp).
inline std::string UpperAscii(std::string str)
{
    for (char& ch : str)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return str;
}
