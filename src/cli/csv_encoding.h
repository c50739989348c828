// Which encoding a devices CSV is in. Spreadsheets save UTF-8 (with or
// without a byte order mark), UTF-16 with a byte order mark ("Unicode text")
// or, on a Chinese Windows, GBK; ftpcfg tells them apart from the bytes, and
// refuses an encoding the user names when the bytes say otherwise.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

// What --csv-encoding asks for.
enum CsvEncoding { CSV_AUTO, CSV_UTF8, CSV_GBK, CSV_UTF16 };

// What a file is read as.
enum CsvTextEncoding { CSV_TEXT_UTF8, CSV_TEXT_GBK, CSV_TEXT_UTF16LE, CSV_TEXT_UTF16BE };

// "auto", "utf-8", "gbk" or "utf-16" in any case ("utf8" and "utf16" too).
bool ParseCsvEncoding(const std::string& strName, CsvEncoding* pEncoding);

// "UTF-8", "GBK", "UTF-16 LE", "UTF-16 BE".
const char* CsvTextEncodingName(CsvTextEncoding eText);

struct CsvEncodingProblem {
    uint64_t uLine = 0; // the line that shows it, 0 for the file as a whole
    std::string strMessage;
};

// Reads the stream once from its start, a block at a time, and rewinds it. With CSV_AUTO: a
// UTF-8 byte order mark means UTF-8, a UTF-16 one UTF-16 LE or BE (as does a
// first character with a zero byte beside it); otherwise text that is valid
// UTF-8 is UTF-8, anything else GBK. A forced encoding the bytes contradict
// (UTF-8 that is not valid, GBK that reads as UTF-8 Chinese, UTF-16 without
// its marks) is refused: false, *pProblem names the likely encoding.
bool ChooseCsvEncoding(std::istream& in, CsvEncoding eAsked, CsvTextEncoding* pText, CsvEncodingProblem* pProblem);
