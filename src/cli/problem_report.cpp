// Printing the problems of a devices list, capped.
#include "problem_report.h"

#include <utility>

#include "wording.h"

std::string ProblemLine(const std::string& strSource, const CsvProblem& sProblem)
{
    std::string strLine = strSource + ":" + std::to_string(sProblem.uLine);
    if (sProblem.uRecordLine != 0 && sProblem.uRecordLine != sProblem.uLine)
        strLine += " (record starting on line " + std::to_string(sProblem.uRecordLine) + ")";
    strLine += ": ";
    if (!sProblem.strColumn.empty())
        strLine += "column '" + sProblem.strColumn + "': ";
    return strLine + sProblem.strMessage;
}

ProblemReport::ProblemReport(std::ostream& err, std::string strSource, uint64_t uMaxLines)
    : m_err(err), m_strSource(std::move(strSource)), m_uMaxLines(uMaxLines)
{
}

void ProblemReport::Add(const CsvProblem& sProblem)
{
    // Every problem is counted, printed or held back, so Finish can tell how many went past the
    // cap.
    if (m_uCount++ < m_uMaxLines) {
        m_err << ProblemLine(m_strSource, sProblem) << "\n";
        return;
    }
    // Held problems are counted by row. Since problems arrive in record order, only a change of
    // record start line begins a new row.
    uint64_t uRecord = sProblem.uRecordLine ? sProblem.uRecordLine : sProblem.uLine;
    if (m_uHeldRows == 0 || uRecord != m_uLastHeldRecord)
        ++m_uHeldRows;
    m_uLastHeldRecord = uRecord;
}

void ProblemReport::Finish()
{
    // Nothing is printed when the count never passed the cap.
    if (m_uCount > m_uMaxLines)
        m_err << "and " << Counted(m_uCount - m_uMaxLines, "more problem", "more problems") << " in "
              << Counted(m_uHeldRows, "row", "rows") << "\n";
}
