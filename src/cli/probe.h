// "ftpcfg probe": the steps of testing the server a configuration names, the
// diagnosis of a failure and the exit code, over any ProbeClient.
#pragma once

#include <string>
#include <vector>

#include "exit_codes.h"
#include "factory_config.h"
#include "platform/probe_client.h"

// Exit codes of probe, beside the common ones of cli_app.h.

enum { PROBE_DEFAULT_TIMEOUT = 10, PROBE_MAX_TIMEOUT = 600 };

struct ProbeStep {
    std::string strName; // resolve, connect, handshake, login, directory, upload, size, delete
    bool bOk = false;
    double dSeconds = 0;
    std::string strDetail;
};

struct ProbeReport {
    // What was probed, for people (UTF-8, undecodable bytes as \xNN).
    bool bSftp = false;
    std::string strServer, strUser, strDir;
    unsigned uPort = 0;
    int iTimeoutSeconds = PROBE_DEFAULT_TIMEOUT;
    bool bWriteTest = true;

    std::vector<ProbeStep> aSteps;
    std::string strHostKey;    // SFTP: "SHA256:..."
    int iExitCode = EXIT_DONE; // or EXIT_UNREACHABLE, EXIT_LOGIN_REJECTED, EXIT_REMOTE_FAILED
    std::string strDiagnosis;  // empty when everything worked
    std::string strTestFile;   // the test file's name, once an upload was tried
    bool bTestFileLeft = false;
};

// The target a record names, the texts as the camera sends them. False, with
// *pProblem, when the record cannot be probed (a transfer type or directory
// mode the camera does not know, a server name not in the code page).
bool ProbeTargetOf(const FactoryConfig& sConfig, unsigned uCodepage, int iTimeoutSeconds, ProbeTarget* pTarget,
                   std::string* pProblem);

// The report's description of the target, before any step.
ProbeReport StartReport(const ProbeTarget& sTarget, unsigned uCodepage, bool bWriteTest);

// A name no other probe uses, that says what the file is.
std::string TestFileName();
// What the test file holds.
std::string TestFileContent();

// Runs the steps over client, stopping at the first that fails; a test file
// that reached the server is always removed, or named as left behind.
void RunProbeSteps(ProbeClient& client, const ProbeTarget& sTarget, const std::string& strTestFile,
                   ProbeReport* pReport);

// The report of a probe that could not start (PROBE_UNSUPPORTED or a client
// that failed to start).
void FailToStart(const ProbeCall& sCall, ProbeReport* pReport);

// For people: a heading, one line per step, the host key, the outcome.
std::string RenderProbeText(const ProbeReport& sReport);
// One line: "OK (...)" or the diagnosis, for a row of a devices CSV.
std::string RenderProbeSummary(const ProbeReport& sReport);
// One JSON object (schema ftpcfg-probe, version 1) on one line; strSource
// names where the target came from.
std::string RenderProbeJson(const ProbeReport& sReport, const std::string& strSource, long long llLine = 0,
                            const std::string& strName = "");

// The note printed once for plain FTP.
extern const char* const kPlainFtpNote;
