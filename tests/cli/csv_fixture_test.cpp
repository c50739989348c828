// "ftpcfg batch" on the devices lists spreadsheets write, one small file per
// case under tests/cli/fixtures: encodings (detected and forced), separators,
// header spelling, blank rows, line ends, and quoted fields that span lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.h"
#include "config_store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the ftpcfg batch command once per FixtureCase and checks its exit code, its error lines and
// the folders it writes. Each case names a fixture file, extra options, the expected exit code,
// and either the folders a success must leave or the lines a refusal must print. The one TEST_P
// builds the arguments batch FILE OUT plus options from these, so a new case needs only a fixture
// file and one entry in the Values list. A success is checked by counting the entries of out and
// decoding the record in each listed folder; a refusal is checked by out never being created.
const fs::path kFixtures = CLI_FIXTURES_DIR;

// Code page 936 bytes of the Chinese texts in the fixtures.
const std::string kUser936 = "\xD3\xC3\xBB\xA7";     // 用户
const std::string kPassword936 = "\xC3\xDC\xC2\xEB"; // 密码
const std::string kDir936 = "/\xC9\xCF\xB4\xAB";     // /上传

// What one folder must hold after a batch that succeeds.
struct Written {
    // Subfolder of out that must hold a CONFIG_FILE_NAME record; the test opens it by this name.
    std::string strFolder;
    // Besides the texts, strDir fixes the expected iFtpDirMode: exactly "/" means FTP_DIR_ROOT,
    // and any other value means FTP_DIR_SPECIFY.
    std::string strUser, strPassword, strDir; // the record's bytes; strDir "/" for the root
};

struct FixtureCase {
    // Becomes the test's parameter name through the lambda after the Values list, so it must be
    // unique and, by the gtest rule, hold only letters, digits and underscores.
    const char* szCase;
    const char* szFile;
    // Appended after the output path, so options always follow the two positional arguments.
    std::vector<std::string> astrOptions;
    // Only 0 and 2 occur here; any nonzero value makes the test require that out was never
    // created.
    int iExit;
    std::vector<Written> aWritten;         // for exit 0: every folder, nothing else
    // Each string is searched for as szFile, then the string, then a newline, anywhere in the
    // error output. The command line passes the full fixture path, so an error line that starts
    // with that path still matches on its tail. The string must run to the end of its line.
    std::vector<std::string> astrErrLines; // for exit 2: lines the error output holds, after "FILE"
};

// gtest calls this overload to print the parameter in failure messages; printing only the file
// name keeps them short instead of dumping the struct's bytes.
void PrintTo(const FixtureCase& c, std::ostream* pOut)
{
    *pOut << c.szFile;
}

class CsvFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(CsvFixtureTest, BatchDoesWhatTheFileSays)
{
    const FixtureCase& c = GetParam();
    testsupport::TempFolder temp;
    // out does not exist yet, so after the run its presence or absence tells whether batch wrote
    // anything.
    std::vector<std::string> astrArgs = {"batch", (kFixtures / c.szFile).string(), (temp.Path() / "out").string()};
    astrArgs.insert(astrArgs.end(), c.astrOptions.begin(), c.astrOptions.end());
    clitest::Outcome o = clitest::Ftpcfg(astrArgs);
    // Streaming strErr makes a wrong exit code show the tool's own message.
    EXPECT_EQ(o.iCode, c.iExit) << o.strErr;
    // Empty for every exit-0 case, so there this loop checks nothing.
    for (const std::string& strLine : c.astrErrLines)
        EXPECT_NE(o.strErr.find(std::string(c.szFile) + strLine + "\n"), std::string::npos)
            << "missing: " << c.szFile << strLine << "\nin:\n"
            << o.strErr;
    if (c.iExit != 0) {
        // A refused batch must leave no output at all, not even an empty out folder.
        EXPECT_FALSE(fs::exists(temp.Path() / "out"));
        return;
    }
    // Counts every entry of out, files included, so an extra folder or stray file fails the size
    // check below; aWritten must therefore list every folder a success writes.
    size_t uFolders = 0;
    for (const auto& entry : fs::directory_iterator(temp.Path() / "out")) {
        (void)entry;
        ++uFolders;
    }
    EXPECT_EQ(uFolders, c.aWritten.size());
    for (const Written& w : c.aWritten) {
        // Reads the record bytes back from disk and decodes them, so the checks see what batch
        // actually wrote.
        FactoryConfig s =
            testsupport::DecodedRecord(testsupport::ReadBytes(temp.Path() / "out" / w.strFolder / CONFIG_FILE_NAME));
        EXPECT_EQ(FieldText(s.szFtpUser), w.strUser) << w.strFolder;
        EXPECT_EQ(FieldText(s.szFtpPassword), w.strPassword) << w.strFolder;
        EXPECT_EQ(FieldText(s.szFtpDir), w.strDir) << w.strFolder;
        EXPECT_EQ(s.iFtpDirMode, w.strDir == "/" ? FTP_DIR_ROOT : FTP_DIR_SPECIFY) << w.strFolder;
    }
}

// Expected folder for fixtures whose cam1 row holds the Chinese texts above, in whatever encoding
// the file uses.
const Written kChinese = {"cam1", kUser936, kPassword936, kDir936};

INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, CsvFixtureTest,
    ::testing::Values(
        // Encodings, detected.
        FixtureCase{
            "ExcelUtf8BomCrlf", "excel-utf8-bom-crlf.csv", {}, 0, {kChinese, {"cam2", "camera", "pa,ss", "/"}}, {}},
        FixtureCase{"Gbk", "gbk.csv", {}, 0, {kChinese}, {}},
        FixtureCase{"Utf8WithoutMark", "utf8-chinese.csv", {}, 0, {kChinese}, {}},
        FixtureCase{"Utf16LeTabs", "utf16le-tabs.csv", {}, 0, {kChinese}, {}},
        FixtureCase{"Utf16Be", "utf16be.csv", {}, 0, {kChinese}, {}},
        // Encodings, forced: in any case, and refused when the bytes disagree.
        FixtureCase{"ForcedGbkAnyCase", "gbk.csv", {"--csv-encoding", "Gbk"}, 0, {kChinese}, {}},
        FixtureCase{"ForcedUtf16", "utf16le-tabs.csv", {"--csv-encoding", "UTF-16"}, 0, {kChinese}, {}},
        FixtureCase{"ForcedUtf8OnUtf8", "utf8-chinese.csv", {"--csv-encoding", "UTF-8"}, 0, {kChinese}, {}},
        FixtureCase{"Utf8ForcedAsGbk",
                    "utf8-chinese.csv",
                    {"--csv-encoding", "Gbk"},
                    2,
                    {},
                    {":2: the file is UTF-8 text (this line reads as UTF-8), not GBK; run with --csv-encoding "
                     "utf-8, or without --csv-encoding to detect it"}},
        FixtureCase{"BomForcedAsGbk",
                    "excel-utf8-bom-crlf.csv",
                    {"--csv-encoding", "gbk"},
                    2,
                    {},
                    {": the file is UTF-8 text (it starts with a UTF-8 byte order mark), not GBK; run with "
                     "--csv-encoding utf-8, or without --csv-encoding to detect it"}},
        FixtureCase{"GbkForcedAsUtf8",
                    "gbk.csv",
                    {"--csv-encoding", "utf-8"},
                    2,
                    {},
                    {":2: the file is not UTF-8 text (this line is not); it looks like GBK; run with "
                     "--csv-encoding gbk, or without --csv-encoding to detect it"}},
        FixtureCase{"Utf16ForcedAsUtf8",
                    "utf16be.csv",
                    {"--csv-encoding", "utf-8"},
                    2,
                    {},
                    {": the file is UTF-16 text, not UTF-8; run with --csv-encoding utf-16, or without "
                     "--csv-encoding to detect it"}},
        FixtureCase{"Utf8ForcedAsUtf16",
                    "utf8-chinese.csv",
                    {"--csv-encoding", "utf-16"},
                    2,
                    {},
                    {": the file is not UTF-16 text (it has no UTF-16 byte order mark); it looks like UTF-8; "
                     "run with --csv-encoding utf-8, or without --csv-encoding to detect it"}},
        // Separators, header, blank rows, line ends.
        FixtureCase{"Semicolons", "semicolons.csv", {}, 0, {{"cam1", "u", "p;w", "/d"}, {"cam2", "u", "p,w", "/"}}, {}},
        FixtureCase{"HeaderCaseAndSpaces", "header-case-spaces.csv", {}, 0, {{"cam1", "u", "p", "/d"}}, {}},
        FixtureCase{"MissingColumns",
                    "missing-columns.csv",
                    {},
                    2,
                    {},
                    {":1: column 'port': the header has no columns 'port' and 'user' (columns found: 'name', "
                     "'type', 'server', 'password', 'dir' and 'notes')"}},
        FixtureCase{"BlankRows", "blank-rows.csv", {}, 0, {{"cam1", "u", "p", "/d"}, {"cam2", "u", "p", "/d"}}, {}},
        FixtureCase{"LoneCr", "cr-only.csv", {}, 0, {{"cam1", "u", "p", "/d"}, {"cam2", "u", "p", "/d"}}, {}},
        // Records that span lines.
        FixtureCase{
            "NotesWithLfCrlfAndCr",
            "notes-line-breaks.csv",
            {},
            0,
            {{"cam1", "u", "p", "/d"}, {"cam2", "u", "p", "/d"}, {"cam3", "u", "p", "/d"}, {"cam4", "u", "p", "/d"}},
            {}},
        FixtureCase{"QuotesAndBreaksMixed",
                    "quotes-and-breaks.csv",
                    {},
                    0,
                    {{"cam1", "u", "p", "/d"}, {"cam2", "u", "p", "/d"}},
                    {}},
        FixtureCase{"EscapedQuotesAndSeparatorsInPassword",
                    "password-escapes.csv",
                    {},
                    0,
                    {{"cam1", "u", "p\"a,ss;w\"", "/d"}},
                    {}},
        FixtureCase{"SemicolonsSpanningLines", "semicolons-multiline.csv", {}, 0, {{"cam1", "u", "p;w", "/d"}}, {}},
        FixtureCase{"GbkSpanningLines", "gbk-multiline.csv", {}, 0, {{"cam1", kUser936, kPassword936, kDir936}}, {}},
        FixtureCase{"EmptyQuotedFields", "empty-quoted.csv", {}, 0, {{"cam1", "u", "p", "/"}}, {}},
        FixtureCase{"NoLineEndAfterTheLastRecord", "no-final-line-end.csv", {}, 0, {{"cam1", "u", "p", "/d"}}, {}},
        FixtureCase{"LineBreakInPassword",
                    "password-line-break.csv",
                    {},
                    2,
                    {},
                    {":3: column 'password': the value holds a line break; the camera takes one line of text here",
                     ":5: column 'port': Port cannot be greater than 65535."}},
        FixtureCase{"UnclosedQuote",
                    "unclosed-quote.csv",
                    {},
                    2,
                    {},
                    {":3: a quoted field opens on this line and is not closed before the end of the file"}}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.szCase); });

} // namespace
