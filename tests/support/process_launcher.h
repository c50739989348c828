// Runs a program as a child process, the one way every test does it: its
// arguments as the system hands them over, standard input given as text,
// standard output and error caught, the exit code, and a time limit.
// POSIX: fork and exec with pipes. Windows (under Wine too): CreateProcessW
// with files for the standard handles.
#pragma once

#include <string>
#include <vector>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <optional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testsupport {

// What a child process did.
struct ProcessResult {
    int iExitCode = -1; // -1 when it did not start or did not exit normally
    int iSignal = 0;    // POSIX: the signal that ended it
    std::string strOut;
    std::string strErr;
};

struct ProcessOptions {
    std::string strStdin;
    std::filesystem::path workingFolder; // empty: the test's own
    unsigned uTimeoutSeconds = 60;       // then a program that hangs is ended
#ifndef _WIN32
    std::optional<rlim_t> uFileSizeLimit; // RLIMIT_FSIZE
    bool bIgnoreFileSizeSignal = true;    // else the program must ignore SIGXFSZ itself
#endif
};

// Output as text: a Windows program's C runtime writes "\r\n" in text mode.
inline std::string WithoutCrBeforeLf(const std::string& str)
{
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i)
        if (!(str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n'))
            strOut += str[i];
    return strOut;
}

#ifdef _WIN32

inline std::wstring WideFromUtf8(const std::string& strUtf8)
{
    if (strUtf8.empty())
        return std::wstring();
    int iCount = MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()), nullptr, 0);
    std::wstring ws(static_cast<size_t>(iCount), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), static_cast<int>(strUtf8.size()), &ws[0], iCount);
    return ws;
}

// A Unix path as Wine shows it: the Unix root is drive Z:. Other paths stay.
inline std::string WindowsPathFromUnix(const std::string& strUnix)
{
    if (strUnix.empty() || strUnix[0] != '/')
        return strUnix;
    std::string strPath = "Z:" + strUnix;
    for (char& ch : strPath)
        if (ch == '/')
            ch = '\\';
    return strPath;
}

// One argument as the C runtime's command-line parser reads it back.
inline std::wstring QuotedArgument(const std::wstring& ws)
{
    std::wstring wsOut = L"\"";
    size_t uBackslashes = 0;
    for (wchar_t wch : ws) {
        if (wch == L'\\') {
            ++uBackslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        wsOut.append(wch == L'"' ? uBackslashes * 2 + 1 : uBackslashes, L'\\');
        uBackslashes = 0;
        wsOut += wch;
    }
    wsOut.append(uBackslashes * 2, L'\\'); // before the closing quote
    return wsOut + L"\"";
}

// Starts a program (astrArgs[0], a Unix or Windows path; all UTF-8) with the
// given standard handles, which must be inheritable, and does not wait.
// False, with GetLastError's code in *pdwError, when it could not start.
inline bool LaunchProcess(const std::vector<std::string>& astrArgs, const std::filesystem::path& workingFolder,
                          HANDLE hIn, HANDLE hOut, HANDLE hErr, PROCESS_INFORMATION* pProcess, DWORD* pdwError)
{
    std::wstring wsExe = WideFromUtf8(WindowsPathFromUnix(astrArgs.at(0)));
    std::wstring wsLine = QuotedArgument(wsExe);
    for (size_t i = 1; i < astrArgs.size(); ++i)
        wsLine += L" " + QuotedArgument(WideFromUtf8(astrArgs[i]));
    STARTUPINFOW sStartup = {};
    sStartup.cb = sizeof sStartup;
    sStartup.dwFlags = STARTF_USESTDHANDLES;
    sStartup.hStdInput = hIn;
    sStartup.hStdOutput = hOut;
    sStartup.hStdError = hErr;
    std::wstring wsFolder = workingFolder.wstring();
    // Wine, busy with other tests, now and then fails a start: try again.
    for (int iAttempt = 0; iAttempt < 3; ++iAttempt) {
        if (CreateProcessW(wsExe.c_str(), &wsLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                           wsFolder.empty() ? nullptr : wsFolder.c_str(), &sStartup, pProcess))
            return true;
        *pdwError = GetLastError();
        Sleep(200);
    }
    return false;
}

inline HANDLE InheritableFile(const std::filesystem::path& path, bool bWrite)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), bWrite ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, bWrite ? CREATE_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs a program and waits for it; its standard handles are files in a
// folder of its own.
inline ProcessResult RunProcess(const std::vector<std::string>& astrArgs, const ProcessOptions& options = {})
{
    ProcessResult result;
    TempFolder io;
    const std::filesystem::path in = io.Path() / "stdin", out = io.Path() / "stdout", err = io.Path() / "stderr";
    WriteBytes(in, std::vector<uint8_t>(options.strStdin.begin(), options.strStdin.end()));
    HANDLE hIn = InheritableFile(in, false), hOut = InheritableFile(out, true), hErr = InheritableFile(err, true);
    PROCESS_INFORMATION sProcess = {};
    DWORD dwError = 0;
    if (LaunchProcess(astrArgs, options.workingFolder, hIn, hOut, hErr, &sProcess, &dwError)) {
        if (WaitForSingleObject(sProcess.hProcess, options.uTimeoutSeconds * 1000) != WAIT_OBJECT_0) {
            TerminateProcess(sProcess.hProcess, 255);
            WaitForSingleObject(sProcess.hProcess, 5000);
        } else {
            DWORD dwCode = 0;
            GetExitCodeProcess(sProcess.hProcess, &dwCode);
            result.iExitCode = static_cast<int>(dwCode);
        }
        CloseHandle(sProcess.hProcess);
        CloseHandle(sProcess.hThread);
    } else {
        result.strErr = "cannot start " + astrArgs.at(0) + ", error " + std::to_string(dwError);
    }
    for (HANDLE h : {hIn, hOut, hErr})
        CloseHandle(h);
    std::vector<uint8_t> abyOut = ReadBytes(out), abyErr = ReadBytes(err);
    result.strOut.append(abyOut.begin(), abyOut.end());
    result.strErr.append(abyErr.begin(), abyErr.end());
    return result;
}

#else

// Runs a program and waits for it. Its output comes through pipes, which no
// mount or file-size limit of the test touches.
inline ProcessResult RunProcess(const std::vector<std::string>& astrArgs, const ProcessOptions& options = {})
{
    ProcessResult result;
    int aiIn[2], aiOut[2], aiErr[2];
    if (pipe(aiIn) != 0 || pipe(aiOut) != 0 || pipe(aiErr) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(aiIn[0], 0);
        dup2(aiOut[1], 1);
        dup2(aiErr[1], 2);
        for (int fd : {aiIn[0], aiIn[1], aiOut[0], aiOut[1], aiErr[0], aiErr[1]})
            close(fd);
        if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0)
            _exit(125);
        // A pending alarm survives exec: a program that blocks is killed.
        alarm(options.uTimeoutSeconds);
        if (options.uFileSizeLimit) {
            // Ignored signals stay ignored across exec, so the write fails
            // with EFBIG instead of killing the program.
            signal(SIGXFSZ, options.bIgnoreFileSizeSignal ? SIG_IGN : SIG_DFL);
            struct rlimit sLimit;
            getrlimit(RLIMIT_FSIZE, &sLimit);
            sLimit.rlim_cur = *options.uFileSizeLimit;
            if (setrlimit(RLIMIT_FSIZE, &sLimit) != 0)
                _exit(126);
        }
        std::vector<char*> apszArgs;
        for (const std::string& str : astrArgs)
            apszArgs.push_back(const_cast<char*>(str.c_str()));
        apszArgs.push_back(nullptr);
        execv(apszArgs[0], apszArgs.data());
        _exit(127);
    }
    close(aiIn[0]);
    close(aiOut[1]);
    close(aiErr[1]);
    if (pid > 0 && !options.strStdin.empty()) {
        // A program that does not read its input must not end the test.
        void (*pfnOld)(int) = signal(SIGPIPE, SIG_IGN);
        ssize_t iWritten = write(aiIn[1], options.strStdin.data(), options.strStdin.size());
        (void)iWritten;
        signal(SIGPIPE, pfnOld);
    }
    close(aiIn[1]);
    struct pollfd asPoll[2] = {{aiOut[0], POLLIN, 0}, {aiErr[0], POLLIN, 0}};
    std::string* apTarget[2] = {&result.strOut, &result.strErr};
    int iOpen = 2;
    while (pid > 0 && iOpen > 0 && poll(asPoll, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (asPoll[i].fd < 0 || !(asPoll[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char achBuffer[4096];
            ssize_t iRead = read(asPoll[i].fd, achBuffer, sizeof achBuffer);
            if (iRead > 0) {
                apTarget[i]->append(achBuffer, static_cast<size_t>(iRead));
            } else {
                close(asPoll[i].fd);
                asPoll[i].fd = -1;
                --iOpen;
            }
        }
    }
    for (int i = 0; i < 2; ++i)
        if (asPoll[i].fd >= 0)
            close(asPoll[i].fd);
    int iStatus = 0;
    if (pid > 0 && waitpid(pid, &iStatus, 0) == pid) {
        if (WIFEXITED(iStatus))
            result.iExitCode = WEXITSTATUS(iStatus);
        else if (WIFSIGNALED(iStatus))
            result.iSignal = WTERMSIG(iStatus);
    }
    return result;
}

#endif

} // namespace testsupport
