// Helpers of the ftpcfg tests: running the command line in-process and
// building records.
#pragma once

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cli_app.h"
#include "config_text.h"
#include "factory_config.h"
#include "record_image.h"

namespace clitest {

// The exit code of one run and everything it wrote to standard output and standard error.
struct Outcome {
    int iCode;
    std::string strOut;
    std::string strErr;
};

// The arguments are taken by value, so prepending the program name as the first argument leaves
// the caller's list as it was. strStdin becomes standard input.
inline Outcome Ftpcfg(std::vector<std::string> astrArgs, const std::string& strStdin = "")
{
    astrArgs.insert(astrArgs.begin(), "ftpcfg");
    std::istringstream in(strStdin);
    std::ostringstream out, err;
    int iCode = RunCli(astrArgs, in, out, err);
    return {iCode, out.str(), err.str()};
}

// Clears the whole field, then copies at most N bytes. A string of N bytes or more fills the field
// with no NUL at all, which is how the show tests build unterminated fields.
template <size_t N>
void SetText(char (&field)[N], const std::string& str)
{
    std::memset(field, 0, N);
    std::memcpy(field, str.data(), str.size() < N ? str.size() : N);
}

// A record as the dialog writes it.
inline FactoryConfig GoodRecord()
{
    // Starts from a fresh record, so every field not set here keeps its fresh value.
    FactoryConfig s = MakeFreshConfig();
    s.bySelectBy = SELECT_FTP;
    s.uwDebugPort = 2121;
    SetText(s.szDebugUrl, "ftp.example.com");
    SetText(s.szFtpServer, "ftp.example.com");
    SetText(s.szFtpUser, "camera");
    SetText(s.szFtpPassword, "secret");
    s.iFtpDirMode = FTP_DIR_SPECIFY;
    SetText(s.szFtpDir, "/upload");
    return s;
}

} // namespace clitest
