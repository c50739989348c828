// Numbers in messages as people write them.
#include "wording.h"

std::string Thousands(uint64_t uValue)
{
    std::string strDigits = std::to_string(uValue);
    std::string strOut;
    for (size_t i = 0; i < strDigits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three,
        // so 1234567 gives "1,234,567" and 999 gives "999".
        if (i > 0 && (strDigits.size() - i) % 3 == 0)
            strOut += ',';
        strOut += strDigits[i];
    }
    return strOut;
}

std::string Counted(uint64_t uCount, const char* szOne, const char* szMany)
{
    // Only exactly 1 takes the singular, so 0 gives "0 rows".
    return Thousands(uCount) + " " + (uCount == 1 ? szOne : szMany);
}
