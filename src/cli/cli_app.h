// The ftpcfg command line: parses the arguments (UTF-8) and runs a command.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

enum { EXIT_DONE = 0, EXIT_FINDINGS = 1, EXIT_BAD_INPUT = 2 };

// astrArgs[0] is the program name. in serves --password-stdin. Returns the
// process exit code. bTerminal: err is a terminal (progress bars allowed).
int RunCli(const std::vector<std::string>& astrArgs, std::istream& in, std::ostream& out,
           std::ostream& err, bool bTerminal = false);

// PATH of show, verify and probe: a file, or a folder holding CFG_FTP.bin.
// False, with a message on err, when the system cannot name it.
bool ResolveConfigPath(const std::string& strUtf8, std::string* pNative, std::ostream& err, const char* szCommand);

// False, with a message on err, when the system has no such code page.
bool CheckCodepage(unsigned uCodepage, std::ostream& err);
