// UTF-8 to code points and back, for text already known to be valid UTF-8.
#pragma once

#include <string>

// The code points of valid UTF-8 text (an invalid byte becomes U+FFFD).
std::u32string CodePointsOfUtf8(const std::string& strUtf8);

std::string Utf8OfCodePoints(const std::u32string& strCodes);
