// The record's fields as data: name, offset, size and kind of each, in file
// order. Everything that lists the fields (ftpcfg's show and verify, the
// fuzz seed generator's check) reads this one table; the static_asserts
// below hold it to the structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "factory_config.h"

enum FieldKind {
    FIELD_TRANSFER_TYPE, // bySelectBy: SELECT_SFTP or SELECT_FTP
    FIELD_NUMBER,        // a plain unsigned number: reserved bytes, the port
    FIELD_FLAG,          // zero off, anything else on
    FIELD_DIR_MODE,      // iFtpDirMode: FTP_DIR_ROOT or FTP_DIR_SPECIFY
    FIELD_TEXT,          // NUL-terminated 8-bit text within its width
};

struct RecordField {
    const char* szName;
    size_t uOffset;
    size_t uSize;
    FieldKind eKind;
};

// name, offset, size, kind: the one list of the fields, in file order.
#define FTPCONFIG_RECORD_FIELDS(FIELD)           \
    FIELD(bySelectBy, 0, 1, FIELD_TRANSFER_TYPE) \
    FIELD(byReserved1, 1, 1, FIELD_NUMBER)       \
    FIELD(uwDebugPort, 2, 2, FIELD_NUMBER)       \
    FIELD(szDebugUrl, 4, 61, FIELD_TEXT)         \
    FIELD(byUrl1Enable, 65, 1, FIELD_FLAG)       \
    FIELD(szUrl1, 66, 62, FIELD_TEXT)            \
    FIELD(iFtpDirMode, 128, 4, FIELD_DIR_MODE)   \
    FIELD(szFtpDir, 132, 32, FIELD_TEXT)         \
    FIELD(byReserved2, 164, 1, FIELD_NUMBER)     \
    FIELD(szFtpServer, 165, 61, FIELD_TEXT)      \
    FIELD(szFtpUser, 226, 49, FIELD_TEXT)        \
    FIELD(szFtpPassword, 275, 33, FIELD_TEXT)

#define FTPCONFIG_FIELD_ENTRY(name, offset, size, kind) {#name, offset, size, kind},
constexpr RecordField kRecordFields[] = {FTPCONFIG_RECORD_FIELDS(FTPCONFIG_FIELD_ENTRY)};
#undef FTPCONFIG_FIELD_ENTRY

// Each entry is the structure's member of that name, where the structure has it.
#define FTPCONFIG_FIELD_CHECK(name, offset, size, kind)                                               \
    static_assert(offsetof(FactoryConfig, name) == (offset) && sizeof(FactoryConfig::name) == (size), \
                  #name " is at its offset with its size");
FTPCONFIG_RECORD_FIELDS(FTPCONFIG_FIELD_CHECK)
#undef FTPCONFIG_FIELD_CHECK

// Each field starts where the one before ends, and the last ends the record.
constexpr bool FieldsTileTheRecord()
{
    size_t uNext = 0;
    for (const RecordField& f : kRecordFields) {
        if (f.uOffset != uNext)
            return false;
        uNext += f.uSize;
    }
    return uNext == CONFIG_RECORD_SIZE;
}
static_assert(FieldsTileTheRecord(), "the fields cover the record without gap or overlap");

// The field of that name; nullptr if there is none.
const RecordField* FindRecordField(const char* szName);

// The bytes of a field within a record.
inline const char* FieldBytes(const FactoryConfig& sConfig, const RecordField& sField)
{
    return reinterpret_cast<const char*>(&sConfig) + sField.uOffset;
}

// The value of a number field (any kind but FIELD_TEXT): little-endian,
// unsigned but for the signed 32-bit directory mode.
long long FieldNumber(const FactoryConfig& sConfig, const RecordField& sField);
