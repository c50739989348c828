// The upper-case mapping of names from Windows itself: the invariant
// locale's upper case, the table its file systems compare names by.
#include "name_case.h"

#include <windows.h>

#include "utf8_units.h"

std::string UpperCaseForNames(const std::string& strUtf8)
{
    std::u32string strCodes = CodePointsOfUtf8(strUtf8);
    for (char32_t& cp : strCodes) {
        if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        WCHAR wchIn = static_cast<WCHAR>(cp), wchOut = 0;
        if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, &wchIn, 1, &wchOut, 1) == 1)
            cp = wchOut;
    }
    return Utf8OfCodePoints(strCodes);
}
