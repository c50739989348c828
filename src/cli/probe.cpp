// The steps of "ftpcfg probe", stopping at the first that fails, and what a
// failure means in plain words. The network is the ProbeClient's.
#include "probe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <mutex>
#include <random>

#include "config_text.h"
#include "text_codec.h"

// The warning for a plain FTP target: RenderProbeText prints it under the heading of each FTP
// report, and ProbeCsv prints it once before the rows when any job is plain FTP.
const char* const kPlainFtpNote = "Note: plain FTP sends the user name and password over the network unencrypted.";

namespace {

using Clock = std::chrono::steady_clock;

// Indexed by the stage numbers: RunProbeSteps names each connection step as kStageNames[i] for i
// below STAGE_COUNT, so the order here must follow those numbers.
const char* const kStageNames[STAGE_COUNT] = {"resolve", "connect", "handshake", "login"};

// Elapsed seconds on the steady clock, which a change of the system time cannot make negative or
// jump.
double Since(Clock::time_point tStart)
{
    return std::chrono::duration<double>(Clock::now() - tStart).count();
}

std::string Quoted(const std::string& str)
{
    return "\"" + str + "\"";
}

// An empty directory means no change of directory, so it is named as the login directory. The root
// mode gives "/", which is quoted like any other path.
std::string DirectoryName(const ProbeReport& r)
{
    return r.strDir.empty() ? "the login directory" : Quoted(r.strDir);
}

// Joins with a slash only when the directory lacks one: "/up" and "f.txt" give "/up/f.txt", "/"
// gives "/f.txt". With no directory, the bare name is relative to the login directory.
std::string PathOf(const ProbeReport& r, const std::string& strFile)
{
    if (r.strDir.empty())
        return strFile;
    return r.strDir + (r.strDir.back() == '/' ? "" : "/") + strFile;
}

// Singular for one: 1 gives "no answer within 1 second", 10 gives "no answer within 10 seconds".
std::string TimeoutWords(const ProbeReport& r)
{
    return "no answer within " + std::to_string(r.iTimeoutSeconds) + (r.iTimeoutSeconds == 1 ? " second" : " seconds");
}

// The diagnosis of a failure while reaching the server, and its exit code.
void DiagnoseOpen(const ProbeOpen& sOpen, ProbeReport* r)
{
    const ProbeCall& f = sOpen.sFailure;
    std::string strWhere = r->strServer + " port " + std::to_string(r->uPort);
    // Every connection failure is "unreachable" except a rejected login, which overrides this
    // below.
    r->iExitCode = EXIT_UNREACHABLE;
    switch (f.eError) {
    case PROBE_HOST_NOT_FOUND:
        r->strDiagnosis = "host name not found: " + Quoted(r->strServer) + " does not resolve to an address";
        break;
    case PROBE_REFUSED:
        r->strDiagnosis = "connection refused: nothing accepts connections on " + strWhere
                          + " (wrong port, or the server is not running)";
        break;
    case PROBE_TIMEOUT:
        // iStagesDone counts the stages that succeeded, so it equals the number of the stage that
        // was running when time ran out. The last branch is the handshake, which only SFTP has,
        // hence the SSH hint there.
        r->strDiagnosis =
            TimeoutWords(*r) + " from " + strWhere + " while trying to "
            + (sOpen.iStagesDone == STAGE_RESOLVE   ? "resolve the name"
               : sOpen.iStagesDone == STAGE_CONNECT ? "connect (a firewall may drop the connection)"
               : sOpen.iStagesDone == STAGE_LOGIN   ? (r->bSftp ? "log in" : "log in (is it an FTP server?)")
                                                    : "shake hands (is it an SSH server?)");
        break;
    case PROBE_HANDSHAKE_FAILED:
        r->strDiagnosis = "the SSH handshake with " + strWhere + " failed (is it an SFTP server?): " + f.strDetail;
        break;
    case PROBE_LOGIN_REJECTED:
        r->iExitCode = EXIT_LOGIN_REJECTED;
        r->strDiagnosis = "login rejected: the server refused user " + Quoted(r->strUser) + " with this password";
        break;
    default:
        r->strDiagnosis = "the server could not be reached: " + f.strDetail;
        break;
    }
}

// The diagnosis of a failure from the directory on.
std::string DiagnoseRemote(const std::string& strStep, const ProbeCall& c, const ProbeReport& r)
{
    // A timeout reads the same for every step and is checked before the step name.
    if (c.eError == PROBE_TIMEOUT)
        return TimeoutWords(r) + " during the " + strStep + " step";
    if (strStep == "directory") {
        if (c.eError == PROBE_DENIED)
            return "no permission to use the upload directory " + DirectoryName(r);
        if (c.eError == PROBE_NOT_FOUND)
            return "upload directory not found: " + DirectoryName(r) + " does not exist on the server";
        return "the upload directory " + DirectoryName(r) + " could not be used: " + c.strDetail;
    }
    if (strStep == "upload") {
        // Both errors read as missing write permission, since the directory was already entered
        // successfully.
        if (c.eError == PROBE_DENIED || c.eError == PROBE_NOT_FOUND)
            return "no permission to write there: the server refused the test file in " + DirectoryName(r);
        if (c.eError == PROBE_REFUSED || c.eError == PROBE_UNREACHABLE)
            return "the data connection (passive mode) could not be opened: " + c.strDetail;
        return "the test file could not be uploaded: " + c.strDetail;
    }
    // Any other step name lands here; the only other caller passes "size".
    return "the size of the test file could not be read: " + c.strDetail;
}

void AddStep(ProbeReport* r, const std::string& strName, bool bOk, double dSeconds, const std::string& strDetail)
{
    r->aSteps.push_back({strName, bOk, dSeconds, strDetail});
}

// Calls fn, adds its step and returns its outcome.
template <class Fn>
ProbeCall TimedStep(ProbeReport* r, const std::string& strName, Fn fn, const std::string& strOkDetail = "")
{
    // Only fn is timed. The step's detail is strOkDetail on success and the call's own detail on
    // failure.
    Clock::time_point tStart = Clock::now();
    ProbeCall c = fn();
    AddStep(r, strName, c.eError == PROBE_OK, Since(tStart), c.eError == PROBE_OK ? strOkDetail : c.strDetail);
    return c;
}

void Fail(ProbeReport* r, const std::string& strDiagnosis)
{
    // Keeps the first diagnosis: after an upload failure, a later size or other failure does not
    // replace it. The delete step sets its own diagnosis without this check.
    if (r->iExitCode == EXIT_DONE) {
        r->iExitCode = EXIT_REMOTE_FAILED;
        r->strDiagnosis = strDiagnosis;
    }
}

std::string FormatSeconds(double d)
{
    char achBuffer[32];
    // Three decimals, so 1.23456 seconds prints as "1.235 s".
    std::snprintf(achBuffer, sizeof achBuffer, "%.3f s", d);
    return achBuffer;
}

std::string Url(const ProbeReport& r)
{
    std::string strHost = r.strServer.find(':') != std::string::npos ? "[" + r.strServer + "]" : r.strServer;
    return std::string(r.bSftp ? "sftp://" : "ftp://") + r.strUser + "@" + strHost + ":" + std::to_string(r.uPort);
}

// An address the way installers often get it wrong: with a scheme, user,
// port or path around the name, or spaces in it. The camera would fail on it
// as surely as on a name that does not resolve.
bool IsPlainHost(const std::string& strHost)
{
    // Control characters, space, DEL and the characters that start URL parts all disqualify the
    // text.
    for (unsigned char ch : strHost)
        if (ch <= ' ' || ch == 0x7F || ch == '/' || ch == '\\' || ch == '@' || ch == '?' || ch == '#')
            return false;
    size_t uColons = std::count(strHost.begin(), strHost.end(), ':');
    // A name has no colon and an IPv6 address has two or more; exactly one, as in "host:21", is a
    // port glued to the name.
    return !strHost.empty() && uColons != 1; // "name:port"; an IPv6 address has several
}

// The sum of the step times, not wall time; gaps between steps are not counted.
double TotalSeconds(const ProbeReport& r)
{
    double d = 0;
    for (const ProbeStep& s : r.aSteps)
        d += s.dSeconds;
    return d;
}

} // namespace

bool ProbeTargetOf(const FactoryConfig& s, unsigned uCodepage, int iTimeoutSeconds, ProbeTarget* pTarget,
                   std::string* pProblem)
{
    // The two numeric modes are checked first, so an unknown mode is reported even when the texts
    // are fine.
    if (s.bySelectBy != SELECT_SFTP && s.bySelectBy != SELECT_FTP) {
        *pProblem = "transfer type " + std::to_string(s.bySelectBy) + " is neither 0 (sftp) nor 1 (ftp)";
        return false;
    }
    if (s.iFtpDirMode != FTP_DIR_ROOT && s.iFtpDirMode != FTP_DIR_SPECIFY) {
        *pProblem = "directory mode " + std::to_string(s.iFtpDirMode) + " is neither 0 (root) nor 1 (specify)";
        return false;
    }
    std::string strServer = FieldText(s.szDebugUrl);
    if (strServer.empty()) {
        *pProblem = "the server address is empty";
        return false;
    }
    if (s.uwDebugPort == 0) {
        *pProblem = "port 0 is not a port a server can be reached on";
        return false;
    }
    ProbeTarget t;
    // Only the host is converted to UTF-8. The user, password and directory stay as the bytes the
    // camera would send in its code page.
    if (!ToUtf8(strServer, uCodepage, &t.strHost)) {
        *pProblem = "the server address is not text in code page " + std::to_string(uCodepage);
        return false;
    }
    t.bSftp = s.bySelectBy == SELECT_SFTP;
    t.uPort = s.uwDebugPort;
    t.strUser = FieldText(s.szFtpUser);
    t.strPassword = FieldText(s.szFtpPassword);
    // The root directory mode uploads to "/" whatever the text says.
    t.strDir = s.iFtpDirMode == FTP_DIR_ROOT ? "/" : FieldText(s.szFtpDir);
    t.iTimeoutSeconds = iTimeoutSeconds;
    *pTarget = t;
    return true;
}

ProbeReport StartReport(const ProbeTarget& t, unsigned uCodepage, bool bWriteTest)
{
    ProbeReport r;
    r.bSftp = t.bSftp;
    r.strServer = t.strHost;
    r.uPort = t.uPort;
    // User and directory are still code-page bytes, so they go through DisplayText. The server is
    // already UTF-8.
    r.strUser = DisplayText(t.strUser, uCodepage);
    r.strDir = DisplayText(t.strDir, uCodepage);
    r.iTimeoutSeconds = t.iTimeoutSeconds;
    r.bWriteTest = bWriteTest;
    return r;
}

std::string TestFileName()
{
    // Probes of a devices CSV name their files from several threads at once.
    static std::mutex mutex;
    // The lock makes concurrent callers take turns on the one shared random_device.
    static std::random_device rd;
    unsigned uRandom;
    {
        std::lock_guard<std::mutex> lock(mutex);
        uRandom = static_cast<unsigned>(rd());
    }
    // UTC through the reentrant gmtime variants, because several probe threads call this at once.
    std::time_t tNow = std::time(nullptr);
    std::tm sTime = {};
#ifdef _WIN32
    gmtime_s(&sTime, &tNow);
#else
    gmtime_r(&tNow, &sTime);
#endif
    char achName[64];
    // The name is the UTC date and time as YYYYMMDDTHHMMSSZ plus eight hex digits of randomness,
    // about 47 characters, within the 64-byte buffer.
    std::snprintf(achName, sizeof achName, "ftpcfg-probe-test-%04d%02d%02dT%02d%02d%02dZ-%08x.txt",
                  sTime.tm_year + 1900, sTime.tm_mon + 1, sTime.tm_mday, sTime.tm_hour, sTime.tm_min, sTime.tm_sec,
                  uRandom);
    return achName;
}

std::string TestFileContent()
{
    // The lines end in CRLF, so a server that rewrites line ends changes the size. The size step
    // then fails with a hint about line ends.
    return "This file was uploaded by \"ftpcfg probe\" to test that a camera can upload here.\r\n"
           "The probe deletes it at once; if it is still here, delete it.\r\n";
}

void RunProbeSteps(ProbeClient& client, const ProbeTarget& t, const std::string& strTestFile, ProbeReport* r)
{
    // The address is checked before any network call. A bad one is recorded as a failed resolve
    // step taking zero seconds.
    if (!IsPlainHost(t.strHost)) {
        AddStep(r, kStageNames[STAGE_RESOLVE], false, 0, "not a host name");
        r->iExitCode = EXIT_UNREACHABLE;
        r->strDiagnosis = "host name not found: " + Quoted(r->strServer)
                          + " is not a host name; give the name or address alone, without \"ftp://\", a port or a path";
        return;
    }
    // One call runs every connection stage. It reports how many succeeded, the time of each, and
    // the failure of the first that did not.
    ProbeOpen sOpen = client.Open();
    for (int i = 0; i < STAGE_COUNT; ++i) {
        // FTP has no handshake, so its report lists only resolve, connect and login.
        if (i == STAGE_HANDSHAKE && !t.bSftp)
            continue;
        std::string strDetail;
        // Stages below iStagesDone succeeded; the first one at or above it is listed as failed,
        // and the loop stops. For SFTP with iStagesDone 2, resolve and connect show ok, handshake
        // failed, and login is not listed.
        bool bOk = i < sOpen.iStagesDone;
        if (!bOk)
            strDetail = sOpen.sFailure.strDetail;
        else if (i == STAGE_RESOLVE)
            strDetail = sOpen.strAddress;
        else if (i == STAGE_HANDSHAKE)
            strDetail = "host key " + sOpen.strHostKey;
        AddStep(r, kStageNames[i], bOk, sOpen.adSeconds[i], strDetail);
        if (!bOk)
            break;
    }
    // Copied whatever the outcome, so the report shows the key whenever Open filled it in.
    r->strHostKey = sOpen.strHostKey;
    if (sOpen.iStagesDone < STAGE_COUNT) {
        DiagnoseOpen(sOpen, r);
        return;
    }

    ProbeCall c = TimedStep(
        r, "directory", [&] { return client.ChangeDirectory(); }, r->strDir.empty() ? "(login directory)" : r->strDir);
    if (c.eError != PROBE_OK) {
        Fail(r, DiagnoseRemote("directory", c, *r));
        return;
    }
    // With --no-write the probe ends here with the exit code still EXIT_DONE.
    if (!r->bWriteTest)
        return;

    const std::string strContent = TestFileContent();
    // Recorded before the attempt, so the report names the file even when the upload fails.
    r->strTestFile = strTestFile;
    c = TimedStep(
        r, "upload", [&] { return client.Upload(strTestFile, strContent); },
        strTestFile + ", " + std::to_string(strContent.size()) + " bytes");
    // Stays -1 unless FileSize reports a size.
    long long llSize = -1;
    // If the quiet size query also fails, nothing is taken to be on the server and no delete is
    // tried. If it succeeds, a partial file exists and the delete below runs. The query adds no
    // step.
    if (c.eError != PROBE_OK) {
        Fail(r, DiagnoseRemote("upload", c, *r));
        // A failed upload may still have left part of the file: look, quietly.
        if (client.FileSize(strTestFile, &llSize).eError != PROBE_OK)
            return;
    } else {
        // Timed by hand rather than with TimedStep, because success needs the exact byte count as
        // well as a successful call.
        Clock::time_point tStart = Clock::now();
        c = client.FileSize(strTestFile, &llSize);
        bool bRight = c.eError == PROBE_OK && llSize == static_cast<long long>(strContent.size());
        std::string strDetail = c.eError != PROBE_OK ? c.strDetail : std::to_string(llSize) + " bytes";
        AddStep(r, "size", bRight, Since(tStart), strDetail);
        if (c.eError != PROBE_OK)
            Fail(r, DiagnoseRemote("size", c, *r));
        else if (!bRight)
            Fail(r, "the test file arrived with " + std::to_string(llSize) + " bytes instead of "
                        + std::to_string(strContent.size())
                        + " (is the server short of space, or changing line ends?)");
    }

    // Reached after a good upload, or after a failed one that left a file. The delete step is
    // always listed then.
    c = TimedStep(r, "delete", [&] { return client.Remove(strTestFile); });
    if (c.eError != PROBE_OK) {
        // This failure matters most, whatever came before: a file is left behind.
        r->bTestFileLeft = true;
        r->iExitCode = EXIT_REMOTE_FAILED;
        // Gives the full path to delete, for example "/up/ftpcfg-probe-test-….txt", with the
        // timeout wording or the server's detail.
        r->strDiagnosis = "the test file could not be removed: please delete " + Quoted(PathOf(*r, strTestFile))
                          + " on the server by hand (" + (c.eError == PROBE_TIMEOUT ? TimeoutWords(*r) : c.strDetail)
                          + ")";
    }
}

void FailToStart(const ProbeCall& c, ProbeReport* r)
{
    // The client's own message becomes the diagnosis as it stands. No step is added, so the report
    // shows only the heading and the failure.
    r->iExitCode = EXIT_UNREACHABLE;
    r->strDiagnosis = c.strDetail;
}

std::string RenderProbeText(const ProbeReport& r)
{
    // The heading shows the URL, directory, timeout and, with --no-write, that no file is written.
    std::string str = "Probing " + Url(r) + ", upload directory " + DirectoryName(r) + ", timeout "
                      + std::to_string(r.iTimeoutSeconds) + " s" + (r.bWriteTest ? "" : ", no write test") + "\n";
    if (!r.bSftp)
        str += std::string(kPlainFtpNote) + "\n";
    for (const ProbeStep& s : r.aSteps) {
        char achLine[64];
        // Fixed columns: the name padded to 10, the status to 7, and the time right-aligned in 9.
        // snprintf cuts anything past the 64-byte buffer.
        std::snprintf(achLine, sizeof achLine, "  %-10s %-7s %9s", s.strName.c_str(), s.bOk ? "ok" : "FAILED",
                      FormatSeconds(s.dSeconds).c_str());
        str += achLine;
        if (!s.strDetail.empty())
            str += "  " + s.strDetail;
        str += "\n";
    }
    if (!r.strHostKey.empty())
        str += "Server host key: " + r.strHostKey + "\n";
    // The success wording depends on whether a file was written.
    if (r.iExitCode == EXIT_DONE)
        str += "OK: "
               + std::string(r.bWriteTest ? "the camera can log in and upload to " : "the camera can log in and use ")
               + DirectoryName(r) + ".\n";
    else
        str += "FAILED: " + r.strDiagnosis + ".\n";
    return str;
}

std::string RenderProbeSummary(const ProbeReport& r)
{
    std::string str = Url(r) + " " + DirectoryName(r) + ": ";
    // A failure shows its exit code, as in "FAILED (exit 4): login rejected: ...".
    if (r.iExitCode != EXIT_DONE)
        return str + "FAILED (exit " + std::to_string(r.iExitCode) + "): " + r.strDiagnosis;
    // A success shows the total of the step times.
    str += "OK, " + FormatSeconds(TotalSeconds(r));
    if (!r.bWriteTest)
        str += ", no write test";
    if (!r.strHostKey.empty())
        str += ", host key " + r.strHostKey;
    return str;
}

std::string RenderProbeJson(const ProbeReport& r, const std::string& strSource, long long llLine,
                            const std::string& strName)
{
    using nlohmann::ordered_json;
    ordered_json j;
    j["format"] = "ftpcfg-probe";
    j["version"] = 1;
    j["source"] = strSource;
    // A line and name are written only for a CSV row. A single probe passes the default 0 and
    // leaves both out.
    if (llLine > 0) {
        j["line"] = llLine;
        j["name"] = strName;
    }
    j["type"] = r.bSftp ? "sftp" : "ftp";
    j["server"] = r.strServer;
    j["port"] = r.uPort;
    j["user"] = r.strUser;
    j["encrypted"] = r.bSftp; // plain FTP sends the password in the clear
    j["directory"] = r.strDir;
    j["timeout"] = r.iTimeoutSeconds;
    j["write_test"] = r.bWriteTest;
    ordered_json jSteps = ordered_json::array();
    for (const ProbeStep& s : r.aSteps)
        jSteps.push_back({{"step", s.strName},
                          {"ok", s.bOk},
                          {"seconds", std::round(s.dSeconds * 1e6) / 1e6}, // microseconds, as measured
                          {"detail", s.strDetail}});
    j["steps"] = jSteps;
    // Absent values are JSON null rather than empty strings.
    j["host_key"] = r.strHostKey.empty() ? ordered_json(nullptr) : ordered_json(r.strHostKey);
    j["ok"] = r.iExitCode == EXIT_DONE;
    j["exit_code"] = r.iExitCode;
    j["diagnosis"] = r.strDiagnosis.empty() ? ordered_json(nullptr) : ordered_json(r.strDiagnosis);
    j["test_file"] = r.strTestFile.empty() ? ordered_json(nullptr) : ordered_json(r.strTestFile);
    j["test_file_left"] = r.bTestFileLeft;
    // Indent -1 keeps the object on one line. The replace handler turns invalid UTF-8, such as a
    // server's detail, into U+FFFD instead of throwing. ordered_json keeps the keys in the order
    // set here.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
