// The network side of "ftpcfg probe": one small interface over the system's
// FTP and SFTP clients (libcurl on Linux, WinINet on Windows). The steps, the
// diagnosis and the exit codes are the portable code's (probe.cpp).
#pragma once

#include <memory>
#include <string>

// What went wrong with one call, in the probe's terms.
enum ProbeError {
    PROBE_OK,
    PROBE_HOST_NOT_FOUND,   // the name does not resolve
    PROBE_REFUSED,          // nothing accepts connections there
    PROBE_TIMEOUT,          // no answer within the timeout
    PROBE_UNREACHABLE,      // any other failure to reach the server
    PROBE_HANDSHAKE_FAILED, // the SSH handshake failed
    PROBE_LOGIN_REJECTED,   // user name or password refused
    PROBE_NOT_FOUND,        // the directory or file does not exist
    PROBE_DENIED,           // no permission
    PROBE_FAILED,           // anything else; see the detail
    PROBE_UNSUPPORTED,      // this build cannot probe this kind of server
};

struct ProbeCall {
    ProbeError eError = PROBE_OK;
    std::string strDetail; // the server's or the library's words; never the password
};

struct ProbeTarget {
    bool bSftp = false;
    std::string strHost; // UTF-8
    unsigned uPort = 0;
    std::string strUser;     // the bytes the camera sends
    std::string strPassword; // the bytes the camera sends; never printed
    std::string strDir;      // the upload directory; "" is the login directory
    int iTimeoutSeconds = 10;
};

// The stages of reaching the server, in order. The handshake is SFTP's only.
enum ProbeStage { STAGE_RESOLVE, STAGE_CONNECT, STAGE_HANDSHAKE, STAGE_LOGIN, STAGE_COUNT };

struct ProbeOpen {
    int iStagesDone = 0;                // stages that completed (STAGE_COUNT: logged in)
    double adSeconds[STAGE_COUNT] = {}; // what each stage took, the failed one included
    ProbeCall sFailure;                 // why stage iStagesDone failed
    std::string strAddress;             // the address the name resolved to
    std::string strHostKey;             // SFTP: "SHA256:..." of the server's host key
};

// One session with one server. Every call returns within the target's timeout
// for each thing it waits for.
class ProbeClient {
public:
    virtual ~ProbeClient() = default;
    // Resolves, connects, (SFTP) shakes hands and logs in.
    virtual ProbeOpen Open() = 0;
    // Changes to the target's directory (or makes sure it can be listed).
    virtual ProbeCall ChangeDirectory() = 0;
    // In the target's directory.
    virtual ProbeCall Upload(const std::string& strName, const std::string& strContent) = 0;
    virtual ProbeCall FileSize(const std::string& strName, long long* pllSize) = 0;
    virtual ProbeCall Remove(const std::string& strName) = 0;
};

// Once per process, before any probe (and before any thread starts one).
void PrepareProbeClients();

// A session for the target, or nullptr with *pCall telling why this build
// cannot probe it (PROBE_UNSUPPORTED) or the client could not start.
std::unique_ptr<ProbeClient> MakeProbeClient(const ProbeTarget& sTarget, ProbeCall* pCall);
