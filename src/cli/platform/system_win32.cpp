// Windows side of ftpcfg's system needs: the wide command line turned into
// UTF-8, paths kept in UTF-8 and widened at each file function (so any name
// works whatever the ANSI code page), console output in UTF-8.
#include "platform/system.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "platform/file_system.h"
#include "text_codec.h"

// argv is used only when the wide command line cannot be split; otherwise each wide argument is
// converted to UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int iCount = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &iCount);
    if (!ppArgs)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> astrArgs;
    for (int i = 0; i < iCount; ++i) {
        // The first call measures the length including the terminating NUL, so "abc" gives 4; the
        // second call fills the buffer, and the resize drops the NUL. A failed measure leaves a
        // one-byte buffer, so that argument comes out empty.
        int iBytes = WideCharToMultiByte(CP_UTF8, 0, ppArgs[i], -1, nullptr, 0, nullptr, nullptr);
        std::string strArg(iBytes > 0 ? static_cast<size_t>(iBytes) : 1, '\0');
        if (iBytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, ppArgs[i], -1, &strArg[0], iBytes, nullptr, nullptr);
        strArg.resize(strArg.size() - 1);
        astrArgs.push_back(strArg);
    }
    LocalFree(ppArgs);
    return astrArgs;
}

bool NativePathFromUtf8(const std::string& strUtf8, std::string* pNative)
{
    *pNative = strUtf8;
    // Paths stay in UTF-8. A path is rejected for a NUL or for invalid UTF-8, because WidePath
    // converts from UTF-8.
    return strUtf8.find('\0') == std::string::npos && IsValidUtf8(strUtf8);
}

std::string Utf8FromNativePath(const std::string& strNative)
{
    return strNative;
}

namespace {

// Through the store's own widening, so that both reach the same files.
std::wstring WidePath(const std::string& strUtf8)
{
    wchar_t wszPath[WIDE_PATH_SIZE];
    // If widening fails, the result is an empty wide string, and the file functions then get an
    // empty name.
    return WidenFilePath(strUtf8.c_str(), CP_UTF8, wszPath) ? std::wstring(wszPath) : std::wstring();
}

} // namespace

std::string JoinPath(const std::string& strFolder, const std::string& strName)
{
    // Either separator is accepted at the end of the folder, and a backslash is added otherwise,
    // so "C:\x" with "a" gives "C:\x\a".
    if (!strFolder.empty() && (strFolder.back() == '\\' || strFolder.back() == '/'))
        return strFolder + strName;
    return strFolder + "\\" + strName;
}

namespace {

// FormatMessageA gives text in the ANSI code page, converted here to UTF-8 for messages and kept
// as is if conversion fails.
std::string ErrorText(DWORD dwError)
{
    char* pText = nullptr;
    DWORD dwLength =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, dwError, 0, reinterpret_cast<LPSTR>(&pText), 0, nullptr);
    std::string strText = dwLength && pText ? std::string(pText, dwLength) : "error " + std::to_string(dwError);
    if (pText)
        LocalFree(pText);
    while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' || strText.back() == '.'))
        strText.pop_back();
    std::string strUtf8;
    return ToUtf8(strText, GetACP(), &strUtf8) ? strUtf8 : strText;
}

} // namespace

bool IsFolder(const std::string& strNative)
{
    DWORD dwAttributes = GetFileAttributesW(WidePath(strNative).c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& strNative, std::string* pError, bool* pbCreated)
{
    bool bCreated = CreateDirectoryW(WidePath(strNative).c_str(), nullptr) != 0;
    if (pbCreated)
        *pbCreated = bCreated;
    if (bCreated)
        return true;
    DWORD dwError = GetLastError();
    // ERROR_ALREADY_EXISTS counts as success only when the existing entry is a folder.
    if (dwError == ERROR_ALREADY_EXISTS && IsFolder(strNative))
        return true;
    *pError = ErrorText(dwError);
    return false;
}

bool MakeFolders(const std::string& strNative, std::string* pError)
{
    // Either separator ends a parent. "C:\a\b" skips "C:", makes "C:\a" if it is not a folder,
    // then makes "C:\a\b".
    for (size_t uSlash = strNative.find_first_of("\\/", 1); uSlash != std::string::npos;
         uSlash = strNative.find_first_of("\\/", uSlash + 1)) {
        std::string strParent = strNative.substr(0, uSlash);
        if (strParent.size() == 2 && strParent[1] == ':')
            continue; // a drive, "C:"
        if (!IsFolder(strParent) && !MakeFolder(strParent, pError))
            return false;
    }
    return MakeFolder(strNative, pError);
}

bool IsTerminal(FILE* pStream)
{
    return _isatty(_fileno(pStream)) != 0;
}

// Left empty, since this is a POSIX signal.
void IgnoreFileSizeSignal() {}

void PrepareConsole()
{
    // The output code page is switched only when stdout or stderr is a terminal.
    if (_isatty(_fileno(stdout)) || _isatty(_fileno(stderr)))
        SetConsoleOutputCP(CP_UTF8);
}
