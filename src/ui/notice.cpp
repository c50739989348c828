// Shows one message of the Generate command.
#include "notice.h"

#include "language.h"
#include "system_windows.h"

void ShowNotice(HWND hDlg, TextPair message, UINT uIcon)
{
    ShowMessageBox(hDlg, Text(message), Text(STR_NOTICE), MB_OK | uIcon);
}
