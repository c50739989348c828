// The exact output of show and verify, byte for byte, for records that
// exercise every line they can print.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "verify.h"

namespace {

// Broken in every field that verify checks, in the first of two ways.
FactoryConfig BrokenOneWay()
{
    FactoryConfig s = clitest::GoodRecord();
    s.bySelectBy = 7;
    std::memset(s.szDebugUrl, 'x', sizeof s.szDebugUrl);
    std::memset(s.szUrl1, 'u', sizeof s.szUrl1);
    s.iFtpDirMode = FTP_DIR_ROOT;
    clitest::SetText(s.szFtpDir, "/up");
    clitest::SetText(s.szFtpServer, "other");
    std::memset(s.szFtpUser, 'n', sizeof s.szFtpUser);
    clitest::SetText(s.szFtpPassword, "");
    return s;
}

// ... and in the second.
FactoryConfig BrokenOtherWay()
{
    FactoryConfig s = MakeFreshConfig();
    s.iFtpDirMode = -1;
    std::memset(s.szFtpDir, 'd', sizeof s.szFtpDir);
    std::memset(s.szFtpPassword, 'p', sizeof s.szFtpPassword);
    return s;
}

TEST(OutputTest, VerifyFindingsOfEveryKind)
{
    EXPECT_EQ(RenderFindings(VerifyConfig(BrokenOneWay())),
              "Offset  Field          Finding\n"
              "     0  bySelectBy     transfer type 7 is neither 0 (SFTP) nor 1 (FTP)\n"
              "     4  szDebugUrl     no NUL within its 61 bytes\n"
              "    66  szUrl1         no NUL within its 62 bytes\n"
              "   132  szFtpDir       the directory is not \"/\" in root mode\n"
              "   165  szFtpServer    differs from szDebugUrl\n"
              "   226  szFtpUser      no NUL within its 49 bytes\n"
              "   275  szFtpPassword  the password is empty\n");
    EXPECT_EQ(RenderFindings(VerifyConfig(BrokenOtherWay())),
              "Offset  Field          Finding\n"
              "     4  szDebugUrl     the server is empty\n"
              "   128  iFtpDirMode    directory mode -1 is neither 0 (root) nor 1 (specify)\n"
              "   132  szFtpDir       no NUL within its 32 bytes\n"
              "   226  szFtpUser      the user name is empty\n"
              "   275  szFtpPassword  no NUL within its 33 bytes\n");
}

} // namespace
