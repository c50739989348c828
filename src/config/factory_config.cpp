// The process-wide configuration record and the bounded reading of its texts.
#include "factory_config.h"

#include <cstring>

// Static initialisation: all zero but the port.
FactoryConfig g_sFactoryConfig = {
    SELECT_SFTP, 0, CONFIG_DEFAULT_PORT, {}, 0, {}, FTP_DIR_ROOT, {}, 0, {}, {}, {},
};

FactoryConfig MakeFreshConfig()
{
    FactoryConfig sConfig;
    // memset clears every byte, so each text field is empty and NUL-terminated, and bySelectBy and
    // iFtpDirMode read 0 (SELECT_SFTP, FTP_DIR_ROOT).
    std::memset(&sConfig, 0, sizeof sConfig);
    sConfig.uwDebugPort = CONFIG_DEFAULT_PORT;
    return sConfig;
}

size_t BoundedLength(const char* pField, size_t uWidth)
{
    // memchr looks only within uWidth; a 61-byte field with no NUL gives 61.
    const void* pNul = std::memchr(pField, '\0', uWidth);
    return pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - pField) : uWidth;
}

const char* CopyBoundedText(const char* pField, size_t uWidth, char* szText)
{
    size_t uLength = BoundedLength(pField, uWidth);
    std::memcpy(szText, pField, uLength);
    // Writes at szText[uWidth] when the field has no NUL, so szText needs uWidth + 1 bytes.
    szText[uLength] = '\0';
    return szText;
}

bool IsFieldTerminated(const char* pField, size_t uWidth)
{
    return std::memchr(pField, '\0', uWidth) != nullptr;
}
