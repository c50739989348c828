// The system's message box and folder picker, as FtpConfig.exe opens them.
#include "system_windows.h"

int ShowMessageBox(HWND hOwner, LPCSTR szText, LPCSTR szCaption, UINT uType)
{
    return MessageBoxA(hOwner, szText, szCaption, uType);
}

PIDLIST_ABSOLUTE ShowFolderPicker(LPBROWSEINFOA pInfo)
{
    return SHBrowseForFolderA(pInfo);
}
