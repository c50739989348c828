// The outcomes of the store's operations, and the system's reason for the
// last failure, for callers that tell the user why.
#pragma once

enum StoreStatus {
    STORE_OK,
    STORE_MISSING,        // no such file
    STORE_BAD_SIZE,       // not exactly 308 bytes
    STORE_NOT_REGULAR,    // a folder, FIFO, device or other non-regular file
    STORE_OPEN_FAILED,    // it (or, saving, its temporary) would not open
    STORE_READ_FAILED,    // fewer than 308 bytes could be read
    STORE_WRITE_FAILED,   // writing, flushing or closing the temporary failed
    STORE_REPLACE_FAILED, // the temporary could not replace the file
    STORE_VERIFY_FAILED,  // the file read back is not what was written
};

// The reason of the last failure, in the system's words where it gave one
// ("Permission denied"); empty after a success. Points to a static buffer.
const char* LastStoreError();

// For the platform code: records a reason, or the system's text for an
// error number (errno on POSIX, GetLastError() on Windows).
void NoteStoreError(const char* szReason);
void NoteSystemError(unsigned long ulError);
void ClearStoreError();
