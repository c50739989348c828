// Splits CSV text into records as RFC 4180 has them: a record ends at a line
// end (LF, CRLF or a lone CR) outside quotes; a quoted field may hold line
// ends, separators and doubled quotes. Our own small state machine, because
// fast-cpp-csv-parser reads one line per record (so a quoted line break
// breaks the file) and no library that reads such records is built for
// Windows here (Debian's libcsv has no mingw build): the Linux build and
// ftpcfg.exe must read a file the same way. Fed one byte at a time; one
// record is held, bounded in size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Largest record kept, in bytes; the rest of a longer one is read and dropped.
enum { CSV_MAX_RECORD = 64 * 1024 };

struct CsvField {
    std::string strText;     // quotes removed, "" as one quote
    uint64_t uLine = 0;      // the line the field starts on
    bool bLineBreak = false; // holds a line end (inside quotes)
};

enum CsvRecordState {
    CSV_RECORD_OK,
    CSV_RECORD_TOO_LONG,         // more than CSV_MAX_RECORD bytes
    CSV_RECORD_UNCLOSED_QUOTE,   // the text ended inside quotes
    CSV_RECORD_TEXT_AFTER_QUOTE, // "ab"c: text between a closing quote and the separator
};

struct CsvRecord {
    std::vector<CsvField> aFields; // only the first uFields are this record's
    size_t uFields = 0;
    uint64_t uFirstLine = 0;
    CsvRecordState eState = CSV_RECORD_OK;
    uint64_t uProblemLine = 0; // where the problem is (an unclosed quote: where it opened)

    bool AllEmpty() const; // every field empty: a blank line, or ",,,,"
};

class CsvSplitter {
public:
    explicit CsvSplitter(char chSeparator = ',', uint64_t uFirstLine = 1);

    // Takes the next byte; true when it ended a record, now in Record().
    bool Feed(unsigned char c);
    // The text has ended; true when a last record without a line end is in Record().
    bool Finish();

    const CsvRecord& Record() const { return m_record; }
    uint64_t Line() const { return m_uLine; } // the line being read

private:
    enum State { FIELD_START, UNQUOTED, QUOTED, QUOTE_IN_QUOTED, AFTER_QUOTE };
    void StartRecord();
    void StartField();
    void Append(unsigned char c);
    bool EndRecord();

    char m_chSeparator;
    CsvRecord m_record;
    State m_eState = FIELD_START;
    bool m_bInRecord = false; // a byte of the current record was read
    bool m_bRecordDone = true;
    bool m_bSkipLf = false; // after a CR: a LF next is part of the same line end
    uint64_t m_uLine;
    uint64_t m_uQuoteLine = 0;
    size_t m_uRecordBytes = 0;
};
