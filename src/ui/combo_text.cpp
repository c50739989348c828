// Matching the text of a combo box against its items.
#include "combo_text.h"

#include <string>

namespace {

unsigned char AsciiLower(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

std::string ComboText(HWND hCombo)
{
    int iLength = GetWindowTextLengthA(hCombo);
    std::string strText(static_cast<size_t>(iLength > 0 ? iLength : 0) + 1, '\0');
    int iCopied = GetWindowTextA(hCombo, &strText[0], static_cast<int>(strText.size()));
    strText.resize(static_cast<size_t>(iCopied > 0 ? iCopied : 0));
    return strText;
}

std::string ComboItem(HWND hCombo, int iItem)
{
    LRESULT lLength = SendMessageA(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(iItem), 0);
    if (lLength == CB_ERR)
        return std::string();
    std::string strItem(static_cast<size_t>(lLength) + 1, '\0');
    LRESULT lCopied = SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(iItem),
                                   reinterpret_cast<LPARAM>(&strItem[0]));
    strItem.resize(lCopied == CB_ERR ? 0 : static_cast<size_t>(lCopied));
    return strItem;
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
    std::string strText = ComboText(hCombo);
    int iCount = static_cast<int>(SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int iItem = 0; iItem < iCount; ++iItem) {
        if (TextsEqualIgnoringAsciiCase(CP_ACP, strText.c_str(), ComboItem(hCombo, iItem).c_str())) {
            SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(iItem), 0);
            return 1;
        }
    }
    return 0;
}
