// POSIX file operations of the store. Saves may happen in folders other users
// can write to (a shared card reader's mount, /tmp), so nothing here opens a
// name that someone else could have planted.
#include "file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path ("." for a bare name) and the name part.
void SplitPath(const char* szPath, char* szFolder, size_t uFolderSize, const char** pszName)
{
    const char* pSlash = std::strrchr(szPath, '/');
    if (!pSlash) {
        std::snprintf(szFolder, uFolderSize, ".");
        *pszName = szPath;
        return;
    }
    size_t uLength = pSlash == szPath ? 1 : static_cast<size_t>(pSlash - szPath);
    std::snprintf(szFolder, uFolderSize, "%.*s", static_cast<int>(uLength), szPath);
    *pszName = pSlash + 1;
}

bool Copy(const char* szFrom, char* szTo, size_t uSize)
{
    if (std::snprintf(szTo, uSize, "%s", szFrom) >= static_cast<int>(uSize)) {
        NoteSystemError(ENAMETOOLONG);
        return false;
    }
    return true;
}

// A link in a folder that others may write to is followed only when it
// belongs to us or to the folder's owner (the kernel's protected_symlinks
// rule, which covers sticky folders only and may be off): otherwise anyone
// could point our save at a file of ours.
bool MayFollowLink(const char* szFolder, const struct stat& sLink)
{
    struct stat sFolder;
    if (stat(szFolder, &sFolder) != 0)
        return false;
    bool bShared = (sFolder.st_mode & S_IWOTH) != 0;
    return !bShared || sLink.st_uid == geteuid() || sLink.st_uid == sFolder.st_uid;
}

// The one name in szFolder that equals szName but for ASCII case.
StoreStatus FindCaseVariant(const char* szFolder, const char* szName, char* szFound, size_t uSize)
{
    szFound[0] = '\0';
    DIR* pDir = opendir(szFolder);
    if (!pDir)
        return STORE_MISSING;
    char szNames[512] = "";
    int iFound = 0;
    for (struct dirent* pEntry; (pEntry = readdir(pDir)) != nullptr;) {
        if (strcasecmp(pEntry->d_name, szName) != 0)
            continue;
        if (iFound++ == 0)
            std::snprintf(szFound, uSize, "%s", pEntry->d_name);
        size_t uUsed = std::strlen(szNames);
        std::snprintf(szNames + uUsed, sizeof szNames - uUsed, "%s%s", uUsed ? ", " : "", pEntry->d_name);
    }
    closedir(pDir);
    if (iFound > 1) {
        char szReason[600];
        std::snprintf(szReason, sizeof szReason, "several files differ from %s only in case: %s", szName, szNames);
        NoteStoreError(szReason);
        return STORE_OPEN_FAILED;
    }
    return iFound ? STORE_OK : STORE_MISSING;
}

// Opens a folder and flushes it (fsync: its entries; syncfs: its whole file system).
StoreStatus FlushFolder(const char* szFolder, int (*pfnFlush)(int))
{
    int fd = open(szFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || pfnFlush(fd) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        if (fd >= 0)
            close(fd);
        return STORE_WRITE_FAILED;
    }
    close(fd);
    return STORE_OK;
}

} // namespace

void NoteSystemError(unsigned long ulError)
{
    NoteStoreError(std::strerror(static_cast<int>(ulError)));
}

void UseUtf8StorePaths(bool) {}

StoreStatus OpenRegularForReading(const char* szPath, StoreHandle* phFile, int64_t* pllSize)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = open(szPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int iError = errno;
        NoteSystemError(static_cast<unsigned long>(iError));
        return iError == ENOENT ? STORE_MISSING : STORE_OPEN_FAILED;
    }
    struct stat sInfo;
    if (fstat(fd, &sInfo) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        close(fd);
        return STORE_OPEN_FAILED;
    }
    if (!S_ISREG(sInfo.st_mode)) {
        NoteStoreError(S_ISDIR(sInfo.st_mode) ? "a folder, not a file" : "not a regular file");
        close(fd);
        return STORE_NOT_REGULAR;
    }
    // Reads of a regular file do not block; clear the flag all the same.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *pllSize = static_cast<int64_t>(sInfo.st_size);
    *phFile = fd;
    return STORE_OK;
}

long ReadFromHandle(StoreHandle hFile, void* pBuffer, size_t uSize)
{
    size_t uDone = 0;
    while (uDone < uSize) {
        ssize_t iRead = read(static_cast<int>(hFile), static_cast<char*>(pBuffer) + uDone, uSize - uDone);
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0) {
            NoteSystemError(static_cast<unsigned long>(errno));
            return -1;
        }
        if (iRead == 0)
            break;
        uDone += static_cast<size_t>(iRead);
    }
    return static_cast<long>(uDone);
}

void CloseStoreHandle(StoreHandle hFile)
{
    close(static_cast<int>(hFile));
}

StoreStatus ResolveConfigFile(const char* szPath, char* szResolved, size_t uSize)
{
    char szFolder[4096];
    const char* szName;
    SplitPath(szPath, szFolder, sizeof szFolder, &szName);

    struct stat sInfo;
    if (lstat(szPath, &sInfo) != 0) {
        // A card written on Windows may hold the file's name in another
        // case; other names are taken as given.
        if (errno != ENOENT || strcasecmp(szName, CONFIG_FILE_NAME) != 0)
            return Copy(szPath, szResolved, uSize) ? STORE_OK : STORE_OPEN_FAILED;
        char szVariant[256];
        StoreStatus eStatus = FindCaseVariant(szFolder, szName, szVariant, sizeof szVariant);
        if (eStatus == STORE_OPEN_FAILED)
            return eStatus;
        if (eStatus == STORE_MISSING)
            return Copy(szPath, szResolved, uSize) ? STORE_OK : STORE_OPEN_FAILED;
        char szVariantPath[4096];
        int iLength = std::snprintf(szVariantPath, sizeof szVariantPath, "%.*s%s", static_cast<int>(szName - szPath),
                                    szPath, szVariant);
        if (iLength >= static_cast<int>(sizeof szVariantPath)) {
            NoteSystemError(ENAMETOOLONG);
            return STORE_OPEN_FAILED;
        }
        if (lstat(szVariantPath, &sInfo) != 0 || !S_ISLNK(sInfo.st_mode))
            return Copy(szVariantPath, szResolved, uSize) ? STORE_OK : STORE_OPEN_FAILED;
        return ResolveConfigFile(szVariantPath, szResolved, uSize);
    }
    if (!S_ISLNK(sInfo.st_mode))
        return Copy(szPath, szResolved, uSize) ? STORE_OK : STORE_OPEN_FAILED;

    if (!MayFollowLink(szFolder, sInfo)) {
        NoteStoreError("it is a symbolic link that another user made in a folder open to all");
        return STORE_OPEN_FAILED;
    }
    char szTarget[PATH_MAX];
    if (!realpath(szPath, szTarget)) {
        // A dangling link: creating its target would write where the link's
        // maker chose.
        NoteSystemError(static_cast<unsigned long>(errno));
        return STORE_OPEN_FAILED;
    }
    return Copy(szTarget, szResolved, uSize) ? STORE_OK : STORE_OPEN_FAILED;
}

StoreStatus InspectReplacedFile(const char* szPath, ReplacedFile* pFile)
{
    std::memset(pFile, 0, sizeof *pFile);
    pFile->uMode = 0600; // the file holds a password
    struct stat sInfo;
    if (lstat(szPath, &sInfo) != 0) {
        if (errno == ENOENT)
            return STORE_OK;
        NoteSystemError(static_cast<unsigned long>(errno));
        return STORE_OPEN_FAILED;
    }
    if (!S_ISREG(sInfo.st_mode)) {
        NoteStoreError(S_ISDIR(sInfo.st_mode) ? "a folder, not a file" : "not a regular file");
        return STORE_NOT_REGULAR;
    }
    // Writing in place would be refused; so is replacing (root may, as with fopen).
    if (faccessat(AT_FDCWD, szPath, W_OK, AT_EACCESS) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        return STORE_OPEN_FAILED;
    }
    pFile->bExists = true;
    pFile->uMode = static_cast<uint32_t>(sInfo.st_mode & 07777);
    pFile->uOwner = static_cast<uint32_t>(sInfo.st_uid);
    pFile->uGroup = static_cast<uint32_t>(sInfo.st_gid);
    return STORE_OK;
}

StoreStatus CreateTemporaryBeside(const char* szPath, const ReplacedFile* pReplaced, char* szTemporary, size_t uSize,
                                  StoreHandle* phFile)
{
    for (int iAttempt = 0; iAttempt < 100; ++iAttempt) {
        unsigned char abyRandom[8];
        if (getrandom(abyRandom, sizeof abyRandom, 0) != static_cast<ssize_t>(sizeof abyRandom)) {
            NoteSystemError(static_cast<unsigned long>(errno));
            return STORE_OPEN_FAILED;
        }
        int iLength = std::snprintf(szTemporary, uSize, "%s.%02x%02x%02x%02x%02x%02x%02x%02x.tmp", szPath, abyRandom[0],
                                    abyRandom[1], abyRandom[2], abyRandom[3], abyRandom[4], abyRandom[5], abyRandom[6],
                                    abyRandom[7]);
        if (iLength >= static_cast<int>(uSize)) {
            NoteSystemError(ENAMETOOLONG);
            return STORE_OPEN_FAILED;
        }
        int fd = open(szTemporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            NoteSystemError(static_cast<unsigned long>(errno));
            return STORE_OPEN_FAILED;
        }
        if (pReplaced->bExists) {
            // Owner first: a change of owner clears set-id bits that the
            // mode then restores. Only root may give a file away; others
            // keep what they can (the group, if they are in it).
            if (fchown(fd, pReplaced->uOwner, pReplaced->uGroup) != 0)
                (void)!fchown(fd, static_cast<uid_t>(-1), pReplaced->uGroup);
            fchmod(fd, static_cast<mode_t>(pReplaced->uMode));
        }
        *phFile = fd;
        return STORE_OK;
    }
    NoteStoreError("no unused name for a temporary file");
    return STORE_OPEN_FAILED;
}

StoreStatus WriteAndClose(StoreHandle hFile, const void* pBytes, size_t uSize, bool bDurable)
{
    int fd = static_cast<int>(hFile);
    size_t uDone = 0;
    while (uDone < uSize) {
        ssize_t iWritten = write(fd, static_cast<const char*>(pBytes) + uDone, uSize - uDone);
        if (iWritten < 0 && errno == EINTR)
            continue;
        if (iWritten <= 0) {
            NoteSystemError(static_cast<unsigned long>(iWritten < 0 ? errno : ENOSPC));
            close(fd);
            return STORE_WRITE_FAILED;
        }
        uDone += static_cast<size_t>(iWritten);
    }
    if (bDurable && fsync(fd) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        close(fd);
        return STORE_WRITE_FAILED;
    }
    if (close(fd) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        return STORE_WRITE_FAILED;
    }
    return STORE_OK;
}

StoreStatus MoveOver(const char* szFrom, const char* szTo, bool bDurable)
{
    if (rename(szFrom, szTo) != 0) {
        NoteSystemError(static_cast<unsigned long>(errno));
        return STORE_REPLACE_FAILED;
    }
    if (!bDurable)
        return STORE_OK;
    char szFolder[4096];
    const char* szName;
    SplitPath(szTo, szFolder, sizeof szFolder, &szName);
    return FlushFolder(szFolder, fsync);
}

void RemoveStoreFile(const char* szPath)
{
    unlink(szPath);
}

StoreStatus FlushFileSystemOf(const char* szFolder)
{
    return FlushFolder(szFolder, syncfs);
}
