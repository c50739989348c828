// The upper-case mapping of names from glibc's Unicode tables (C.UTF-8 is
// built in, so no installed locale is needed).
#include "name_case.h"

#include <clocale>
#include <cwctype>

#include "utf8_units.h"

std::string UpperCaseForNames(const std::string& strUtf8)
{
    static const locale_t kUnicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::u32string strCodes = CodePointsOfUtf8(strUtf8);
    for (char32_t& cp : strCodes) {
        if (cp > 0xFFFF || !kUnicode)
            continue;
        // Windows maps each UTF-16 unit on its own, so a mapping that leaves
        // the plane (none today) is not taken.
        wint_t wUpper = towupper_l(static_cast<wint_t>(cp), kUnicode);
        if (wUpper <= 0xFFFF)
            cp = static_cast<char32_t>(wUpper);
    }
    return Utf8OfCodePoints(strCodes);
}
