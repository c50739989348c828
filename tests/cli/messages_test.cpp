// ftpcfg's messages of the Generate command come from the dialog's text
// table: the same words, with line breaks for the dialog's "\r\n" and "\r".
#include <gtest/gtest.h>

#include <string>

#include "factory_config.h"
#include "generate_messages.h"

namespace {

TEST(MessagesTest, RefusalsAreTheDialogsEnglishTextsAsLines)
{
    const std::pair<TextPair*, const char*> kRefusals[] = {
        {&MSG_NO_SERVER, "Please enter FTP server."},
        {&MSG_NO_PORT, "Please enter FTP port."},
        {&MSG_PORT_RANGE, "Port cannot be greater than 65535."},
        {&MSG_NO_USER, "FTP account error!"}, // a lone "\r" in the dialog
        {&MSG_NO_PASSWORD, "Please enter FTP password."},
    };
    EXPECT_EQ(RefusalHeading(), "Generate failed!");
    for (const auto& refusal : kRefusals) {
        EXPECT_EQ(RefusalReason(*refusal.first), refusal.second);
        EXPECT_EQ(ConsoleMessage(*refusal.first), "Generate failed!\n" + std::string(refusal.second));
    }
}

TEST(MessagesTest, OneLineMessagesStayWhole)
{
    EXPECT_EQ(ConsoleMessage(MSG_SAVE_FAILED), "Failed to generate configuration file!");
    EXPECT_EQ(ConsoleMessage(MSG_SAVE_OK), "Generate Success!");
    EXPECT_EQ(RefusalReason(MSG_SAVE_OK), "");
}

TEST(MessagesTest, ThePortLimitInTheTextIsTheRecordsLimit)
{
    for (int iLanguage : {UI_LANG_CHINESE, UI_LANG_ENGLISH})
        EXPECT_NE(std::string(MSG_PORT_RANGE[iLanguage]).find(std::to_string(CONFIG_PORT_MAX)), std::string::npos);
}

} // namespace
