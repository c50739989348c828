// The options that give one configuration's entries on the command line,
// shared by "ftpcfg make" and "ftpcfg probe".
#pragma once

#include <CLI/CLI.hpp>
#include <istream>

#include "entries.h"

struct EntryOptions {
    ConfigEntries sEntries;
    bool bPasswordStdin = false;
    CLI::Option* pType = nullptr;
    CLI::Option* pDir = nullptr;
};

// --type, --server, --port, --user, --password-stdin, --dir; --password too
// when bPasswordArgument (probe keeps the password off the command line).
void AddEntryOptions(CLI::App* pCommand, EntryOptions* pOptions, bool bTypeRequired, bool bPasswordArgument);

// After parsing: the directory mode, and the password from the first line of
// in (UTF-8; a trailing CR dropped) when --password-stdin was given.
void FinishEntryOptions(EntryOptions* pOptions, std::istream& in);
