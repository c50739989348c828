// The out-of-process driver of FtpConfig.exe.
#include "dialog_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "process_launcher.h"
#include "resource.h"

namespace uitest {

namespace {

// The poll interval, in milliseconds, of every wait loop here. A 30000 ms limit is thus 1500
// polls.
const DWORD kStepMs = 20;

// Carries the process id, the match predicate and the result through EnumWindows' LPARAM, since
// the callback is a plain function.
struct FindState {
    DWORD dwProcessId;
    const std::function<bool(HWND)>* pfnMatches;
    HWND hFound;
};

// Skips windows of other processes, hidden windows and any the predicate rejects. Returning FALSE
// at the first match stops EnumWindows, so the first match in enumeration order wins.
BOOL CALLBACK FindWindowProc(HWND hWnd, LPARAM lParam)
{
    FindState* pState = reinterpret_cast<FindState*>(lParam);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    if (dwPid != pState->dwProcessId || !IsWindowVisible(hWnd) || !(*pState->pfnMatches)(hWnd))
        return TRUE;
    pState->hFound = hWnd;
    return FALSE;
}

struct StaticTexts {
    std::string strLongest;
};

// Keeps the longest text of any Static child, so shorter or empty Static children are passed over.
// The 16-byte class buffer holds "Static"; longer class names come back cut and never compare
// equal.
BOOL CALLBACK FindStaticTextProc(HWND hWnd, LPARAM lParam)
{
    StaticTexts* pTexts = reinterpret_cast<StaticTexts*>(lParam);
    char szClass[16] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, "Static") == 0) {
        std::string strText = WindowText(hWnd);
        if (strText.size() > pTexts->strLongest.size())
            pTexts->strLongest = strText;
    }
    // Always TRUE, so every descendant of the box is visited.
    return TRUE;
}

// Without a window manager (Xvfb), Wine waits two seconds for one at every
// window that closes, unless the program's windows are unmanaged.
class UnmanagedWindows : public ::testing::Environment {
public:
    // Creates the per-program Wine key and sets Managed to N. If the key cannot be created, this
    // is skipped silently and windows stay managed.
    void SetUp() override
    {
        HKEY hKey = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\FtpConfig.exe\\X11 Driver", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &hKey, nullptr)
            == ERROR_SUCCESS) {
            // The size 2 counts the terminating NUL of "N".
            RegSetValueExA(hKey, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
            RegCloseKey(hKey);
        }
    }
};

// Registering at static initialisation makes SetUp run once before any test. Google Test takes
// ownership of the object.
const ::testing::Environment* const g_pUnmanagedWindows = ::testing::AddGlobalTestEnvironment(new UnmanagedWindows);

} // namespace

std::string FtpConfigExePath()
{
    return testsupport::WindowsPathFromUnix(FTPCONFIG_EXE_UNIX_PATH);
}

// Both messages use a 5 s timeout and give up if the window's thread hangs. A failed length query
// yields an empty string.
std::string WindowText(HWND hWnd)
{
    DWORD_PTR uLength = 0;
    if (!SendMessageTimeoutA(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &uLength))
        return std::string();
    // One byte for the NUL, plus slack in case the text grows between the two messages.
    std::vector<char> achText(uLength + 1 + 16, '\0');
    DWORD_PTR uCopied = 0;
    SendMessageTimeoutA(hWnd, WM_GETTEXT, achText.size(), reinterpret_cast<LPARAM>(achText.data()), SMTO_ABORTIFHUNG,
                        5000, &uCopied);
    // uCopied is the count WM_GETTEXT reports, without the NUL; it stays 0 if the second call
    // fails.
    return std::string(achText.data(), uCopied);
}

HWND FindTopLevelWindow(DWORD dwProcessId, const std::function<bool(HWND)>& fnMatches)
{
    // Points at fnMatches, which outlives the EnumWindows call because that call returns before
    // this function does.
    FindState sState = {dwProcessId, &fnMatches, nullptr};
    EnumWindows(FindWindowProc, reinterpret_cast<LPARAM>(&sState));
    return sState.hFound;
}

// #32770 is the dialog class used by both the main dialog and message boxes. The main dialog is
// found with a null hOwner, a message box with the dialog as owner. hExcept lets a caller skip one
// window it already knows.
HWND FindTopLevelDialog(DWORD dwProcessId, HWND hOwner, HWND hExcept)
{
    return FindTopLevelWindow(dwProcessId, [&](HWND hWnd) {
        char szClass[16] = "";
        GetClassNameA(hWnd, szClass, sizeof szClass);
        return hWnd != hExcept && std::string(szClass) == "#32770" && GetWindow(hWnd, GW_OWNER) == hOwner;
    });
}

FtpConfigProcess::FtpConfigProcess(const std::string& strFolder, const std::vector<std::string>& astrArguments)
{
    // Standard output and standard error both go to one file in a folder owned by this object,
    // which Output() reads back.
    m_strOutputPath = (m_logFolder.Path() / "stdout.txt").string();
    HANDLE hOutput = testsupport::InheritableFile(m_strOutputPath, true);
    if (hOutput == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + m_strOutputPath);

    std::vector<std::string> astrArgs = {FTPCONFIG_EXE_UNIX_PATH};
    astrArgs.insert(astrArgs.end(), astrArguments.begin(), astrArguments.end());
    DWORD dwError = 0;
    BOOL bStarted = testsupport::LaunchProcess(astrArgs, strFolder, GetStdHandle(STD_INPUT_HANDLE), hOutput, hOutput,
                                               &m_sProcess, &dwError);
    // The child holds its own inherited copy, so this handle is closed whatever the launch result.
    CloseHandle(hOutput);
    if (!bStarted)
        throw std::runtime_error("cannot start " + FtpConfigExePath() + ", error " + std::to_string(dwError));

    // Polls up to 30 s for an unowned top-level dialog. It throws early if the process ends first.
    for (DWORD dwWaited = 0; dwWaited < 30000; dwWaited += kStepMs) {
        m_hDlg = FindTopLevelDialog(m_sProcess.dwProcessId, nullptr);
        if (m_hDlg)
            break;
        if (HasExited())
            throw std::runtime_error("FtpConfig.exe ended before its dialog showed");
        Sleep(kStepMs);
    }
    if (!m_hDlg)
        throw std::runtime_error("no dialog from FtpConfig.exe");
    // Lets the dialog finish its start-up handling before the first test step.
    Sync();
}

FtpConfigProcess::~FtpConfigProcess()
{
    // Kills a process that is still running, then waits up to 5 s for it to end. Members are
    // destroyed after this body, so the log folder holding stdout.txt is removed only after that
    // wait.
    if (!HasExited()) {
        TerminateProcess(m_sProcess.hProcess, 1);
        WaitForSingleObject(m_sProcess.hProcess, 5000);
    }
    CloseHandle(m_sProcess.hThread);
    CloseHandle(m_sProcess.hProcess);
}

HWND FtpConfigProcess::Item(int iId) const
{
    return GetDlgItem(m_hDlg, iId);
}

std::string FtpConfigProcess::Text(int iId) const
{
    return WindowText(Item(iId));
}

void FtpConfigProcess::SetText(int iId, const std::string& strText) const
{
    // WM_SETTEXT replaces the whole text in one message, so an edit's length limit, which stops
    // typed keys, does not stop it.
    SendMessageA(Item(iId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void FtpConfigProcess::TypeText(int iId, const std::string& strText) const
{
    // Sent, not posted, so that each key has been handled on return.
    HWND hEdit = Item(iId);
    // Each WM_CHAR carries lParam 1, a repeat count of one, and passes through the edit's own key
    // handling, so its length limit applies as it would to a keyboard.
    for (unsigned char ch : strText)
        SendMessageA(hEdit, WM_CHAR, ch, 1);
}

HWND FtpConfigProcess::ComboEdit(int iId) const
{
    return FindWindowExA(Item(iId), nullptr, "Edit", nullptr);
}

void FtpConfigProcess::TypeIntoCombo(int iId, const std::wstring& wstrText) const
{
    HWND hEdit = ComboEdit(iId);
    // Selecting everything first makes the first typed character replace whatever the combo's edit
    // held.
    SendMessageW(hEdit, EM_SETSEL, 0, -1);
    for (wchar_t wch : wstrText)
        SendMessageW(hEdit, WM_CHAR, wch, 1);
}

bool FtpConfigProcess::IsEnabled(int iId) const
{
    return IsWindowEnabled(Item(iId)) != FALSE;
}

int FtpConfigProcess::ComboSelection(int iId) const
{
    // CB_ERR, -1, means no item is selected, as after typed text.
    return static_cast<int>(SendMessageA(Item(iId), CB_GETCURSEL, 0, 0));
}

int FtpConfigProcess::ComboCount(int iId) const
{
    return static_cast<int>(SendMessageA(Item(iId), CB_GETCOUNT, 0, 0));
}

std::string FtpConfigProcess::ComboItem(int iId, int iIndex) const
{
    // Wine hands CB_GETLBTEXT across processes in Unicode only, so the item
    // is read as Unicode and turned back into this process's ANSI code page,
    // which is the program's.
    LRESULT lLength = SendMessageW(Item(iId), CB_GETLBTEXTLEN, iIndex, 0);
    if (lLength == CB_ERR)
        return "<none>";
    std::vector<wchar_t> awchText(static_cast<size_t>(lLength) + 16, L'\0');
    SendMessageW(Item(iId), CB_GETLBTEXT, iIndex, reinterpret_cast<LPARAM>(awchText.data()));
    char szText[512] = "";
    WideCharToMultiByte(CP_ACP, 0, awchText.data(), -1, szText, sizeof szText, nullptr, nullptr);
    return szText;
}

void FtpConfigProcess::ChooseComboItem(int iId, int iIndex) const
{
    HWND hCombo = Item(iId);
    // CB_SETCURSEL sends no notification to the parent. The two WM_COMMANDs a mouse choice would
    // bring are therefore sent by hand, selection change first.
    SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(iIndex), 0);
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(iId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(iId, CBN_SELENDOK), reinterpret_cast<LPARAM>(hCombo));
}

void FtpConfigProcess::Click(int iId) const
{
    // Posted rather than sent because the button's handler may run a modal message box; a send
    // would not return until that box was closed.
    PostMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED), reinterpret_cast<LPARAM>(Item(iId)));
}

MessageBoxSeen FtpConfigProcess::WaitForMessageBox(DWORD dwTimeoutMs) const
{
    MessageBoxSeen box;
    // Polls for a dialog owned by the main dialog. On timeout the returned box has a null hBox and
    // empty texts, which PressOk then ignores.
    for (DWORD dwWaited = 0; dwWaited < dwTimeoutMs; dwWaited += kStepMs) {
        box.hBox = FindTopLevelDialog(m_sProcess.dwProcessId, m_hDlg);
        if (box.hBox)
            break;
        Sleep(kStepMs);
    }
    if (!box.hBox)
        return box;
    box.hOwner = GetWindow(box.hBox, GW_OWNER);
    // The texts are read while the box is still open.
    box.strCaption = WindowText(box.hBox);
    StaticTexts sTexts;
    EnumChildWindows(box.hBox, FindStaticTextProc, reinterpret_cast<LPARAM>(&sTexts));
    box.strText = sTexts.strLongest;
    return box;
}

void FtpConfigProcess::PressOk(const MessageBoxSeen& box) const
{
    if (!box.hBox)
        return;
    PostMessageA(box.hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Waits up to 10 s for the box window to be destroyed, then syncs so the handler that showed
    // the box has also returned.
    for (DWORD dwWaited = 0; dwWaited < 10000 && IsWindow(box.hBox); dwWaited += kStepMs)
        Sleep(kStepMs);
    Sync();
}

// Click, wait, OK. If no box appears, the result is empty after the default 10 s wait.
MessageBoxSeen FtpConfigProcess::Generate() const
{
    Click(IDC_GENERATE);
    MessageBoxSeen box = WaitForMessageBox();
    PressOk(box);
    return box;
}

void FtpConfigProcess::Sync() const
{
    DWORD_PTR uResult = 0;
    // The send returns only once the dialog's thread takes WM_NULL from its message loop, so any
    // handler that was running has returned. After 10 s it returns anyway.
    SendMessageTimeoutA(m_hDlg, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &uResult);
}

void FtpConfigProcess::Close() const
{
    // Posted, so this returns at once; WaitForExit tells the outcome.
    PostMessageA(m_hDlg, WM_CLOSE, 0, 0);
}

DWORD FtpConfigProcess::WaitForExit(DWORD dwTimeoutMs)
{
    WaitForSingleObject(m_sProcess.hProcess, dwTimeoutMs);
    // If the wait times out, GetExitCodeProcess reports STILL_ACTIVE, and that is what is
    // returned.
    DWORD dwCode = STILL_ACTIVE;
    GetExitCodeProcess(m_sProcess.hProcess, &dwCode);
    return dwCode;
}

bool FtpConfigProcess::HasExited() const
{
    // A zero timeout makes this a poll that never blocks.
    return WaitForSingleObject(m_sProcess.hProcess, 0) == WAIT_OBJECT_0;
}

std::string FtpConfigProcess::Output() const
{
    // Standard output is in the C runtime's text mode: each line ends in CR LF.
    std::vector<uint8_t> abyRaw = testsupport::ReadBytes(m_strOutputPath);
    // Gives whatever the program has written so far, with CR LF pairs turned into LF so tests
    // compare against "\n" texts.
    return testsupport::WithoutCrBeforeLf(std::string(abyRaw.begin(), abyRaw.end()));
}

} // namespace uitest
