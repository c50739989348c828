// UTF-8 to code points and back.
#include "utf8_units.h"

std::u32string CodePointsOfUtf8(const std::string& strUtf8)
{
    std::u32string strCodes;
    for (size_t i = 0; i < strUtf8.size();) {
        unsigned char c = static_cast<unsigned char>(strUtf8[i]);
        int iTrail = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (iTrail < 0 || i + static_cast<size_t>(iTrail) >= strUtf8.size() + (iTrail == 0)) {
            strCodes.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = iTrail == 0 ? c : c & (0x3F >> iTrail);
        for (int k = 1; k <= iTrail; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(strUtf8[i + static_cast<size_t>(k)]) & 0x3F);
        strCodes.push_back(cp);
        i += static_cast<size_t>(iTrail) + 1;
    }
    return strCodes;
}

std::string Utf8OfCodePoints(const std::u32string& strCodes)
{
    std::string strUtf8;
    for (char32_t cp : strCodes) {
        if (cp < 0x80) {
            strUtf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            strUtf8 += static_cast<char>(0xC0 | (cp >> 6));
            strUtf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            strUtf8 += static_cast<char>(0xE0 | (cp >> 12));
            strUtf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            strUtf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            strUtf8 += static_cast<char>(0xF0 | (cp >> 18));
            strUtf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            strUtf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            strUtf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return strUtf8;
}
