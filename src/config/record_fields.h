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

enum { RECORD_FIELD_COUNT = 12 };

constexpr RecordField kRecordFields[RECORD_FIELD_COUNT] = {
    {"bySelectBy", 0, 1, FIELD_TRANSFER_TYPE},
    {"byReserved1", 1, 1, FIELD_NUMBER},
    {"uwDebugPort", 2, 2, FIELD_NUMBER},
    {"szDebugUrl", 4, 61, FIELD_TEXT},
    {"byUrl1Enable", 65, 1, FIELD_FLAG},
    {"szUrl1", 66, 62, FIELD_TEXT},
    {"iFtpDirMode", 128, 4, FIELD_DIR_MODE},
    {"szFtpDir", 132, 32, FIELD_TEXT},
    {"byReserved2", 164, 1, FIELD_NUMBER},
    {"szFtpServer", 165, 61, FIELD_TEXT},
    {"szFtpUser", 226, 49, FIELD_TEXT},
    {"szFtpPassword", 275, 33, FIELD_TEXT},
};

namespace record_fields_check {

constexpr bool SameName(const char* a, const char* b)
{
    return *a == *b && (*a == '\0' || SameName(a + 1, b + 1));
}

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

} // namespace record_fields_check

#define RECORD_FIELD_MATCHES(i, member)                                                                   \
    static_assert(record_fields_check::SameName(kRecordFields[i].szName, #member)                         \
                      && kRecordFields[i].uOffset == offsetof(FactoryConfig, member)                     \
                      && kRecordFields[i].uSize == sizeof(FactoryConfig::member),                        \
                  "field table entry " #i " is " #member)
RECORD_FIELD_MATCHES(0, bySelectBy);
RECORD_FIELD_MATCHES(1, byReserved1);
RECORD_FIELD_MATCHES(2, uwDebugPort);
RECORD_FIELD_MATCHES(3, szDebugUrl);
RECORD_FIELD_MATCHES(4, byUrl1Enable);
RECORD_FIELD_MATCHES(5, szUrl1);
RECORD_FIELD_MATCHES(6, iFtpDirMode);
RECORD_FIELD_MATCHES(7, szFtpDir);
RECORD_FIELD_MATCHES(8, byReserved2);
RECORD_FIELD_MATCHES(9, szFtpServer);
RECORD_FIELD_MATCHES(10, szFtpUser);
RECORD_FIELD_MATCHES(11, szFtpPassword);
#undef RECORD_FIELD_MATCHES
static_assert(record_fields_check::FieldsTileTheRecord(), "the fields cover the record without gap or overlap");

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
