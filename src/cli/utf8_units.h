// UTF-8 to code points and back, for text already known to be valid UTF-8.
#pragma once

#include <cstddef>
#include <string>

// The code point of the sequence that starts at strUtf8[i], in *pCode; returns
// its length in bytes (1 to 4, never past the end of the text).
size_t DecodeUtf8At(const std::string& strUtf8, size_t i, char32_t* pCode);

// The UTF-8 bytes of one code point into abyOut; returns their count (1 to 4).
int EncodeUtf8(char32_t cp, unsigned char abyOut[4]);

std::u32string CodePointsOfUtf8(const std::string& strUtf8);

std::string Utf8OfCodePoints(const std::u32string& strCodes);
