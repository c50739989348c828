// The built ftpcfg executable run as a child process: arguments as the system
// hands them over, standard input, output, error and the exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "config_store.h"
#include "process_launcher.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class ProcessTest : public ::testing::Test {
protected:
    // Prepends the built executable so the list becomes the child's full argument vector with the
    // program first, and feeds strStdin as its standard input. Both output streams pass through
    // WithoutCrBeforeLf before the tests compare them.
    clitest::Outcome FtpcfgProcess(std::vector<std::string> astrArgs, const std::string& strStdin = "")
    {
        astrArgs.insert(astrArgs.begin(), FTPCFG_EXECUTABLE);
        testsupport::ProcessOptions options;
        options.strStdin = strStdin;
        testsupport::ProcessResult r = testsupport::RunProcess(astrArgs, options);
        // The Outcome is built in the order exit code, standard output, standard error, which the
        // tests read back as iCode, strOut and strErr.
        return {r.iExitCode, testsupport::WithoutCrBeforeLf(r.strOut), testsupport::WithoutCrBeforeLf(r.strErr)};
    }
    // Each test gets a folder of its own: the output of make and batch, and the input of verify
    // and show.
    testsupport::TempFolder m_work;
};

TEST_F(ProcessTest, PrintsItsVersion)
{
    clitest::Outcome o = FtpcfgProcess({"--version"});
    EXPECT_EQ(o.iCode, 0);
    // rfind from position 0 can only match at the very start, so this checks that the output
    // begins with "ftpcfg ".
    EXPECT_EQ(o.strOut.rfind("ftpcfg ", 0), 0u) << o.strOut;
}

TEST_F(ProcessTest, MakesShowsAndVerifiesAFile)
{
    // Server, user and folder go in as UTF-8 arguments. The password arrives on standard input
    // with a newline, and the stored password is expected without it.
    clitest::Outcome made =
        FtpcfgProcess({"make", "--type", "sftp", "--server", "服务器.example", "--port", "2222", "--user", "中文",
                       "--password-stdin", "--dir", "/上传", "-o", m_work.String()},
                      "s3cret\n");
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    EXPECT_EQ(made.strErr, "");

    // The file is read back raw: the user field holds code-page bytes, not the UTF-8 that was
    // passed as the argument.
    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(m_work.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szFtpUser), "\xD6\xD0\xCE\xC4"); // code page 936
    EXPECT_EQ(FieldText(s.szFtpPassword), "s3cret");

    // show --json converts the stored bytes back to UTF-8. The --server value is shown under
    // szDebugUrl, and the port is a number under "value" rather than "text".
    clitest::Outcome shown = FtpcfgProcess({"show", "--json", m_work.String()});
    ASSERT_EQ(shown.iCode, 0) << shown.strErr;
    nlohmann::json j = nlohmann::json::parse(shown.strOut);
    EXPECT_EQ(j["fields"]["szDebugUrl"]["text"], "服务器.example");
    EXPECT_EQ(j["fields"]["szFtpUser"]["text"], "中文");
    EXPECT_EQ(j["fields"]["szFtpDir"]["text"], "/上传");
    EXPECT_EQ(j["fields"]["uwDebugPort"]["value"], 2222);

    // A file with no findings makes verify exit with 0.
    EXPECT_EQ(FtpcfgProcess({"verify", m_work.String()}).iCode, 0);
}

TEST_F(ProcessTest, ReportsFindingsWithExitCodeOne)
{
    // The record is written directly rather than through make, so only verify can catch the empty
    // password.
    FactoryConfig s = clitest::GoodRecord();
    clitest::SetText(s.szFtpPassword, "");
    testsupport::WriteBytes(m_work.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(s));
    clitest::Outcome o = FtpcfgProcess({"verify", m_work.String()});
    // Findings give exit code 1 and go to standard output as a table line naming the field.
    EXPECT_EQ(o.iCode, 1);
    EXPECT_NE(o.strOut.find("szFtpPassword  the password is empty"), std::string::npos) << o.strOut;
}

TEST_F(ProcessTest, RefusalsGoToStandardErrorWithExitCodeTwo)
{
    // A port of 70000 is over 65535. It is refused with exit code 2, nothing on standard output, a
    // two-line message on standard error, and no file written.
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
    // The header starts with a UTF-8 byte order mark and every line ends in CRLF, and the batch
    // reader has to accept both.
    std::string strHeader = "\xEF\xBB\xBFname,type,server,port,user,password,dir\r\n";
    std::ofstream(m_work.Path() / "bad.csv", std::ios::binary) << strHeader << "cam1,ftp,s,21,u,p,/d\r\n"
                                                               << "cam2,ftp,s,21,u,,/d\r\n";
    clitest::Outcome bad =
        FtpcfgProcess({"batch", (m_work.Path() / "bad.csv").string(), (m_work.Path() / "out").string()});
    // One bad row fails the whole batch. The error names the file, line and column, and the out
    // folder is never created, even though cam1 was valid.
    EXPECT_EQ(bad.iCode, 2);
    EXPECT_NE(bad.strErr.find("bad.csv:3: column 'password': Please enter FTP password."), std::string::npos)
        << bad.strErr;
    EXPECT_FALSE(fs::exists(m_work.Path() / "out"));

    // A quoted name containing a space and a quoted password containing a comma must be kept
    // whole. The last column, the folder, is empty.
    std::ofstream(m_work.Path() / "good.csv", std::ios::binary) << strHeader << "cam1,ftp,s,21,u,p,/d\r\n"
                                                                << "\"cam 2\",sftp,s,22,u,\"p,q\",\r\n";
    clitest::Outcome good =
        FtpcfgProcess({"batch", (m_work.Path() / "good.csv").string(), (m_work.Path() / "out").string()});
    ASSERT_EQ(good.iCode, 0) << good.strErr;
    EXPECT_EQ(good.strErr, ""); // no progress bar when standard error is a file
    FactoryConfig s =
        testsupport::DecodedRecord(testsupport::ReadBytes(m_work.Path() / "out" / "cam 2" / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szFtpPassword), "p,q");
}

#ifndef _WIN32
// Reads what the program writes to its terminal until szWanted shows (or,
// with nullptr, until it closes it), at most ten seconds.
bool ReadTerminal(int iMaster, std::string* pSeen, const char* szWanted)
{
    // One deadline bounds the whole wait, so a child that hangs cannot stall the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // The check comes before each poll, so text already gathered by an earlier call counts at
        // once.
        if (szWanted && pSeen->find(szWanted) != std::string::npos)
            return true;
        struct pollfd sPoll = {iMaster, POLLIN, 0};
        // Each poll waits at most 100 ms. A timeout or an error simply loops until the deadline.
        if (poll(&sPoll, 1, 100) <= 0)
            continue;
        char achBuffer[256];
        ssize_t iGot = read(iMaster, achBuffer, sizeof achBuffer);
        // A read of zero or less is taken as the child's side of the terminal having closed. That
        // is success only when the caller was waiting for the close.
        if (iGot <= 0)
            return szWanted == nullptr; // the program closed its terminal
        pSeen->append(achBuffer, static_cast<size_t>(iGot));
    }
    return false;
}

TEST_F(ProcessTest, PromptsForThePasswordOnATerminalWithoutEcho)
{
    // --password-stdin is given, but standard input is a terminal, and the program is expected to
    // prompt "Password: " instead of reading a line silently.
    std::vector<std::string> astrArgs = {FTPCFG_EXECUTABLE, "make", "--type", "ftp", "--server",         "s",
                                         "--port",          "21",   "--user", "u",   "--password-stdin", "-o",
                                         m_work.String()};
    // execv needs a NULL-terminated array of char pointers. These point into astrArgs, which is
    // not changed again after this.
    std::vector<char*> apArgv;
    for (std::string& str : astrArgs)
        apArgv.push_back(&str[0]);
    apArgv.push_back(nullptr);
    int iMaster = -1;
    // forkpty gives the child a new pseudo-terminal as its standard input, output and error.
    // iMaster is the parent's end of it.
    pid_t pid = forkpty(&iMaster, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // execv returns only on failure. _exit(127) then ends the child without running the test
        // framework's exit handlers.
        execv(apArgv[0], apArgv.data());
        _exit(127);
    }
    std::string strSeen;
    bool bPrompted = ReadTerminal(iMaster, &strSeen, "Password: ");
    if (bPrompted) {
        const char szTyped[] = "t0p-s3cret\n";
        // Sends the password and newline without the array's trailing NUL (sizeof minus one), as a
        // person would type it.
        EXPECT_EQ(write(iMaster, szTyped, sizeof szTyped - 1), static_cast<ssize_t>(sizeof szTyped - 1));
        // Then reads until the child closes the terminal, collecting everything the terminal
        // showed after the prompt.
        EXPECT_TRUE(ReadTerminal(iMaster, &strSeen, nullptr)) << strSeen;
    } else {
        // Without a prompt the child is killed, so the waitpid below cannot block forever.
        kill(pid, SIGKILL);
    }
    close(iMaster);
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    // The ASSERT comes only after the child has been reaped, so a failure leaves no process
    // behind.
    ASSERT_TRUE(bPrompted) << strSeen;
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << strSeen;
    // If echo had been left on, the typed password would appear in what the terminal showed.
    EXPECT_EQ(strSeen.find("t0p-s3cret"), std::string::npos) << "echoed:\n" << strSeen;
    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(m_work.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szFtpPassword), "t0p-s3cret");
}
#endif

TEST_F(ProcessTest, UnknownCommandsAndOptionsAreNamed)
{
    clitest::Outcome o = FtpcfgProcess({"bogus"});
    EXPECT_EQ(o.iCode, 2);
    // Both messages start with the program name, then the command if there is one, then the
    // offending word in quotes.
    EXPECT_EQ(o.strErr.rfind("ftpcfg: unknown command 'bogus'", 0), 0u) << o.strErr;
    o = FtpcfgProcess({"show", "x", "--bogus"});
    EXPECT_EQ(o.iCode, 2);
    EXPECT_EQ(o.strErr.rfind("ftpcfg show: unknown option '--bogus'", 0), 0u) << o.strErr;
}

} // namespace
