// Telling the encoding of a devices CSV from its bytes, in one streaming pass.
#include "csv_encoding.h"

#include <cctype>

namespace {

// Bytes read per sgetn call; the buffer lives on the stack of ChooseCsvEncoding.
enum { BLOCK = 64 * 1024 };

// Checks UTF-8 a block at a time (a character may straddle two blocks) and
// notes the first line with a byte beyond ASCII and the first that is invalid.
class Utf8Scan {
public:
    // State carries from one call to the next, so a character cut between two blocks is still
    // checked whole.
    void Feed(const unsigned char* p, size_t uSize)
    {
        for (size_t i = 0; i < uSize; ++i)
            Byte(p[i]);
    }
    // A character still waiting for bytes at the end of the input is invalid on the line where it
    // started.
    void End()
    {
        if (m_uNeed > 0)
            Invalid();
    }
    // True for pure ASCII and for empty input as well.
    bool Valid() const { return m_uInvalidLine == 0; }
    uint64_t FirstNonAsciiLine() const { return m_uNonAsciiLine; }
    uint64_t FirstInvalidLine() const { return m_uInvalidLine; }

private:
    // Only the first bad line is kept; clearing m_uNeed lets the scan pick up again at the next
    // byte.
    void Invalid()
    {
        if (m_uInvalidLine == 0)
            m_uInvalidLine = m_uLine;
        m_uNeed = 0;
    }
    void Byte(unsigned char c)
    {
        // Any byte of 0x80 or more counts, a continuation byte included.
        if (c >= 0x80 && m_uNonAsciiLine == 0)
            m_uNonAsciiLine = m_uLine;
        if (m_uNeed > 0) {
            // A byte outside the allowed range ends the broken character and is then read as a new
            // one: in E4 0A the E4 is invalid, and the 0A still ends its line.
            if (c < m_byLow || c > m_byHigh) {
                Invalid();
                Byte(c); // this byte starts afresh
                return;
            }
            // Only the second byte can have a narrower range; the bytes after it take 80–BF.
            m_byLow = 0x80, m_byHigh = 0xBF;
            --m_uNeed;
            return;
        }
        if (c == '\n') {
            if (!m_bAfterCr)
                ++m_uLine;
            m_bAfterCr = false;
            return;
        }
        m_bAfterCr = c == '\r';
        if (c == '\r')
            ++m_uLine;
        if (c < 0x80)
            return;
        // The second byte's range rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        m_byLow = 0x80, m_byHigh = 0xBF;
        // Lead bytes C0, C1, F5–FF and a lone continuation byte 80–BF fall through to Invalid.
        if (c >= 0xC2 && c <= 0xDF)
            m_uNeed = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            m_uNeed = 2;
            if (c == 0xE0)
                m_byLow = 0xA0;
            // E.g. ED A0 80 would encode a surrogate; its second byte A0 is above 9F and is
            // refused.
            if (c == 0xED)
                m_byHigh = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_uNeed = 3;
            if (c == 0xF0)
                m_byLow = 0x90;
            if (c == 0xF4)
                m_byHigh = 0x8F;
        } else
            Invalid();
    }

    unsigned m_uNeed = 0;
    unsigned char m_byLow = 0x80, m_byHigh = 0xBF;
    // Lines are counted from 1, so 0 in the fields below means no such line.
    uint64_t m_uLine = 1;
    bool m_bAfterCr = false;
    uint64_t m_uNonAsciiLine = 0, m_uInvalidLine = 0;
};

enum Mark { MARK_NONE, MARK_UTF8, MARK_UTF16LE, MARK_UTF16BE };

// A byte order mark, or the zero byte beside the first character that only
// UTF-16 gives (a CSV starts with a column name).
Mark MarkOf(const unsigned char* p, size_t uSize)
{
    if (uSize >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return MARK_UTF8;
    if (uSize >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return MARK_UTF16LE;
    if (uSize >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return MARK_UTF16BE;
    // Without a byte order mark, a nonzero first byte beside a zero second byte is read as UTF-16
    // LE ("n" 00 "a" 00), and the reverse as UTF-16 BE.
    if (uSize >= 2 && p[0] != 0 && p[1] == 0)
        return MARK_UTF16LE;
    if (uSize >= 2 && p[0] == 0 && p[1] != 0)
        return MARK_UTF16BE;
    return MARK_NONE;
}

std::string Advice(const char* szLikely)
{
    return std::string("; run with --csv-encoding ") + szLikely + ", or without --csv-encoding to detect it";
}

} // namespace

bool ParseCsvEncoding(const std::string& strName, CsvEncoding* pEncoding)
{
    std::string strLower;
    for (char ch : strName)
        strLower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (strLower == "auto")
        *pEncoding = CSV_AUTO;
    else if (strLower == "utf-8" || strLower == "utf8")
        *pEncoding = CSV_UTF8;
    else if (strLower == "gbk")
        *pEncoding = CSV_GBK;
    else if (strLower == "utf-16" || strLower == "utf16")
        *pEncoding = CSV_UTF16;
    else
        return false;
    return true;
}

const char* CsvTextEncodingName(CsvTextEncoding eText)
{
    switch (eText) {
    case CSV_TEXT_UTF8:
        return "UTF-8";
    case CSV_TEXT_GBK:
        return "GBK";
    case CSV_TEXT_UTF16LE:
        return "UTF-16 LE";
    case CSV_TEXT_UTF16BE:
        return "UTF-16 BE";
    }
    return "?";
}

bool ChooseCsvEncoding(std::istream& in, CsvEncoding eAsked, CsvTextEncoding* pText, CsvEncodingProblem* pProblem)
{
    in.clear();
    in.seekg(0);
    std::streambuf* pBuffer = in.rdbuf();
    unsigned char abyBlock[BLOCK];
    // Reads through the stream buffer; with no buffer, uSize is 0 and the file looks empty.
    size_t uSize = pBuffer ? static_cast<size_t>(pBuffer->sgetn(reinterpret_cast<char*>(abyBlock), BLOCK)) : 0;
    Mark eMark = MarkOf(abyBlock, uSize);

    // Past a UTF-16 mark the rest is not read: UTF-16 text is checked as it
    // is read, field by field.
    Utf8Scan scan;
    if (eMark != MARK_UTF16LE && eMark != MARK_UTF16BE) {
        // The UTF-8 mark is skipped so its bytes do not count as the first non-ASCII line.
        size_t uSkip = eMark == MARK_UTF8 ? 3 : 0;
        scan.Feed(abyBlock + uSkip, uSize - uSkip);
        // A block that comes back short is taken as the end of the file.
        while (pBuffer && uSize == BLOCK) {
            uSize = static_cast<size_t>(pBuffer->sgetn(reinterpret_cast<char*>(abyBlock), BLOCK));
            scan.Feed(abyBlock, uSize);
        }
        scan.End();
    }
    // Back to byte 0, mark included, so the reader starts from the beginning.
    in.clear();
    in.seekg(0);

    // The encoding suggested in the advice when the asked one is refused.
    const char* szLikely = eMark == MARK_UTF16LE || eMark == MARK_UTF16BE ? "utf-16"
                           : eMark == MARK_UTF8 || scan.Valid()           ? "utf-8"
                                                                          : "gbk";
    pProblem->uLine = 0;
    // A UTF-16 mark overrides what was asked, so such a file always takes the UTF-16 case, where
    // asking for GBK or UTF-8 is refused.
    switch (eMark == MARK_UTF16LE || eMark == MARK_UTF16BE ? CSV_UTF16 : eAsked) {
    case CSV_UTF16:
        if (eMark == MARK_UTF16LE || eMark == MARK_UTF16BE) {
            if (eAsked != CSV_AUTO && eAsked != CSV_UTF16) {
                pProblem->strMessage = "the file is UTF-16 text, not "
                                       + std::string(eAsked == CSV_GBK ? "GBK" : "UTF-8") + Advice("utf-16");
                return false;
            }
            *pText = eMark == MARK_UTF16LE ? CSV_TEXT_UTF16LE : CSV_TEXT_UTF16BE;
            return true;
        }
        // UTF-16 was asked for, but the file has no UTF-16 mark, so it is refused.
        pProblem->strMessage = "the file is not UTF-16 text (it has no UTF-16 byte order mark); it looks like "
                               + std::string(scan.Valid() ? "UTF-8" : "GBK") + Advice(szLikely);
        return false;
    case CSV_UTF8:
        // A UTF-8 mark is enough; the bytes after it are not required to be valid here.
        if (eMark != MARK_UTF8 && !scan.Valid()) {
            pProblem->uLine = scan.FirstInvalidLine();
            pProblem->strMessage = "the file is not UTF-8 text (this line is not); it looks like GBK" + Advice("gbk");
            return false;
        }
        *pText = CSV_TEXT_UTF8;
        return true;
    case CSV_GBK:
        if (eMark == MARK_UTF8) {
            pProblem->strMessage =
                "the file is UTF-8 text (it starts with a UTF-8 byte order mark), not GBK" + Advice("utf-8");
            return false;
        }
        // Non-ASCII text that is valid UTF-8 is refused as GBK; pure ASCII passes, since GBK reads
        // ASCII bytes the same way.
        if (scan.Valid() && scan.FirstNonAsciiLine() != 0) {
            pProblem->uLine = scan.FirstNonAsciiLine();
            pProblem->strMessage = "the file is UTF-8 text (this line reads as UTF-8), not GBK" + Advice("utf-8");
            return false;
        }
        *pText = CSV_TEXT_GBK;
        return true;
    case CSV_AUTO:
        break;
    }
    *pText = (eMark == MARK_UTF8 || scan.Valid()) ? CSV_TEXT_UTF8 : CSV_TEXT_GBK;
    return true;
}
