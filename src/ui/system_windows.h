// The two windows of the system's own that the dialog opens on top of itself:
// the message box and the folder picker. They are defined apart, in
// system_windows.cpp, which only FtpConfig.exe links: the in-process tests
// link recorders in their place, to see what no window shows (the flags of a
// box, the state of the thread when the picker opens).
#pragma once

#include <windows.h>
#include <shlobj.h>

int ShowMessageBox(HWND hOwner, LPCSTR szText, LPCSTR szCaption, UINT uType);

PIDLIST_ABSOLUTE ShowFolderPicker(LPBROWSEINFOA pInfo);
