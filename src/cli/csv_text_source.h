// The bytes of a CSV file as the record splitter reads them: a byte order
// mark dropped, UTF-16 turned into UTF-8 on the way (so that separators,
// quotes and line ends are single bytes in every encoding), GBK and UTF-8
// passed through. Reads through the stream's buffer; holds a few bytes.
#pragma once

#include <istream>

#include "csv_encoding.h"

class CsvTextSource {
public:
    CsvTextSource(std::istream& in, CsvTextEncoding eText);

    // The next byte, or -1 at the end. A UTF-16 unit that is not part of a
    // character (a lone surrogate, an odd last byte) comes out as the byte
    // 0xFF, which no UTF-8 text holds, so the field it lands in is refused.
    int Next();

private:
    int NextUnit(); // UTF-16: the next 16-bit unit, or -1
    std::streambuf* m_pBuffer;
    CsvTextEncoding m_eText;
    bool m_bStarted = false;
    unsigned char m_abyPending[4];
    int m_iPending = 0, m_iTaken = 0;
    int m_iHeldUnit = -1; // UTF-16: a unit read ahead that was not a low surrogate
};
