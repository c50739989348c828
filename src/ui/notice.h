// The message boxes of the Generate command: owned by the dialog, captioned
// "Notice" in the interface language, one OK button and one icon.
#pragma once

#include <windows.h>

#include "text_tables.h"

// uIcon is MB_ICONWARNING or MB_ICONINFORMATION.
void ShowNotice(HWND hDlg, TextPair message, UINT uIcon);
