// "ftpcfg batch": streaming passes check every row (the encoding, the
// hashes of the names, then every problem in line order), a last one writes
// the folders. Memory is one record plus 8 bytes per row for the
// duplicate-name check (a hash of each name; only names whose hashes meet are
// kept, to tell real duplicates from collisions).
#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "config_store.h"
#include "entries.h"
#include "exit_codes.h"
#include "folder_name.h"
#include "platform/system.h"
#include "problem_report.h"
#include "store_text.h"
#include "text_codec.h"
#include "wording.h"

namespace {

uint64_t NameHash(const std::string& strFolded)
{
    uint64_t uHash = 1469598103934665603ull; // FNV-1a
    for (char ch : strFolded) {
        uHash ^= static_cast<unsigned char>(ch);
        uHash *= 1099511628211ull;
    }
    return uHash;
}

void Report(std::ostream& err, const std::string& strSource, uint64_t uLine, const std::string& strColumn,
            const std::string& strMessage)
{
    CsvProblem sProblem;
    sProblem.uLine = uLine;
    sProblem.strColumn = strColumn;
    sProblem.strMessage = strMessage;
    err << ProblemLine(strSource, sProblem) << "\n";
}

} // namespace

ConfigEntries EntriesOf(const DeviceRow& sRow)
{
    ConfigEntries e;
    e.strType = sRow.strType;
    e.strServer = sRow.strServer;
    e.strPort = sRow.strPort;
    e.strUser = sRow.strUser;
    e.strPassword = sRow.strPassword;
    e.bSpecifyDir = !sRow.strDir.empty(); // an empty dir uploads to the root
    e.strDir = sRow.strDir;
    return e;
}

namespace {

// A problem of a row's column, on the line that column starts on.
CsvProblem RowProblem(const DeviceRow& sRow, const std::string& strColumn, const std::string& strMessage)
{
    CsvProblem sProblem;
    sProblem.uLine = sRow.uLine;
    sProblem.uRecordLine = sRow.uLine;
    for (int i = 0; i < DEVICE_COLUMNS; ++i)
        if (strColumn == DeviceColumnName(i) && sRow.auFieldLine[i])
            sProblem.uLine = sRow.auFieldLine[i];
    sProblem.strColumn = strColumn;
    sProblem.strMessage = strMessage;
    return sProblem;
}

// The checks of one row that need nothing but the row. Reports each problem.
bool CheckRow(const DeviceRow& sRow, unsigned uCodepage, ProblemReport* pReport)
{
    bool bGood = true;
    std::string strProblem = FolderNameProblem(sRow.strName);
    std::string strNative;
    if (strProblem.empty() && !NativePathFromUtf8(sRow.strName, &strNative))
        strProblem = "the name cannot be a folder name on this system";
    if (!strProblem.empty()) {
        pReport->Add(RowProblem(sRow, "name", strProblem));
        bGood = false;
    }
    // The camera and the dialog take one-line texts; other columns may hold notes.
    for (int i = 0; i < DEVICE_COLUMNS; ++i) {
        if (sRow.abLineBreak[i]) {
            pReport->Add(RowProblem(sRow, DeviceColumnName(i),
                                    "the value holds a line break; the camera takes one line of text here"));
            bGood = false;
        }
    }
    FactoryConfig sConfig = MakeFreshConfig();
    std::vector<EntryProblem> aProblems;
    if (!ApplyEntries(EntriesOf(sRow), uCodepage, &sConfig, &aProblems)) {
        for (const EntryProblem& p : aProblems)
            pReport->Add(RowProblem(sRow, p.strColumn, p.strMessage));
        bGood = false;
    }
    return bGood;
}

bool Rewind(std::istream& in)
{
    in.clear();
    in.seekg(0);
    return static_cast<bool>(in);
}

// The hashes that more than one row's folder name has: a first pass over
// the rows. Only the rows with these hashes are looked at again.
std::vector<uint64_t> SharedNameHashes(std::istream& in, CsvTextEncoding eText)
{
    std::vector<uint64_t> auHashes;
    {
        DeviceCsvReader reader(in, eText);
        CsvProblem sProblem;
        DeviceRow sRow;
        if (reader.ReadHeader(&sProblem))
            for (CsvRead eRead; (eRead = reader.ReadRow(&sRow, &sProblem)) != CSV_END;)
                if (eRead == CSV_ROW && FolderNameProblem(sRow.strName).empty())
                    auHashes.push_back(NameHash(FoldedName(sRow.strName)));
    }
    std::sort(auHashes.begin(), auHashes.end());
    std::vector<uint64_t> auShared;
    for (size_t i = 1; i < auHashes.size(); ++i)
        if (auHashes[i] == auHashes[i - 1] && (auShared.empty() || auShared.back() != auHashes[i]))
            auShared.push_back(auHashes[i]);
    return auShared;
}

void DrawProgress(std::ostream& err, long long llDone, long long llTotal)
{
    const int kWidth = 40;
    int iFilled = llTotal ? static_cast<int>(llDone * kWidth / llTotal) : kWidth;
    int iPercent = llTotal ? static_cast<int>(llDone * 100 / llTotal) : 100;
    err << "\r[" << std::string(static_cast<size_t>(iFilled), '#')
        << std::string(static_cast<size_t>(kWidth - iFilled), '-') << "] " << iPercent << "% " << llDone << "/"
        << llTotal << std::flush;
}

} // namespace

long long CheckDevices(std::istream& in, CsvEncoding eEncoding, unsigned uCodepage, const std::string& strSourceName,
                       std::ostream& err, CsvTextEncoding* pText)
{
    CsvTextEncoding eText = CSV_TEXT_UTF8;
    CsvEncodingProblem sEncodingProblem;
    if (!ChooseCsvEncoding(in, eEncoding, &eText, &sEncodingProblem)) {
        err << strSourceName;
        if (sEncodingProblem.uLine)
            err << ":" << sEncodingProblem.uLine;
        err << ": " << sEncodingProblem.strMessage << "\n";
        return -1;
    }
    if (pText)
        *pText = eText;

    std::vector<uint64_t> auShared = SharedNameHashes(in, eText);
    if (!Rewind(in)) {
        err << strSourceName << ": cannot read the file a second time\n";
        return -1;
    }

    // Every problem in the order of the lines, duplicates included.
    ProblemReport report(err, strSourceName);
    DeviceCsvReader reader(in, eText);
    CsvProblem sProblem;
    if (!reader.ReadHeader(&sProblem)) {
        report.Add(sProblem);
        report.Finish();
        return -1;
    }
    long long llRows = 0;
    std::map<std::string, uint64_t> mapFirstLine; // only names whose hash is shared
    DeviceRow sRow;
    for (CsvRead eRead; (eRead = reader.ReadRow(&sRow, &sProblem)) != CSV_END;) {
        if (eRead == CSV_BAD_ROW) {
            report.Add(sProblem);
            continue;
        }
        ++llRows;
        CheckRow(sRow, uCodepage, &report);
        if (auShared.empty() || !FolderNameProblem(sRow.strName).empty())
            continue;
        std::string strFolded = FoldedName(sRow.strName);
        if (!std::binary_search(auShared.begin(), auShared.end(), NameHash(strFolded)))
            continue;
        auto it = mapFirstLine.find(strFolded);
        if (it == mapFirstLine.end())
            mapFirstLine.emplace(strFolded, sRow.uLine);
        else
            report.Add(RowProblem(sRow, "name",
                                  "the folder name '" + DisplayText(sRow.strName, CODEPAGE_UTF8)
                                      + "' is used already on line " + std::to_string(it->second)));
    }
    report.Finish();
    return report.Count() == 0 ? llRows : -1;
}

namespace {

int WriteDevices(const BatchOptions& o, std::istream& in, const std::string& strSource, std::ostream& out,
                 std::ostream& err)
{
    CsvTextEncoding eText = CSV_TEXT_UTF8;
    long long llRows = CheckDevices(in, o.eEncoding, o.uCodepage, strSource, err, &eText);
    if (llRows < 0) {
        err << "ftpcfg batch: nothing written; correct the rows above and run again.\n";
        return EXIT_BAD_INPUT;
    }
    if (llRows == 0) {
        err << "ftpcfg batch: " << strSource << " has no device rows; nothing written.\n";
        return EXIT_BAD_INPUT;
    }

    std::string strError;
    if (!MakeFolders(o.strOutDir, &strError)) {
        err << "ftpcfg batch: cannot create " << Utf8FromNativePath(o.strOutDir) << ": " << strError
            << "; nothing written.\n";
        return EXIT_WRITE_FAILED;
    }
    if (!Rewind(in)) {
        err << "ftpcfg batch: cannot read " << strSource << " a second time; nothing written.\n";
        return EXIT_BAD_INPUT;
    }

    DeviceCsvReader reader(in, eText);
    CsvProblem sProblem;
    DeviceRow sRow;
    long long llWritten = 0;
    uint64_t uFirstLine = 0, uLastLine = 0;
    int iLastPercent = -1;
    std::string strFailure;
    uint64_t uFailedLine = 0;
    auto fail = [&](uint64_t uLine, const std::string& strWhy) {
        uFailedLine = uLine;
        strFailure = strWhy;
    };
    const char* const kChanged = "the file changed while it was read";
    if (!reader.ReadHeader(&sProblem))
        fail(sProblem.uLine, kChanged);
    while (strFailure.empty()) {
        CsvRead eRead = reader.ReadRow(&sRow, &sProblem);
        if (eRead == CSV_END)
            break;
        std::string strNative;
        FactoryConfig sConfig = MakeFreshConfig();
        std::vector<EntryProblem> aProblems;
        // Rows that were not checked (a file that grew, or changed) are never written.
        if (eRead != CSV_ROW || llWritten >= llRows || !FolderNameProblem(sRow.strName).empty()
            || !NativePathFromUtf8(sRow.strName, &strNative)) {
            fail(sProblem.uLine, kChanged);
            break;
        }
        std::string strFolder = JoinPath(o.strOutDir, strNative);
        bool bNewFolder = false;
        if (!MakeFolder(strFolder, &strError, &bNewFolder)) {
            fail(sRow.uLine, "cannot create the folder " + Utf8FromNativePath(strFolder) + ": " + strError);
            break;
        }
        // An existing file keeps its reserved bytes and URL 1, as with make.
        // A folder just created holds none, and looking would cost a lookup
        // per row.
        std::string strPath = ConfigFilePath(strFolder.c_str());
        StoreStatus eLoaded = bNewFolder ? STORE_MISSING : ReadConfigFile(strPath.c_str(), &sConfig, nullptr);
        if (eLoaded != STORE_OK && eLoaded != STORE_MISSING && eLoaded != STORE_BAD_SIZE) {
            fail(sRow.uLine,
                 StoreFailureText("read", Utf8FromNativePath(strPath), eLoaded) + ", so what it carries would be lost");
            break;
        }
        if (!ApplyEntries(EntriesOf(sRow), o.uCodepage, &sConfig, &aProblems)) {
            fail(sRow.uLine, kChanged);
            break;
        }
        // Each file is replaced atomically; the whole output reaches the
        // medium in one flush at the end, not one per file.
        StoreStatus eStatus = WriteConfigFile(strPath.c_str(), &sConfig, nullptr, STORE_FLUSHED_LATER);
        const char* szVerb = "write";
        if (eStatus == STORE_OK) {
            eStatus = VerifyConfigFile(strPath.c_str(), &sConfig);
            szVerb = "read back";
        }
        if (eStatus != STORE_OK) {
            fail(sRow.uLine, StoreFailureText(szVerb, Utf8FromNativePath(strPath), eStatus));
            break;
        }
        if (llWritten++ == 0)
            uFirstLine = sRow.uLine;
        uLastLine = sRow.uLine;
        if (o.bProgress) {
            int iPercent = static_cast<int>(llWritten * 100 / llRows);
            if (iPercent != iLastPercent) {
                DrawProgress(err, llWritten, llRows);
                iLastPercent = iPercent;
            }
        }
    }
    if (strFailure.empty() && llWritten != llRows)
        fail(sRow.uLine, kChanged);
    if (o.bProgress && iLastPercent >= 0)
        err << "\n";

    std::string strOutDir = Utf8FromNativePath(o.strOutDir);
    if (!strFailure.empty()) {
        Report(err, strSource, uFailedLine, "", strFailure);
        err << "ftpcfg batch: stopped; " << Thousands(llWritten) << " of " << Counted(llRows, "folder", "folders")
            << " written";
        if (llWritten == 1)
            err << " (the row on line " << uFirstLine << ")";
        else if (llWritten)
            err << " (the rows on lines " << uFirstLine << " to " << uLastLine << ")";
        err << " in " << strOutDir << "; the row on line " << uFailedLine << " and those after it were not.\n";
        return EXIT_WRITE_FAILED;
    }
    StoreStatus eFlushed = FlushFileSystemOf(o.strOutDir.c_str());
    if (eFlushed != STORE_OK) {
        err << "ftpcfg batch: " << StoreFailureText("flush", strOutDir, eFlushed) << "; the "
            << Counted(llWritten, "folder", "folders") << " written may not all be on the medium.\n";
        return EXIT_WRITE_FAILED;
    }
    out << "Wrote " << Counted(llWritten, "configuration folder", "configuration folders") << " in " << strOutDir
        << "\n";
    return EXIT_DONE;
}

} // namespace

int RunBatch(const BatchOptions& o, std::ostream& out, std::ostream& err)
{
    // Its paths are UTF-8, whoever calls it (the command line, tests, fuzzing).
    UseUtf8StorePaths(true);
    std::string strSource = Utf8FromNativePath(o.strCsvPath);
    // Both passes read the file from its start: it must be a regular file
    // (a folder or a device would fail half-way, a FIFO cannot be read twice).
    std::string strProblem = RegularFileProblem(o.strCsvPath);
    if (!strProblem.empty()) {
        err << "ftpcfg batch: " << strProblem << "\n";
        return EXIT_BAD_INPUT;
    }
    errno = 0;
    std::ifstream in(std::filesystem::u8path(o.strCsvPath), std::ios::binary);
    if (!in) {
        err << "ftpcfg batch: cannot open " << strSource << (errno ? ": " + std::string(std::strerror(errno)) : "")
            << "\n";
        return EXIT_BAD_INPUT;
    }
    try {
        return WriteDevices(o, in, strSource, out, err);
    } catch (const std::ios_base::failure& e) {
        // The stream reports a failed read (an I/O error) by throwing.
        err << "ftpcfg batch: cannot read " << strSource << ": " << e.code().message() << "; nothing more written.\n";
        return EXIT_BAD_INPUT;
    }
}
