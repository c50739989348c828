// The command-line options that batch, make and probe share: one
// configuration's entries, and the encoding of a devices CSV.
#pragma once

#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>

#include "entries.h"

struct EntryOptions {
    ConfigEntries sEntries;
    bool bPasswordStdin = false;
    bool bStdinTerminal = false; // --password-stdin then prompts and reads without echo
    CLI::Option* pType = nullptr;
    CLI::Option* pDir = nullptr;
};

// --type, --server, --port, --user, --password-stdin, --dir; --password too
// when bPasswordArgument (probe keeps the password off the command line).
void AddEntryOptions(CLI::App* pCommand, EntryOptions* pOptions, bool bTypeRequired, bool bPasswordArgument);

// After parsing: the directory mode, and with --password-stdin the password:
// typed at a "Password: " prompt on err without echo when standard input is a
// terminal, else the first line of in (a trailing CR and a byte order mark
// dropped; on Windows bytes that are not UTF-8 read in the console's code
// page). False, with a message on err naming szCommand, when none was typed.
bool FinishEntryOptions(EntryOptions* pOptions, std::istream& in, std::ostream& err, const char* szCommand);

// --csv-encoding of batch and probe: auto (the default), utf-8, gbk or utf-16.
void AddCsvEncodingOption(CLI::App* pCommand, std::string* pEncoding);
