// The configuration file store. The diagnostic lines keep their historic
// texts (typos included); tools and support staff grep for them. Paths live
// in fixed buffers: the store is linked into the dialog, which stays small.
#include "config_store.h"

#include <cstring>

#include "config_codec.h"
#include "platform/file_system.h"

// The folder LoadConfig and SaveConfig pass to FormConfigFilePath; it holds 259 characters and a
// NUL.
char g_szSavePath[CONFIG_SAVE_PATH_SIZE] = "C:\\";

#ifdef _WIN32
#define CONFIG_PATH_SEPARATOR "\\"
#else
// A backslash is an ordinary file-name character here, so join with "/".
#define CONFIG_PATH_SEPARATOR "/"
#endif

namespace {

// Closes each save's block of diagnostics, after the failure line in FailedSave or on success at
// the end of WriteConfigFile.
const char kUnderscoreLine[] = "________________________________________________\n";

// One reason buffer for the whole process: each note overwrites the previous one, and Read, Write
// and ReadFileStart clear it first so a stale reason is never reported for a later call.
char g_szStoreError[512];

// Prints through "%s" so a '%' in a fixed text is not taken as a conversion; a null stream drops
// the line.
void Diag(FILE* pDiag, const char* szFormat)
{
    if (pDiag)
        std::fprintf(pDiag, "%s", szFormat);
}

// Hands the format straight to fprintf, so it serves only the literal formats written in this
// file.
template <typename... Args>
void Diag(FILE* pDiag, const char* szFormat, Args... args)
{
    if (pDiag)
        std::fprintf(pDiag, szFormat, args...);
}

// Opens and measures the file; a file that will not open, or is not a
// regular file, reads as "File not exist!" and size 0.
int32_t MeasureConfigFile(const char* szPath, FILE* pDiag, StoreStatus* peStatus)
{
    // Opens only to learn the size; *peStatus lets ReadConfigFile tell a missing file
    // (STORE_MISSING) from one that is not regular.
    StoreHandle hFile;
    int64_t llSize = 0;
    *peStatus = OpenRegularForReading(szPath, &hFile, &llSize);
    if (*peStatus != STORE_OK) {
        Diag(pDiag, "File not exist!\n");
        return 0;
    }
    // Closed at once; ReadConfigFile opens the file again to read it, which is why its read takes
    // one byte more than a record.
    CloseStoreHandle(hFile);
    // A size beyond the 32-bit range is simply not 308.
    return (llSize < 0 || llSize > INT32_MAX) ? -1 : static_cast<int32_t>(llSize);
}

// Prints the failure line with the caller's path, then the closing line, and hands eStatus back so
// each failure path returns in one statement.
StoreStatus FailedSave(FILE* pDiag, const char* szLineFormat, const char* szPath, StoreStatus eStatus)
{
    Diag(pDiag, szLineFormat, szPath);
    Diag(pDiag, kUnderscoreLine);
    return eStatus;
}

} // namespace

const char* LastStoreError()
{
    return g_szStoreError;
}

void NoteStoreError(const char* szReason)
{
    // A reason longer than 511 bytes is cut to fit, always with a NUL.
    std::snprintf(g_szStoreError, sizeof g_szStoreError, "%s", szReason);
}

void ClearStoreError()
{
    g_szStoreError[0] = '\0';
}

// Joins folder, separator and CONFIG_FILE_NAME; for example "/mnt/card" gives
// "/mnt/card/CFG_FTP.bin", 21 characters, which needs a szPath of at least 22 bytes.
bool FormConfigFilePath(const char* szFolder, char* szPath, size_t uSize)
{
    int iLength = std::snprintf(szPath, uSize, "%s" CONFIG_PATH_SEPARATOR CONFIG_FILE_NAME, szFolder);
    // snprintf returns the length it wanted, so a value of uSize or more means the text was cut;
    // the path is emptied so no caller goes on with a cut name.
    if (iLength < 0 || static_cast<size_t>(iLength) >= uSize) {
        szPath[0] = '\0';
        return false;
    }
    return true;
}

int32_t GetConfigFileSize(const char* szPath)
{
    StoreStatus eStatus;
    // Diagnostics always go to standard output and the status is dropped, so a missing file and a
    // folder both give 0, and a size beyond INT32_MAX gives -1.
    return MeasureConfigFile(szPath, stdout, &eStatus);
}

StoreStatus ReadConfigFile(const char* szPath, FactoryConfig* pConfig, FILE* pDiag)
{
    ClearStoreError();
    Diag(pDiag, "sizeof = %d\n", static_cast<int>(sizeof(FactoryConfig)));

    char szFile[CONFIG_PATH_SIZE];
    // On POSIX the path may become a link's target or a case variant; a failure here still prints
    // "File not exist!" and keeps its own status.
    StoreStatus eStatus = ResolveConfigFile(szPath, szFile, sizeof szFile);
    int32_t iSize = 0;
    if (eStatus == STORE_OK)
        iSize = MeasureConfigFile(szFile, pDiag, &eStatus);
    else
        Diag(pDiag, "File not exist!\n");
    Diag(pDiag, "iGetFileSize = %d\n", static_cast<int>(iSize));
    // Only exactly 308 bytes passes: a 307-byte file gives STORE_BAD_SIZE with a reason, while a
    // missing file returns its own STORE_MISSING.
    if (eStatus != STORE_OK || iSize != CONFIG_RECORD_SIZE) {
        Diag(pDiag, "File szie != struct size!\n");
        if (eStatus == STORE_OK)
            NoteStoreError("the file is not 308 bytes");
        return eStatus == STORE_OK ? STORE_BAD_SIZE : eStatus;
    }

    StoreHandle hFile;
    int64_t llSize = 0;
    eStatus = OpenRegularForReading(szFile, &hFile, &llSize);
    if (eStatus != STORE_OK) {
        Diag(pDiag, "Open file - \"%s\" err!\n", szPath);
        // Missing at this point means the file went away after it was measured, so it is reported
        // as a failed open.
        return eStatus == STORE_MISSING ? STORE_OPEN_FAILED : eStatus;
    }
    Diag(pDiag, "Open file - \"%s\" success!\n", szPath);

    // Read into a buffer of our own, one byte more than a record: the file
    // may have shrunk or grown since it was measured, and neither may leave a
    // half-filled or foreign record.
    unsigned char abyImage[CONFIG_RECORD_SIZE + 1];
    // Asks for 309 bytes: a file grown to 400 yields 309 and one shrunk to 300 yields 300, and
    // either differs from 308.
    long lRead = ReadFromHandle(hFile, abyImage, sizeof abyImage);
    CloseStoreHandle(hFile);
    if (lRead != CONFIG_RECORD_SIZE) {
        // A result of -1 already left a system reason from ReadFromHandle, which this does not
        // overwrite.
        if (lRead >= 0)
            NoteStoreError("the file changed size while it was read");
        Diag(pDiag, "Read file - \"%s\" err!\n", szPath);
        return STORE_READ_FAILED;
    }

    // Decoding happens in the local buffer, so every earlier return leaves *pConfig as it was.
    DecodeConfig(abyImage, CONFIG_RECORD_SIZE);
    std::memcpy(pConfig, abyImage, CONFIG_RECORD_SIZE);

    // szDebugUrl may lack a NUL; "%.*s" stops at its 61 bytes, and the buffer has room for those
    // and a NUL.
    char szUrl[sizeof pConfig->szDebugUrl + 1];
    std::snprintf(szUrl, sizeof szUrl, "%.*s", static_cast<int>(sizeof pConfig->szDebugUrl), pConfig->szDebugUrl);
    Diag(pDiag, "g_sFactoryConfig.bySelectBy =%d\n", static_cast<int>(pConfig->bySelectBy));
    Diag(pDiag, "g_sFactoryConfig.uwDebugPort=%d\n", static_cast<int>(pConfig->uwDebugPort));
    Diag(pDiag, "g_sFactoryConfig.szDebugUrl =%s\n", szUrl);
    return STORE_OK;
}

StoreStatus WriteConfigFile(const char* szPath, const FactoryConfig* pConfig, FILE* pDiag, StoreDurability eDurability)
{
    ClearStoreError();
    bool bDurable = eDurability == STORE_DURABLE;

    char szTarget[CONFIG_PATH_SIZE];
    ReplacedFile sReplaced;
    // The target is inspected after resolving, so a link's target or a case variant is the file
    // checked for being absent, regular and writable.
    StoreStatus eStatus = ResolveConfigFile(szPath, szTarget, sizeof szTarget);
    if (eStatus == STORE_OK)
        eStatus = InspectReplacedFile(szTarget, &sReplaced);
    // The 32 extra bytes hold the ".<16 hex digits>.tmp" suffix, 21 characters.
    char szTemporary[CONFIG_PATH_SIZE + 32];
    StoreHandle hFile;
    if (eStatus == STORE_OK)
        eStatus = CreateTemporaryBeside(szTarget, &sReplaced, szTemporary, sizeof szTemporary, &hFile);
    if (eStatus != STORE_OK)
        return FailedSave(pDiag, "Open file - \"%s\" err!\n", szPath, eStatus);
    Diag(pDiag, "Open file - \"%s\" success!\n", szPath);

    // The record itself stays plain; only this copy is scrambled.
    unsigned char abyImage[CONFIG_RECORD_SIZE];
    std::memcpy(abyImage, pConfig, CONFIG_RECORD_SIZE);
    EncodeConfig(abyImage, CONFIG_RECORD_SIZE);
    if (WriteAndClose(hFile, abyImage, sizeof abyImage, bDurable) != STORE_OK) {
        // Removed so a failed write leaves only the old file behind.
        RemoveStoreFile(szTemporary);
        return FailedSave(pDiag, "Write file - \"%s\" err!\n", szPath, STORE_WRITE_FAILED);
    }

    eStatus = MoveOver(szTemporary, szTarget, bDurable);
    // The rename failed, so the target still holds its old bytes and only the temporary has to go.
    if (eStatus == STORE_REPLACE_FAILED) {
        RemoveStoreFile(szTemporary);
        return FailedSave(pDiag, "Replace file - \"%s\" err!\n", szPath, eStatus);
    }
    if (eStatus != STORE_OK) // in place, but its folder entry is not known to be on the medium
        return FailedSave(pDiag, "Write file - \"%s\" err!\n", szPath, eStatus);

    Diag(pDiag, kUnderscoreLine);
    return STORE_OK;
}

StoreStatus VerifyConfigFile(const char* szPath, const FactoryConfig* pConfig)
{
    FactoryConfig sReadBack;
    // Silent read through the same decoding, so the plain record can be compared byte for byte.
    StoreStatus eStatus = ReadConfigFile(szPath, &sReadBack, nullptr);
    if (eStatus != STORE_OK)
        return eStatus;
    // All 308 bytes count, reserved bytes and bytes after each text's NUL included.
    if (std::memcmp(&sReadBack, pConfig, CONFIG_RECORD_SIZE) != 0) {
        NoteStoreError("the file read back differs from what was written");
        return STORE_VERIFY_FAILED;
    }
    return STORE_OK;
}

StoreStatus ReadFileStart(const char* szPath, void* pBuffer, size_t uSize, size_t* puRead, int64_t* pllSize)
{
    ClearStoreError();
    char szFile[CONFIG_PATH_SIZE];
    StoreStatus eStatus = ResolveConfigFile(szPath, szFile, sizeof szFile);
    StoreHandle hFile;
    if (eStatus == STORE_OK)
        eStatus = OpenRegularForReading(szFile, &hFile, pllSize);
    if (eStatus != STORE_OK)
        return eStatus;
    // No size check: a file shorter than uSize gives a short count and STORE_OK, and *pllSize
    // reports the full size.
    long lRead = ReadFromHandle(hFile, pBuffer, uSize);
    CloseStoreHandle(hFile);
    if (lRead < 0)
        return STORE_READ_FAILED;
    *puRead = static_cast<size_t>(lRead);
    return STORE_OK;
}

int LoadConfig()
{
    char szPath[CONFIG_PATH_SIZE];
    // A folder too long for the path fails with 0 and prints nothing.
    if (!FormConfigFilePath(g_szSavePath, szPath, sizeof szPath))
        return 0;
    return ReadConfigFile(szPath, &g_sFactoryConfig, stdout) == STORE_OK ? 1 : 0;
}

int SaveConfig()
{
    char szPath[CONFIG_PATH_SIZE];
    if (!FormConfigFilePath(g_szSavePath, szPath, sizeof szPath))
        return 0;
    // Uses the default STORE_DURABLE, so the file and its folder entry are flushed before 1 is
    // returned.
    return WriteConfigFile(szPath, &g_sFactoryConfig, stdout) == STORE_OK ? 1 : 0;
}
