// Streaming reader of a devices CSV (name,type,server,port,user,password,dir;
// other columns ignored). One record in memory at a time. Reads UTF-8, GBK
// and UTF-16 (see csv_encoding.h), separated by commas, semicolons or tabs
// (told by the header line), with RFC 4180 quoting: a quoted field may hold
// separators, doubled quotes and line breaks, so a record may span lines.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "csv_encoding.h"
#include "csv_records.h"
#include "csv_text_source.h"

enum DeviceColumn {
    COLUMN_NAME,
    COLUMN_TYPE,
    COLUMN_SERVER,
    COLUMN_PORT,
    COLUMN_USER,
    COLUMN_PASSWORD,
    COLUMN_DIR,
    DEVICE_COLUMNS
};

// "name", "type", ... "dir".
const char* DeviceColumnName(int iColumn);

struct DeviceRow {
    uint64_t uLine = 0;                                                             // 1-based line the record starts on
    std::string strName, strType, strServer, strPort, strUser, strPassword, strDir; // UTF-8
    uint64_t auFieldLine[DEVICE_COLUMNS] = {}; // the line each of the seven starts on
    bool abLineBreak[DEVICE_COLUMNS] = {};     // the value holds a line break
};

struct CsvProblem {
    uint64_t uLine = 0;       // the line of the problem
    uint64_t uRecordLine = 0; // the line its record starts on (0: the same)
    std::string strColumn;    // the column concerned, empty for the record as a whole
    std::string strMessage;
};

enum CsvRead { CSV_ROW, CSV_BAD_ROW, CSV_END };

class DeviceCsvReader {
public:
    DeviceCsvReader(std::istream& in, CsvTextEncoding eText);

    // Reads the header: the first line that is not empty. Chooses the
    // separator that finds the most of the seven columns; names match
    // ignoring ASCII case and surrounding spaces. False, *pProblem filled,
    // when it is missing, lacks columns (all of them named, and those found
    // shown) or names one twice.
    bool ReadHeader(CsvProblem* pProblem);

    // Reads the next record that is not blank (every field empty) into *pRow
    // (CSV_ROW), or reports why it cannot be one (CSV_BAD_ROW, *pProblem
    // filled; reading can go on), or CSV_END.
    CsvRead ReadRow(DeviceRow* pRow, CsvProblem* pProblem);

    char Separator() const { return m_chSeparator; }

private:
    int NextByte();
    bool NextRecord(); // into m_splitter.Record(); false at the end

    CsvTextSource m_source;
    CsvTextEncoding m_eText;
    int m_iPushedBack = -1;
    char m_chSeparator = ',';
    CsvSplitter m_splitter;
    std::vector<int> m_aiColumnOrder; // per field: which of the seven, or -1
};
