// Win32 file operations of the store. Every path is widened (from the ANSI
// code page, or UTF-8 for the command line) and handed to the wide file
// functions; a path that would reach MAX_PATH, its temporary's longer name
// included, is made absolute and given the "\\?\" prefix, the only form in
// which the file functions accept it.
#define _CRT_RAND_S
#include "file_system.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The code page for every path widened here and for narrowing system messages; CP_ACP until
// UseUtf8StorePaths(true).
UINT g_uPathCodePage = CP_ACP;

// Room kept for ".<16 hex digits>.tmp" behind the file's own name.
enum { TEMPORARY_SUFFIX_LENGTH = 22 };

bool WidePath(const char* szPath, wchar_t* wszPath)
{
    return WidenFilePath(szPath, g_uPathCodePage, wszPath);
}

// Only ERROR_FILE_NOT_FOUND becomes STORE_MISSING; a missing folder (ERROR_PATH_NOT_FOUND) is an
// ordinary failed open.
StoreStatus OpenFailure(DWORD dwError)
{
    NoteSystemError(dwError);
    return (dwError == ERROR_FILE_NOT_FOUND) ? STORE_MISSING : STORE_OPEN_FAILED;
}

} // namespace

bool WidenFilePath(const char* szPath, unsigned uCodePage, wchar_t* wszPath)
{
    // MB_ERR_INVALID_CHARS makes bytes that are invalid in the code page fail rather than be
    // replaced; -1 converts the NUL too, and a result over WIDE_PATH_SIZE units fails.
    int iCount = MultiByteToWideChar(uCodePage, MB_ERR_INVALID_CHARS, szPath, -1, wszPath, WIDE_PATH_SIZE);
    if (iCount <= 0) {
        NoteSystemError(GetLastError());
        return false;
    }
    // A 237-unit path gives 237 + 22 = 259, below MAX_PATH (260), and is kept as it is; a 238-unit
    // path is prefixed.
    if (std::wcslen(wszPath) + TEMPORARY_SUFFIX_LENGTH < MAX_PATH)
        return true;
    // The prefix switches off the usual clean-up of a path, so the full
    // path is formed first: relative parts resolved, "." and ".." removed.
    wchar_t wszFull[WIDE_PATH_SIZE];
    DWORD dwLength = GetFullPathNameW(wszPath, WIDE_PATH_SIZE, wszFull, nullptr);
    // Leaves at least 8 units free for the "\\?\UNC\" prefix added below.
    if (dwLength == 0 || dwLength >= WIDE_PATH_SIZE - 8) {
        NoteSystemError(dwLength ? ERROR_FILENAME_EXCED_RANGE : GetLastError());
        return false;
    }
    // A network path "\\server\share\x" becomes "\\?\UNC\server\share\x": its two leading
    // backslashes are dropped behind the prefix.
    if (wszFull[0] == L'\\' && wszFull[1] == L'\\') {
        if (wszFull[2] == L'?' || wszFull[2] == L'.') // already a device path
            return std::wcscpy(wszPath, wszFull) != nullptr;
        _snwprintf(wszPath, WIDE_PATH_SIZE, L"\\\\?\\UNC\\%ls", wszFull + 2);
    } else {
        // A drive path such as "C:\x" becomes "\\?\C:\x".
        _snwprintf(wszPath, WIDE_PATH_SIZE, L"\\\\?\\%ls", wszFull);
    }
    return true;
}

void NoteSystemError(unsigned long ulError)
{
    wchar_t wszText[256];
    DWORD dwLength = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                    static_cast<DWORD>(ulError), 0, wszText, 256, nullptr);
    // Strips the trailing line break, period and spaces of system texts, so "Access is
    // denied.\r\n" becomes "Access is denied".
    while (dwLength > 0
           && (wszText[dwLength - 1] == L'\n' || wszText[dwLength - 1] == L'\r' || wszText[dwLength - 1] == L'.'
               || wszText[dwLength - 1] == L' '))
        --dwLength;
    char szText[512];
    // Narrowed into the path code page; one byte is held back for the NUL written below.
    int iBytes = dwLength ? WideCharToMultiByte(g_uPathCodePage, 0, wszText, static_cast<int>(dwLength), szText,
                                                sizeof szText - 1, nullptr, nullptr)
                          : 0;
    // With no system text, or a failed conversion, the reason reads as "error <number>".
    if (iBytes <= 0)
        iBytes = std::snprintf(szText, sizeof szText, "error %lu", ulError);
    szText[iBytes] = '\0';
    NoteStoreError(szText);
}

void UseUtf8StorePaths(bool bUtf8)
{
    g_uPathCodePage = bUtf8 ? CP_UTF8 : CP_ACP;
}

StoreStatus OpenRegularForReading(const char* szPath, StoreHandle* phFile, int64_t* pllSize)
{
    wchar_t wszPath[WIDE_PATH_SIZE];
    if (!WidePath(szPath, wszPath))
        return STORE_OPEN_FAILED;
    // Sharing read, write and delete lets a file that other programs hold open still be read;
    // OPEN_EXISTING never creates one.
    HANDLE hFile = CreateFileW(wszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return OpenFailure(GetLastError());
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that it is named
    // as a folder rather than as "access denied".
    if (GetFileType(hFile) != FILE_TYPE_DISK) {
        // Pipes, character devices and other non-disk handles are refused.
        NoteStoreError("not a regular file");
        CloseHandle(hFile);
        return STORE_NOT_REGULAR;
    }
    BY_HANDLE_FILE_INFORMATION sInfo;
    if (!GetFileInformationByHandle(hFile, &sInfo)) {
        NoteSystemError(GetLastError());
        CloseHandle(hFile);
        return STORE_OPEN_FAILED;
    }
    // A folder gets through the open thanks to the backup flag and is named here.
    if (sInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        NoteStoreError("a folder, not a file");
        CloseHandle(hFile);
        return STORE_NOT_REGULAR;
    }
    *pllSize = (static_cast<int64_t>(sInfo.nFileSizeHigh) << 32) | sInfo.nFileSizeLow;
    *phFile = reinterpret_cast<StoreHandle>(hFile);
    return STORE_OK;
}

long ReadFromHandle(StoreHandle hFile, void* pBuffer, size_t uSize)
{
    size_t uDone = 0;
    while (uDone < uSize) {
        DWORD dwRead = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(hFile), static_cast<char*>(pBuffer) + uDone,
                      static_cast<DWORD>(uSize - uDone), &dwRead, nullptr)) {
            NoteSystemError(GetLastError());
            return -1;
        }
        // Zero bytes means end of file; the count returned may then be short of uSize.
        if (dwRead == 0)
            break;
        uDone += dwRead;
    }
    return static_cast<long>(uDone);
}

void CloseStoreHandle(StoreHandle hFile)
{
    CloseHandle(reinterpret_cast<HANDLE>(hFile));
}

StoreStatus ResolveConfigFile(const char* szPath, char* szResolved, size_t uSize)
{
    // Names are compared ignoring case by the file system itself.
    if (std::snprintf(szResolved, uSize, "%s", szPath) >= static_cast<int>(uSize)) {
        NoteSystemError(ERROR_FILENAME_EXCED_RANGE);
        return STORE_OPEN_FAILED;
    }
    return STORE_OK;
}

StoreStatus InspectReplacedFile(const char* szPath, ReplacedFile* pFile)
{
    std::memset(pFile, 0, sizeof *pFile);
    wchar_t wszPath[WIDE_PATH_SIZE];
    if (!WidePath(szPath, wszPath))
        return STORE_OPEN_FAILED;
    DWORD dwAttributes = GetFileAttributesW(wszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        DWORD dwError = GetLastError();
        // An absent file may be created; a missing folder is not ERROR_FILE_NOT_FOUND and fails
        // here.
        if (dwError == ERROR_FILE_NOT_FOUND)
            return STORE_OK;
        NoteSystemError(dwError);
        return STORE_OPEN_FAILED;
    }
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        NoteStoreError("a folder, not a file");
        return STORE_NOT_REGULAR;
    }
    // Refused before any temporary exists, so nothing is left to clean up.
    if (dwAttributes & FILE_ATTRIBUTE_READONLY) {
        // What opening it for writing would say.
        NoteSystemError(ERROR_ACCESS_DENIED);
        return STORE_OPEN_FAILED;
    }
    pFile->bExists = true;
    // Only the hidden and system attributes pass to the new file.
    pFile->uAttributes = dwAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    return STORE_OK;
}

StoreStatus CreateTemporaryBeside(const char* szPath, const ReplacedFile* pReplaced, char* szTemporary, size_t uSize,
                                  StoreHandle* phFile)
{
    for (int iAttempt = 0; iAttempt < 100; ++iAttempt) {
        unsigned int uHigh = 0, uLow = 0;
        if (rand_s(&uHigh) != 0 || rand_s(&uLow) != 0) {
            NoteStoreError("no random numbers for a temporary file's name");
            return STORE_OPEN_FAILED;
        }
        // Adds ".<8 hex><8 hex>.tmp", 21 characters, within the 22 WidenFilePath keeps in reserve.
        int iLength = std::snprintf(szTemporary, uSize, "%s.%08x%08x.tmp", szPath, uHigh, uLow);
        if (iLength >= static_cast<int>(uSize)) {
            NoteSystemError(ERROR_FILENAME_EXCED_RANGE);
            return STORE_OPEN_FAILED;
        }
        wchar_t wszTemporary[WIDE_PATH_SIZE];
        if (!WidePath(szTemporary, wszTemporary))
            return STORE_OPEN_FAILED;
        // Zero attributes would mean nothing set; FILE_ATTRIBUTE_NORMAL stands for that case.
        DWORD dwAttributes = pReplaced->uAttributes ? pReplaced->uAttributes : FILE_ATTRIBUTE_NORMAL;
        // CREATE_NEW fails on any existing name rather than opening it, and share mode 0 keeps
        // others out while it is written.
        HANDLE hFile = CreateFileW(wszTemporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, dwAttributes, nullptr);
        if (hFile == INVALID_HANDLE_VALUE) {
            DWORD dwError = GetLastError();
            // A taken name draws fresh random numbers, up to 100 attempts in all.
            if (dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS)
                continue;
            NoteSystemError(dwError);
            return STORE_OPEN_FAILED;
        }
        *phFile = reinterpret_cast<StoreHandle>(hFile);
        return STORE_OK;
    }
    NoteStoreError("no unused name for a temporary file");
    return STORE_OPEN_FAILED;
}

StoreStatus WriteAndClose(StoreHandle hFile, const void* pBytes, size_t uSize, bool)
{
    HANDLE h = reinterpret_cast<HANDLE>(hFile);
    DWORD dwWritten = 0;
    // One WriteFile call; writing fewer bytes than asked counts as a failure.
    bool bWritten = WriteFile(h, pBytes, static_cast<DWORD>(uSize), &dwWritten, nullptr) && dwWritten == uSize;
    // A short write can report success with no error code, so it is given ERROR_DISK_FULL.
    if (!bWritten)
        NoteSystemError(GetLastError() ? GetLastError() : ERROR_DISK_FULL);
    // Flushed whether or not the caller will flush later: Windows offers no
    // flush of a whole volume to an ordinary user.
    bool bFlushed = bWritten && FlushFileBuffers(h);
    if (bWritten && !bFlushed)
        NoteSystemError(GetLastError());
    // Closed on every path, whatever failed before; a close failure is noted only when nothing
    // failed earlier.
    bool bClosed = CloseHandle(h) != 0;
    if (bFlushed && !bClosed)
        NoteSystemError(GetLastError());
    return bWritten && bFlushed && bClosed ? STORE_OK : STORE_WRITE_FAILED;
}

StoreStatus MoveOver(const char* szFrom, const char* szTo, bool)
{
    wchar_t wszFrom[WIDE_PATH_SIZE], wszTo[WIDE_PATH_SIZE];
    if (!WidePath(szFrom, wszFrom) || !WidePath(szTo, wszTo))
        return STORE_REPLACE_FAILED;
    // Replaces an existing target in one call; MOVEFILE_WRITE_THROUGH returns only after the move
    // is flushed, so bDurable has nothing to add.
    if (!MoveFileExW(wszFrom, wszTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        NoteSystemError(GetLastError());
        return STORE_REPLACE_FAILED;
    }
    return STORE_OK;
}

void RemoveStoreFile(const char* szPath)
{
    wchar_t wszPath[WIDE_PATH_SIZE];
    // Removal runs after a failure has been noted, so the last error and the store reason are
    // saved here and put back at the end.
    DWORD dwError = GetLastError();
    // A path that will not convert is left alone and nothing is removed.
    if (MultiByteToWideChar(g_uPathCodePage, 0, szPath, -1, wszPath, WIDE_PATH_SIZE) > 0) {
        char szSaved[512];
        std::snprintf(szSaved, sizeof szSaved, "%s", LastStoreError());
        if (WidePath(szPath, wszPath))
            DeleteFileW(wszPath);
        // Restores the reason even if WidePath noted one of its own.
        NoteStoreError(szSaved);
    }
    SetLastError(dwError);
}

// Nothing is left to flush, so this always succeeds.
StoreStatus FlushFileSystemOf(const char*)
{
    // Each file was flushed before it was closed.
    return STORE_OK;
}
