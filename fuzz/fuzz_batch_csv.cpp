// Fuzzes "ftpcfg batch" with a devices list of any bytes: the encoding
// detection, the CSV reading and the row checks with every --csv-encoding,
// and, for a small list that passes them,
// the writing too: every folder it makes lies in the output folder and holds
// a file that "ftpcfg verify" finds nothing wrong with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "batch.h"
#include "csv_encoding.h"
#include "device_csv.h"
#include "text_codec.h"
#include "temp_folder.h"
#include "verify.h"

namespace {

// A RAM-backed folder where the machine has one: the target writes files per input.
const std::filesystem::path& Folder()
{
    // Being a function-local static, the folder is made once per process and every input reuses
    // it, which is why CheckWriting clears its "out" folder before each run.
    static const testsupport::TempFolder folder(testsupport::RamBackedTempBase());
    return folder.Path();
}

// Aborting on a broken property makes the run stop on this input and prints which property broke.
void Require(bool bHolds, const char* szWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "broken: %s\n", szWhat);
        std::abort();
    }
}

// Reads the rows the way the batch does and counts those that read.
long long CountReadableRows(const std::string& strCsv, CsvTextEncoding eText, bool* pHeaderGood)
{
    std::istringstream in(strCsv);
    DeviceCsvReader reader(in, eText);
    CsvProblem sProblem;
    *pHeaderGood = reader.ReadHeader(&sProblem);
    if (!*pHeaderGood)
        return 0;
    long long llRows = 0;
    // Starting at 1 makes the first record's line number at least 2, after the header's line.
    uint64_t uLastLine = 1;
    DeviceRow sRow;
    for (CsvRead eRead; (eRead = reader.ReadRow(&sRow, &sProblem)) != CSV_END;) {
        // A row that failed its checks reports its line through sProblem.uRecordLine, not through
        // sRow, so both kinds of record are held to rising line numbers.
        uint64_t uLine = eRead == CSV_ROW ? sRow.uLine : sProblem.uRecordLine;
        Require(uLine > uLastLine, "line numbers go up");
        uLastLine = uLine;
        // Rows with problems are not counted, but their lines must still rise and their problem
        // must not lie before the record starts.
        if (eRead != CSV_ROW) {
            Require(sProblem.uLine >= sProblem.uRecordLine, "a problem lies in its record");
            continue;
        }
        ++llRows;
        for (uint64_t uFieldLine : sRow.auFieldLine)
            Require(uFieldLine >= sRow.uLine, "a field lies in its record");
        for (const std::string* pField : {&sRow.strName, &sRow.strType, &sRow.strServer, &sRow.strPort, &sRow.strUser,
                                          &sRow.strPassword, &sRow.strDir})
            Require(IsValidUtf8(*pField), "fields are UTF-8");
    }
    return llRows;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes a list that passed the checks and inspects what came out.
void CheckWriting(const std::string& strCsv, CsvEncoding eEncoding, long long llRows)
{
    const std::filesystem::path csv = Folder() / "devices.csv";
    const std::filesystem::path out = Folder() / "out";
    std::error_code ec;
    // The error_code form means a missing folder is not an error. Clearing it leaves only this
    // input's output for the counts below.
    std::filesystem::remove_all(out, ec);
    {
        // The block closes the stream so the whole list is on disk before RunBatch opens it.
        std::ofstream file(csv, std::ios::binary | std::ios::trunc);
        file << strCsv;
    }
    BatchOptions sOptions;
    sOptions.strCsvPath = csv.string();
    sOptions.strOutDir = out.string();
    sOptions.eEncoding = eEncoding;
    std::ostringstream sOut, sErr;
    Require(RunBatch(sOptions, sOut, sErr) == 0, "a list that passed the checks is written");

    long long llFolders = 0;
    // Only the two names this function creates may exist in the shared folder; any other entry
    // means the batch wrote outside its output folder.
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const std::string strName = entry.path().filename().string();
        Require(strName == "devices.csv" || strName == "out", "nothing written beside the output folder");
    }
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        Require(entry.is_directory(), "one folder per row");
        ++llFolders;
        std::filesystem::path file = entry.path() / "CFG_FTP.bin";
        std::string strImage = ReadFile(file);
        Require(VerifyImage(strImage.data(), strImage.size()).empty(), "every file written verifies");
        long long llEntries = 0;
        for (const auto& inside : std::filesystem::directory_iterator(entry.path())) {
            (void)inside;
            ++llEntries;
        }
        Require(llEntries == 1, "nothing but the file in a folder");
    }
    // Each readable row must produce exactly one folder, so three good rows mean exactly three
    // folders.
    Require(llFolders == llRows, "as many folders as rows");
    std::filesystem::remove_all(out, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Making the folder here means its creation is not counted against the first input.
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::string strCsv(reinterpret_cast<const char*>(pData), uSize);
    // Every input is tried under each of the four encoding choices, so a list can pass under one
    // and fail under another.
    for (CsvEncoding eEncoding : {CSV_AUTO, CSV_UTF8, CSV_GBK, CSV_UTF16}) {
        std::istringstream inDetect(strCsv);
        CsvTextEncoding eText = CSV_TEXT_UTF8;
        CsvEncodingProblem sEncodingProblem;
        // Detection reads its own stream, so the checks below start the input from its first byte.
        bool bEncodingGood = ChooseCsvEncoding(inDetect, eEncoding, &eText, &sEncodingProblem);
        Require(bEncodingGood || eEncoding != CSV_AUTO, "detection always chooses");
        bool bHeaderGood = false;
        // The count from CountReadableRows is the independent reference that CheckDevices must
        // match when it accepts the list.
        long long llReadable = bEncodingGood ? CountReadableRows(strCsv, eText, &bHeaderGood) : 0;

        std::istringstream in(strCsv);
        std::ostringstream err;
        CsvTextEncoding eChecked = CSV_TEXT_UTF8;
        long long llGood = CheckDevices(in, eEncoding, 936, "devices.csv", err, &eChecked);
        // A result of -1 means the list failed; any other value is a count of rows.
        Require(llGood >= -1, "result is a count or -1");
        Require(bEncodingGood || llGood == -1, "a refused encoding fails the list");
        Require(!bEncodingGood || eChecked == eText, "the check reads the encoding chosen");
        Require(bHeaderGood || llGood == -1, "a bad header fails the list");
        Require(llGood == -1 || llGood == llReadable, "a good list counts every row");
        Require((llGood == -1) == !err.str().empty(), "problems reported exactly when the list fails");
        // Only lists of one to four good rows are written, which keeps the file work done for each
        // input small.
        if (llGood > 0 && llGood <= 4)
            CheckWriting(strCsv, eEncoding, llGood);
    }
    return 0;
}
