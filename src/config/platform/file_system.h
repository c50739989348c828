// What the store asks of the file system, in the forms each platform needs:
// opens that never block and take only regular files, exclusive temporary
// files, replacement that keeps the old file's permissions, and flushes to
// the medium. Every failure leaves its reason for LastStoreError().
#pragma once

#include <cstddef>
#include <cstdint>

#include "config_store.h"

// An open file: a descriptor on POSIX, a HANDLE on Windows.
typedef intptr_t StoreHandle;

// Opens an existing file for reading without blocking (a FIFO or a device
// never holds the caller up). Only a regular file is opened; *pllSize gets
// its size. STORE_MISSING is "no such file" and nothing else.
StoreStatus OpenRegularForReading(const char* szPath, StoreHandle* phFile, int64_t* pllSize);

// Reads up to uSize bytes, retrying short reads. Returns the count, or -1.
long ReadFromHandle(StoreHandle hFile, void* pBuffer, size_t uSize);

void CloseStoreHandle(StoreHandle hFile);

// The file a save must write: szPath itself, the target of a symbolic link
// at szPath, or, where a CFG_FTP.bin is absent, the one file beside it whose
// name differs from it only in ASCII case. Fails for an ambiguous case, a link
// that dangles or that another user planted in a shared folder.
StoreStatus ResolveConfigFile(const char* szPath, char* szResolved, size_t uSize);

// What a replacement keeps of the file it replaces.
struct ReplacedFile {
    bool bExists;
    uint32_t uMode;  // POSIX permission bits
    uint32_t uOwner; // POSIX owner and group
    uint32_t uGroup;
    uint32_t uAttributes; // Windows attributes to carry over (hidden, system)
};

// Checks that szPath may be replaced: absent, or a regular file the process
// may write (a read-only file is refused as a failed open for writing would be).
StoreStatus InspectReplacedFile(const char* szPath, ReplacedFile* pFile);

// Creates a new temporary file beside szPath, exclusively, under a name
// nobody can guess ahead; an existing name of any kind is never opened. It
// gets the permissions of *pReplaced (owner-only for a new file).
StoreStatus CreateTemporaryBeside(const char* szPath, const ReplacedFile* pReplaced, char* szTemporary, size_t uSize,
                                  StoreHandle* phFile);

// Writes all bytes, flushes them to the medium when bDurable (always on
// Windows, where a later flush of the whole volume is not to be had), closes.
StoreStatus WriteAndClose(StoreHandle hFile, const void* pBytes, size_t uSize, bool bDurable);

// Moves szFrom over szTo in one step; when bDurable, the folder's new entry
// is on the medium before it returns.
StoreStatus MoveOver(const char* szFrom, const char* szTo, bool bDurable);

// Removes a file; failures are ignored (and leave LastStoreError() as it was).
void RemoveStoreFile(const char* szPath);

// FlushFileSystemOf() and UseUtf8StorePaths() are declared in config_store.h.

#ifdef _WIN32
// Longest path the store takes, in UTF-16 units, NUL included.
enum { WIDE_PATH_SIZE = 4200 };

// szPath (in code page uCodePage) in the form the wide file functions take:
// widened, and where it would reach MAX_PATH (with room for a temporary
// file's longer name) made absolute and given the "\\?\" prefix. wszPath
// holds WIDE_PATH_SIZE units. False, with the reason noted, when it cannot be.
bool WidenFilePath(const char* szPath, unsigned uCodePage, wchar_t* wszPath);
#endif
