// The ftpcfg command line: parses the arguments (UTF-8) and runs a command.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "exit_codes.h"

// astrArgs[0] is the program name. in serves --password-stdin. Returns the
// process exit code. bTerminal: err is a terminal (progress bars allowed).
// bStdinTerminal: standard input is a terminal, so --password-stdin prompts
// and reads it without echo (rather than reading in).
int RunCli(const std::vector<std::string>& astrArgs, std::istream& in, std::ostream& out, std::ostream& err,
           bool bTerminal = false, bool bStdinTerminal = false);

// PATH of show, verify and probe: a file, or a folder holding CFG_FTP.bin.
// False, with a message on err, when the system cannot name it.
bool ResolveConfigPath(const std::string& strUtf8, std::string* pNative, std::ostream& err, const char* szCommand);

// False, with a message on err, when the system has no such code page.
bool CheckCodepage(unsigned uCodepage, std::ostream& err);
