// Password input on Windows: the console's echo turned off while a line is
// read as UTF-16; piped bytes that are not UTF-8 taken in the console's input
// code page.
#include "platform/password_input.h"

#include <windows.h>

#include "text_codec.h"

namespace {

HANDLE g_hInput;
DWORD g_dwSavedMode;

// Ctrl+C at the prompt must not leave the console without echo.
BOOL WINAPI RestoreOnBreak(DWORD)
{
    SetConsoleMode(g_hInput, g_dwSavedMode);
    return FALSE; // and let the default handler end the program
}

} // namespace

bool StdinIsTerminal()
{
    DWORD dwMode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &dwMode) != 0;
}

bool ReadPasswordFromTerminal(std::ostream& err, std::string* pPassword)
{
    g_hInput = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(g_hInput, &g_dwSavedMode))
        return false;
    SetConsoleCtrlHandler(RestoreOnBreak, TRUE);
    bool bQuiet = SetConsoleMode(g_hInput, (g_dwSavedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT
                                               | ENABLE_PROCESSED_INPUT)
                  != 0;
    err << "Password: " << std::flush;
    std::wstring wsLine;
    bool bRead = false;
    for (;;) {
        wchar_t awcBuffer[256];
        DWORD dwGot = 0;
        if (!ReadConsoleW(g_hInput, awcBuffer, 256, &dwGot, nullptr) || dwGot == 0)
            break;
        bRead = true;
        wsLine.append(awcBuffer, dwGot);
        if (wsLine.find(L'\n') != std::wstring::npos)
            break;
    }
    if (bQuiet)
        SetConsoleMode(g_hInput, g_dwSavedMode);
    SetConsoleCtrlHandler(RestoreOnBreak, FALSE);
    err << "\n" << std::flush;
    size_t uEnd = wsLine.find_first_of(L"\r\n");
    if (uEnd != std::wstring::npos)
        wsLine.resize(uEnd);
    pPassword->clear();
    if (!wsLine.empty()) {
        int iLength = static_cast<int>(wsLine.size());
        int iBytes = WideCharToMultiByte(CP_UTF8, 0, wsLine.data(), iLength, nullptr, 0, nullptr, nullptr);
        if (iBytes > 0) {
            pPassword->resize(static_cast<size_t>(iBytes));
            WideCharToMultiByte(CP_UTF8, 0, wsLine.data(), iLength, &(*pPassword)[0], iBytes, nullptr, nullptr);
        }
    }
    return bRead;
}

std::string PipedTextToUtf8(const std::string& strBytes)
{
    if (IsValidUtf8(strBytes))
        return strBytes;
    // A program without a console of its own has no input code page; the
    // OEM code page is what a console of this system would use.
    UINT uCodepage = GetConsoleCP();
    if (uCodepage == 0)
        uCodepage = GetOEMCP();
    std::string strUtf8;
    return ToUtf8(strBytes, uCodepage, &strUtf8) ? strUtf8 : strBytes;
}
