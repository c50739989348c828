// The dialog's checks over one configuration's entries, and the storing of
// them into a record the way Generate stores them.
#include "entries.h"

#include <cstring>

#include "generate_messages.h"
#include "name_case.h"
#include "text_codec.h"

namespace {

// Encodes a text for a field of uWidth bytes (NUL included). Appends a
// problem and returns false when it cannot be stored exactly.
bool EncodeForField(const std::string& strUtf8, unsigned uCodepage, size_t uWidth, const char* szColumn,
                    const char* szLabel, std::string* pBytes, std::vector<EntryProblem>* pProblems)
{
    // A NUL is refused first, because the stored text ends at its first NUL.
    if (strUtf8.find('\0') != std::string::npos) {
        pProblems->push_back({szColumn, std::string(szLabel) + " contains a NUL character."});
        return false;
    }
    if (!FromUtf8(strUtf8, uCodepage, pBytes)) {
        pProblems->push_back(
            {szColumn, std::string(szLabel) + " cannot be written in code page " + std::to_string(uCodepage) + "."});
        return false;
    }
    // uWidth counts the closing NUL: a field of 64 bytes takes at most 63 encoded bytes. Length is
    // measured after encoding, so one UTF-8 character may take a different number of bytes in the
    // code page.
    if (pBytes->size() + 1 > uWidth) {
        pProblems->push_back({szColumn, std::string(szLabel) + " is too long: " + std::to_string(pBytes->size())
                                            + " bytes in code page " + std::to_string(uCodepage) + ", at most "
                                            + std::to_string(uWidth - 1) + "."});
        return false;
    }
    return true;
}

// A text stored as Generate stores it: its bytes and one NUL, the rest of the
// field keeps what it held.
template <size_t N>
void StoreText(char (&field)[N], const std::string& strBytes)
{
    // Precondition: strBytes.size() < N, which EncodeForField's width check ensures; bytes after
    // the NUL are not cleared.
    std::memcpy(field, strBytes.data(), strBytes.size());
    field[strBytes.size()] = '\0';
}

// 0 to CONFIG_PORT_MAX in decimal digits only; *pbRange set when it is a
// number beyond.
bool ParsePort(const std::string& strPort, uint16_t* puwPort, bool* pbRange)
{
    *pbRange = false;
    // Only the digits 0 to 9 are taken: an empty text gives 0, while a sign or spaces are refused
    // as not a number.
    unsigned long ulValue = 0;
    for (char ch : strPort) {
        if (ch < '0' || ch > '9')
            return false;
        // Once the value passes CONFIG_PORT_MAX it stops growing, so any number of digits stays
        // bounded and still reports as out of range.
        if (ulValue <= CONFIG_PORT_MAX)
            ulValue = ulValue * 10 + static_cast<unsigned long>(ch - '0');
    }
    if (ulValue > CONFIG_PORT_MAX) {
        *pbRange = true;
        return false;
    }
    *puwPort = static_cast<uint16_t>(ulValue);
    return true;
}

} // namespace

bool ParseTransferType(const std::string& strType, uint8_t* pbyType)
{
    // Matching ignores ASCII case: "sftp", "Sftp" and "SFTP" all select SFTP.
    std::string strUpper = UpperAscii(strType);
    if (strUpper == "SFTP")
        *pbyType = SELECT_SFTP;
    else if (strUpper == "FTP")
        *pbyType = SELECT_FTP;
    else
        return false;
    return true;
}

bool ApplyEntries(const ConfigEntries& e, unsigned uCodepage, FactoryConfig* pConfig,
                  std::vector<EntryProblem>* pProblems)
{
    // Only problems added by this call count, so the vector may already hold earlier ones.
    size_t uBefore = pProblems->size();

    // Every field is checked even after one fails, so all problems are reported together.
    uint8_t byType = SELECT_SFTP;
    if (!ParseTransferType(e.strType, &byType))
        pProblems->push_back({"type", "Transfer type must be sftp or ftp."});

    std::string strServer;
    if (e.strServer.empty())
        pProblems->push_back({"server", RefusalReason(MSG_NO_SERVER)});
    else
        EncodeForField(e.strServer, uCodepage, sizeof pConfig->szDebugUrl, "server", "FTP server", &strServer,
                       pProblems);

    uint16_t uwPort = 0;
    bool bRange = false;
    if (e.strPort.empty())
        pProblems->push_back({"port", RefusalReason(MSG_NO_PORT)});
    else if (!ParsePort(e.strPort, &uwPort, &bRange))
        pProblems->push_back(
            {"port", bRange ? RefusalReason(MSG_PORT_RANGE)
                            : "Port must be a whole number from 0 to " + std::to_string(CONFIG_PORT_MAX) + "."});

    std::string strUser;
    if (e.strUser.empty())
        pProblems->push_back({"user", RefusalReason(MSG_NO_USER)});
    else
        EncodeForField(e.strUser, uCodepage, sizeof pConfig->szFtpUser, "user", "FTP user", &strUser, pProblems);

    std::string strPassword;
    if (e.strPassword.empty())
        pProblems->push_back({"password", RefusalReason(MSG_NO_PASSWORD)});
    else
        EncodeForField(e.strPassword, uCodepage, sizeof pConfig->szFtpPassword, "password", "FTP password",
                       &strPassword, pProblems);

    // Without bSpecifyDir the directory stored is "/" and e.strDir is not checked.
    std::string strDir = "/";
    if (e.bSpecifyDir)
        EncodeForField(e.strDir, uCodepage, sizeof pConfig->szFtpDir, "dir", "FTP directory", &strDir, pProblems);

    // Nothing is written into *pConfig unless every check passed, so a refused entry leaves the
    // record as it was.
    if (pProblems->size() != uBefore)
        return false;

    pConfig->bySelectBy = byType;
    StoreText(pConfig->szDebugUrl, strServer);
    // The same encoded server goes into both the debug URL field and the FTP server field.
    StoreText(pConfig->szFtpServer, strServer);
    pConfig->uwDebugPort = uwPort;
    StoreText(pConfig->szFtpUser, strUser);
    StoreText(pConfig->szFtpPassword, strPassword);
    pConfig->iFtpDirMode = e.bSpecifyDir ? FTP_DIR_SPECIFY : FTP_DIR_ROOT;
    StoreText(pConfig->szFtpDir, strDir);
    return true;
}
