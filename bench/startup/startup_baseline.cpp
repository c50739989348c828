// The start-up benchmark's baseline: the least a DialogBox program with
// FtpConfig.exe's imports does before its window shows.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include "resource.h"

// The dialog of startup_baseline.rc, or FtpConfig.exe's own.
#ifndef BASELINE_DIALOG
#define BASELINE_DIALOG 1
#endif

namespace {

INT_PTR CALLBACK BaselineProc(HWND hDlg, UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (uMsg == WM_INITDIALOG)
        return TRUE;
    if (uMsg == WM_CLOSE) {
        EndDialog(hDlg, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

// Referenced so that the same DLLs are loaded as by FtpConfig.exe.
PIDLIST_ABSOLUTE(WINAPI* volatile g_pfnShellImport)(LPBROWSEINFOA) = SHBrowseForFolderA;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/, int /*nShowCmd*/)
{
    InitCommonControls();
    HRESULT hCom = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INT_PTR iResult = DialogBoxParamA(hInstance, MAKEINTRESOURCEA(BASELINE_DIALOG), nullptr, BaselineProc, 0);
    if (SUCCEEDED(hCom))
        CoUninitialize();
    return static_cast<int>(iResult);
}
