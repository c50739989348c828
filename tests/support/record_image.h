// Records and their file images in tests: the plain 308 bytes of a record,
// its scrambled image as a camera's file holds it, and back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config_codec.h"
#include "factory_config.h"

namespace testsupport {

// The record's bytes, unscrambled, as a std::vector<uint8_t> or std::string.
template <class Bytes = std::vector<uint8_t>>
Bytes PlainImage(const FactoryConfig& sConfig)
{
    const char* pBytes = reinterpret_cast<const char*>(&sConfig);
    return Bytes(pBytes, pBytes + CONFIG_RECORD_SIZE);
}

// The scrambled file image of a record.
template <class Bytes = std::vector<uint8_t>>
Bytes EncodedImage(const FactoryConfig& sConfig)
{
    Bytes image = PlainImage<Bytes>(sConfig);
    EncodeConfig(&image[0], CONFIG_RECORD_SIZE);
    return image;
}

// The record a scrambled image of exactly one record holds.
template <class Bytes>
FactoryConfig DecodedRecord(Bytes image)
{
    FactoryConfig sConfig;
    DecodeConfig(&image[0], static_cast<int32_t>(image.size()));
    std::memcpy(&sConfig, image.data(), CONFIG_RECORD_SIZE);
    return sConfig;
}

inline bool SameRecord(const FactoryConfig& a, const FactoryConfig& b)
{
    return std::memcmp(&a, &b, CONFIG_RECORD_SIZE) == 0;
}

} // namespace testsupport
