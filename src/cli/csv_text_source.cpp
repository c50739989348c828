// Bytes of a CSV for the splitter; UTF-16 becomes UTF-8 here.
#include "csv_text_source.h"

#include "utf8_units.h"

namespace {

const int kEnd = std::char_traits<char>::eof();

} // namespace

CsvTextSource::CsvTextSource(std::istream& in, CsvTextEncoding eText) : m_pBuffer(in.rdbuf()), m_eText(eText) {}

// A unit held back from surrogate pairing is returned first. For example, the bytes 0x41 0x00 give
// 0x0041 in LE and 0x4100 in BE. 0x10000 fits in no 16-bit unit, so an odd last byte cannot be
// mistaken for a real unit.
int CsvTextSource::NextUnit()
{
    if (m_iHeldUnit >= 0) {
        int iUnit = m_iHeldUnit;
        m_iHeldUnit = -1;
        return iUnit;
    }
    int iFirst = m_pBuffer->sbumpc();
    if (iFirst == kEnd)
        return -1;
    int iSecond = m_pBuffer->sbumpc();
    if (iSecond == kEnd)
        return 0x10000; // an odd last byte: no unit at all
    return m_eText == CSV_TEXT_UTF16LE ? (iSecond << 8 | iFirst) : (iFirst << 8 | iSecond);
}

int CsvTextSource::Next()
{
    if (!m_pBuffer)
        return -1;
    // The byte order mark is handled once, before the first byte is returned.
    if (!m_bStarted) {
        m_bStarted = true;
        if (m_eText == CSV_TEXT_UTF8) {
            // Drop a byte order mark; anything else is put back.
            const char* szMark = "\xEF\xBB\xBF";
            int i = 0;
            while (i < 3 && m_pBuffer->sgetc() == static_cast<unsigned char>(szMark[i])) {
                m_abyPending[i++] = static_cast<unsigned char>(m_pBuffer->sbumpc());
            }
            // A partial match such as EF 41 keeps EF in m_abyPending to be returned first and
            // leaves 41 in the buffer; after a full match nothing is queued, so the mark is
            // dropped.
            if (i < 3) {
                m_iPending = i;
                m_iTaken = 0;
            }
        } else if (m_eText != CSV_TEXT_GBK) {
            int iUnit = NextUnit();
            // A first unit that is not a mark is held, so it is read again as text.
            if (iUnit != 0xFEFF)
                m_iHeldUnit = iUnit;
        }
    }
    if (m_iTaken < m_iPending)
        return m_abyPending[m_iTaken++];
    if (m_eText == CSV_TEXT_UTF8 || m_eText == CSV_TEXT_GBK) {
        int iChar = m_pBuffer->sbumpc();
        return iChar == kEnd ? -1 : iChar;
    }

    int iUnit = NextUnit();
    if (iUnit < 0)
        return -1;
    unsigned uCode = static_cast<unsigned>(iUnit);
    // A lone low surrogate or an odd trailing byte becomes 0xFF.
    if (iUnit == 0x10000 || (uCode >= 0xDC00 && uCode <= 0xDFFF))
        return 0xFF;
    if (uCode >= 0xD800 && uCode <= 0xDBFF) {
        int iLow = NextUnit();
        if (iLow < 0xDC00 || iLow > 0xDFFF) {
            m_iHeldUnit = iLow; // read again on its own
            return 0xFF;
        }
        // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        uCode = 0x10000 + ((uCode - 0xD800) << 10) + (static_cast<unsigned>(iLow) - 0xDC00);
    }
    // One byte now, the rest from m_abyPending.
    m_iTaken = 0;
    unsigned char abyOut[4];
    int iLength = EncodeUtf8(uCode, abyOut);
    m_iPending = iLength - 1;
    for (int i = 1; i < iLength; ++i)
        m_abyPending[i - 1] = abyOut[i];
    return abyOut[0];
}
