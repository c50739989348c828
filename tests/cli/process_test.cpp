// The built ftpcfg executable run as a child process: arguments as the system
// hands them over, standard input, output, error and the exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "config_store.h"
#include "process_launcher.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ProcessTest : public ::testing::Test {
protected:
    clitest::Outcome FtpcfgProcess(std::vector<std::string> astrArgs, const std::string& strStdin = "")
    {
        astrArgs.insert(astrArgs.begin(), FTPCFG_EXECUTABLE);
        testsupport::ProcessOptions options;
        options.strStdin = strStdin;
        testsupport::ProcessResult r = testsupport::RunProcess(astrArgs, options);
        return {r.iExitCode, testsupport::WithoutCrBeforeLf(r.strOut), testsupport::WithoutCrBeforeLf(r.strErr)};
    }
    testsupport::TempFolder m_work;
};

TEST_F(ProcessTest, PrintsItsVersion)
{
    clitest::Outcome o = FtpcfgProcess({"--version"});
    EXPECT_EQ(o.iCode, 0);
    EXPECT_EQ(o.strOut.rfind("ftpcfg ", 0), 0u) << o.strOut;
}

TEST_F(ProcessTest, MakesShowsAndVerifiesAFile)
{
    clitest::Outcome made = FtpcfgProcess({"make", "--type", "sftp", "--server", "服务器.example", "--port", "2222", "--user",
                                 "中文", "--password-stdin", "--dir", "/上传", "-o", m_work.String()},
                                "s3cret\n");
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    EXPECT_EQ(made.strErr, "");

    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(m_work.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szFtpUser), "\xD6\xD0\xCE\xC4"); // code page 936
    EXPECT_EQ(FieldText(s.szFtpPassword), "s3cret");

    clitest::Outcome shown = FtpcfgProcess({"show", "--json", m_work.String()});
    ASSERT_EQ(shown.iCode, 0) << shown.strErr;
    nlohmann::json j = nlohmann::json::parse(shown.strOut);
    EXPECT_EQ(j["fields"]["szDebugUrl"]["text"], "服务器.example");
    EXPECT_EQ(j["fields"]["szFtpUser"]["text"], "中文");
    EXPECT_EQ(j["fields"]["szFtpDir"]["text"], "/上传");
    EXPECT_EQ(j["fields"]["uwDebugPort"]["value"], 2222);

    EXPECT_EQ(FtpcfgProcess({"verify", m_work.String()}).iCode, 0);
}

TEST_F(ProcessTest, ReportsFindingsWithExitCodeOne)
{
    FactoryConfig s = clitest::GoodRecord();
    clitest::SetText(s.szFtpPassword, "");
    testsupport::WriteBytes(m_work.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(s));
    clitest::Outcome o = FtpcfgProcess({"verify", m_work.String()});
    EXPECT_EQ(o.iCode, 1);
    EXPECT_NE(o.strOut.find("szFtpPassword  the password is empty"), std::string::npos) << o.strOut;
}

TEST_F(ProcessTest, RefusalsGoToStandardErrorWithExitCodeTwo)
{
    clitest::Outcome o = FtpcfgProcess({"make", "--type", "ftp", "--server", "s", "--port", "70000", "--user", "u",
                              "--password", "p", "-o", m_work.String()});
    EXPECT_EQ(o.iCode, 2);
    EXPECT_EQ(o.strOut, "");
    EXPECT_EQ(o.strErr, "Generate failed!\nPort cannot be greater than 65535.\n");
    EXPECT_FALSE(fs::exists(m_work.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(FtpcfgProcess({"no-such-command"}).iCode, 2);
}

TEST_F(ProcessTest, BatchesAllOrNothing)
{
    std::string strHeader = "\xEF\xBB\xBFname,type,server,port,user,password,dir\r\n";
    std::ofstream(m_work.Path() / "bad.csv", std::ios::binary)
        << strHeader << "cam1,ftp,s,21,u,p,/d\r\n" << "cam2,ftp,s,21,u,,/d\r\n";
    clitest::Outcome bad = FtpcfgProcess({"batch", (m_work.Path() / "bad.csv").string(), (m_work.Path() / "out").string()});
    EXPECT_EQ(bad.iCode, 2);
    EXPECT_NE(bad.strErr.find("bad.csv:3: column 'password': Please enter FTP password."), std::string::npos)
        << bad.strErr;
    EXPECT_FALSE(fs::exists(m_work.Path() / "out"));

    std::ofstream(m_work.Path() / "good.csv", std::ios::binary)
        << strHeader << "cam1,ftp,s,21,u,p,/d\r\n" << "\"cam 2\",sftp,s,22,u,\"p,q\",\r\n";
    clitest::Outcome good = FtpcfgProcess({"batch", (m_work.Path() / "good.csv").string(), (m_work.Path() / "out").string()});
    ASSERT_EQ(good.iCode, 0) << good.strErr;
    EXPECT_EQ(good.strErr, ""); // no progress bar when standard error is a file
    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(m_work.Path() / "out" / "cam 2" / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szFtpPassword), "p,q");
}

} // namespace
