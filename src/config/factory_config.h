// The camera's upload configuration record: one fixed 308-byte layout that is
// both the in-memory record and, before scrambling, the file "CFG_FTP.bin".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

enum { CONFIG_RECORD_SIZE = 308 };

// Item indices of the transfer-type combo box, stored in bySelectBy.
enum { SELECT_SFTP = 0, SELECT_FTP = 1 };

// Item indices of the directory-mode combo box, stored in iFtpDirMode.
enum { FTP_DIR_ROOT = 0, FTP_DIR_SPECIFY = 1 };

enum { CONFIG_DEFAULT_PORT = 21 };

// The highest port: uwDebugPort is an unsigned 16-bit field.
enum { CONFIG_PORT_MAX = 65535 };

// The layout as a table: types and names in columns.
// clang-format off
struct FactoryConfig {
    uint8_t  bySelectBy;
    uint8_t  byReserved1;
    uint16_t uwDebugPort;
    char     szDebugUrl[61];
    uint8_t  byUrl1Enable;
    char     szUrl1[62];
    int32_t  iFtpDirMode;
    char     szFtpDir[32];
    uint8_t  byReserved2;
    char     szFtpServer[61];
    char     szFtpUser[49];
    char     szFtpPassword[33];
};
// clang-format on

// The structure's memory image is the file layout; these pin it down.
static_assert(sizeof(FactoryConfig) == CONFIG_RECORD_SIZE, "record size");
static_assert(CONFIG_PORT_MAX == std::numeric_limits<decltype(FactoryConfig::uwDebugPort)>::max(), "port range");
// Each field's offset and size: record_fields.h.

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record's memory image is the little-endian file layout");
#else
#error "cannot tell the byte order of this target"
#endif

// The process-wide record. Starts fresh: all zero but the port, 21.
extern FactoryConfig g_sFactoryConfig;

// A record with the fresh values, for callers that need one of their own.
FactoryConfig MakeFreshConfig();

// The length of a field's text: its bytes up to the first NUL, but never
// more than the field's width, so that a loaded field without a NUL is not
// read past its end.
size_t BoundedLength(const char* pField, size_t uWidth);

template <size_t N>
size_t FieldLength(const char (&field)[N])
{
    return BoundedLength(field, N);
}

// Copies the text of a field into szText, NUL-terminated; szText has room for
// the whole field and a NUL, the most a field without its NUL can hold.
// Returns szText.
const char* CopyBoundedText(const char* pField, size_t uWidth, char* szText);

template <size_t N>
const char* CopyFieldText(const char (&field)[N], char (&szText)[N + 1])
{
    return CopyBoundedText(field, N, szText);
}

// True when the field holds a NUL within its width.
bool IsFieldTerminated(const char* pField, size_t uWidth);

template <size_t N>
bool FieldIsTerminated(const char (&field)[N])
{
    return IsFieldTerminated(field, N);
}
