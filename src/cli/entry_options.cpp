// The command-line options of one configuration's entries.
#include "entry_options.h"

#include <string>

#include "csv_encoding.h"
#include "platform/password_input.h"

void AddEntryOptions(CLI::App* pCommand, EntryOptions* p, bool bTypeRequired, bool bPasswordArgument)
{
    ConfigEntries& e = p->sEntries;
    p->pType = pCommand->add_option("--type", e.strType, "Transfer type")
                   ->check(CLI::IsMember({"sftp", "ftp"}, CLI::ignore_case));
    if (bTypeRequired)
        p->pType->required();
    pCommand->add_option("--server", e.strServer, "Server address (at most 60 bytes in the code page)");
    pCommand->add_option("--port", e.strPort, "Port, 0 to " + std::to_string(CONFIG_PORT_MAX));
    pCommand->add_option("--user", e.strUser, "User name (at most 48 bytes)");
    CLI::Option* pPasswordStdin = pCommand->add_flag(
        "--password-stdin", p->bPasswordStdin,
        "Read the password from the first line of standard input (on a terminal: typed at a prompt, not shown)");
    if (bPasswordArgument)
        pCommand->add_option("--password", e.strPassword, "Password (at most 32 bytes)")->excludes(pPasswordStdin);
    p->pDir = pCommand->add_option("--dir", e.strDir,
                                   "Upload directory (at most 31 bytes); without it, the root directory \"/\"");
}

bool FinishEntryOptions(EntryOptions* p, std::istream& in, std::ostream& err, const char* szCommand)
{
    p->sEntries.bSpecifyDir = p->pDir->count() > 0;
    if (!p->bPasswordStdin)
        return true;
    std::string& strPassword = p->sEntries.strPassword;
    if (p->bStdinTerminal) {
        if (!ReadPasswordFromTerminal(err, &strPassword)) {
            err << "ftpcfg " << szCommand << ": no password was typed\n";
            return false;
        }
    } else {
        std::getline(in, strPassword);
        if (!strPassword.empty() && strPassword.back() == '\r')
            strPassword.pop_back();
    }
    // Notepad and PowerShell may put a byte order mark first.
    if (strPassword.compare(0, 3, "\xEF\xBB\xBF") == 0)
        strPassword.erase(0, 3);
    if (!p->bStdinTerminal)
        strPassword = PipedTextToUtf8(strPassword);
    return true;
}

void AddCsvEncodingOption(CLI::App* pCommand, std::string* pEncoding)
{
    pCommand->add_option("--csv-encoding", *pEncoding, "Encoding of the CSV: auto (detected), utf-8, gbk or utf-16")
        ->check(CLI::Validator(
            [](std::string& strValue) {
                CsvEncoding eEncoding;
                return ParseCsvEncoding(strValue, &eEncoding) ? std::string()
                                                              : "must be auto, utf-8, gbk or utf-16, not " + strValue;
            },
            "auto|utf-8|gbk|utf-16"))
        ->capture_default_str();
}
