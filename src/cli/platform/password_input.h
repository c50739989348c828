// Reading a password for --password-stdin: from a terminal without echo,
// from a pipe as bytes that may be in the console's code page.
#pragma once

#include <ostream>
#include <string>

// True when standard input is a terminal (a console on Windows).
bool StdinIsTerminal();

// Prompts "Password: " on err, reads one line from the terminal with echo
// off (restored afterwards, also when interrupted), ends the prompt's line.
// The line in UTF-8, without its line end. False when nothing could be read.
bool ReadPasswordFromTerminal(std::ostream& err, std::string* pPassword);

// A line read from a pipe, as UTF-8. Linux takes it as it is; on Windows
// bytes that are not UTF-8 are read in the console's input code page (what
// a Chinese cmd.exe sends: GBK).
std::string PipedTextToUtf8(const std::string& strBytes);
