// The devices CSV reader: the header and its separator, then one record at a
// time from the splitter, mapped onto the seven columns and decoded to UTF-8.
#include "device_csv.h"

#include "text_codec.h"
#include "wording.h"

namespace {

// The order matches DeviceColumn, so the index into this table is the column number.
const char* const kColumnNames[DEVICE_COLUMNS] = {"name", "type", "server", "port", "user", "password", "dir"};
// Tried in this order; on a tie the earlier separator wins.
const char kSeparators[] = {',', ';', '\t'};

std::string Quoted(const std::string& str)
{
    return "'" + str + "'";
}

// Only spaces and tabs are trimmed; an all-blank name becomes "".
std::string Trimmed(const std::string& str)
{
    size_t uBegin = str.find_first_not_of(" \t");
    if (uBegin == std::string::npos)
        return "";
    size_t uEnd = str.find_last_not_of(" \t");
    return str.substr(uBegin, uEnd - uBegin + 1);
}

// Only A to Z are folded, so GBK or UTF-8 bytes pass through unchanged and never match a column
// name.
std::string AsciiLower(std::string str)
{
    for (char& ch : str)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return str;
}

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string ListOf(const std::vector<std::string>& astr)
{
    // For example, {"'a'","'b'","'c'"} gives "'a', 'b' and 'c'"; an empty list gives "".
    std::string strOut;
    for (size_t i = 0; i < astr.size(); ++i) {
        if (i > 0)
            strOut += i + 1 == astr.size() ? " and " : ", ";
        strOut += astr[i];
    }
    return strOut;
}

// The header line split at one separator.
struct HeaderSplit {
    char chSeparator;
    std::vector<std::string> astrNames; // trimmed, as written
    // Maps each of the seven columns to the first header field with its name.
    int aiColumnOf[DEVICE_COLUMNS];     // field index of each of the seven, or -1
    // Counts distinct columns found, so a duplicate does not raise it.
    int iFound = 0;
    // Only the first duplicate is named; the first occurrence keeps the column.
    std::string strTwice; // a column named twice
    bool bQuoteOpen = false;
};

// The line is split with the same splitter as the records, so quoted header names behave as in
// data rows.
HeaderSplit SplitHeader(const std::string& strLine, char chSeparator)
{
    HeaderSplit s;
    s.chSeparator = chSeparator;
    for (int& i : s.aiColumnOf)
        i = -1;
    CsvSplitter splitter(chSeparator);
    for (char ch : strLine)
        splitter.Feed(static_cast<unsigned char>(ch));
    splitter.Finish();
    const CsvRecord& record = splitter.Record();
    s.bQuoteOpen = record.eState == CSV_RECORD_UNCLOSED_QUOTE;
    for (size_t uField = 0; uField < record.uFields; ++uField) {
        std::string strName = Trimmed(record.aFields[uField].strText);
        std::string strFolded = AsciiLower(strName);
        s.astrNames.push_back(strName);
        for (int i = 0; i < DEVICE_COLUMNS; ++i) {
            if (strFolded != kColumnNames[i])
                continue;
            if (s.aiColumnOf[i] >= 0) {
                if (s.strTwice.empty())
                    s.strTwice = kColumnNames[i];
            } else {
                s.aiColumnOf[i] = static_cast<int>(uField);
                ++s.iFound;
            }
        }
    }
    return s;
}

// The header's names for a message: converted to UTF-8 and shown safely.
std::string ShownName(const std::string& strName, CsvTextEncoding eText)
{
    // UTF-16 is already UTF-8 by the time it leaves the source, so only GBK needs a different code
    // page here.
    return Quoted(DisplayText(strName, eText == CSV_TEXT_GBK ? CODEPAGE_GBK : CODEPAGE_UTF8));
}

} // namespace

// An out-of-range index gives "".
const char* DeviceColumnName(int iColumn)
{
    return iColumn >= 0 && iColumn < DEVICE_COLUMNS ? kColumnNames[iColumn] : "";
}

DeviceCsvReader::DeviceCsvReader(std::istream& in, CsvTextEncoding eText) : m_source(in, eText), m_eText(eText) {}

// The one byte pushed back is the lookahead ReadHeader took after a CR; it goes to the splitter as
// the first byte after the header.
int DeviceCsvReader::NextByte()
{
    if (m_iPushedBack >= 0) {
        int iByte = m_iPushedBack;
        m_iPushedBack = -1;
        return iByte;
    }
    return m_source.Next();
}

// Finish supplies a last record that has no line end; after it, both calls return false, so
// CSV_END repeats.
bool DeviceCsvReader::NextRecord()
{
    for (int iByte; (iByte = NextByte()) >= 0;)
        if (m_splitter.Feed(static_cast<unsigned char>(iByte)))
            return true;
    return m_splitter.Finish();
}

bool DeviceCsvReader::ReadHeader(CsvProblem* pProblem)
{
    *pProblem = CsvProblem();
    // The first line that is not empty, bounded; a header does not span lines.
    std::string strLine;
    // Counts the blank lines skipped before the header, so the first data line is numbered
    // correctly.
    uint64_t uLine = 1;
    bool bTooLong = false;
    int iByte;
    for (;;) {
        iByte = NextByte();
        // Blank lines followed by the end also count as empty; a line that is too long does not.
        if (iByte < 0 && strLine.empty() && !bTooLong) {
            pProblem->uLine = uLine;
            pProblem->strMessage = "the file is empty; the first line must name the columns";
            return false;
        }
        if (iByte < 0)
            break;
        if (iByte == '\r' || iByte == '\n') {
            // CRLF is one line end; any other byte after a CR is put back.
            if (iByte == '\r') {
                int iNext = NextByte();
                if (iNext != '\n')
                    m_iPushedBack = iNext;
            }
            if (!strLine.empty() || bTooLong)
                break;
            ++uLine;
            continue;
        }
        // The header is truncated at CSV_MAX_RECORD but still read to its line end, so the failure
        // names the right line and the reader sits after it.
        if (strLine.size() < CSV_MAX_RECORD)
            strLine.push_back(static_cast<char>(iByte));
        else
            bTooLong = true;
    }
    pProblem->uLine = uLine;
    if (bTooLong) {
        pProblem->strMessage = "the header line is longer than " + Counted(CSV_MAX_RECORD, "byte", "bytes");
        return false;
    }

    // For example, "name;type;server;port;user;password;dir" gives one field and 0 found with ',',
    // but 7 found with ';', so ';' is chosen.
    HeaderSplit best = SplitHeader(strLine, kSeparators[0]);
    for (size_t i = 1; i < sizeof kSeparators; ++i) {
        HeaderSplit s = SplitHeader(strLine, kSeparators[i]);
        if (s.iFound > best.iFound || (s.iFound == best.iFound && s.astrNames.size() > best.astrNames.size()))
            best = s;
    }
    m_chSeparator = best.chSeparator;
    // The splitter is set even when the header is refused, so its line numbers continue from the
    // line after the header.
    m_splitter = CsvSplitter(m_chSeparator, uLine + 1);
    if (best.bQuoteOpen) {
        pProblem->strMessage = "the header line is not valid CSV (a quote is not closed)";
        return false;
    }
    if (!best.strTwice.empty()) {
        pProblem->strColumn = best.strTwice;
        pProblem->strMessage = "the header names column " + Quoted(best.strTwice) + " twice";
        return false;
    }
    std::vector<std::string> astrMissing;
    for (int i = 0; i < DEVICE_COLUMNS; ++i)
        if (best.aiColumnOf[i] < 0)
            astrMissing.push_back(Quoted(kColumnNames[i]));
    if (!astrMissing.empty()) {
        // strColumn names the first missing column in column order, while the message lists all of
        // them.
        for (int i = 0; i < DEVICE_COLUMNS && pProblem->strColumn.empty(); ++i)
            if (best.aiColumnOf[i] < 0)
                pProblem->strColumn = kColumnNames[i];
        std::vector<std::string> astrFound;
        for (const std::string& strName : best.astrNames)
            astrFound.push_back(ShownName(strName, m_eText));
        pProblem->strMessage = std::string("the header has no ") + (astrMissing.size() == 1 ? "column " : "columns ")
                               + ListOf(astrMissing) + " (columns found: " + ListOf(astrFound) + ")";
        return false;
    }
    // Header fields that name none of the seven stay -1 and are skipped in every row.
    m_aiColumnOrder.assign(best.astrNames.size(), -1);
    for (int i = 0; i < DEVICE_COLUMNS; ++i)
        m_aiColumnOrder[static_cast<size_t>(best.aiColumnOf[i])] = i;
    return true;
}

CsvRead DeviceCsvReader::ReadRow(DeviceRow* pRow, CsvProblem* pProblem)
{
    const CsvRecord& record = m_splitter.Record();
    // Blank records such as an empty line or ",,," are skipped, but a malformed record is reported
    // even when it is blank.
    do {
        if (!NextRecord())
            return CSV_END;
    } while (record.eState == CSV_RECORD_OK && record.AllEmpty());

    *pProblem = CsvProblem();
    pProblem->uLine = record.uFirstLine;
    pProblem->uRecordLine = record.uFirstLine;
    switch (record.eState) {
    case CSV_RECORD_OK:
        break;
    case CSV_RECORD_UNCLOSED_QUOTE:
        pProblem->uLine = record.uProblemLine;
        pProblem->strMessage = "a quoted field opens on this line and is not closed before the end of the file";
        return CSV_BAD_ROW;
    case CSV_RECORD_TOO_LONG:
        pProblem->strMessage = "the record is longer than " + Counted(CSV_MAX_RECORD, "byte", "bytes");
        return CSV_BAD_ROW;
    case CSV_RECORD_TEXT_AFTER_QUOTE:
        pProblem->uLine = record.uProblemLine;
        pProblem->strMessage = "text follows the closing quote of a field (a quote inside a quoted field "
                               "is written twice: \"\")";
        return CSV_BAD_ROW;
    }

    // For example, a header of 8 fields and a record of 6 leave fields 6 and 7; strColumn is the
    // first of them that maps to a column.
    if (record.uFields < m_aiColumnOrder.size()) {
        for (size_t u = record.uFields; u < m_aiColumnOrder.size() && pProblem->strColumn.empty(); ++u)
            if (m_aiColumnOrder[u] >= 0)
                pProblem->strColumn = kColumnNames[m_aiColumnOrder[u]];
        pProblem->strMessage = "the record has fewer fields than the header";
        return CSV_BAD_ROW;
    }
    if (record.uFields > m_aiColumnOrder.size()) {
        pProblem->strMessage = "the record has more fields than the header";
        return CSV_BAD_ROW;
    }

    std::string* apTarget[DEVICE_COLUMNS] = {&pRow->strName, &pRow->strType,     &pRow->strServer, &pRow->strPort,
                                             &pRow->strUser, &pRow->strPassword, &pRow->strDir};
    pRow->uLine = record.uFirstLine;
    for (size_t uField = 0; uField < m_aiColumnOrder.size(); ++uField) {
        int i = m_aiColumnOrder[uField];
        if (i < 0)
            continue;
        const CsvField& field = record.aFields[uField];
        pRow->auFieldLine[i] = field.uLine;
        pRow->abLineBreak[i] = field.bLineBreak;
        // Set before each check, so a failure points at the line and column of the failing field;
        // fields before it have already been written into *pRow.
        pProblem->uLine = field.uLine;
        pProblem->strColumn = kColumnNames[i];
        // A NUL is refused before any decoding, in every encoding.
        if (field.strText.find('\0') != std::string::npos) {
            pProblem->strMessage = "the field contains a NUL byte";
            return CSV_BAD_ROW;
        }
        if (m_eText == CSV_TEXT_GBK) {
            if (!ToUtf8(field.strText, CODEPAGE_GBK, apTarget[i])) {
                pProblem->strMessage = "the field is not valid GBK text";
                return CSV_BAD_ROW;
            }
        } else {
            // UTF-16 is checked as UTF-8 because the source turned it into UTF-8 and marks broken
            // units with 0xFF, which fails this check.
            if (!IsValidUtf8(field.strText)) {
                pProblem->strMessage = m_eText == CSV_TEXT_UTF8 ? "the field is not valid UTF-8 text"
                                                                : "the field is not valid UTF-16 text";
                return CSV_BAD_ROW;
            }
            *apTarget[i] = field.strText;
        }
    }
    return CSV_ROW;
}
