// The four commands through the command line, in-process: round trips from
// make to show --json, the exit codes, and the messages people see.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "config_store.h"
#include "record_view.h"
#include "refusal_cases.h"
#include "temp_folder.h"

namespace {

using clitest::Ftpcfg;
using nlohmann::json;

// The entries of one make command. bDir decides whether --dir is given at all.
struct Values {
    std::string strType, strServer, strPort, strUser, strPassword;
    bool bDir;
    std::string strDir;
};

// Test names, taken by index, for the five round-trip cases below: keep this list in the same
// order and count as the Values list.
const char* const kRoundTripNames[] = {"Ftp", "SftpRoot", "Chinese", "FullFields", "OddCharacters"};

class MakeShowRoundTripTest : public ::testing::TestWithParam<Values> {};

TEST_P(MakeShowRoundTripTest, ShowJsonGivesBackEveryValue)
{
    const Values& v = GetParam();
    testsupport::TempFolder temp;
    std::vector<std::string> astrArgs = {"make",        "--type",  v.strType,    "--server", v.strServer,
                                         "--port",      v.strPort, "--user",     v.strUser,  "--password",
                                         v.strPassword, "-o",      temp.String()};
    if (v.bDir)
        astrArgs.insert(astrArgs.end(), {"--dir", v.strDir});
    clitest::Outcome made = Ftpcfg(astrArgs);
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the success line.
    EXPECT_EQ(made.strOut.rfind("Generate Success!\n", 0), 0u);

    clitest::Outcome shown = Ftpcfg({"show", "--json", temp.String()});
    ASSERT_EQ(shown.iCode, 0) << shown.strErr;
    // Without --dir, the mode reads back as root and the directory as "/". The server entry is
    // stored twice, as szDebugUrl and szFtpServer, and szDebugUrl starts at offset 4.
    json j = json::parse(shown.strOut);
    EXPECT_EQ(j["format"], "ftpcfg-show");
    EXPECT_EQ(j["version"], 1);
    const json& f = j["fields"];
    EXPECT_EQ(f["bySelectBy"]["name"], v.strType);
    EXPECT_EQ(f["szDebugUrl"]["text"], v.strServer);
    EXPECT_EQ(f["szFtpServer"]["text"], v.strServer);
    EXPECT_EQ(f["uwDebugPort"]["value"], std::stoi(v.strPort));
    EXPECT_EQ(f["szFtpUser"]["text"], v.strUser);
    EXPECT_EQ(f["szFtpPassword"]["text"], v.strPassword);
    EXPECT_EQ(f["iFtpDirMode"]["name"], v.bDir ? "specify" : "root");
    EXPECT_EQ(f["szFtpDir"]["text"], v.bDir ? v.strDir : "/");
    EXPECT_EQ(f["szDebugUrl"]["offset"], 4);
    EXPECT_EQ(f["szFtpPassword"]["terminated"], true);

    clitest::Outcome verified = Ftpcfg({"verify", temp.String()});
    EXPECT_EQ(verified.iCode, 0) << verified.strOut;
}

// FullFields fills the server with 60 bytes, the user with 48 and the password with 32. The shown
// limits are 61 bytes for szFtpServer and 33 for szFtpPassword, so the server and password each
// leave one byte for the NUL. OddCharacters passes --dir with an empty text, which reads back as
// specify with an empty directory.
INSTANTIATE_TEST_SUITE_P(Entries, MakeShowRoundTripTest,
                         ::testing::Values(Values{"ftp", "192.168.1.10", "21", "camera", "secret", true, "/upload"},
                                           Values{"sftp", "sftp.example.com", "22", "admin", "pa ss,word", false, ""},
                                           Values{"ftp", "服务器.例子", "0", "中文用户", "密码", true, "/上传/一号"},
                                           Values{"sftp", std::string(60, 's'), "65535", std::string(48, 'u'),
                                                  std::string(32, 'p'), true, "/" + std::string(30, 'd')},
                                           Values{"ftp", "back\\slash", "2121", "tab\tuser", "p", true, ""}),
                         [](const ::testing::TestParamInfo<Values>& info) {
                             return std::string(kRoundTripNames[info.index]);
                         });

// The password is the first line of standard input. Its line end, CR LF or LF, is dropped, and so
// is a leading byte order mark; input with no line end at all is taken whole.
TEST(MakeTest, ReadsThePasswordFromStandardInput)
{
    // What arrives on standard input, and the password taken from it.
    for (auto [strStdin, strPassword] :
         {std::make_pair("from stdin\r\nsecond line\n", "from stdin"),
          std::make_pair("\xEF\xBB\xBFpw\r\n", "pw"), // a byte order mark, as Notepad or PowerShell write
          std::make_pair("no line end", "no line end")}) {
        testsupport::TempFolder temp;
        clitest::Outcome made = Ftpcfg({"make", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u",
                                        "--password-stdin", "-o", temp.String()},
                                       strStdin);
        ASSERT_EQ(made.iCode, 0) << made.strErr;
        FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(temp.Path() / CONFIG_FILE_NAME));
        EXPECT_EQ(FieldText(s.szFtpPassword), strPassword);
    }
}

// With nothing on standard input the password is empty, and make refuses it with the same message
// as an empty --password.
TEST(MakeTest, AnEmptyStandardInputIsAnEmptyPassword)
{
    testsupport::TempFolder temp;
    clitest::Outcome made = Ftpcfg({"make", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u",
                                    "--password-stdin", "-o", temp.String()});
    EXPECT_EQ(made.iCode, 2);
    EXPECT_EQ(made.strErr, "Generate failed!\nPlease enter FTP password.\n");
}

TEST(MakeTest, APasswordTwiceIsRefused)
{
    testsupport::TempFolder temp;
    // --password and --password-stdin together: exit code 2.
    clitest::Outcome made = Ftpcfg({"make", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u",
                                    "--password", "x", "--password-stdin", "-o", temp.String()});
    EXPECT_EQ(made.iCode, 2);
}

// The entry refusals that a command line can carry, through make.
std::vector<testsupport::RefusalCase> CommandLineRefusals()
{
    // Keeps only the refusal cases that bCommandLine marks; the other cases are not run through
    // make.
    std::vector<testsupport::RefusalCase> aCases;
    for (const testsupport::RefusalCase& c : testsupport::RefusalCases())
        if (c.bCommandLine)
            aCases.push_back(c);
    return aCases;
}

class MakeRefusalTest : public ::testing::TestWithParam<testsupport::RefusalCase> {};

TEST_P(MakeRefusalTest, PrintsTheDialogsMessageAndWritesNothing)
{
    const testsupport::RefusalCase& c = GetParam();
    const ConfigEntries& e = c.sEntries;
    testsupport::TempFolder temp;
    std::vector<std::string> astrArgs = {"make", "--type", e.strType, "-o", temp.String()};
    // --codepage is added only when the case's code page differs from 936, the code page used when
    // none is given.
    if (c.uCodepage != 936) // else the default is what counts
        astrArgs.insert(astrArgs.end(), {"--codepage", std::to_string(c.uCodepage)});
    // An empty entry is an option not given.
    const std::pair<const char*, const std::string*> kEntries[] = {
        {"--server", &e.strServer}, {"--port", &e.strPort}, {"--user", &e.strUser}, {"--password", &e.strPassword}};
    for (const auto& entry : kEntries)
        if (!entry.second->empty())
            astrArgs.insert(astrArgs.end(), {entry.first, *entry.second});
    if (e.bSpecifyDir)
        astrArgs.insert(astrArgs.end(), {"--dir", e.strDir});
    clitest::Outcome made = Ftpcfg(astrArgs);
    EXPECT_EQ(made.iCode, 2);
    // A refusal prints "Generate failed!" and the dialog's own message on standard error, prints
    // nothing on standard output, and leaves no file.
    EXPECT_EQ(made.strErr, "Generate failed!\n" + c.strMessage + "\n");
    EXPECT_EQ(made.strOut, "");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / CONFIG_FILE_NAME));
}

INSTANTIATE_TEST_SUITE_P(Entries, MakeRefusalTest, ::testing::ValuesIn(CommandLineRefusals()),
                         [](const ::testing::TestParamInfo<testsupport::RefusalCase>& info) {
                             return info.param.strCase;
                         });

TEST(MakeTest, KeepsTheReservedBytesAndUrl1OfTheFileThere)
{
    testsupport::TempFolder temp;
    // The old file has reserved bytes, URL1 and a 19-character password. make must keep the first
    // three. The new password "pw" and its NUL overwrite only the first three bytes of the old
    // one; the rest stays behind the NUL.
    FactoryConfig sOld = clitest::GoodRecord();
    sOld.byReserved1 = 0x11;
    sOld.byReserved2 = 0x22;
    sOld.byUrl1Enable = 1;
    clitest::SetText(sOld.szUrl1, "spare.example.com");
    clitest::SetText(sOld.szFtpPassword, "a-long-old-password");
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(sOld));

    clitest::Outcome made = Ftpcfg({"make", "--type", "sftp", "--server", "new", "--port", "22", "--user", "u",
                                    "--password", "pw", "-o", temp.String()});
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(temp.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(s.byReserved1, 0x11);
    EXPECT_EQ(s.byReserved2, 0x22);
    EXPECT_EQ(s.byUrl1Enable, 1);
    EXPECT_EQ(FieldText(s.szUrl1), "spare.example.com");
    EXPECT_EQ(std::string(s.szFtpPassword, 20), std::string("pw\0ong-old-password\0", 20));

    // show points at the old bytes behind the new NUL.
    clitest::Outcome shown = Ftpcfg({"show", temp.String()});
    // Offset 278 is three bytes into the password field, just past "p", "w" and the NUL. The four
    // bytes listed are the old "ong-".
    EXPECT_NE(shown.strOut.find("behind the NUL, from offset 278: 6f 6e 67 2d"), std::string::npos) << shown.strOut;
}

TEST(MakeTest, AFolderThatDoesNotExistIsAFailedSave)
{
    testsupport::TempFolder temp;
    // The output folder does not exist, so the save fails: exit code 2, and the failure message
    // comes first on standard error.
    clitest::Outcome made = Ftpcfg({"make", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u",
                                    "--password", "p", "-o", (temp.Path() / "missing").string()});
    EXPECT_EQ(made.iCode, 2);
    EXPECT_EQ(made.strErr.rfind("Failed to generate configuration file!\n", 0), 0u) << made.strErr;
}

TEST(ShowTest, FlagsUnterminatedFieldsAndEscapesUndecodableBytes)
{
    testsupport::TempFolder temp;
    FactoryConfig s = clitest::GoodRecord();
    // The password field is filled with 33 'p' bytes and no NUL. The user holds a byte that code
    // page 936 cannot decode, followed by two bytes that show as 中. Type 9 names no type.
    std::memset(s.szFtpPassword, 'p', sizeof s.szFtpPassword);
    clitest::SetText(s.szFtpUser, "u\xFF\xD6\xD0");
    s.bySelectBy = 9;
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(s));

    clitest::Outcome shown = Ftpcfg({"show", (temp.Path() / CONFIG_FILE_NAME).string()});
    ASSERT_EQ(shown.iCode, 0) << shown.strErr;
    EXPECT_NE(shown.strOut.find("9 (unknown type)"), std::string::npos);
    EXPECT_NE(shown.strOut.find("\"u\\xFF中\""), std::string::npos) << shown.strOut;
    EXPECT_NE(shown.strOut.find("[no NUL within its 33 bytes]"), std::string::npos);

    // In JSON an undecodable text is null; "display" carries the escaped form and "hex" the raw
    // bytes. An unterminated field still has a text, all 33 bytes.
    json j = json::parse(Ftpcfg({"show", "--json", temp.String()}).strOut);
    EXPECT_TRUE(j["fields"]["szFtpUser"]["text"].is_null());
    EXPECT_EQ(j["fields"]["szFtpUser"]["display"], "u\\xFF中");
    EXPECT_EQ(j["fields"]["szFtpUser"]["hex"], "75ffd6d0");
    EXPECT_EQ(j["fields"]["szFtpPassword"]["terminated"], false);
    EXPECT_EQ(j["fields"]["szFtpPassword"]["text"], std::string(33, 'p'));
    EXPECT_TRUE(j["fields"]["bySelectBy"]["name"].is_null());
}

TEST(ShowTest, ReadsTextsInTheCodepageAskedFor)
{
    testsupport::TempFolder temp;
    // Given with --codepage 1252, "café" is stored as one byte per character.
    clitest::Outcome made = Ftpcfg({"make", "--type", "ftp", "--server", "café.example", "--port", "21", "--user", "u",
                                    "--password", "p", "--codepage", "1252", "-o", temp.String()});
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    FactoryConfig s = testsupport::DecodedRecord(testsupport::ReadBytes(temp.Path() / CONFIG_FILE_NAME));
    EXPECT_EQ(FieldText(s.szDebugUrl), "caf\xE9.example"); // one byte in code page 1252

    json j = json::parse(Ftpcfg({"show", "--json", "--codepage", "1252", temp.String()}).strOut);
    EXPECT_EQ(j["codepage"], 1252);
    EXPECT_EQ(j["fields"]["szDebugUrl"]["text"], "café.example");
    // Read as code page 936 the same byte starts a character that never ends.
    EXPECT_NE(Ftpcfg({"show", temp.String()}).strOut.find("\"caf\\xE9.example\""), std::string::npos);
}

TEST(ShowTest, AValueCannotPoseAsAFlag)
{
    testsupport::TempFolder temp;
    FactoryConfig s = clitest::GoodRecord();
    // The server text contains a quote and words that look like show's own flag. The quote comes
    // out escaped inside the quotes, so the flag words stay part of the value. 165 is
    // szFtpServer's offset.
    clitest::SetText(s.szFtpServer, "evil\"  [no NUL within its 61 bytes]");
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(s));
    clitest::Outcome shown = Ftpcfg({"show", temp.String()});
    EXPECT_NE(shown.strOut.find("   165  szFtpServer    \"evil\\\"  [no NUL within its 61 bytes]\"\n"),
              std::string::npos)
        << shown.strOut;
}

TEST(ShowTest, TheHeaderLineEscapesThePath)
{
    // Control characters in the path, here ESC and BEL, are printed as \xNN. The header also gives
    // the record size, 308 bytes, and the code page.
    std::string strText = RenderConfigText(clitest::GoodRecord(), 936, "/media/\x1B]0;owned\x07/CFG_FTP.bin");
    EXPECT_EQ(strText.substr(0, strText.find('\n')),
              "/media/\\x1B]0;owned\\x07/CFG_FTP.bin: 308 bytes, texts in code page 936");
}

TEST(ShowTest, RefusesFilesOfAnotherSize)
{
    testsupport::TempFolder temp;
    // One byte too many is refused with exit code 2, and so is a file that does not exist.
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, std::vector<uint8_t>(309));
    clitest::Outcome shown = Ftpcfg({"show", temp.String()});
    EXPECT_EQ(shown.iCode, 2);
    EXPECT_NE(shown.strErr.find("is 309 bytes, not 308"), std::string::npos) << shown.strErr;
    EXPECT_EQ(Ftpcfg({"show", (temp.Path() / "nothing.bin").string()}).iCode, 2);
}

// Beyond 2 GiB a 32-bit file offset turns negative, or wraps to 308 at 4 GiB + 308.
TEST(ShowTest, NamesTheWholeSizeOfFilesBeyondTwoGibibytes)
{
    testsupport::TempFolder temp;
    // 2^31 + 308 and 2^32 + 308 bytes. The second equals 308 once cut to 32 bits, so it could pass
    // for the right size. Both sizes are reported whole, with thousands separators.
    const std::pair<uintmax_t, const char*> aSizes[] = {{uintmax_t{0x80000000} + 308, "2,147,483,956"},
                                                        {uintmax_t{0x100000000} + 308, "4,294,967,604"}};
    for (const auto& size : aSizes) {
        testsupport::MakeSizedFile(temp.Path() / CONFIG_FILE_NAME, size.first);
        std::string strSize = size.second;
        clitest::Outcome shown = Ftpcfg({"show", temp.String()});
        EXPECT_EQ(shown.iCode, 2);
        EXPECT_NE(shown.strErr.find("is " + strSize + " bytes, not 308"), std::string::npos) << shown.strErr;
        // verify counts a wrong size as a finding, exit code 1, where show fails with exit code 2.
        clitest::Outcome verified = Ftpcfg({"verify", temp.String()});
        EXPECT_EQ(verified.iCode, 1);
        EXPECT_NE(verified.strOut.find("the file is " + strSize + " bytes, not 308"), std::string::npos)
            << verified.strOut;
    }
}

TEST(VerifyCommandTest, PrintsTheFindingsAndExitsWithOne)
{
    testsupport::TempFolder temp;
    FactoryConfig s = clitest::GoodRecord();
    // Two findings: the server differs from szDebugUrl, and the directory mode is 3. They are
    // reported at offsets 165 and 128.
    clitest::SetText(s.szFtpServer, "other");
    s.iFtpDirMode = 3;
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, testsupport::EncodedImage(s));
    clitest::Outcome verified = Ftpcfg({"verify", temp.String()});
    EXPECT_EQ(verified.iCode, 1);
    EXPECT_NE(verified.strOut.find("2 findings\n"), std::string::npos) << verified.strOut;
    EXPECT_NE(verified.strOut.find("   128  iFtpDirMode    directory mode 3 is neither 0 (root) nor 1 (specify)\n"),
              std::string::npos)
        << verified.strOut;
    EXPECT_NE(verified.strOut.find("   165  szFtpServer    differs from szDebugUrl\n"), std::string::npos);

    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, std::vector<uint8_t>(12));
    verified = Ftpcfg({"verify", temp.String()});
    EXPECT_EQ(verified.iCode, 1);
    EXPECT_NE(verified.strOut.find("the file is 12 bytes, not 308"), std::string::npos);
    // A 12-byte file is still a finding (exit code 1), but a file that cannot be read gives exit
    // code 2.
    EXPECT_EQ(Ftpcfg({"verify", (temp.Path() / "nothing.bin").string()}).iCode, 2);
}

// Messages about the command line say what is wrong with it.
struct Usage {
    // The case name, the arguments, and the text standard error must start with.
    const char* szCase;
    std::vector<std::string> astrArgs;
    std::string strErrStart;
};

// googletest calls this to print a parameter in failure messages, so they show the case name.
void PrintTo(const Usage& c, std::ostream* pOut)
{
    *pOut << c.szCase;
}

class UsageTest : public ::testing::TestWithParam<Usage> {};

TEST_P(UsageTest, SaysWhatIsWrong)
{
    clitest::Outcome o = Ftpcfg(GetParam().astrArgs);
    EXPECT_EQ(o.iCode, 2);
    // Only the start of standard error is compared, for as many characters as strErrStart has.
    EXPECT_EQ(o.strErr.substr(0, GetParam().strErrStart.size()), GetParam().strErrStart) << o.strErr;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageTest,
    ::testing::Values(
        Usage{"UnknownCommand",
              {"bogus"},
              "ftpcfg: unknown command 'bogus' (commands: show, verify, make, batch, probe)\n"},
        Usage{"NoCommand", {}, "ftpcfg: a command is needed (commands: show, verify, make, batch, probe)\n"},
        Usage{"UnknownOption", {"show", "x", "--bogus"}, "ftpcfg show: unknown option '--bogus'\n"},
        Usage{"UnknownOptionBeforeTheCommand", {"--bogus", "show", "x"}, "ftpcfg: unknown option '--bogus'\n"},
        Usage{"ExtraArgument", {"verify", "a", "b"}, "ftpcfg verify: unexpected argument 'b'\n"},
        Usage{"UnknownEncoding",
              {"batch", "a.csv", "out", "--csv-encoding", "latin1"},
              "--csv-encoding: must be auto, utf-8, gbk or utf-16, not latin1"}),
    [](const ::testing::TestParamInfo<Usage>& info) { return std::string(info.param.szCase); });

TEST(CommandLineTest, CountsAsPeopleDo)
{
    testsupport::TempFolder temp;
    testsupport::WriteBytes(temp.Path() / CONFIG_FILE_NAME, std::vector<uint8_t>(1));
    // "1 byte", not "1 bytes", from both show and verify.
    EXPECT_NE(Ftpcfg({"show", temp.String()}).strErr.find(" is 1 byte, not 308;"), std::string::npos);
    EXPECT_NE(Ftpcfg({"verify", temp.String()}).strOut.find("the file is 1 byte, not 308"), std::string::npos);
}

TEST(CommandLineTest, HelpVersionAndUsageErrors)
{
    // --version exits with 0 and prints a line starting "ftpcfg ".
    clitest::Outcome version = Ftpcfg({"--version"});
    EXPECT_EQ(version.iCode, 0);
    EXPECT_EQ(version.strOut.rfind("ftpcfg ", 0), 0u);
    for (const char* szCommand : {"show", "verify", "make", "batch"}) {
        clitest::Outcome help = Ftpcfg({szCommand, "--help"});
        EXPECT_EQ(help.iCode, 0) << szCommand;
        EXPECT_NE(help.strOut.find("Usage:"), std::string::npos) << szCommand;
    }
    // Each usage error below exits with 2: no command, an unknown command, the unknown type "scp",
    // show without a path, and code page 4242.
    EXPECT_EQ(Ftpcfg({}).iCode, 2);
    EXPECT_EQ(Ftpcfg({"frobnicate"}).iCode, 2);
    EXPECT_EQ(Ftpcfg({"make", "--type", "scp"}).iCode, 2);
    EXPECT_EQ(Ftpcfg({"show"}).iCode, 2);
    EXPECT_EQ(Ftpcfg({"show", "x", "--codepage", "4242"}).iCode, 2);
    EXPECT_NE(Ftpcfg({"show"}).strErr, "");
}

} // namespace
