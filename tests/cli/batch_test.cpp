// Batches: every row checked before anything is written, one folder per row,
// and a clear account when a write fails half-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch.h"
#include "cli_support.h"
#include "config_store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "name,type,server,port,user,password,dir\n";

std::string GoodRow(int i)
{
    return "cam" + std::to_string(i) + ",ftp,10.0.0." + std::to_string(i) + ",21,user" + std::to_string(i) + ",pw"
           + std::to_string(i) + ",/up" + std::to_string(i) + "\n";
}

// Each test gets its own temporary folder, holding the CSV (devices.csv) and the output folder
// (out). Batch() writes into the output folder, and the helpers read back what it wrote.
class BatchTest : public ::testing::Test {
protected:
    // Binary mode writes each "\n" as it is, so the rows reach RunBatch exactly as the test spells
    // them.
    void WriteCsv(const std::string& strCsv) { std::ofstream(m_csv, std::ios::binary) << strCsv; }
    // Runs the batch in-process and keeps both streams in m_strOut and m_strErr for the assertions
    // that follow. It returns the exit code: 0 when everything was written, 2 otherwise in these
    // tests.
    int Batch(CsvEncoding eEncoding = CSV_UTF8)
    {
        BatchOptions o;
        o.strCsvPath = m_csv.string();
        o.strOutDir = m_out.string();
        o.eEncoding = eEncoding;
        std::ostringstream out, err;
        int iCode = RunBatch(o, out, err);
        m_strOut = out.str();
        m_strErr = err.str();
        return iCode;
    }
    // Counts every entry directly in the output folder, files as well as folders. It gives 0 when
    // the folder was never made, so "nothing written" holds whether or not the batch created it.
    size_t FoldersWritten() const
    {
        if (!fs::exists(m_out))
            return 0;
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()));
    }
    // Reads back and decodes the configuration file of one row's folder.
    FactoryConfig Written(const std::string& strName) const
    {
        return testsupport::DecodedRecord(testsupport::ReadBytes(m_out / strName / CONFIG_FILE_NAME));
    }

    // Declared before m_csv and m_out, because members are initialised in declaration order and
    // both paths are built from m_temp.Path().
    testsupport::TempFolder m_temp;
    fs::path m_csv = m_temp.Path() / "devices.csv";
    fs::path m_out = m_temp.Path() / "out";
    std::string m_strOut, m_strErr;
};

TEST_F(BatchTest, WritesOneFolderPerRow)
{
    // The third row spells its type in capitals and leaves the directory empty; the cam3 checks
    // show how both are read.
    WriteCsv(kHeader + GoodRow(1) + GoodRow(2) + "cam3,SFTP,host,22,u,p,\n");
    ASSERT_EQ(Batch(), 0) << m_strErr;
    EXPECT_EQ(FoldersWritten(), 3u);
    FactoryConfig s1 = Written("cam1");
    EXPECT_EQ(s1.bySelectBy, SELECT_FTP);
    EXPECT_EQ(FieldText(s1.szDebugUrl), "10.0.0.1");
    EXPECT_EQ(FieldText(s1.szFtpServer), "10.0.0.1");
    EXPECT_EQ(FieldText(s1.szFtpUser), "user1");
    EXPECT_EQ(FieldText(s1.szFtpPassword), "pw1");
    EXPECT_EQ(s1.iFtpDirMode, FTP_DIR_SPECIFY);
    EXPECT_EQ(FieldText(s1.szFtpDir), "/up1");
    FactoryConfig s3 = Written("cam3");
    EXPECT_EQ(s3.bySelectBy, SELECT_SFTP);
    EXPECT_EQ(s3.uwDebugPort, 22);
    EXPECT_EQ(s3.iFtpDirMode, FTP_DIR_ROOT); // an empty dir is the root
    EXPECT_EQ(FieldText(s3.szFtpDir), "/");
    EXPECT_NE(m_strOut.find("Wrote 3 configuration folders"), std::string::npos);
}

// Where in the file the one bad row stands.
class BadRowTest : public BatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadRowTest, WritesNothing)
{
    std::string strCsv = kHeader;
    for (int i = 0; i < 5; ++i)
        strCsv += (i == GetParam()) ? "cam" + std::to_string(i) + ",ftp,s,65536,u,p,/d\n" : GoodRow(i);
    WriteCsv(strCsv);
    EXPECT_EQ(Batch(), 2);
    EXPECT_EQ(FoldersWritten(), 0u);
    std::string strWhere = "devices.csv:" + std::to_string(GetParam() + 2) + ": column 'port': ";
    EXPECT_NE(m_strErr.find(strWhere + "Port cannot be greater than 65535."), std::string::npos) << m_strErr;
    EXPECT_NE(m_strErr.find("nothing written"), std::string::npos);
}

// Names the cases by position: 0 gives "First", 2 gives "Middle", and any other value "Last".
INSTANTIATE_TEST_SUITE_P(Positions, BadRowTest, ::testing::Values(0, 2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "First" : info.param == 2 ? "Middle" : "Last";
                         });

TEST_F(BatchTest, ReportsEveryBadRowWithLineAndColumn)
{
    WriteCsv(kHeader + GoodRow(1) + "../evil,ftp,s,21,u,p,/d\n" + "cam3,ftp,,21,u,p,/d\n" + GoodRow(4)
             + "CAM1,ftp,s,21,u,p,/d\n" + "cam6,ftp,s,21,u\n" + "cam4,ftp,s,21,u,p,/d\n");
    EXPECT_EQ(Batch(), 2);
    EXPECT_EQ(FoldersWritten(), 0u);
    for (const char* szExpected : {"devices.csv:3: column 'name': the name contains a path separator",
                                   "devices.csv:4: column 'server': Please enter FTP server.",
                                   "devices.csv:6: column 'name': the folder name 'CAM1' is used already on line 2",
                                   "devices.csv:7: column 'password': the record has fewer fields than the header",
                                   "devices.csv:8: column 'name': the folder name 'cam4' is used already on line 5"})
        EXPECT_NE(m_strErr.find(szExpected), std::string::npos) << szExpected << "\n" << m_strErr;
}

// Σ相机 and σ相机 (or Ж and ж) would be one folder on Windows: the second
// row would overwrite the first camera's configuration.
TEST_F(BatchTest, NamesDifferingInNonAsciiCaseAreDuplicates)
{
    // Σ (U+03A3) and σ (U+03C3), and Ж (U+0416) and ж (U+0436), are pairs that differ only in
    // case. In each pair the second row is refused, and the message names the line of the first.
    WriteCsv(kHeader + "\u03a3\u76f8\u673a,ftp,s,21,u,p,\n" + "\u03c3\u76f8\u673a,ftp,s,21,u,p,\n"
             + "\u0416,ftp,s,21,u,p,\n" + "\u0436,ftp,s,21,u,p,\n");
    EXPECT_EQ(Batch(), 2);
    EXPECT_EQ(FoldersWritten(), 0u);
    EXPECT_NE(
        m_strErr.find("devices.csv:3: column 'name': the folder name '\u03c3\u76f8\u673a' is used already on line 2"),
        std::string::npos)
        << m_strErr;
    EXPECT_NE(m_strErr.find("devices.csv:5: column 'name': the folder name '\u0436' is used already on line 4"),
              std::string::npos)
        << m_strErr;
}

TEST_F(BatchTest, AHeaderOnlyFileIsRefused)
{
    // With no data rows there is nothing to write, and the run still ends with exit code 2.
    WriteCsv(kHeader);
    EXPECT_EQ(Batch(), 2);
    EXPECT_EQ(FoldersWritten(), 0u);
}

TEST_F(BatchTest, ReadsGbk)
{
    // The user and directory bytes are given raw. Read as GBK, they are stored unchanged, because
    // the record's texts are in code page 936.
    WriteCsv(kHeader + "cam1,ftp,s,21,\xD6\xD0\xCE\xC4,p,/\xD6\xD0\n");
    ASSERT_EQ(Batch(CSV_GBK), 0) << m_strErr;
    FactoryConfig s = Written("cam1");
    EXPECT_EQ(FieldText(s.szFtpUser), "\xD6\xD0\xCE\xC4"); // code page 936 in the file
    EXPECT_EQ(FieldText(s.szFtpDir), "/\xD6\xD0");
}

TEST_F(BatchTest, MeasuresTextsInTheCodepagesBytes)
{
    std::string strUser;
    // "中" is three bytes in UTF-8 but two in code page 936, so the limit is measured after
    // conversion: 25 characters make 50 bytes, which is more than 48.
    for (int i = 0; i < 25; ++i)
        strUser += "中"; // 25 characters, 50 bytes
    WriteCsv(kHeader + "cam1,ftp,s,21," + strUser + ",p,/d\n");
    EXPECT_EQ(Batch(), 2);
    EXPECT_NE(m_strErr.find("FTP user is too long: 50 bytes in code page 936, at most 48."), std::string::npos)
        << m_strErr;
}

TEST_F(BatchTest, KeepsWhatAnExistingFileCarries)
{
    // The old file carries values no CSV column sets: a reserved byte, the URL1 switch and URL1
    // itself. After the batch they are still there, next to the row's new user.
    FactoryConfig sOld = clitest::GoodRecord();
    sOld.byReserved1 = 7;
    sOld.byUrl1Enable = 1;
    clitest::SetText(sOld.szUrl1, "spare.example.com");
    fs::create_directories(m_out / "cam1");
    testsupport::WriteBytes(m_out / "cam1" / CONFIG_FILE_NAME, testsupport::EncodedImage(sOld));
    WriteCsv(kHeader + GoodRow(1));
    ASSERT_EQ(Batch(), 0) << m_strErr;
    FactoryConfig s = Written("cam1");
    EXPECT_EQ(s.byReserved1, 7);
    EXPECT_EQ(s.byUrl1Enable, 1);
    EXPECT_EQ(FieldText(s.szUrl1), "spare.example.com");
    EXPECT_EQ(FieldText(s.szFtpUser), "user1");
}

TEST_F(BatchTest, AFailedWriteStopsAndSaysWhatWasWritten)
{
    // A file where the third row's folder should go: its folder cannot be made.
    fs::create_directories(m_out);
    std::ofstream(m_out / "cam3") << "in the way";
    WriteCsv(kHeader + GoodRow(1) + GoodRow(2) + GoodRow(3) + GoodRow(4));
    EXPECT_EQ(Batch(), 2);
    EXPECT_TRUE(fs::exists(m_out / "cam1" / CONFIG_FILE_NAME));
    EXPECT_TRUE(fs::exists(m_out / "cam2" / CONFIG_FILE_NAME));
    EXPECT_FALSE(fs::exists(m_out / "cam4"));
    EXPECT_NE(m_strErr.find("devices.csv:4: cannot create the folder"), std::string::npos) << m_strErr;
    EXPECT_NE(m_strErr.find("2 of 4 folders written (the rows on lines 2 to 3)"), std::string::npos) << m_strErr;
}

TEST_F(BatchTest, DrawsAProgressBarOnlyWhenAskedTo)
{
    WriteCsv(kHeader + GoodRow(1) + GoodRow(2));
    BatchOptions o;
    o.strCsvPath = m_csv.string();
    o.strOutDir = m_out.string();
    o.bProgress = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunBatch(o, out, err), 0) << err.str();
    // The bar is 40 characters wide: at 1 of 2 rows, 20 are filled. Each redraw starts with a
    // carriage return, and the last one ends the line.
    EXPECT_NE(err.str().find("\r[####################--------------------] 50% 1/2"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("] 100% 2/2\n"), std::string::npos);
    // This second run also writes over the folders of the first one without a word on the error
    // stream.
    EXPECT_EQ(Batch(), 0); // the same rows again, without: nothing on err
    EXPECT_EQ(m_strErr, "");
}

TEST(CheckDevicesTest, CountsGoodRowsOfAStream)
{
    std::istringstream in(kHeader + GoodRow(1) + GoodRow(2));
    std::ostringstream err;
    // CheckDevices reads from a stream and writes nothing. It gets the encoding, the code page 936
    // and the name "s.csv" for its messages, and it returns the number of good rows.
    EXPECT_EQ(CheckDevices(in, CSV_UTF8, 936, "s.csv", err), 2);
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchTest, ReportsProblemsInLineOrderDuplicatesIncluded)
{
    WriteCsv(kHeader + GoodRow(1) + "cam1,ftp,s,21,u,p,/d\n" + "cam3,ftp,s,99999,u,p,/d\n");
    EXPECT_EQ(Batch(), 2);
    std::string strPrefix = m_csv.string();
    // The whole error stream, exactly: problems in line order, with the duplicate name before the
    // port, each prefixed with the CSV path as it was given, then one closing line.
    EXPECT_EQ(m_strErr, strPrefix + ":3: column 'name': the folder name 'cam1' is used already on line 2\n" + strPrefix
                            + ":4: column 'port': Port cannot be greater than 65535.\n"
                            + "ftpcfg batch: nothing written; correct the rows above and run again.\n");
}

TEST_F(BatchTest, StopsPrintingAfterAHundredLinesAndCountsTheRest)
{
    // 1,000 rows with five problems each (type, server, port, user, password).
    std::string strCsv = kHeader;
    for (int i = 0; i < 1000; ++i)
        strCsv += "cam" + std::to_string(i) + ",scp,,99999,,,/d\n";
    WriteCsv(strCsv);
    EXPECT_EQ(Batch(), 2);
    std::istringstream lines(m_strErr);
    std::vector<std::string> astrLines;
    for (std::string strLine; std::getline(lines, strLine);)
        astrLines.push_back(strLine);
    ASSERT_EQ(astrLines.size(), 102u) << m_strErr.substr(0, 2000);
    EXPECT_NE(astrLines[99].find("devices.csv:21: column 'password'"), std::string::npos) << astrLines[99];
    EXPECT_EQ(astrLines[100], "and 4,900 more problems in 980 rows");
    EXPECT_EQ(astrLines[101], "ftpcfg batch: nothing written; correct the rows above and run again.");
}

TEST_F(BatchTest, CountsAsPeopleDo)
{
    WriteCsv(kHeader + GoodRow(1));
    ASSERT_EQ(Batch(), 0) << m_strErr;
    EXPECT_EQ(m_strOut, "Wrote 1 configuration folder in " + m_out.string() + "\n");

    // A file where the second row's folder goes: one row written before it.
    std::filesystem::remove_all(m_out);
    fs::create_directories(m_out);
    std::ofstream(m_out / "cam2") << "in the way";
    WriteCsv(kHeader + GoodRow(1) + GoodRow(2));
    EXPECT_EQ(Batch(), 2);
    EXPECT_NE(m_strErr.find("1 of 2 folders written (the row on line 2)"), std::string::npos) << m_strErr;
}

TEST_F(BatchTest, SaysWhyTheListCannotBeOpened)
{
    // No CSV was written, so opening it fails. The message names the path and continues with the
    // reason after ": ".
    EXPECT_EQ(Batch(), 2);
    EXPECT_NE(m_strErr.find("cannot read " + m_csv.string() + ": "), std::string::npos) << m_strErr;
}

} // namespace
