// std::string forms of a field's text and of the file's path, for ftpcfg, the
// benchmarks and the tests, which hold their texts in strings. The dialog and
// the store it links keep to fixed buffers and never include this.
#pragma once

#include <cstddef>
#include <string>

#include "config_store.h"
#include "factory_config.h"

// The text of a field, bounded to its width (see BoundedLength).
inline std::string BoundedText(const char* pField, size_t uWidth)
{
    return std::string(pField, BoundedLength(pField, uWidth));
}

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return BoundedText(field, N);
}

// "<folder>\CFG_FTP.bin" (or with "/"); empty when it does not fit.
inline std::string ConfigFilePath(const char* szFolder)
{
    char szPath[CONFIG_PATH_SIZE];
    return FormConfigFilePath(szFolder, szPath, sizeof szPath) ? std::string(szPath) : std::string();
}
