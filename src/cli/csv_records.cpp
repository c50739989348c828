// The CSV record splitter: a five-state machine over the bytes.
#include "csv_records.h"

// Only the first uFields slots count, because the vector keeps the slots of earlier, longer
// records for reuse; a record with zero fields also counts as all empty.
bool CsvRecord::AllEmpty() const
{
    for (size_t i = 0; i < uFields; ++i)
        if (!aFields[i].strText.empty())
            return false;
    return true;
}

CsvSplitter::CsvSplitter(char chSeparator, uint64_t uFirstLine) : m_chSeparator(chSeparator), m_uLine(uFirstLine) {}

// Runs lazily on the first byte after a finished record, so Record() still shows the last record
// until the caller feeds again; string capacity is kept across records.
void CsvSplitter::StartRecord()
{
    m_record.uFields = 0;
    m_record.uFirstLine = m_uLine;
    m_record.eState = CSV_RECORD_OK;
    m_record.uProblemLine = 0;
    m_uRecordBytes = 0;
    m_bRecordDone = false;
    m_eState = FIELD_START;
    StartField();
}

// Slots are reused and the vector grows only when a record has more fields than any before it.
void CsvSplitter::StartField()
{
    if (m_record.uFields == m_record.aFields.size())
        m_record.aFields.emplace_back();
    CsvField& field = m_record.aFields[m_record.uFields++];
    field.strText.clear();
    field.uLine = m_uLine;
    field.bLineBreak = false;
}

// Bytes past CSV_MAX_RECORD are dropped, but the record is still read to its real end so the next
// record starts in the right place; TOO_LONG and its line are set once, at the first byte over the
// limit.
void CsvSplitter::Append(unsigned char c)
{
    if (++m_uRecordBytes > CSV_MAX_RECORD) {
        if (m_record.eState == CSV_RECORD_OK) {
            m_record.eState = CSV_RECORD_TOO_LONG;
            m_record.uProblemLine = m_uLine;
        }
        return;
    }
    m_record.aFields[m_record.uFields - 1].strText.push_back(static_cast<char>(c));
}

bool CsvSplitter::EndRecord()
{
    m_bRecordDone = true;
    m_bInRecord = false;
    return true;
}

bool CsvSplitter::Feed(unsigned char c)
{
    // A LF right after a CR belongs to the same line end and is not counted as another line:
    // outside quotes the CR has already ended the record, and inside quotes the LF is kept as
    // text.
    if (m_bSkipLf) {
        m_bSkipLf = false;
        if (c == '\n') {
            if (m_eState == QUOTED)
                Append(c);
            return false;
        }
    }
    if (m_bRecordDone)
        StartRecord();
    m_bInRecord = true;
    // Every CR or LF advances m_uLine, inside quotes too, so the line numbers in problems match
    // the lines of the file.
    bool bLineEnd = c == '\n' || c == '\r';
    if (bLineEnd) {
        ++m_uLine;
        m_bSkipLf = c == '\r';
    }
    switch (m_eState) {
    // After "ab" the next byte decides: a second quote is a literal quote and the field stays
    // open; anything else means the field was closed, and that byte is handled as if it came after
    // the closing quote.
    case QUOTE_IN_QUOTED:
        if (c == '"') { // a doubled quote
            Append(c);
            m_eState = QUOTED;
            return false;
        }
        m_eState = AFTER_QUOTE;
        [[fallthrough]];
    case AFTER_QUOTE:
    case FIELD_START:
    case UNQUOTED:
        if (bLineEnd)
            return EndRecord();
        if (c == static_cast<unsigned char>(m_chSeparator)) {
            // Counted, so that a record of separators alone is bounded too.
            if (++m_uRecordBytes > CSV_MAX_RECORD && m_record.eState == CSV_RECORD_OK) {
                m_record.eState = CSV_RECORD_TOO_LONG;
                m_record.uProblemLine = m_uLine;
            }
            if (m_uRecordBytes <= CSV_MAX_RECORD)
                StartField();
            m_eState = FIELD_START;
            return false;
        }
        if (m_eState == FIELD_START && c == '"') {
            m_eState = QUOTED;
            m_uQuoteLine = m_uLine;
            return false;
        }
        // For "ab"c the c is still kept, but only the first problem of the record is recorded.
        if (m_eState == AFTER_QUOTE && m_record.eState == CSV_RECORD_OK) {
            m_record.eState = CSV_RECORD_TEXT_AFTER_QUOTE;
            m_record.uProblemLine = m_uLine;
        }
        if (m_eState == FIELD_START)
            m_eState = UNQUOTED;
        Append(c); // a quote inside an unquoted field is a quote
        return false;
    case QUOTED:
        if (c == '"') {
            m_eState = QUOTE_IN_QUOTED;
            return false;
        }
        if (bLineEnd)
            m_record.aFields[m_record.uFields - 1].bLineBreak = true;
        Append(c);
        return false;
    }
    return false;
}

// A text ending in QUOTE_IN_QUOTED has a closed field, so only QUOTED counts as unclosed; the
// problem line is where the quote opened, not the last line.
bool CsvSplitter::Finish()
{
    m_bSkipLf = false;
    if (!m_bInRecord)
        return false;
    if (m_eState == QUOTED) {
        m_record.eState = CSV_RECORD_UNCLOSED_QUOTE;
        m_record.uProblemLine = m_uQuoteLine;
    }
    m_eState = FIELD_START;
    return EndRecord();
}
