// Times programs from their start to their first visible window, alternating
// between them, and prints each time, the median of each and the ratio of
// the first program's median to each other's.
// Usage: startup_timer COUNT PROGRAM BASELINE...
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Search {
    DWORD dwProcessId;
    HWND hWindow;
};

BOOL CALLBACK FindVisibleWindow(HWND hWnd, LPARAM lParam)
{
    Search* pSearch = reinterpret_cast<Search*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId == pSearch->dwProcessId && IsWindowVisible(hWnd)) {
        pSearch->hWindow = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from CreateProcess to the program's first visible top-level
// window, or a negative number if it did not show one within 30 seconds.
double TimeStart(const char* szProgram)
{
    LARGE_INTEGER liFrequency, liStart, liNow;
    QueryPerformanceFrequency(&liFrequency);
    // The program's diagnostic lines go nowhere: only the times are printed.
    SECURITY_ATTRIBUTES sInherit = {sizeof sInherit, nullptr, TRUE};
    HANDLE hNul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sInherit,
                              OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA sStartup = {};
    sStartup.cb = sizeof sStartup;
    sStartup.dwFlags = STARTF_USESTDHANDLES;
    sStartup.hStdInput = sStartup.hStdOutput = sStartup.hStdError = hNul;
    PROCESS_INFORMATION sProcess = {};
    std::vector<char> achCommand(szProgram, szProgram + std::strlen(szProgram) + 1);
    QueryPerformanceCounter(&liStart);
    if (!CreateProcessA(nullptr, achCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &sStartup,
                        &sProcess)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", szProgram, GetLastError());
        std::exit(2);
    }
    double dMilliseconds = -1;
    Search sSearch = {sProcess.dwProcessId, nullptr};
    for (;;) {
        EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&sSearch));
        QueryPerformanceCounter(&liNow);
        double dElapsed =
            1000.0 * static_cast<double>(liNow.QuadPart - liStart.QuadPart) / static_cast<double>(liFrequency.QuadPart);
        if (sSearch.hWindow) {
            dMilliseconds = dElapsed;
            break;
        }
        if (dElapsed > 30000 || WaitForSingleObject(sProcess.hProcess, 0) == WAIT_OBJECT_0)
            break;
        Sleep(1);
    }
    if (sSearch.hWindow)
        PostMessageA(sSearch.hWindow, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(sProcess.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(sProcess.hProcess, 1);
    CloseHandle(sProcess.hThread);
    CloseHandle(sProcess.hProcess);
    CloseHandle(hNul);
    return dMilliseconds;
}

double Median(std::vector<double> adTimes)
{
    std::sort(adTimes.begin(), adTimes.end());
    size_t uMiddle = adTimes.size() / 2;
    return adTimes.size() % 2 ? adTimes[uMiddle] : (adTimes[uMiddle - 1] + adTimes[uMiddle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: startup_timer COUNT PROGRAM BASELINE...\n");
        return 2;
    }
    int iCount = std::atoi(argv[1]);
    int iPrograms = argc - 2;
    char** aszPrograms = argv + 2;
    // One start of each first, untimed: the first start of a program reads
    // its files from the disk, which later starts find in the cache.
    for (int p = 0; p < iPrograms; ++p)
        TimeStart(aszPrograms[p]);
    std::vector<std::vector<double>> aadTimes(static_cast<size_t>(iPrograms));
    for (int i = 0; i < iCount; ++i) {
        std::printf("start %2d:", i + 1);
        for (int p = 0; p < iPrograms; ++p) {
            double dTime = TimeStart(aszPrograms[p]);
            if (dTime < 0) {
                std::fprintf(stderr, "%s: no window within 30 seconds\n", aszPrograms[p]);
                return 1;
            }
            std::printf(" %8.1f ms", dTime);
            aadTimes[static_cast<size_t>(p)].push_back(dTime);
        }
        std::printf("\n");
    }
    // The medians answer the question; the fastest starts show how much of
    // the spread is the machine's (other work on it slows single starts).
    double dProgram = Median(aadTimes[0]);
    double dProgramMin = *std::min_element(aadTimes[0].begin(), aadTimes[0].end());
    std::printf("median of %d starts: %7.1f ms (fastest %6.1f ms)  %s\n", iCount, dProgram, dProgramMin,
                aszPrograms[0]);
    for (int p = 1; p < iPrograms; ++p) {
        const std::vector<double>& adTimes = aadTimes[static_cast<size_t>(p)];
        double dBaseline = Median(adTimes);
        double dBaselineMin = *std::min_element(adTimes.begin(), adTimes.end());
        std::printf("median of %d starts: %7.1f ms (fastest %6.1f ms)  %s  ratio %.2f (fastest %.2f)\n", iCount,
                    dBaseline, dBaselineMin, aszPrograms[p], dProgram / dBaseline, dProgramMin / dBaselineMin);
    }
    return 0;
}
