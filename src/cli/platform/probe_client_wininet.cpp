// The probe's network side on Windows: Winsock for the name and the TCP
// connection, WinINet (a system DLL) for FTP in passive mode. Windows has no
// SFTP client of its own, so SFTP is left to the Linux build.
#include "platform/probe_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since tStart on the monotonic clock, as a fraction, so each stage's time in adSeconds is
// not thrown off by clock changes.
double Since(Clock::time_point tStart)
{
    return std::chrono::duration<double>(Clock::now() - tStart).count();
}

// The session's handles, shared with the threads that use them: a call that
// outlives its timeout keeps them alive until it returns.
struct Session {
    // Guards both handles and bLost between Close, which runs on the calling thread, and any
    // worker thread that stores or reads a handle.
    std::mutex mutex;
    HINTERNET hInternet = nullptr;
    HINTERNET hConnect = nullptr;
    bool bLost = false; // a call timed out: the handles are closed
    // Runs when the last shared_ptr is dropped, which can be a worker that finishes after a
    // timeout; after Close both handles are null and nothing more is closed.
    ~Session()
    {
        if (hConnect)
            InternetCloseHandle(hConnect);
        if (hInternet)
            InternetCloseHandle(hInternet);
    }
    // Runs when a wait runs out: closing the handles makes a WinINet call blocked on them return,
    // and nulling them with bLost set makes later calls fail at once and stops a worker that is
    // still logging in from storing a new handle.
    void Close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        bLost = true;
        if (hConnect)
            InternetCloseHandle(hConnect);
        if (hInternet)
            InternetCloseHandle(hInternet);
        hConnect = hInternet = nullptr;
    }
};

// What one WinINet call left behind, written by its thread.
struct CallResult {
    bool bOk = false;
    DWORD dwError = 0;
    std::string strResponse; // the server's last reply, read on the calling thread
    // -1 until a call sets it; only FileSize's SIZE reply fills it.
    long long llValue = -1;
};

// Asks once with no buffer to learn the length, then reads into a buffer 64 bytes larger. Example:
// "230-Welcome\r\n230 Logged in\r\n" loses its trailing CR LF, the last break before "230 Logged
// in" is found, and that line is returned. It is empty when the read fails.
std::string LastResponse()
{
    // Room to spare: some WinINets count the length without the NUL.
    DWORD dwError = 0, dwLength = 0;
    InternetGetLastResponseInfoA(&dwError, nullptr, &dwLength);
    std::string str(dwLength + 64, '\0');
    dwLength = static_cast<DWORD>(str.size());
    if (!InternetGetLastResponseInfoA(&dwError, &str[0], &dwLength))
        return "";
    // Cut at the first NUL, because the buffer is longer than the text it holds.
    str.resize(std::strlen(str.c_str()));
    // The last line of a reply that may span several.
    while (!str.empty() && (str.back() == '\n' || str.back() == '\r'))
        str.pop_back();
    size_t uBreak = str.find_last_of("\r\n");
    return uBreak == std::string::npos ? str : str.substr(uBreak + 1);
}

// The code at the start of a reply, or 0 when the reply has fewer than three characters or does
// not start with a digit. "550 Not found" gives 550, and because atoi stops at the first
// non-digit, "550-..." also gives 550.
int ReplyCode(const std::string& strReply)
{
    return strReply.size() >= 3 && isdigit(static_cast<unsigned char>(strReply[0])) ? std::atoi(strReply.c_str()) : 0;
}

// Looks the code up in wininet.dll's message table as well as the system's, so WinINet's own error
// range gets text. With neither it falls back to "error <n>". Trailing breaks, dots and spaces are
// trimmed so the text fits inside a longer message.
std::string ErrorWords(DWORD dwError)
{
    char* pText = nullptr;
    HMODULE hWinInet = GetModuleHandleA("wininet.dll");
    DWORD dwLength = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                        | FORMAT_MESSAGE_IGNORE_INSERTS | (hWinInet ? FORMAT_MESSAGE_FROM_HMODULE : 0),
                                    hWinInet, dwError, 0, reinterpret_cast<LPSTR>(&pText), 0, nullptr);
    std::string str = dwLength && pText ? std::string(pText, dwLength) : "error " + std::to_string(dwError);
    if (pText)
        LocalFree(pText);
    while (!str.empty() && (str.back() == '\n' || str.back() == '\r' || str.back() == '.' || str.back() == ' '))
        str.pop_back();
    return str;
}

// Open must succeed first: the other calls reuse the connection handle it stores in the shared
// session. After any timeout the session is lost, and every later call fails with
// connection-aborted.
class WinInetProbeClient : public ProbeClient {
public:
    // The session is made now and handed to each job, so a worker that outlives a timed-out wait
    // still holds it.
    explicit WinInetProbeClient(const ProbeTarget& sTarget) : m_t(sTarget), m_pSession(std::make_shared<Session>()) {}

    ProbeOpen Open() override;
    ProbeCall ChangeDirectory() override;
    ProbeCall Upload(const std::string& strName, const std::string& strContent) override;
    ProbeCall FileSize(const std::string& strName, long long* pllSize) override;
    ProbeCall Remove(const std::string& strName) override;

private:
    // Runs fn(session, result) on a thread of its own and waits at most the
    // timeout. On a timeout the session is closed, which ends a blocked
    // WinINet call, and the thread finishes on its own; false then.
    bool Bounded(std::function<void(Session&, CallResult&)> fn, CallResult* pResult);
    // A WinINet call on the open session, bounded and turned into a ProbeCall.
    ProbeCall FtpCall(std::function<bool(HINTERNET, CallResult&)> fn, ProbeError eOnRefusal,
                      long long* pllValue = nullptr);
    // The failure each timed-out stage or call reports, naming the configured span, for example
    // "no answer within 10 s".
    ProbeCall Timeout() const
    {
        return {PROBE_TIMEOUT, "no answer within " + std::to_string(m_t.iTimeoutSeconds) + " s"};
    }

    ProbeTarget m_t;
    std::shared_ptr<Session> m_pSession;
};

// A call handed to a thread of its own. The thread owns a reference, so a
// call that outlives its wait still finds everything it uses.
struct BoundedJob {
    std::function<void(Session&, CallResult&)> fn;
    std::shared_ptr<Session> pSession;
    // Written by the worker and copied to the caller only after the wait saw the thread end, so a
    // late worker writes only into its own job.
    CallResult sResult;
};

// Takes ownership of the heap-allocated shared_ptr passed as the one parameter and frees it on
// return, dropping the thread's share of the job and the session.
DWORD WINAPI RunBoundedJob(LPVOID pParameter)
{
    std::unique_ptr<std::shared_ptr<BoundedJob>> ppJob(static_cast<std::shared_ptr<BoundedJob>*>(pParameter));
    (*ppJob)->fn(*(*ppJob)->pSession, (*ppJob)->sResult);
    return 0;
}

bool WinInetProbeClient::Bounded(std::function<void(Session&, CallResult&)> fn, CallResult* pResult)
{
    // A Win32 thread and a wait on its handle: nothing is detached, and a
    // thread left behind by a timeout ends with the process.
    auto pJob = std::make_shared<BoundedJob>();
    pJob->fn = std::move(fn);
    pJob->pSession = m_pSession;
    // A heap copy of the shared_ptr is the thread's own reference, passed through the single
    // pointer parameter; RunBoundedJob deletes it.
    auto* ppJob = new std::shared_ptr<BoundedJob>(pJob);
    HANDLE hThread = CreateThread(nullptr, 0, &RunBoundedJob, ppJob, 0, nullptr);
    // If the thread cannot start, nothing ran. The copy is freed here, and the result counts as an
    // answer with bOk false and the creation error, so callers report an error rather than a
    // timeout.
    if (!hThread) {
        delete ppJob;
        pResult->dwError = GetLastError();
        return true;
    }
    // Whole seconds become milliseconds for the wait, for example 10 s becomes 10000 ms.
    DWORD dwWait = WaitForSingleObject(hThread, static_cast<DWORD>(m_t.iTimeoutSeconds) * 1000);
    CloseHandle(hThread);
    // A timeout or a failed wait both count as no answer. The session is closed so that the
    // worker's blocked call can return, and the job is not read, because the worker may still be
    // writing it.
    if (dwWait != WAIT_OBJECT_0) {
        m_pSession->Close();
        return false;
    }
    *pResult = pJob->sResult;
    return true;
}

ProbeOpen WinInetProbeClient::Open()
{
    // The stages run in order and each records its time. On a failure, iStagesDone is set to that
    // stage's constant; only full success sets STAGE_COUNT.
    ProbeOpen sOpen;
    // Resolve: the first address, as the connection will use it.
    Clock::time_point tStart = Clock::now();
    // Host and port are captured as copies, with the address and its length behind shared_ptrs, so
    // a worker that outlives the wait never touches this frame.
    std::string strHost = m_t.strHost, strPort = std::to_string(m_t.uPort);
    CallResult sResolved;
    auto pAddress = std::make_shared<sockaddr_storage>();
    auto pLength = std::make_shared<int>(0);
    bool bAnswered = Bounded(
        [strHost, strPort, pAddress, pLength](Session&, CallResult& r) {
            addrinfo sHints = {};
            sHints.ai_family = AF_UNSPEC;
            sHints.ai_socktype = SOCK_STREAM;
            addrinfo* pList = nullptr;
            // getaddrinfo returns a Winsock code, kept so the caller can tell an unknown name from
            // other failures.
            int iError = getaddrinfo(strHost.c_str(), strPort.c_str(), &sHints, &pList);
            r.dwError = static_cast<DWORD>(iError);
            if (iError != 0 || !pList)
                return;
            // Only the first address is kept, and the TCP test below connects to it alone.
            std::memcpy(pAddress.get(), pList->ai_addr, pList->ai_addrlen);
            *pLength = static_cast<int>(pList->ai_addrlen);
            // The numeric form of that address travels back in strResponse and becomes
            // sOpen.strAddress. If formatting fails, the address stays empty but resolving still
            // counts as done.
            char achHost[NI_MAXHOST] = {};
            if (getnameinfo(pList->ai_addr, static_cast<socklen_t>(pList->ai_addrlen), achHost, sizeof achHost, nullptr,
                            0, NI_NUMERICHOST)
                == 0)
                r.strResponse = achHost;
            freeaddrinfo(pList);
            r.bOk = true;
        },
        &sResolved);
    sOpen.adSeconds[STAGE_RESOLVE] = Since(tStart);
    // A timeout is checked first. WSAHOST_NOT_FOUND or WSANO_DATA means an unknown host; any other
    // resolver code is reported as unreachable with its system text.
    if (!bAnswered || !sResolved.bOk) {
        sOpen.iStagesDone = STAGE_RESOLVE;
        if (!bAnswered)
            sOpen.sFailure = Timeout();
        else if (sResolved.dwError == WSAHOST_NOT_FOUND || sResolved.dwError == WSANO_DATA)
            sOpen.sFailure = {PROBE_HOST_NOT_FOUND, "no such host"};
        else
            sOpen.sFailure = {PROBE_UNREACHABLE, ErrorWords(sResolved.dwError)};
        return sOpen;
    }
    sOpen.strAddress = sResolved.strResponse;

    // Connect: a plain TCP connection first, so that a refusal and a silence
    // can be told apart before WinINet connects again and logs in.
    tStart = Clock::now();
    // A non-blocking connect lets select bound the wait by the same timeout, with no worker thread
    // needed.
    SOCKET hSocket = socket(pAddress->ss_family, SOCK_STREAM, IPPROTO_TCP);
    u_long ulNonBlocking = 1;
    int iSocketError = 0;
    bool bConnected = false, bTimedOut = false;
    if (hSocket != INVALID_SOCKET && ioctlsocket(hSocket, FIONBIO, &ulNonBlocking) == 0) {
        if (connect(hSocket, reinterpret_cast<sockaddr*>(pAddress.get()), *pLength) == 0) {
            bConnected = true;
        } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
            fd_set sWrite, sExcept;
            FD_ZERO(&sWrite);
            FD_ZERO(&sExcept);
            FD_SET(hSocket, &sWrite);
            FD_SET(hSocket, &sExcept);
            timeval sWait = {m_t.iTimeoutSeconds, 0};
            // Winsock ignores select's first argument. A result of 0 means the span passed; the
            // socket in the write set means connected; otherwise SO_ERROR holds the reason, for
            // example WSAECONNREFUSED, which becomes PROBE_REFUSED.
            int iReady = select(0, nullptr, &sWrite, &sExcept, &sWait);
            int iLength = sizeof iSocketError;
            if (iReady == 0)
                bTimedOut = true;
            else if (iReady > 0 && FD_ISSET(hSocket, &sWrite))
                bConnected = true;
            else
                getsockopt(hSocket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&iSocketError), &iLength);
        } else {
            iSocketError = WSAGetLastError();
        }
    } else {
        iSocketError = WSAGetLastError();
    }
    // This socket only proves that the port answers. It is closed at once, and WinINet opens its
    // own connection for the login.
    if (hSocket != INVALID_SOCKET)
        closesocket(hSocket);
    sOpen.adSeconds[STAGE_CONNECT] = Since(tStart);
    if (!bConnected) {
        sOpen.iStagesDone = STAGE_CONNECT;
        if (bTimedOut)
            sOpen.sFailure = Timeout();
        else if (iSocketError == WSAECONNREFUSED)
            sOpen.sFailure = {PROBE_REFUSED, "connection refused"};
        else
            sOpen.sFailure = {PROBE_UNREACHABLE, ErrorWords(static_cast<DWORD>(iSocketError))};
        return sOpen;
    }

    // Log in (FTP has no handshake of its own).
    tStart = Clock::now();
    // The whole target is copied into the lambda, so the worker keeps host, port and credentials
    // after a timeout.
    ProbeTarget t = m_t;
    CallResult sLogin;
    bAnswered = Bounded(
        [t](Session& s, CallResult& r) {
            // Handles are made on the worker. Each is stored under the lock only if Close has not
            // yet run; otherwise it is closed at once, so no handle is missed by both Close and
            // the destructor.
            HINTERNET hInternet = InternetOpenA("ftpcfg-probe", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
            if (!hInternet) {
                r.dwError = GetLastError();
                return;
            }
            // WinINet's own connect, receive and send timeouts get the same span, so a blocked
            // call can also end with ERROR_INTERNET_TIMEOUT.
            DWORD dwMilliseconds = static_cast<DWORD>(t.iTimeoutSeconds) * 1000;
            for (DWORD dwOption :
                 {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
                InternetSetOptionA(hInternet, dwOption, &dwMilliseconds, sizeof dwMilliseconds);
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                if (s.bLost) {
                    InternetCloseHandle(hInternet);
                    return;
                }
                s.hInternet = hInternet;
            }
            // Connects and logs in using passive mode. On failure, the server's last reply line,
            // for example a 530 line, is kept for the message.
            HINTERNET hConnect =
                InternetConnectA(hInternet, t.strHost.c_str(), static_cast<INTERNET_PORT>(t.uPort), t.strUser.c_str(),
                                 t.strPassword.c_str(), INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0);
            if (!hConnect) {
                r.dwError = GetLastError();
                r.strResponse = LastResponse();
                return;
            }
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.bLost) {
                InternetCloseHandle(hConnect);
                return;
            }
            s.hConnect = hConnect;
            r.bOk = true;
        },
        &sLogin);
    sOpen.adSeconds[STAGE_LOGIN] = Since(tStart);
    if (bAnswered && sLogin.bOk) {
        sOpen.iStagesDone = STAGE_COUNT;
        return sOpen;
    }
    sOpen.iStagesDone = STAGE_LOGIN;
    // The server's own words are preferred over the system's error text.
    std::string strDetail =
        sLogin.strResponse.empty() ? ErrorWords(sLogin.dwError) : "server said: " + sLogin.strResponse;
    // A missed wait and WinINet's own timeout both count as a timeout. A login-failure code or a
    // 530 reply means a rejected login; cannot-connect and name-not-resolved keep their meanings;
    // anything else is unreachable.
    if (!bAnswered || sLogin.dwError == ERROR_INTERNET_TIMEOUT)
        sOpen.sFailure = Timeout();
    else if (sLogin.dwError == ERROR_INTERNET_LOGIN_FAILURE || ReplyCode(sLogin.strResponse) == 530)
        sOpen.sFailure = {PROBE_LOGIN_REJECTED, strDetail};
    else if (sLogin.dwError == ERROR_INTERNET_CANNOT_CONNECT)
        sOpen.sFailure = {PROBE_REFUSED, strDetail};
    else if (sLogin.dwError == ERROR_INTERNET_NAME_NOT_RESOLVED)
        sOpen.sFailure = {PROBE_HOST_NOT_FOUND, strDetail};
    else
        sOpen.sFailure = {PROBE_UNREACHABLE, strDetail};
    return sOpen;
}

ProbeCall WinInetProbeClient::FtpCall(std::function<bool(HINTERNET, CallResult&)> fn, ProbeError eOnRefusal,
                                      long long* pllValue)
{
    CallResult r;
    bool bAnswered = Bounded(
        [fn](Session& s, CallResult& r) {
            // The handle is read under the lock and then used without it. After Close it is null,
            // and the call ends with connection-aborted without reaching WinINet.
            HINTERNET hConnect;
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                hConnect = s.hConnect;
            }
            if (!hConnect) {
                r.dwError = ERROR_INTERNET_CONNECTION_ABORTED;
                return;
            }
            r.bOk = fn(hConnect, r);
            // GetLastError and the last response are read on the worker, since the thread that
            // made the call is the one that holds them; fn may already have set its own error or
            // reply.
            if (!r.bOk && !r.dwError)
                r.dwError = GetLastError();
            if (r.strResponse.empty())
                r.strResponse = LastResponse();
        },
        &r);
    if (!bAnswered || r.dwError == ERROR_INTERNET_TIMEOUT)
        return Timeout();
    // The value is passed out whenever the worker answered, success or not, so a failed FileSize
    // leaves -1.
    if (pllValue)
        *pllValue = r.llValue;
    if (r.bOk)
        return {};
    // An extended error or a 5xx reply is the server refusing, and it maps to the operation's own
    // meaning. For example, "550 Permission denied" on Upload becomes PROBE_DENIED with "server
    // said: 550 Permission denied". Cannot-connect becomes refused; anything else becomes failed.
    std::string strDetail = !r.strResponse.empty() ? "server said: " + r.strResponse : ErrorWords(r.dwError);
    int iCode = ReplyCode(r.strResponse);
    if (r.dwError == ERROR_INTERNET_EXTENDED_ERROR || (iCode >= 500 && iCode < 600))
        return {eOnRefusal, strDetail};
    if (r.dwError == ERROR_INTERNET_CANNOT_CONNECT)
        return {PROBE_REFUSED, strDetail};
    return {PROBE_FAILED, strDetail};
}

ProbeCall WinInetProbeClient::ChangeDirectory()
{
    if (m_t.strDir.empty())
        return {}; // the login directory: nothing to change
    std::string strDir = m_t.strDir;
    // A refusal from the server here, such as a 5xx reply, becomes PROBE_NOT_FOUND.
    return FtpCall([strDir](HINTERNET h, CallResult&) { return FtpSetCurrentDirectoryA(h, strDir.c_str()) != 0; },
                   PROBE_NOT_FOUND);
}

// Stores strContent as a binary file named strName in the current directory; a refusal becomes
// PROBE_DENIED.
ProbeCall WinInetProbeClient::Upload(const std::string& strName, const std::string& strContent)
{
    return FtpCall(
        [strName, strContent](HINTERNET h, CallResult& r) {
            HINTERNET hFile = FtpOpenFileA(h, strName.c_str(), GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0);
            if (!hFile)
                return false;
            size_t uDone = 0;
            bool bOk = true;
            // Loops until every byte is written. A write that succeeds with zero bytes counts as a
            // failure, so the loop cannot spin; empty content skips the loop and leaves an empty
            // file.
            while (bOk && uDone < strContent.size()) {
                DWORD dwWritten = 0;
                bOk = InternetWriteFile(hFile, strContent.data() + uDone, static_cast<DWORD>(strContent.size() - uDone),
                                        &dwWritten)
                      && dwWritten > 0;
                uDone += dwWritten;
            }
            // The write error is taken before the close, which would replace the thread's last
            // error.
            if (!bOk)
                r.dwError = GetLastError();
            // Closing ends the transfer; the server's verdict comes with it.
            if (!InternetCloseHandle(hFile) && bOk) {
                // A close failure is recorded only when the writes succeeded, so an earlier write
                // error stays the one reported.
                r.dwError = GetLastError();
                bOk = false;
            }
            return bOk;
        },
        PROBE_DENIED);
}

ProbeCall WinInetProbeClient::FileSize(const std::string& strName, long long* pllSize)
{
    *pllSize = -1;
    // A timeout does not pass the value out, so the -1 set above is what the caller sees then.
    return FtpCall(
        [strName](HINTERNET h, CallResult& r) {
            // SIZE counts bytes only in binary mode.
            if (!FtpCommandA(h, FALSE, FTP_TRANSFER_TYPE_BINARY, "TYPE I", 0, nullptr))
                return false;
            // For a reply like "213 1234", atoll from index 4 gives 1234. Any other code is marked
            // as an extended error, so FtpCall reports PROBE_NOT_FOUND with the server's words.
            bool bSent = FtpCommandA(h, FALSE, FTP_TRANSFER_TYPE_BINARY, ("SIZE " + strName).c_str(), 0, nullptr) != 0;
            r.strResponse = LastResponse();
            if (!bSent || ReplyCode(r.strResponse) != 213) {
                r.dwError = bSent ? ERROR_INTERNET_EXTENDED_ERROR : GetLastError();
                return false;
            }
            r.llValue = std::atoll(r.strResponse.c_str() + 4);
            return true;
        },
        PROBE_NOT_FOUND, pllSize);
}

ProbeCall WinInetProbeClient::Remove(const std::string& strName)
{
    // A refusal from the server becomes PROBE_DENIED.
    return FtpCall([strName](HINTERNET h, CallResult&) { return FtpDeleteFileA(h, strName.c_str()) != 0; },
                   PROBE_DENIED);
}

} // namespace

// Winsock has to be started before any client's Open resolves a name or makes a socket.
void PrepareProbeClients()
{
    WSADATA sData;
    WSAStartup(MAKEWORD(2, 2), &sData);
}

// SFTP targets get no client: pCall is filled with PROBE_UNSUPPORTED and null is returned. Any
// other target gets a client that is not yet connected, so Open must be called first.
std::unique_ptr<ProbeClient> MakeProbeClient(const ProbeTarget& sTarget, ProbeCall* pCall)
{
    if (sTarget.bSftp) {
        pCall->eError = PROBE_UNSUPPORTED;
        pCall->strDetail = "this Windows build cannot probe SFTP servers (Windows has no SFTP client of its own); "
                           "run \"ftpcfg probe\" from the Linux build for them";
        return nullptr;
    }
    return std::unique_ptr<ProbeClient>(new WinInetProbeClient(sTarget));
}
