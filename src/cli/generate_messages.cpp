// The dialog's English messages as console lines.
#include "generate_messages.h"

std::string ConsoleMessage(TextPair message)
{
    std::string strText = message[UI_LANG_ENGLISH];
    std::string strOut;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] != '\r')
            strOut += strText[i];
        else if (i + 1 >= strText.size() || strText[i + 1] != '\n')
            strOut += '\n'; // a lone "\r" breaks the line too
    }
    return strOut;
}

std::string RefusalHeading()
{
    std::string strText = ConsoleMessage(MSG_NO_SERVER); // the refusals share their first line
    return strText.substr(0, strText.find('\n'));
}

std::string RefusalReason(TextPair message)
{
    std::string strText = ConsoleMessage(message);
    size_t uBreak = strText.find('\n');
    return uBreak == std::string::npos ? std::string() : strText.substr(uBreak + 1);
}
