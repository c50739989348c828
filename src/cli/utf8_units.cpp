// UTF-8 to code points and back.
#include "utf8_units.h"

size_t DecodeUtf8At(const std::string& strUtf8, size_t i, char32_t* pCode)
{
    unsigned char c = static_cast<unsigned char>(strUtf8[i]);
    // The length comes from the lead byte alone, because the text is assumed valid. For E4 B8 AD
    // the length is 3 and the code point builds as 0x4, then 0x138, then 0x4E2D.
    size_t uLength = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = uLength == 1 ? c : uLength == 2 ? (c & 0x1Fu) : uLength == 3 ? (c & 0x0Fu) : (c & 0x07u);
    size_t k = 1;
    // The loop stops at the end of the text, so a cut-off sequence returns fewer bytes than its
    // lead byte announces and callers never step past the end.
    for (; k < uLength && i + k < strUtf8.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(strUtf8[i + k]) & 0x3Fu);
    *pCode = cp;
    return k;
}

int EncodeUtf8(char32_t cp, unsigned char abyOut[4])
{
    if (cp < 0x80) {
        abyOut[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    // kLead is indexed by length. For U+00E9 the length is 2, the first byte is C0 | 3 = C3 and
    // the second is 80 | 29 = A9.
    int iLength = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    abyOut[0] = static_cast<unsigned char>(kLead[iLength] | (cp >> (6 * (iLength - 1))));
    for (int i = 1; i < iLength; ++i)
        abyOut[i] = static_cast<unsigned char>(0x80 | ((cp >> (6 * (iLength - 1 - i))) & 0x3F));
    return iLength;
}

std::u32string CodePointsOfUtf8(const std::string& strUtf8)
{
    std::u32string strCodes;
    char32_t cp;
    for (size_t i = 0; i < strUtf8.size();) {
        // Each step advances by at least one byte, because the decoder returns at least 1, so the
        // loop always ends.
        i += DecodeUtf8At(strUtf8, i, &cp);
        strCodes.push_back(cp);
    }
    return strCodes;
}

std::string Utf8OfCodePoints(const std::u32string& strCodes)
{
    std::string strUtf8;
    for (char32_t cp : strCodes) {
        unsigned char aby[4];
        strUtf8.append(reinterpret_cast<const char*>(aby), static_cast<size_t>(EncodeUtf8(cp, aby)));
    }
    return strUtf8;
}
