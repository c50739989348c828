// The entries of one configuration: the dialog's checks, in its order, and
// refusals where the dialog would have cut a text short.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "entries.h"
#include "refusal_cases.h"

namespace {

// Tests ApplyEntries, which checks a ConfigEntries against a code page and writes the result into
// a FactoryConfig. RefusalTest runs the shared refusal cases and requires false, the expected
// first problem, and a record left unchanged byte for byte. The EntriesTest cases cover collecting
// every problem in order, texts at the longest lengths stored whole, stores that overwrite only a
// text and its NUL, and the port range. GoodEntries returns a set that passes, which each test
// then changes where it needs.
ConfigEntries GoodEntries()
{
    ConfigEntries e;
    e.strType = "ftp";
    e.strServer = "192.168.1.10";
    e.strPort = "21";
    e.strUser = "camera";
    e.strPassword = "secret";
    e.bSpecifyDir = true;
    e.strDir = "/upload";
    return e;
}

using testsupport::Repeat;

class RefusalTest : public ::testing::TestWithParam<testsupport::RefusalCase> {};

TEST_P(RefusalTest, ReportsTheFirstProblemAndLeavesTheRecordAlone)
{
    FactoryConfig sConfig = clitest::GoodRecord();
    FactoryConfig sBefore = sConfig;
    std::vector<EntryProblem> aProblems;
    EXPECT_FALSE(ApplyEntries(GetParam().sEntries, GetParam().uCodepage, &sConfig, &aProblems));
    ASSERT_FALSE(aProblems.empty());
    EXPECT_EQ(aProblems[0].strColumn, GetParam().strColumn);
    EXPECT_EQ(aProblems[0].strMessage, GetParam().strMessage);
    // Comparing the whole record as bytes catches a refusal that wrote any field before it failed.
    EXPECT_EQ(std::memcmp(&sConfig, &sBefore, sizeof sConfig), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusalTest, ::testing::ValuesIn(testsupport::RefusalCases()),
                         [](const ::testing::TestParamInfo<testsupport::RefusalCase>& info) {
                             return info.param.strCase;
                         });

TEST(EntriesTest, ReportsEveryProblemInTheDialogsOrder)
{
    // Only type is valid here: server, port, user and password are empty and dir is 40 bytes. All
    // five problems must come back in this order rather than stopping at the first.
    ConfigEntries e;
    e.strType = "ftp";
    e.bSpecifyDir = true;
    e.strDir = std::string(40, 'd');
    FactoryConfig sConfig = MakeFreshConfig();
    std::vector<EntryProblem> aProblems;
    ASSERT_FALSE(ApplyEntries(e, 936, &sConfig, &aProblems));
    std::vector<std::string> astrColumns;
    for (const EntryProblem& p : aProblems)
        astrColumns.push_back(p.strColumn);
    EXPECT_EQ(astrColumns, (std::vector<std::string>{"server", "port", "user", "password", "dir"}));
}

TEST(EntriesTest, TextsThatJustFitAreStoredWhole)
{
    ConfigEntries e = GoodEntries();
    // Lengths count code page 936 bytes, not the UTF-8 source. The user is 72 bytes in UTF-8 but
    // 48 once converted, and the dir is 45 bytes in UTF-8 but 31 once converted.
    e.strServer = std::string(60, 's');
    e.strUser = Repeat("中文", 12); // 48 bytes
    e.strPassword = std::string(32, 'p');
    e.strDir = "/" + Repeat("中文", 7) + "/"; // 30 bytes... plus one more below
    e.strDir += "x";                          // 31
    FactoryConfig sConfig = MakeFreshConfig();
    std::vector<EntryProblem> aProblems;
    ASSERT_TRUE(ApplyEntries(e, 936, &sConfig, &aProblems)) << aProblems[0].strMessage;
    // The server text is stored in both szDebugUrl and szFtpServer.
    EXPECT_EQ(FieldText(sConfig.szDebugUrl), e.strServer);
    EXPECT_EQ(FieldText(sConfig.szFtpServer), e.strServer);
    EXPECT_EQ(FieldText(sConfig.szFtpUser), Repeat("\xD6\xD0\xCE\xC4", 12));
    EXPECT_EQ(FieldText(sConfig.szFtpPassword), e.strPassword);
    EXPECT_EQ(FieldText(sConfig.szFtpDir).size(), 31u);
}

TEST(EntriesTest, StoresLikeGenerateKeepingWhatLiesBehindEachNul)
{
    FactoryConfig sConfig = clitest::GoodRecord();
    clitest::SetText(sConfig.szDebugUrl, "a-much-longer-server.example.com");
    sConfig.byReserved1 = 0xA1;
    sConfig.byReserved2 = 0xB2;
    sConfig.byUrl1Enable = 1;
    clitest::SetText(sConfig.szUrl1, "spare.example.com");
    FactoryConfig sBefore = sConfig;

    ConfigEntries e = GoodEntries();
    e.strType = "SFTP";
    e.strServer = "short";
    e.strPort = "0";
    // With bSpecifyDir false, the dir mode is root and the stored dir is "/", even though strDir
    // still holds /upload.
    e.bSpecifyDir = false;
    std::vector<EntryProblem> aProblems;
    ASSERT_TRUE(ApplyEntries(e, 936, &sConfig, &aProblems));

    EXPECT_EQ(sConfig.bySelectBy, SELECT_SFTP);
    EXPECT_EQ(sConfig.uwDebugPort, 0);
    EXPECT_EQ(sConfig.iFtpDirMode, FTP_DIR_ROOT);
    EXPECT_EQ(FieldText(sConfig.szFtpDir), "/");
    // The new text and its NUL, then the old bytes as they were.
    EXPECT_EQ(std::string(sConfig.szDebugUrl, 6), std::string("short\0", 6));
    EXPECT_EQ(std::memcmp(sConfig.szDebugUrl + 6, sBefore.szDebugUrl + 6, sizeof sConfig.szDebugUrl - 6), 0);
    EXPECT_EQ(std::memcmp(sConfig.szFtpServer + 6, sBefore.szFtpServer + 6, sizeof sConfig.szFtpServer - 6), 0);
    // Trace: only the first two bytes change, to / and a NUL; pload and the NUL after it are the
    // old bytes.
    EXPECT_EQ(std::string(sConfig.szFtpDir, 8), std::string("/\0pload\0", 8));
    // What Generate never touches.
    EXPECT_EQ(sConfig.byReserved1, 0xA1);
    EXPECT_EQ(sConfig.byReserved2, 0xB2);
    EXPECT_EQ(sConfig.byUrl1Enable, 1);
    EXPECT_EQ(std::memcmp(sConfig.szUrl1, sBefore.szUrl1, sizeof sConfig.szUrl1), 0);
}

TEST(EntriesTest, AcceptsTheWholePortRange)
{
    // 00021 is accepted and stored as 21; stoul below compares numerically, so leading zeros do
    // not matter.
    for (const char* szPort : {"0", "21", "00021", "65535"}) {
        ConfigEntries e = GoodEntries();
        e.strPort = szPort;
        FactoryConfig sConfig = MakeFreshConfig();
        std::vector<EntryProblem> aProblems;
        ASSERT_TRUE(ApplyEntries(e, 936, &sConfig, &aProblems)) << szPort;
        EXPECT_EQ(sConfig.uwDebugPort, std::stoul(szPort)) << szPort;
    }
}

} // namespace
