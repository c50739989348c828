// Password input on POSIX: echo turned off with termios while the line is read.
#include "platform/password_input.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios g_sSaved;

// An interrupt at the prompt must not leave the terminal without echo.
void RestoreAndRaise(int iSignal)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &g_sSaved);
    std::signal(iSignal, SIG_DFL);
    std::raise(iSignal);
}

} // namespace

bool StdinIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

bool ReadPasswordFromTerminal(std::ostream& err, std::string* pPassword)
{
    if (tcgetattr(STDIN_FILENO, &g_sSaved) != 0)
        return false;
    struct termios sQuiet = g_sSaved;
    sQuiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    sQuiet.c_lflag |= ICANON;
    void (*pOldInt)(int) = std::signal(SIGINT, RestoreAndRaise);
    void (*pOldTerm)(int) = std::signal(SIGTERM, RestoreAndRaise);
    void (*pOldHup)(int) = std::signal(SIGHUP, RestoreAndRaise);
    // Echo goes off before the prompt shows, so nothing typed after it is echoed.
    bool bQuiet = tcsetattr(STDIN_FILENO, TCSANOW, &sQuiet) == 0;
    err << "Password: " << std::flush;
    pPassword->clear();
    bool bRead = false;
    char ch;
    for (;;) {
        ssize_t iGot = read(STDIN_FILENO, &ch, 1);
        if (iGot <= 0 || ch == '\n')
            break;
        bRead = true;
        pPassword->push_back(ch);
    }
    bRead = bRead || ch == '\n';
    if (bQuiet)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_sSaved);
    std::signal(SIGINT, pOldInt);
    std::signal(SIGTERM, pOldTerm);
    std::signal(SIGHUP, pOldHup);
    err << "\n" << std::flush;
    return bRead;
}

std::string PipedTextToUtf8(const std::string& strBytes)
{
    return strBytes;
}
