// Entries of one configuration that ftpcfg must refuse, with the problem it
// reports first: one table for every way in (the entry checks themselves,
// the make command).
#pragma once

#include <string>
#include <vector>

#include "entries.h"

namespace testsupport {

struct RefusalCase {
    std::string strCase;
    ConfigEntries sEntries; // all UTF-8; an empty one is one not given
    unsigned uCodepage;
    // The first problem: the entry's column and its one-line message.
    std::string strColumn, strMessage;
    // False where a command line cannot carry the entries (a NUL), or its
    // parser refuses them itself before the entries are checked.
    bool bCommandLine;
};

inline std::string Repeat(const std::string& str, int iTimes)
{
    std::string strOut;
    for (int i = 0; i < iTimes; ++i)
        strOut += str;
    return strOut;
}

inline std::vector<RefusalCase> RefusalCases()
{
    // Good entries with one change each.
    auto with = [](const char* szCase, void (*pfnChange)(RefusalCase&), const char* szColumn, std::string strMessage,
                   bool bCommandLine = true) {
        RefusalCase c = {szCase,
                         {"ftp", "192.168.1.10", "21", "camera", "secret", true, "/upload"},
                         936,
                         szColumn,
                         std::move(strMessage),
                         bCommandLine};
        pfnChange(c);
        return c;
    };
    const std::string strWholeNumber = "Port must be a whole number from 0 to 65535.";
    return {
        with(
            "NoServer", [](RefusalCase& c) { c.sEntries.strServer.clear(); }, "server", "Please enter FTP server."),
        with(
            "ServerBeforePort", [](RefusalCase& c) { c.sEntries.strServer.clear(), c.sEntries.strPort.clear(); },
            "server", "Please enter FTP server."),
        with(
            "NothingButType",
            [](RefusalCase& c) {
                c.sEntries.strServer.clear(), c.sEntries.strPort.clear(), c.sEntries.strUser.clear(),
                    c.sEntries.strPassword.clear();
                c.sEntries.bSpecifyDir = false;
            },
            "server", "Please enter FTP server."),
        with(
            "NoPort", [](RefusalCase& c) { c.sEntries.strPort.clear(); }, "port", "Please enter FTP port."),
        with(
            "Port65536", [](RefusalCase& c) { c.sEntries.strPort = "65536"; }, "port",
            "Port cannot be greater than 65535."),
        with(
            "PortHuge", [](RefusalCase& c) { c.sEntries.strPort = "99999999999999999999999"; }, "port",
            "Port cannot be greater than 65535."),
        with(
            "PortNegative", [](RefusalCase& c) { c.sEntries.strPort = "-1"; }, "port", strWholeNumber),
        with(
            "PortLetters", [](RefusalCase& c) { c.sEntries.strPort = "12ab"; }, "port", strWholeNumber),
        with(
            "PortSpace", [](RefusalCase& c) { c.sEntries.strPort = " 21"; }, "port", strWholeNumber),
        with(
            "NoUser", [](RefusalCase& c) { c.sEntries.strUser.clear(); }, "user", "FTP account error!"),
        with(
            "NoPassword", [](RefusalCase& c) { c.sEntries.strPassword.clear(); }, "password",
            "Please enter FTP password."),
        with(
            "BadType", [](RefusalCase& c) { c.sEntries.strType = "scp"; }, "type", "Transfer type must be sftp or ftp.",
            false),
        // Lengths count the bytes of the code page: a Chinese character is two in 936.
        with(
            "ServerOver60", [](RefusalCase& c) { c.sEntries.strServer = std::string(61, 's'); }, "server",
            "FTP server is too long: 61 bytes in code page 936, at most 60."),
        with(
            "UserOver48Bytes", [](RefusalCase& c) { c.sEntries.strUser = Repeat("中文", 12) + "中"; }, "user",
            "FTP user is too long: 50 bytes in code page 936, at most 48."),
        with(
            "PasswordOver32", [](RefusalCase& c) { c.sEntries.strPassword = std::string(33, 'p'); }, "password",
            "FTP password is too long: 33 bytes in code page 936, at most 32."),
        with(
            "DirOver31Bytes", [](RefusalCase& c) { c.sEntries.strDir = "/" + Repeat("中文", 7) + "xyz"; }, "dir",
            "FTP directory is too long: 32 bytes in code page 936, at most 31."),
        with(
            "UnencodableUser", [](RefusalCase& c) { c.sEntries.strUser = "한국"; }, "user",
            "FTP user cannot be written in code page 936."),
        with(
            "UnencodablePassword", [](RefusalCase& c) { c.sEntries.strPassword = "한국"; }, "password",
            "FTP password cannot be written in code page 936."),
        with(
            "Western", [](RefusalCase& c) { c.sEntries.strUser = "中", c.uCodepage = 1252; }, "user",
            "FTP user cannot be written in code page 1252."),
        with(
            "NulInside", [](RefusalCase& c) { c.sEntries.strPassword = std::string("ab\0cd", 5); }, "password",
            "FTP password contains a NUL character.", false),
    };
}

} // namespace testsupport
