// Entry point of FtpConfig.exe: runs the one modal dialog and returns its
// result as the exit code.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>

#include "dialog_state.h"
#include "main_dialog.h"
#include "resource.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/, int /*nShowCmd*/)
{
    g_hInstance = hInstance;
    // Diagnostic lines reach a redirected standard output at once, even
    // when the process is ended from outside.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    InitCommonControls();
    // The shell's folder picker needs COM, apartment-threaded, on the thread
    // that opens it: this one, for as long as the dialog runs.
    HRESULT hCom = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INT_PTR iResult = DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(IDD_FTP_CONFIG), nullptr, MainDlgProc, 0);
    if (SUCCEEDED(hCom))
        CoUninitialize();
    return static_cast<int>(iResult);
}
