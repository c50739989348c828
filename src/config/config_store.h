// The configuration file store: moves a FactoryConfig between memory and the
// scrambled file "CFG_FTP.bin". Diagnostic lines go to the given stream
// (standard output for the dialog; none for callers that report by themselves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "factory_config.h"
#include "store_status.h"

// Room of the save folder text, NUL included: the platform's MAX_PATH.
enum { CONFIG_SAVE_PATH_SIZE = 260 };

// Room of any path the store takes, NUL included (Linux's PATH_MAX).
enum { CONFIG_PATH_SIZE = 4096 };

#define CONFIG_FILE_NAME "CFG_FTP.bin"

// The save folder of the dialog. Starts as "C:\".
extern char g_szSavePath[CONFIG_SAVE_PATH_SIZE];

// How a save reaches the medium.
enum StoreDurability {
    STORE_DURABLE,       // on the medium before the save returns
    STORE_FLUSHED_LATER, // the caller flushes the file system once for many saves
};

// "<folder>\CFG_FTP.bin" on Windows, "<folder>/CFG_FTP.bin" elsewhere, into
// szPath. False (and szPath empty) when it does not fit.
bool FormConfigFilePath(const char* szFolder, char* szPath, size_t uSize);

// Size of the file in bytes, or 0 (with "File not exist!") if it will not open
// or is not a regular file.
int32_t GetConfigFileSize(const char* szPath);

// Reads and unscrambles the file at szPath into *pConfig. *pConfig changes only
// on STORE_OK. pDiag may be null. A FIFO or device is refused, never waited on.
StoreStatus ReadConfigFile(const char* szPath, FactoryConfig* pConfig, FILE* pDiag);

// Scrambles a copy of *pConfig and writes it to a new temporary file beside
// szPath (or beside the file a symbolic link there names), which then
// replaces it, keeping its permissions. On failure the old file keeps its
// bytes and the temporary is removed. pDiag may be null.
StoreStatus WriteConfigFile(const char* szPath, const FactoryConfig* pConfig, FILE* pDiag,
                            StoreDurability eDurability = STORE_DURABLE);

// Reads szPath back and compares it with *pConfig: STORE_OK when it holds
// exactly that record, STORE_VERIFY_FAILED when it differs.
StoreStatus VerifyConfigFile(const char* szPath, const FactoryConfig* pConfig);

// Reads at most uSize bytes of any regular file (for callers that show what
// is there, whatever its size); *pllSize gets the file's full size.
StoreStatus ReadFileStart(const char* szPath, void* pBuffer, size_t uSize, size_t* puRead, int64_t* pllSize);

// Flushes everything written on the file system that holds szFolder to its
// medium: one flush for many saves made with STORE_FLUSHED_LATER.
StoreStatus FlushFileSystemOf(const char* szFolder);

// Paths given to the store are in the ANSI code page on Windows unless this
// says UTF-8 (a command line's wide arguments reach every name that way).
// Without effect elsewhere, where paths are bytes.
void UseUtf8StorePaths(bool bUtf8);

// g_sFactoryConfig <-> g_szSavePath, diagnostics on standard output.
// Both return 1 on success and 0 on failure; a failure changes neither the
// record nor an existing file. A save is on the medium before it returns 1.
int LoadConfig();
int SaveConfig();
