// The probe's network side on Linux: libcurl's FTP (passive mode) and SFTP
// (through libssh2). One easy handle per probe; its connection is reused from
// one step to the next, as the camera keeps its session.
#include "platform/probe_client.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(curl_off_t llMicroseconds)
{
    return static_cast<double>(llMicroseconds) / 1e6;
}

// "SHA256:" and the unpadded base64 of the key blob's SHA-256, as OpenSSH
// prints host key fingerprints.
std::string Fingerprint(const char* pKey, size_t uLength)
{
    unsigned char abyDigest[EVP_MAX_MD_SIZE];
    unsigned uDigest = 0;
    if (!EVP_Digest(pKey, uLength, abyDigest, &uDigest, EVP_sha256(), nullptr))
        return "";
    unsigned char abyBase64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int iLength = EVP_EncodeBlock(abyBase64, abyDigest, static_cast<int>(uDigest));
    std::string strBase64(reinterpret_cast<char*>(abyBase64), static_cast<size_t>(iLength));
    while (!strBase64.empty() && strBase64.back() == '=')
        strBase64.pop_back();
    return "SHA256:" + strBase64;
}

// Bytes of a path as one URL path segment run: every byte but the unreserved
// ones and '/' percent-encoded, so spaces, '#', '%' and code-page bytes pass.
std::string PercentEncode(const std::string& strPath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strOut;
    for (unsigned char ch : strPath) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'
            || ch == '_' || ch == '~' || ch == '/')
            strOut += static_cast<char>(ch);
        else {
            strOut += '%';
            strOut += kHex[ch >> 4];
            strOut += kHex[ch & 15];
        }
    }
    return strOut;
}

std::string TrimTrailingSlashes(std::string str)
{
    while (str.size() > 1 && str.back() == '/')
        str.pop_back();
    return str;
}

class CurlProbeClient : public ProbeClient {
public:
    explicit CurlProbeClient(const ProbeTarget& sTarget) : m_t(sTarget), m_pCurl(curl_easy_init()) {}
    ~CurlProbeClient() override
    {
        if (m_pCurl)
            curl_easy_cleanup(m_pCurl);
    }
    bool Ready() const { return m_pCurl != nullptr; }

    ProbeOpen Open() override;
    ProbeCall ChangeDirectory() override;
    ProbeCall Upload(const std::string& strName, const std::string& strContent) override;
    ProbeCall FileSize(const std::string& strName, long long* pllSize) override;
    ProbeCall Remove(const std::string& strName) override;

private:
    void SetCommonOptions();
    CURLcode Perform(const std::string& strPath);
    ProbeCall Failure(CURLcode eCode, bool bOpening);
    std::string BaseUrl() const;
    // The directory part of a URL path (ending in '/') for the target's directory.
    std::string DirectoryPath() const;

    static int OnProgress(void* pThis, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int OnDebug(CURL*, curl_infotype eType, char* pData, size_t uSize, void* pThis);
    static int OnHostKey(void* pThis, int iKeyType, const char* pKey, size_t uLength);
    static size_t OnWrite(char*, size_t uSize, size_t uCount, void* pThis);
    static size_t OnRead(char* pBuffer, size_t uSize, size_t uCount, void* pThis);

    ProbeTarget m_t;
    CURL* m_pCurl;
    char m_achError[CURL_ERROR_SIZE] = {};
    std::string m_strReply; // the server's last reply line (FTP)
    std::string m_strHostKey;
    double m_dHostKeySeconds = -1; // since the start of Open, when the host key came
    Clock::time_point m_tStart;    // of the current perform
    Clock::time_point m_tActivity; // the last sign of life within it
    curl_off_t m_llLastStage = 0, m_llLastBytes = 0;
    bool m_bTimedOut = false;
    bool m_bListing = false, m_bListed = false;
    std::string m_strUpload;
    size_t m_uUploaded = 0;
};

std::string CurlProbeClient::BaseUrl() const
{
    std::string strHost = m_t.strHost;
    if (strHost.find(':') != std::string::npos)
        strHost = "[" + strHost + "]"; // an IPv6 address
    return std::string(m_t.bSftp ? "sftp://" : "ftp://") + strHost + ":" + std::to_string(m_t.uPort);
}

std::string CurlProbeClient::DirectoryPath() const
{
    std::string strDir = TrimTrailingSlashes(m_t.strDir);
    if (m_t.bSftp) {
        // SFTP URLs name absolute paths; "~/" is the login directory.
        if (strDir.empty())
            return "/~/";
        if (strDir == "/")
            return "/";
        if (strDir[0] == '/')
            return PercentEncode(strDir) + "/";
        return "/~/" + PercentEncode(strDir) + "/";
    }
    // FTP: with one CWD per path, "%2F" makes the directory absolute, as the
    // camera's "CWD /upload" is; a relative one stays relative to the login
    // directory, and none changes nothing.
    if (strDir.empty())
        return "/";
    if (strDir[0] == '/')
        return "/%2F" + PercentEncode(strDir.substr(1)) + (strDir == "/" ? "" : "/");
    return "/" + PercentEncode(strDir) + "/";
}

void CurlProbeClient::SetCommonOptions()
{
    CURL* c = m_pCurl;
    long lTimeout = m_t.iTimeoutSeconds;
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_achError);
    curl_easy_setopt(c, CURLOPT_USERNAME, m_t.strUser.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_t.strPassword.c_str());
    // Each stage is watched by OnProgress; these bound the whole of one call
    // in case a stage never reports.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, lTimeout * STAGE_COUNT);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, lTimeout * (STAGE_COUNT + 1));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, lTimeout);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlProbeClient::OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // Server replies are kept for the diagnosis; what we send (PASS among
    // it) is not looked at.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &CurlProbeClient::OnDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlProbeClient::OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &CurlProbeClient::OnRead);
    curl_easy_setopt(c, CURLOPT_READDATA, this);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, m_t.bSftp ? "sftp" : "ftp");
    if (m_t.bSftp) {
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        curl_easy_setopt(c, CURLOPT_SSH_HOSTKEYFUNCTION, &CurlProbeClient::OnHostKey);
        curl_easy_setopt(c, CURLOPT_SSH_HOSTKEYDATA, this);
    } else {
        // Passive mode with PASV, as cameras behind NAT use it; the address
        // in the reply is ignored for the control connection's.
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
        curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    }
}

CURLcode CurlProbeClient::Perform(const std::string& strPath)
{
    std::string strUrl = BaseUrl() + strPath;
    curl_easy_setopt(m_pCurl, CURLOPT_URL, strUrl.c_str());
    m_achError[0] = '\0';
    m_strReply.clear();
    m_bTimedOut = false;
    m_llLastStage = m_llLastBytes = 0;
    m_tStart = m_tActivity = Clock::now();
    CURLcode eCode = curl_easy_perform(m_pCurl);
    // Back to a plain request for the next call.
    curl_easy_setopt(m_pCurl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_pCurl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_pCurl, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(m_pCurl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(m_pCurl, CURLOPT_POSTQUOTE, nullptr);
    return eCode;
}

int CurlProbeClient::OnProgress(void* pThis, curl_off_t llDownTotal, curl_off_t llDown, curl_off_t llUpTotal,
                                curl_off_t llUp)
{
    (void)llDownTotal;
    (void)llUpTotal;
    CurlProbeClient* p = static_cast<CurlProbeClient*>(pThis);
    // A stage that ends, or bytes that move, count as an answer: the timeout
    // bounds each wait, not the whole call.
    curl_off_t llStage = 0, llValue = 0;
    const CURLINFO aeTimes[] = {CURLINFO_NAMELOOKUP_TIME_T, CURLINFO_CONNECT_TIME_T, CURLINFO_APPCONNECT_TIME_T,
                                CURLINFO_PRETRANSFER_TIME_T, CURLINFO_STARTTRANSFER_TIME_T};
    for (CURLINFO eInfo : aeTimes)
        if (curl_easy_getinfo(p->m_pCurl, eInfo, &llValue) == CURLE_OK && llValue > llStage)
            llStage = llValue;
    if (p->m_dHostKeySeconds >= 0)
        llStage += 1; // the handshake's end is a stage of its own
    Clock::time_point tNow = Clock::now();
    if (llStage != p->m_llLastStage || llDown + llUp != p->m_llLastBytes) {
        p->m_llLastStage = llStage;
        p->m_llLastBytes = llDown + llUp;
        p->m_tActivity = tNow;
        return 0;
    }
    if (tNow - p->m_tActivity >= std::chrono::seconds(p->m_t.iTimeoutSeconds)) {
        p->m_bTimedOut = true;
        return 1;
    }
    return 0;
}

int CurlProbeClient::OnDebug(CURL*, curl_infotype eType, char* pData, size_t uSize, void* pThis)
{
    if (eType != CURLINFO_HEADER_IN)
        return 0;
    std::string strLine(pData, uSize);
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
        strLine.pop_back();
    if (!strLine.empty())
        static_cast<CurlProbeClient*>(pThis)->m_strReply = strLine;
    return 0;
}

int CurlProbeClient::OnHostKey(void* pThis, int, const char* pKey, size_t uLength)
{
    CurlProbeClient* p = static_cast<CurlProbeClient*>(pThis);
    p->m_strHostKey = Fingerprint(pKey, uLength);
    p->m_dHostKeySeconds = std::chrono::duration<double>(Clock::now() - p->m_tStart).count();
    // The probe notes the key for the installer; it trusts none and refuses none.
    return CURLKHMATCH_OK;
}

size_t CurlProbeClient::OnWrite(char*, size_t uSize, size_t uCount, void* pThis)
{
    CurlProbeClient* p = static_cast<CurlProbeClient*>(pThis);
    if (p->m_bListing) {
        // The first bytes of a listing prove the directory is there; a
        // crowded directory need not be read to its end.
        p->m_bListed = true;
        return 0;
    }
    return uSize * uCount;
}

size_t CurlProbeClient::OnRead(char* pBuffer, size_t uSize, size_t uCount, void* pThis)
{
    CurlProbeClient* p = static_cast<CurlProbeClient*>(pThis);
    size_t uCopy = std::min(uSize * uCount, p->m_strUpload.size() - p->m_uUploaded);
    std::memcpy(pBuffer, p->m_strUpload.data() + p->m_uUploaded, uCopy);
    p->m_uUploaded += uCopy;
    return uCopy;
}

ProbeCall CurlProbeClient::Failure(CURLcode eCode, bool bOpening)
{
    ProbeCall sCall;
    std::string strWords = m_achError[0] ? m_achError : curl_easy_strerror(eCode);
    sCall.strDetail = m_strReply.empty() ? strWords : "server said: " + m_strReply;
    long lErrno = 0;
    switch (eCode) {
    case CURLE_OK:
        sCall.eError = PROBE_OK;
        sCall.strDetail.clear();
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        sCall.eError = PROBE_HOST_NOT_FOUND;
        break;
    case CURLE_COULDNT_CONNECT:
        curl_easy_getinfo(m_pCurl, CURLINFO_OS_ERRNO, &lErrno);
        sCall.eError = lErrno == ECONNREFUSED ? PROBE_REFUSED : PROBE_UNREACHABLE;
        sCall.strDetail = lErrno ? std::strerror(static_cast<int>(lErrno)) : strWords;
        break;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        sCall.eError = PROBE_TIMEOUT;
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        sCall.eError = m_bTimedOut ? PROBE_TIMEOUT : PROBE_FAILED;
        break;
    case CURLE_LOGIN_DENIED:
        sCall.eError = PROBE_LOGIN_REJECTED;
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        sCall.eError = PROBE_NOT_FOUND;
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        // FTP: the server refused the CWD (550, which says no more); SFTP:
        // permission denied.
        sCall.eError = m_t.bSftp ? PROBE_DENIED : PROBE_NOT_FOUND;
        break;
    case CURLE_UPLOAD_FAILED:
        sCall.eError = PROBE_DENIED;
        break;
    case CURLE_SSH:
    case CURLE_PEER_FAILED_VERIFICATION:
        sCall.eError = bOpening && m_strHostKey.empty() ? PROBE_HANDSHAKE_FAILED : PROBE_FAILED;
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        sCall.eError = bOpening ? PROBE_UNREACHABLE : PROBE_FAILED;
        sCall.strDetail = "the server closed the connection (" + strWords + ")";
        break;
    default:
        sCall.eError = PROBE_FAILED;
        break;
    }
    if (sCall.eError == PROBE_TIMEOUT)
        sCall.strDetail = "no answer within " + std::to_string(m_t.iTimeoutSeconds) + " s";
    return sCall;
}

ProbeOpen CurlProbeClient::Open()
{
    ProbeOpen sOpen;
    SetCommonOptions();
    m_dHostKeySeconds = -1;
    curl_easy_setopt(m_pCurl, CURLOPT_NOBODY, 1L);
    CURLcode eCode = Perform("/");
    double dTotal = std::chrono::duration<double>(Clock::now() - m_tStart).count();

    curl_off_t llLookup = 0, llConnect = 0;
    curl_easy_getinfo(m_pCurl, CURLINFO_NAMELOOKUP_TIME_T, &llLookup);
    curl_easy_getinfo(m_pCurl, CURLINFO_CONNECT_TIME_T, &llConnect);
    char* pAddress = nullptr;
    if (curl_easy_getinfo(m_pCurl, CURLINFO_PRIMARY_IP, &pAddress) == CURLE_OK && pAddress)
        sOpen.strAddress = pAddress;
    sOpen.strHostKey = m_strHostKey;

    // Where each stage ended, in seconds from the start; -1 when it did not.
    double adEnd[STAGE_COUNT] = {-1, -1, -1, -1};
    if (llConnect > 0 || !sOpen.strAddress.empty() || llLookup > 0)
        adEnd[STAGE_RESOLVE] = Seconds(llLookup);
    if (llConnect > 0)
        adEnd[STAGE_CONNECT] = Seconds(llConnect);
    if (m_t.bSftp) {
        if (m_dHostKeySeconds >= 0)
            adEnd[STAGE_HANDSHAKE] = m_dHostKeySeconds;
    } else if (adEnd[STAGE_CONNECT] >= 0) {
        adEnd[STAGE_HANDSHAKE] = adEnd[STAGE_CONNECT]; // FTP has none
    }
    if (eCode == CURLE_OK)
        adEnd[STAGE_LOGIN] = dTotal;

    ProbeCall sFailure = Failure(eCode, true);
    // Which stage failed follows from the error where the times cannot tell.
    int iFailed = STAGE_COUNT;
    if (eCode != CURLE_OK) {
        iFailed = 0;
        while (iFailed < STAGE_LOGIN && adEnd[iFailed] >= 0)
            ++iFailed;
        if (sFailure.eError == PROBE_HOST_NOT_FOUND)
            iFailed = STAGE_RESOLVE;
        else if (sFailure.eError == PROBE_REFUSED || sFailure.eError == PROBE_UNREACHABLE)
            iFailed = std::min(iFailed, static_cast<int>(STAGE_CONNECT));
        else if (sFailure.eError == PROBE_LOGIN_REJECTED)
            iFailed = STAGE_LOGIN;
    }
    double dStart = 0;
    for (int i = 0; i < STAGE_COUNT; ++i) {
        double dEnd = i < iFailed ? std::max(adEnd[i], dStart) : dTotal;
        sOpen.adSeconds[i] = dEnd - dStart;
        dStart = dEnd;
        if (i == iFailed)
            break;
    }
    sOpen.iStagesDone = iFailed;
    sOpen.sFailure = sFailure;
    return sOpen;
}

ProbeCall CurlProbeClient::ChangeDirectory()
{
    if (m_t.bSftp) {
        // SFTP has no current directory: the camera names the directory in
        // each path, so it must be there to be listed.
        curl_easy_setopt(m_pCurl, CURLOPT_DIRLISTONLY, 1L);
        m_bListing = true;
        m_bListed = false;
        CURLcode eCode = Perform(DirectoryPath());
        m_bListing = false;
        if (eCode == CURLE_WRITE_ERROR && m_bListed)
            eCode = CURLE_OK;
        return Failure(eCode, false);
    }
    curl_easy_setopt(m_pCurl, CURLOPT_NOBODY, 1L);
    return Failure(Perform(DirectoryPath()), false);
}

ProbeCall CurlProbeClient::Upload(const std::string& strName, const std::string& strContent)
{
    m_strUpload = strContent;
    m_uUploaded = 0;
    curl_easy_setopt(m_pCurl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_pCurl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(strContent.size()));
    return Failure(Perform(DirectoryPath() + PercentEncode(strName)), false);
}

ProbeCall CurlProbeClient::FileSize(const std::string& strName, long long* pllSize)
{
    curl_easy_setopt(m_pCurl, CURLOPT_NOBODY, 1L);
    CURLcode eCode = Perform(DirectoryPath() + PercentEncode(strName));
    curl_off_t llSize = -1;
    if (eCode == CURLE_OK)
        curl_easy_getinfo(m_pCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &llSize);
    *pllSize = llSize;
    return Failure(eCode, false);
}

ProbeCall CurlProbeClient::Remove(const std::string& strName)
{
    curl_slist* pCommands = nullptr;
    curl_easy_setopt(m_pCurl, CURLOPT_NOBODY, 1L);
    CURLcode eCode;
    if (m_t.bSftp) {
        // SFTP's rm takes a path: absolute, or relative to the login directory.
        std::string strDir = TrimTrailingSlashes(m_t.strDir);
        std::string strPath = strDir.empty() ? strName : strDir == "/" ? "/" + strName : strDir + "/" + strName;
        std::string strQuoted;
        for (char ch : strPath) {
            if (ch == '"' || ch == '\\')
                strQuoted += '\\';
            strQuoted += ch;
        }
        pCommands = curl_slist_append(pCommands, ("rm \"" + strQuoted + "\"").c_str());
        curl_easy_setopt(m_pCurl, CURLOPT_QUOTE, pCommands);
        eCode = Perform("/");
    } else {
        // After the change to the directory, as the camera would delete it.
        pCommands = curl_slist_append(pCommands, ("DELE " + strName).c_str());
        curl_easy_setopt(m_pCurl, CURLOPT_POSTQUOTE, pCommands);
        eCode = Perform(DirectoryPath());
    }
    curl_slist_free_all(pCommands);
    return Failure(eCode, false);
}

} // namespace

void PrepareProbeClients()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

std::unique_ptr<ProbeClient> MakeProbeClient(const ProbeTarget& sTarget, ProbeCall* pCall)
{
    std::unique_ptr<CurlProbeClient> pClient(new CurlProbeClient(sTarget));
    if (!pClient->Ready()) {
        pCall->eError = PROBE_FAILED;
        pCall->strDetail = "libcurl could not start a session";
        return nullptr;
    }
    return pClient;
}
