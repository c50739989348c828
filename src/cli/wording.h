// Numbers in messages as people write them: "1 byte", "2 bytes", "65,536".
#pragma once

#include <cstdint>
#include <string>

// 1234567 as "1,234,567".
std::string Thousands(uint64_t uValue);

// "1 row", "3 rows", "1,200 rows": the count with the word it agrees with.
std::string Counted(uint64_t uCount, const char* szOne, const char* szMany);
