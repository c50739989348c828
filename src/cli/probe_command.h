// "ftpcfg probe": test the server of a CFG_FTP.bin, of entries given on the
// command line, or of every row of a devices CSV.
#pragma once

#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>
#include <string>

#include "entry_options.h"
#include "probe.h"
#include "text_codec.h"

struct ProbeOptions {
    std::string strPath;
    std::string strCsv;
    std::string strCsvEncoding = "utf-8";
    EntryOptions sEntries;
    unsigned uCodepage = CODEPAGE_GBK;
    bool bNoWrite = false;
    int iTimeoutSeconds = PROBE_DEFAULT_TIMEOUT;
    bool bJson = false;
};

// Adds the subcommand and its options to app.
CLI::App* AddProbeCommand(CLI::App* pApp, ProbeOptions* pOptions);

// Runs it after parsing. Returns the exit code: 0 everything worked, 3 a
// server could not be reached, 4 a login was rejected, 5 a directory or write
// test failed, 2 bad input. With --csv, the lowest of the rows' non-zero codes.
int RunProbeCommand(ProbeOptions& o, std::istream& in, std::ostream& out, std::ostream& err);
