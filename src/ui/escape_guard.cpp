// A subclass of an edit that swallows the Esc key.
#include "escape_guard.h"

#include <commctrl.h>

namespace {

const UINT_PTR kEscapeGuardId = 1;

LRESULT CALLBACK EscapeGuardProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR /*uId*/,
                                 DWORD_PTR /*dwData*/)
{
    switch (uMsg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: // the character 0x1B the message loop makes of the key
        if (wParam == VK_ESCAPE)
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hWnd, EscapeGuardProc, kEscapeGuardId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

} // namespace

void SwallowEscape(HWND hEdit)
{
    SetWindowSubclass(hEdit, EscapeGuardProc, kEscapeGuardId, 0);
}
