// Keeps the Esc key from doing anything in an edit of the dialog.
#pragma once

#include <windows.h>

// A multi-line edit inside a dialog posts WM_CLOSE to the dialog on Esc,
// which would end the program and lose every entry. After this call the
// edit swallows the key (key down, its character and key up); everything
// else reaches it as before. Calling it again on the same edit changes nothing.
void SwallowEscape(HWND hEdit);
