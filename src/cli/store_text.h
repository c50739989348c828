// The store's failures in words, for messages: what failed, on which file,
// and the system's reason.
#pragma once

#include <string>

#include "config_store.h"
#include "config_text.h"

// "cannot <verb> PATH: <reason>", or "PATH is not a regular file" and the like.
inline std::string StoreFailureText(const char* szVerb, const std::string& strPath, StoreStatus eStatus)
{
    std::string strReason = LastStoreError();
    if (eStatus == STORE_NOT_REGULAR)
        return strPath + " is " + (strReason.empty() ? "not a regular file" : strReason);
    if (strReason.empty()) {
        switch (eStatus) {
        case STORE_MISSING:
            strReason = "no such file";
            break;
        case STORE_BAD_SIZE:
            strReason = "the file is not 308 bytes";
            break;
        case STORE_READ_FAILED:
            strReason = "the file could not be read in full";
            break;
        case STORE_VERIFY_FAILED:
            strReason = "the file read back differs from what was written";
            break;
        default:
            strReason = "unknown failure";
            break;
        }
    }
    return std::string("cannot ") + szVerb + " " + strPath + ": " + strReason;
}

// Empty when the path names a regular file that opens for reading; else why
// not, as StoreFailureText says it ("PATH is a folder, not a file", "cannot
// read PATH: No such file or directory"). Opens without blocking on a FIFO.
inline std::string RegularFileProblem(const std::string& strPath)
{
    char chNone;
    size_t uRead = 0;
    int64_t llSize = 0;
    StoreStatus eStatus = ReadFileStart(strPath.c_str(), &chNone, 0, &uRead, &llSize);
    return eStatus == STORE_OK ? std::string() : StoreFailureText("read", strPath, eStatus);
}
