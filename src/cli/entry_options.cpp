// The command-line options of one configuration's entries.
#include "entry_options.h"

#include <string>

void AddEntryOptions(CLI::App* pCommand, EntryOptions* p, bool bTypeRequired, bool bPasswordArgument)
{
    ConfigEntries& e = p->sEntries;
    // The value is only checked against sftp/ftp ignoring case and kept as typed, so later parsing
    // must accept any case too.
    p->pType = pCommand->add_option("--type", e.strType, "Transfer type")
                   ->check(CLI::IsMember({"sftp", "ftp"}, CLI::ignore_case));
    if (bTypeRequired)
        p->pType->required();
    pCommand->add_option("--server", e.strServer, "Server address (at most 60 bytes in the code page)");
    pCommand->add_option("--port", e.strPort, "Port, 0 to 65535");
    pCommand->add_option("--user", e.strUser, "User name (at most 48 bytes)");
    CLI::Option* pPasswordStdin = pCommand->add_flag(
        "--password-stdin", p->bPasswordStdin, "Read the password from the first line of standard input");
    // Both options are only registered when bPasswordArgument, and they exclude each other, so a
    // command naming both is refused at parse time.
    if (bPasswordArgument)
        pCommand->add_option("--password", e.strPassword, "Password (at most 32 bytes)")->excludes(pPasswordStdin);
    p->pDir = pCommand->add_option("--dir", e.strDir,
                                   "Upload directory (at most 31 bytes); without it, the root directory \"/\"");
}

void FinishEntryOptions(EntryOptions* p, std::istream& in)
{
    // Reads the count of --dir, so this must run after parsing; "--dir ''" still sets directory
    // mode with an empty directory.
    p->sEntries.bSpecifyDir = p->pDir->count() > 0;
    if (p->bPasswordStdin) {
        std::getline(in, p->sEntries.strPassword);
        // A CRLF line end leaves its '\r' behind getline; it is dropped here.
        if (!p->sEntries.strPassword.empty() && p->sEntries.strPassword.back() == '\r')
            p->sEntries.strPassword.pop_back();
    }
}
