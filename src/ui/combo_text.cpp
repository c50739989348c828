// Matching the text of a combo box against its items.
#include "combo_text.h"

namespace {

// Room for a text of the box, NUL included. Every item is far shorter, so a
// text that fills this cannot name one.
enum { COMBO_TEXT_SIZE = 128 };

unsigned char AsciiLower(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

// The box's text into szText; false when it is longer than the buffer holds.
bool ComboText(HWND hCombo, char (&szText)[COMBO_TEXT_SIZE])
{
    int iCopied = GetWindowTextA(hCombo, szText, COMBO_TEXT_SIZE);
    if (iCopied < 0)
        iCopied = 0;
    szText[iCopied] = '\0';
    return iCopied < COMBO_TEXT_SIZE - 1;
}

// Item iItem into szItem; false when there is no such item or it does not fit.
bool ComboItem(HWND hCombo, int iItem, char (&szItem)[COMBO_TEXT_SIZE])
{
    LRESULT lLength = SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(iItem), 0);
    if (lLength == CB_ERR || lLength >= COMBO_TEXT_SIZE)
        return false;
    LRESULT lCopied = SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(szItem));
    if (lCopied == CB_ERR)
        return false;
    szItem[lCopied] = '\0';
    return true;
}

} // namespace

int TextsEqualIgnoringAsciiCase(UINT uCodePage, const char* szA, const char* szB)
{
    for (size_t i = 0;; ++i) {
        unsigned char chA = static_cast<unsigned char>(szA[i]);
        unsigned char chB = static_cast<unsigned char>(szB[i]);
        if (chA != '\0' && IsDBCSLeadByteEx(uCodePage, chA)) {
            if (chA != chB || szA[i + 1] != szB[i + 1])
                return 0;
            if (szA[++i] == '\0')
                return 1; // a lead byte at the very end, in both
            continue;
        }
        if (AsciiLower(chA) != AsciiLower(chB))
            return 0;
        if (chA == '\0')
            return 1;
    }
}

int SelectItemMatchingText(HWND hCombo)
{
    if (SendMessageA(hCombo, CB_GETCURSEL, 0, 0) != CB_ERR)
        return 0;
    char szText[COMBO_TEXT_SIZE];
    if (!ComboText(hCombo, szText))
        return 0;
    int iCount = static_cast<int>(SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int iItem = 0; iItem < iCount; ++iItem) {
        char szItem[COMBO_TEXT_SIZE];
        if (ComboItem(hCombo, iItem, szItem) && TextsEqualIgnoringAsciiCase(CP_ACP, szText, szItem)) {
            SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(iItem), 0);
            return 1;
        }
    }
    return 0;
}
