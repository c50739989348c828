// ftpcfg probe without a network: the steps, the diagnosis and the exit code
// over a scripted client, the target a record names, and the command line's
// refusals. The real servers are tests/cli/servers/test_probe.py's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "config_store.h"
#include "probe.h"
#include "temp_folder.h"

namespace {

using clitest::Ftpcfg;

// This is the target's password, so ThePasswordAppearsNowhere can search every rendering for it.
const char* const kPassword = "s3cr3t-pw";
// A fixed test file name is passed to RunProbeSteps, so the client's recorded calls can be
// compared word for word.
const char* const kTestFile = "ftpcfg-probe-test-20260101T000000Z-0badcafe.txt";

// A client whose every answer is set by the test; it records what it was asked.
class ScriptedClient : public ProbeClient {
public:
    // Each answer starts default-constructed, which the steps treat as success (EverythingWorks
    // changes only the address). A test sets just the answer it wants to fail.
    ProbeOpen sOpen;
    ProbeCall sDirectory, sUpload, sSize, sRemove;
    long long llSize = -1; // -1: the size of what was uploaded
    // There is one entry per call, in call order; upload, size and remove entries include the file
    // name.
    std::vector<std::string> aCalls;
    // Holds what Upload last received. FileSize reports its length by default, and EverythingWorks
    // compares it with TestFileContent().
    std::string strUploaded;

    // Open reports every stage as done unless a test lowers iStagesDone to the stage where it
    // should stop.
    ScriptedClient() { sOpen.iStagesDone = STAGE_COUNT; }

    ProbeOpen Open() override
    {
        aCalls.push_back("open");
        return sOpen;
    }
    ProbeCall ChangeDirectory() override
    {
        aCalls.push_back("directory");
        return sDirectory;
    }
    ProbeCall Upload(const std::string& strName, const std::string& strContent) override
    {
        aCalls.push_back("upload " + strName);
        strUploaded = strContent;
        return sUpload;
    }
    ProbeCall FileSize(const std::string& strName, long long* pllSize) override
    {
        // With llSize left at -1 the reported size matches the upload, so the size step passes;
        // setting llSize to 3 makes it fail.
        aCalls.push_back("size " + strName);
        *pllSize = llSize >= 0 ? llSize : static_cast<long long>(strUploaded.size());
        return sSize;
    }
    ProbeCall Remove(const std::string& strName) override
    {
        aCalls.push_back("remove " + strName);
        return sRemove;
    }
};

// The default port follows the type, 22 for SFTP and 21 for FTP. The 7-second timeout is the one
// quoted in the timeout diagnoses.
ProbeTarget Target(bool bSftp = false, const std::string& strDir = "/upload")
{
    ProbeTarget t;
    t.bSftp = bSftp;
    t.strHost = "cam-server.example";
    t.uPort = bSftp ? 22 : 21;
    t.strUser = "camera";
    t.strPassword = kPassword;
    t.strDir = strDir;
    t.iTimeoutSeconds = 7;
    return t;
}

struct ProbeRun {
    ProbeReport r;
    std::vector<std::string> aCalls;
};

// StartReport fixes the target, code page 1252 and whether to write before any step runs.
// RunProbeSteps then drives the client and fills in the steps, diagnosis and exit code.
ProbeRun Probe(ScriptedClient& client, const ProbeTarget& t, bool bWrite = true)
{
    ProbeRun run{StartReport(t, 1252, bWrite), {}};
    RunProbeSteps(client, t, kTestFile, &run.r);
    run.aCalls = client.aCalls;
    return run;
}

// Marks each failed step with " FAILED", so one comparison checks both the order of the steps and
// which one failed.
std::vector<std::string> StepNames(const ProbeReport& r)
{
    std::vector<std::string> astr;
    for (const ProbeStep& s : r.aSteps)
        astr.push_back(s.strName + (s.bOk ? "" : " FAILED"));
    return astr;
}

const std::string kUpload = std::string("upload ") + kTestFile;
const std::string kSize = std::string("size ") + kTestFile;
const std::string kRemove = std::string("remove ") + kTestFile;

// Open covers the first three steps, so the seven FTP steps come from only five client calls. The
// first step's detail is the address Open returned.
TEST(ProbeStepsTest, EverythingWorks)
{
    ScriptedClient client;
    client.sOpen.strAddress = "192.0.2.7";
    ProbeRun run = Probe(client, Target());
    EXPECT_EQ(run.r.iExitCode, 0);
    EXPECT_EQ(run.r.strDiagnosis, "");
    EXPECT_EQ(StepNames(run.r),
              (std::vector<std::string>{"resolve", "connect", "login", "directory", "upload", "size", "delete"}));
    EXPECT_EQ(run.aCalls, (std::vector<std::string>{"open", "directory", kUpload, kSize, kRemove}));
    EXPECT_EQ(run.r.aSteps[0].strDetail, "192.0.2.7");
    EXPECT_EQ(client.strUploaded, TestFileContent());
    EXPECT_FALSE(run.r.bTestFileLeft);
}

// For SFTP the third step is the handshake, and it carries the host key that text output also
// prints. The plain-FTP note about unencrypted credentials is absent.
TEST(ProbeStepsTest, SftpHasAHandshakeStepWithTheHostKey)
{
    ScriptedClient client;
    client.sOpen.strHostKey = "SHA256:abc";
    ProbeRun run = Probe(client, Target(true));
    EXPECT_EQ(run.r.aSteps[2].strName, "handshake");
    EXPECT_EQ(run.r.aSteps[2].strDetail, "host key SHA256:abc");
    EXPECT_NE(RenderProbeText(run.r).find("Server host key: SHA256:abc\n"), std::string::npos);
    EXPECT_EQ(RenderProbeText(run.r).find("unencrypted"), std::string::npos);
}

// With bWrite false the probe ends after changing directory: there is no upload call and no test
// file name in the report.
TEST(ProbeStepsTest, NoWriteStopsAfterTheDirectory)
{
    ScriptedClient client;
    ProbeRun run = Probe(client, Target(), false);
    EXPECT_EQ(run.r.iExitCode, 0);
    EXPECT_EQ(run.aCalls, (std::vector<std::string>{"open", "directory"}));
    EXPECT_EQ(run.r.strTestFile, "");
}

// A failure while reaching the server: the stage it stopped at, the error.
struct OpenCase {
    const char* szName;
    bool bSftp;
    // Setting this to a stage makes every step before it pass and that stage fail; for example,
    // STAGE_CONNECT gives resolve, then connect FAILED.
    int iStagesDone;
    ProbeError eError;
    // The cases expect 3 for every failure to reach the server and 4 for a rejected login.
    int iExitCode;
    std::vector<std::string> astrSteps;
    const char* szDiagnosis;
};

class ProbeOpenFailureTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ProbeOpenFailureTest, StopsWithItsDiagnosis)
{
    const OpenCase& c = GetParam();
    ScriptedClient client;
    client.sOpen.iStagesDone = c.iStagesDone;
    // The library's text ends up as the failed step's detail, which the last check compares.
    client.sOpen.sFailure = {c.eError, "the library's words"};
    ProbeRun run = Probe(client, Target(c.bSftp));
    EXPECT_EQ(run.r.iExitCode, c.iExitCode);
    EXPECT_EQ(StepNames(run.r), c.astrSteps);
    // rfind with position 0 only matches at the start, so this checks that the diagnosis begins
    // with the expected words.
    EXPECT_EQ(run.r.strDiagnosis.rfind(c.szDiagnosis, 0), 0u) << run.r.strDiagnosis;
    // A failing Open stops the probe: no further client call follows it.
    EXPECT_EQ(run.aCalls, std::vector<std::string>{"open"});
    EXPECT_EQ(run.r.aSteps.back().strDetail, "the library's words");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeOpenFailureTest,
    ::testing::Values(OpenCase{"NameNotFound",
                               false,
                               STAGE_RESOLVE,
                               PROBE_HOST_NOT_FOUND,
                               3,
                               {"resolve FAILED"},
                               "host name not found: \"cam-server.example\" does not resolve"},
                      OpenCase{"Refused",
                               false,
                               STAGE_CONNECT,
                               PROBE_REFUSED,
                               3,
                               {"resolve", "connect FAILED"},
                               "connection refused: nothing accepts connections on cam-server.example port 21"},
                      OpenCase{"SilentFtp",
                               false,
                               STAGE_LOGIN,
                               PROBE_TIMEOUT,
                               3,
                               {"resolve", "connect", "login FAILED"},
                               "no answer within 7 seconds from cam-server.example port 21 while trying to log in"},
                      OpenCase{
                          "SilentSsh",
                          true,
                          STAGE_HANDSHAKE,
                          PROBE_TIMEOUT,
                          3,
                          {"resolve", "connect", "handshake FAILED"},
                          "no answer within 7 seconds from cam-server.example port 22 while trying to shake hands"},
                      OpenCase{"NotSsh",
                               true,
                               STAGE_HANDSHAKE,
                               PROBE_HANDSHAKE_FAILED,
                               3,
                               {"resolve", "connect", "handshake FAILED"},
                               "the SSH handshake with cam-server.example port 22 failed"},
                      OpenCase{"LoginRejected",
                               false,
                               STAGE_LOGIN,
                               PROBE_LOGIN_REJECTED,
                               4,
                               {"resolve", "connect", "login FAILED"},
                               "login rejected: the server refused user \"camera\" with this password"},
                      OpenCase{"SftpLoginRejected",
                               true,
                               STAGE_LOGIN,
                               PROBE_LOGIN_REJECTED,
                               4,
                               {"resolve", "connect", "handshake", "login FAILED"},
                               "login rejected"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.szName); });

// A server with a scheme, a port, a path, a user part, a space, or an empty server fails at
// resolve before Open is called. The second list (IPv4, dotted name, IPv6 literal, non-ASCII name)
// reaches the scripted client and succeeds.
TEST(ProbeStepsTest, AServerThatIsNoHostNameIsNotContacted)
{
    for (const char* szServer : {"ftp://192.168.1.10", "192.168.1.10:21", "host/upload", "user@host", "my host", ""}) {
        ScriptedClient client;
        ProbeTarget t = Target();
        t.strHost = szServer;
        ProbeRun run = Probe(client, t);
        EXPECT_EQ(run.r.iExitCode, EXIT_UNREACHABLE) << szServer;
        EXPECT_EQ(StepNames(run.r), std::vector<std::string>{"resolve FAILED"});
        EXPECT_EQ(
            run.r.strDiagnosis.rfind("host name not found: \"" + std::string(szServer) + "\" is not a host name", 0),
            0u)
            << run.r.strDiagnosis;
        EXPECT_TRUE(run.aCalls.empty());
    }
    for (const char* szServer : {"192.168.1.10", "cam.example.com", "fe80::1", "服务器.cn"}) {
        ScriptedClient client;
        ProbeTarget t = Target();
        t.strHost = szServer;
        EXPECT_EQ(Probe(client, t).r.iExitCode, 0) << szServer;
    }
}

// A missing directory ends the probe with exit 5 before any upload. The diagnosis quotes the
// target's directory, not the server's reply.
TEST(ProbeStepsTest, MissingDirectoryIsExitFive)
{
    ScriptedClient client;
    client.sDirectory = {PROBE_NOT_FOUND, "server said: 550 No such file or directory."};
    ProbeRun run = Probe(client, Target());
    EXPECT_EQ(run.r.iExitCode, EXIT_REMOTE_FAILED);
    EXPECT_EQ(run.r.strDiagnosis, "upload directory not found: \"/upload\" does not exist on the server");
    EXPECT_EQ(run.aCalls, (std::vector<std::string>{"open", "directory"}));
}

// After a refused upload the probe asks for the file's size. The scripted not-found means nothing
// arrived, so no remove follows, and the size call adds no step.
TEST(ProbeStepsTest, RefusedUploadLeavesNothingToDelete)
{
    ScriptedClient client;
    client.sUpload = {PROBE_DENIED, "server said: 550 Not enough privileges."};
    client.sSize = {PROBE_NOT_FOUND, "no such file"};
    ProbeRun run = Probe(client, Target());
    EXPECT_EQ(run.r.iExitCode, EXIT_REMOTE_FAILED);
    EXPECT_EQ(run.r.strDiagnosis, "no permission to write there: the server refused the test file in \"/upload\"");
    // It looks for a partial file, quietly, and finds none.
    EXPECT_EQ(run.aCalls, (std::vector<std::string>{"open", "directory", kUpload, kSize}));
    EXPECT_EQ(StepNames(run.r).back(), "upload FAILED");
    EXPECT_FALSE(run.r.bTestFileLeft);
}

// A timed-out upload may have left part of the file. The default size answer says the file is
// there, so it is removed and delete is the last step, while the diagnosis still names the upload.
TEST(ProbeStepsTest, APartialUploadIsDeleted)
{
    ScriptedClient client;
    client.sUpload = {PROBE_TIMEOUT, "no answer within 7 s"};
    ProbeRun run = Probe(client, Target());
    EXPECT_EQ(run.r.iExitCode, EXIT_REMOTE_FAILED);
    EXPECT_EQ(run.r.strDiagnosis, "no answer within 7 seconds during the upload step");
    EXPECT_EQ(run.aCalls, (std::vector<std::string>{"open", "directory", kUpload, kSize, kRemove}));
    EXPECT_EQ(StepNames(run.r).back(), "delete");
}

// A size of 3 bytes against the test content's length fails the size step, yet delete still runs
// after it.
TEST(ProbeStepsTest, AWrongSizeFailsButTheFileIsStillDeleted)
{
    ScriptedClient client;
    client.llSize = 3;
    ProbeRun run = Probe(client, Target());
    EXPECT_EQ(run.r.iExitCode, EXIT_REMOTE_FAILED);
    EXPECT_EQ(run.r.strDiagnosis.rfind("the test file arrived with 3 bytes instead of ", 0), 0u) << run.r.strDiagnosis;
    EXPECT_EQ(run.aCalls.back(), kRemove);
    EXPECT_EQ(StepNames(run.r), (std::vector<std::string>{"resolve", "connect", "login", "directory", "upload",
                                                          "size FAILED", "delete"}));
}

// These directories show how the path is joined: a slash is added only when the directory is
// nonempty and does not end in one. "/upload" and "/upload/" both give "/upload/" plus the name,
// "/" gives "/" plus the name, and "" gives the bare name.
TEST(ProbeStepsTest, AFileThatCannotBeRemovedIsNamed)
{
    for (const char* szDir : {"/upload", "/upload/", "/", ""}) {
        ScriptedClient client;
        client.llSize = 3; // an earlier failure: the file left behind matters more
        client.sRemove = {PROBE_DENIED, "server said: 550 Not enough privileges."};
        ProbeRun run = Probe(client, Target(false, szDir));
        std::string strPath = std::string(szDir)
                              + (std::string(szDir).empty() || std::string(szDir).back() == '/' ? "" : "/") + kTestFile;
        EXPECT_EQ(run.r.iExitCode, EXIT_REMOTE_FAILED);
        EXPECT_EQ(run.r.strDiagnosis, "the test file could not be removed: please delete \"" + strPath
                                          + "\" on the server by hand (server said: 550 Not enough privileges.)");
        EXPECT_TRUE(run.r.bTestFileLeft);
        // JSON flags the leftover file and names it without its directory.
        nlohmann::json j = nlohmann::json::parse(RenderProbeJson(run.r, "x"));
        EXPECT_EQ(j["test_file_left"], true);
        EXPECT_EQ(j["test_file"], kTestFile);
    }
}

// This is checked on a passing run and on a rejected login, across text, the summary line and
// JSON.
TEST(ProbeRenderTest, ThePasswordAppearsNowhere)
{
    ScriptedClient ok, failed;
    failed.sOpen.iStagesDone = STAGE_LOGIN;
    failed.sOpen.sFailure = {PROBE_LOGIN_REJECTED, "server said: 530 Login incorrect."};
    for (ScriptedClient* p : {&ok, &failed}) {
        ProbeRun run = Probe(*p, Target());
        for (const std::string& str :
             {RenderProbeText(run.r), RenderProbeSummary(run.r), RenderProbeJson(run.r, "s", 3, "cam")})
            EXPECT_EQ(str.find(kPassword), std::string::npos) << str;
    }
}

TEST(ProbeRenderTest, TextAndJson)
{
    ScriptedClient client;
    client.sDirectory = {PROBE_NOT_FOUND, "server said: 550 No such file or directory."};
    ProbeRun run = Probe(client, Target());
    std::string strText = RenderProbeText(run.r);
    // The text opens with the target as a URL with user, host and port, then the directory and
    // timeout, then the plain-FTP warning.
    EXPECT_EQ(strText.rfind("Probing ftp://camera@cam-server.example:21, upload directory \"/upload\", timeout 7 s\n"
                            "Note: plain FTP sends the user name and password over the network unencrypted.\n",
                            0),
              0u)
        << strText;
    EXPECT_NE(strText.find("  directory  FAILED "), std::string::npos) << strText;
    EXPECT_NE(strText.find("\nFAILED: upload directory not found: \"/upload\" does not exist on the server.\n"),
              std::string::npos);
    // The summary puts target, result, exit code and diagnosis on one line.
    EXPECT_EQ(RenderProbeSummary(run.r), "ftp://camera@cam-server.example:21 \"/upload\": FAILED (exit 5): upload "
                                         "directory not found: \"/upload\" does not exist on the server");

    nlohmann::json j = nlohmann::json::parse(RenderProbeJson(run.r, "devices.csv", 4, "cam3"));
    EXPECT_EQ(j["format"], "ftpcfg-probe");
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["line"], 4);
    EXPECT_EQ(j["name"], "cam3");
    EXPECT_EQ(j["type"], "ftp");
    EXPECT_EQ(j["port"], 21);
    EXPECT_EQ(j["encrypted"], false);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["exit_code"], 5);
    // There are four steps: the three stages Open covers, plus the failed directory step.
    EXPECT_EQ(j["steps"].size(), 4u);
    EXPECT_EQ(j["steps"][3]["step"], "directory");
    EXPECT_EQ(j["steps"][3]["ok"], false);
    // FTP has no host key, so the field is null rather than left out.
    EXPECT_TRUE(j["host_key"].is_null());
    // The JSON is a single line: its only newline is the last character.
    EXPECT_EQ(RenderProbeJson(run.r, "x").find('\n'), RenderProbeJson(run.r, "x").size() - 1); // one line
}

// ProbeTargetOf reads the record with the given code page and takes the timeout as given. The host
// follows szDebugUrl, as the SFTP case below shows, and the port comes from uwDebugPort.
TEST(ProbeTargetTest, TheRecordsValuesAsTheCameraUsesThem)
{
    FactoryConfig s = clitest::GoodRecord();
    ProbeTarget t;
    std::string strProblem;
    ASSERT_TRUE(ProbeTargetOf(s, 936, 9, &t, &strProblem)) << strProblem;
    EXPECT_FALSE(t.bSftp);
    EXPECT_EQ(t.strHost, "ftp.example.com");
    EXPECT_EQ(t.uPort, 2121u);
    EXPECT_EQ(t.strUser, "camera");
    EXPECT_EQ(t.strPassword, "secret");
    EXPECT_EQ(t.strDir, "/upload");
    EXPECT_EQ(t.iTimeoutSeconds, 9);

    // The root mode uploads to "/" whatever the text holds.
    s.iFtpDirMode = FTP_DIR_ROOT;
    // Switching the type to SFTP and the mode to root at once shows that both are read from the
    // record, not from its texts.
    s.bySelectBy = SELECT_SFTP;
    clitest::SetText(s.szDebugUrl, "\xB7\xFE\xCE\xF1\xC6\xF7.cn"); // 服务器.cn in code page 936
    ASSERT_TRUE(ProbeTargetOf(s, 936, 9, &t, &strProblem));
    EXPECT_TRUE(t.bSftp);
    EXPECT_EQ(t.strDir, "/");
    EXPECT_EQ(t.strHost, "服务器.cn");
}

// Each case breaks one field of a good record and expects a refusal with exactly this wording; the
// type names are lowercase here, unlike verify's findings.
TEST(ProbeTargetTest, RefusesWhatTheCameraCannotUse)
{
    struct Case {
        void (*change)(FactoryConfig&);
        const char* szProblem;
    };
    // Bytes that code page 936 cannot decode are refused, just like an empty address.
    const Case acases[] = {
        {[](FactoryConfig& s) { s.bySelectBy = 7; }, "transfer type 7 is neither 0 (sftp) nor 1 (ftp)"},
        {[](FactoryConfig& s) { s.iFtpDirMode = 5; }, "directory mode 5 is neither 0 (root) nor 1 (specify)"},
        {[](FactoryConfig& s) { clitest::SetText(s.szDebugUrl, ""); }, "the server address is empty"},
        {[](FactoryConfig& s) { s.uwDebugPort = 0; }, "port 0 is not a port a server can be reached on"},
        {[](FactoryConfig& s) { clitest::SetText(s.szDebugUrl, "\xFF\xFF"); },
         "the server address is not text in code page 936"},
    };
    for (const Case& c : acases) {
        FactoryConfig s = clitest::GoodRecord();
        c.change(s);
        ProbeTarget t;
        std::string strProblem;
        EXPECT_FALSE(ProbeTargetOf(s, 936, 10, &t, &strProblem));
        EXPECT_EQ(strProblem, c.szProblem);
    }
}

// Every refusal must exit 2 with nothing on standard output. The record file holds transfer type
// 9, and the CSV holds only a header and a blank line.
TEST(ProbeCommandTest, RefusesBadInputWithExitTwoBeforeAnyNetwork)
{
    testsupport::TempFolder temp;
    std::string strFile = (temp.Path() / CONFIG_FILE_NAME).string();
    FactoryConfig s = clitest::GoodRecord();
    s.bySelectBy = 9;
    testsupport::WriteBytes(strFile, testsupport::EncodedImage(s));
    std::string strCsv = (temp.Path() / "empty.csv").string();
    std::string strHeader = "name,type,server,port,user,password,dir\r\n\r\n";
    testsupport::WriteBytes(strCsv, std::vector<uint8_t>(strHeader.begin(), strHeader.end()));
    std::string strMissing = (temp.Path() / "missing").string();

    struct Case {
        std::vector<std::string> astrArgs;
        std::string strErr; // a part of standard error
    };
    // Standard input is empty, so --password-stdin reads no password. The checks follow the
    // dialog's order: a missing server or a port above 65535 is reported before the empty
    // password.
    const std::vector<Case> aCases = {
        {{"probe"}, "give one of PATH, --csv DEVICES.csv, or --type with the entries"},
        {{"probe", strFile, "--csv", strCsv}, "give one of PATH"},
        {{"probe", strFile, "--type", "ftp"}, "give one of PATH"},
        {{"probe", strFile, "--server", "s"}, "--server, --port, --user, --password-stdin and --dir go with --type"},
        {{"probe", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u", "--password", "p"}, "--password"},
        {{"probe", strFile, "--timeout", "0"}, "--timeout"},
        {{"probe", strFile, "--timeout", "601"}, "--timeout"},
        {{"probe", "--type", "ftp", "--port", "21", "--user", "u", "--password-stdin"},
         "ftpcfg probe: Please enter FTP server."},
        {{"probe", "--type", "ftp", "--server", "s", "--port", "65536", "--user", "u", "--password-stdin"},
         "ftpcfg probe: Port cannot be greater than 65535."},
        {{"probe", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u", "--password-stdin"},
         "ftpcfg probe: Please enter FTP password."},
        {{"probe", strFile}, "transfer type 9 is neither 0 (sftp) nor 1 (ftp)"},
        {{"probe", strMissing}, "ftpcfg probe: cannot read " + strMissing + ": "},
        {{"probe", "--csv", strCsv}, "has no device rows"},
        {{"probe", "--csv", strMissing}, "ftpcfg probe: cannot read " + strMissing + ": "},
    };
    for (const Case& c : aCases) {
        // Runs ftpcfg with these arguments and an empty standard input.
        clitest::Outcome o = Ftpcfg(c.astrArgs, "");
        // On failure, the last argument and both outputs are printed so the case can be told
        // apart.
        EXPECT_EQ(o.iCode, 2) << c.astrArgs.back() << "\n" << o.strOut << o.strErr;
        EXPECT_NE(o.strErr.find(c.strErr), std::string::npos) << o.strErr;
        EXPECT_EQ(o.strOut, "");
    }
}

} // namespace
