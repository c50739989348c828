// The problems of a devices list, for people: one line each,
// "FILE:LINE: column 'COL': message" (with the line its record starts on
// when that differs), at most a hundred lines, then one line that counts the
// rest, so that a bad file of any size gives an answer one can read.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "device_csv.h"

// One problem as one line, without the line end.
std::string ProblemLine(const std::string& strSource, const CsvProblem& sProblem);

class ProblemReport {
public:
    enum { DEFAULT_MAX_LINES = 100 };
    ProblemReport(std::ostream& err, std::string strSource, uint64_t uMaxLines = DEFAULT_MAX_LINES);

    // Problems come in the order of their records.
    void Add(const CsvProblem& sProblem);
    // Prints "and 999,900 more problems in 199,990 rows" if any were held back.
    void Finish();

    uint64_t Count() const { return m_uCount; }

private:
    std::ostream& m_err;
    std::string m_strSource;
    uint64_t m_uMaxLines;
    uint64_t m_uCount = 0;
    uint64_t m_uHeldRows = 0;
    uint64_t m_uLastHeldRecord = 0;
};
