// Text typed into a combo box, matched against its items.
#pragma once

#include <windows.h>

// 1 if the two texts are equal apart from the case of ASCII letters, else 0.
// A double-byte character of uCodePage is compared byte for byte: its second
// byte may look like an ASCII letter without being one.
int TextsEqualIgnoringAsciiCase(UINT uCodePage, const char* szA, const char* szB);

// If the combo box has no selection but its text equals one of its items
// (ASCII case ignored, the texts in the ANSI code page), selects that item
// and returns 1; otherwise changes nothing and returns 0. Sends no
// notification: the caller acts on the new selection.
int SelectItemMatchingText(HWND hCombo);
