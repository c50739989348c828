// ftpcfg's exit codes, one meaning each (the README lists them for users).
#pragma once

enum {
    EXIT_DONE = 0,
    EXIT_FINDINGS = 1,       // verify found problems
    EXIT_BAD_INPUT = 2,      // arguments, entries, CSV rows, an unreadable file
    EXIT_WRITE_FAILED = 2,   // a write that failed: reported with the same code
    EXIT_UNREACHABLE = 3,    // probe: the server could not be reached
    EXIT_LOGIN_REJECTED = 4, // probe: login rejected
    EXIT_REMOTE_FAILED = 5,  // probe: the upload directory or the write test failed
};
