// Portable parts of the text conversions: UTF-8 validation and the
// people-readable display of record bytes.
#include "text_codec.h"

#include <cstdio>

#include "utf8_units.h"

bool IsAsciiCompatible(unsigned uCodepage)
{
    switch (uCodepage) {
    case 437:
    case 850:
    case 852:
    case 866:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case CODEPAGE_UTF8:
        return true;
    default:
        return (uCodepage >= 1250 && uCodepage <= 1258) || (uCodepage >= 28591 && uCodepage <= 28605);
    }
}

bool IsPlainAscii(const std::string& strText)
{
    for (char ch : strText)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(const std::string& strText)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText.data());
    size_t uSize = strText.size();
    size_t i = 0;
    while (i < uSize) {
        unsigned char c = p[i];
        size_t uExtra;
        unsigned uMin;
        unsigned uCode;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            uExtra = 1, uMin = 0x80, uCode = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            uExtra = 2, uMin = 0x800, uCode = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            uExtra = 3, uMin = 0x10000, uCode = c & 0x07u;
        } else {
            return false;
        }
        if (uSize - i <= uExtra)
            return false;
        for (size_t k = 1; k <= uExtra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            uCode = (uCode << 6) | (p[i + k] & 0x3Fu);
        }
        if (uCode < uMin || uCode > 0x10FFFF || (uCode >= 0xD800 && uCode <= 0xDFFF))
            return false;
        i += uExtra + 1;
    }
    return true;
}

namespace {

void AppendEscaped(std::string* pOut, unsigned char c)
{
    char szEscape[5];
    std::snprintf(szEscape, sizeof szEscape, "\\x%02X", c);
    pOut->append(szEscape);
}

// Characters that could forge what a terminal shows: controls (C0, DEL,
// C1), the bidirectional controls that reorder text, and the line and
// paragraph separators.
bool MustEscape(unsigned uCode)
{
    return uCode < 0x20 || (uCode >= 0x7F && uCode <= 0x9F) || uCode == 0x061C || uCode == 0x200E || uCode == 0x200F
           || (uCode >= 0x2028 && uCode <= 0x202E) || (uCode >= 0x2066 && uCode <= 0x2069);
}

// Appends well-formed UTF-8 with the escapes: \xNN up to U+00FF, \u{NNNN}
// past it, and (for a quoted text) \\ and \" for the backslash and the quote.
void AppendDisplayed(std::string* pOut, const std::string& strUtf8, bool bQuoted = true)
{
    size_t i = 0;
    while (i < strUtf8.size()) {
        unsigned char c = static_cast<unsigned char>(strUtf8[i]);
        char32_t cpCode;
        size_t uLength = DecodeUtf8At(strUtf8, i, &cpCode);
        unsigned uCode = static_cast<unsigned>(cpCode);
        if (c == '\\' && bQuoted)
            pOut->append("\\\\");
        else if (c == '"' && bQuoted)
            pOut->append("\\\"");
        else if (MustEscape(uCode) && uCode <= 0xFF)
            AppendEscaped(pOut, static_cast<unsigned char>(uCode));
        else if (MustEscape(uCode)) {
            char szEscape[16];
            std::snprintf(szEscape, sizeof szEscape, "\\u{%X}", uCode);
            pOut->append(szEscape);
        } else
            pOut->append(strUtf8, i, uLength);
        i += uLength;
    }
}

} // namespace

std::string DisplayText(const std::string& strBytes, unsigned uCodepage)
{
    std::string strOut;
    std::string strUtf8;
    if (ToUtf8(strBytes, uCodepage, &strUtf8)) {
        AppendDisplayed(&strOut, strUtf8);
        return strOut;
    }
    // Walk the bytes: take the shortest sequence (up to four bytes, the
    // longest character of any code page we meet) that converts, else show
    // one byte as \xNN and go on with the next.
    size_t i = 0;
    while (i < strBytes.size()) {
        size_t uTaken = 0;
        for (size_t uLength = 1; uLength <= 4 && i + uLength <= strBytes.size(); ++uLength) {
            if (ToUtf8(strBytes.substr(i, uLength), uCodepage, &strUtf8) && !strUtf8.empty()) {
                uTaken = uLength;
                break;
            }
        }
        if (uTaken == 0) {
            AppendEscaped(&strOut, static_cast<unsigned char>(strBytes[i]));
            i += 1;
        } else {
            AppendDisplayed(&strOut, strUtf8);
            i += uTaken;
        }
    }
    return strOut;
}

std::string DisplayPath(const std::string& strUtf8)
{
    std::string strOut;
    size_t i = 0;
    while (i < strUtf8.size()) {
        // The longest run that is UTF-8 goes through the escapes; a byte that
        // breaks it is shown as \xNN.
        size_t uEnd = i;
        while (uEnd < strUtf8.size()) {
            unsigned char c = static_cast<unsigned char>(strUtf8[uEnd]);
            size_t uLength = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (!IsValidUtf8(strUtf8.substr(uEnd, uLength)))
                break;
            uEnd += uLength;
        }
        AppendDisplayed(&strOut, strUtf8.substr(i, uEnd - i), false);
        if (uEnd < strUtf8.size())
            AppendEscaped(&strOut, static_cast<unsigned char>(strUtf8[uEnd++]));
        i = uEnd;
    }
    return strOut;
}
