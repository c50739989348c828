// The exact output of show and verify, byte for byte, for records that
// exercise every line they can print.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "record_view.h"
#include "verify.h"

namespace {

// A line of every kind that show prints: unknown type and mode, a flag that
// is on, reserved bytes, texts in code page 936 with bytes behind their NUL,
// one without a NUL, control characters, a backslash and undecodable bytes.
FactoryConfig EveryLine()
{
    // Every field not set below keeps the fresh record's value. The tails expected below end at
    // the last byte copied here, so bytes past each memcpy do not show up in a tail.
    FactoryConfig s = MakeFreshConfig();
    // A transfer type outside the known values prints as "(unknown type)" in text and gets a null
    // name in JSON.
    s.bySelectBy = 7;
    // Reserved bytes print as plain decimals: 0xA5 shows as 165, and 0x5A further down shows as
    // 90.
    s.byReserved1 = 0xA5;
    s.uwDebugPort = 2121;
    // Fifteen bytes go in: four text bytes at offsets 4 to 7, the NUL at 8, then "old-tail", a NUL
    // and 0x01 from offset 9. Show prints the text before the first NUL and the ten bytes behind
    // it as a hex tail, inner NUL included.
    std::memcpy(s.szDebugUrl, "\xD6\xD0\xCE\xC4\0old-tail\0\x01", 15);
    // Any nonzero value counts as on, so 3 prints as "3 (on)" and as "on": true in JSON.
    s.byUrl1Enable = 3;
    // All 62 bytes are filled, so there is no NUL. Show appends the no-NUL note, JSON marks
    // terminated false with a null tail, and hex covers the whole field.
    std::memset(s.szUrl1, 'u', sizeof s.szUrl1);
    // Like the type, a mode outside the known values prints as "(unknown mode)" and has a null
    // JSON name.
    s.iFtpDirMode = 5;
    // Ten bytes are copied, the literal's own NUL last. The text is "/up", the NUL sits at 135,
    // and the tail from 136 holds just the five bytes of "stale".
    std::memcpy(s.szFtpDir, "/up\0stale", 10);
    s.byReserved2 = 0x5A;
    // Eight characters and a NUL. Show doubles the backslash, escapes both quotes and writes 0x01
    // and the tab as \x01 and \x09. JSON's text keeps the raw characters, while its display holds
    // show's escaped form, escaped once more.
    std::memcpy(s.szFtpServer, "a\\b\x01\t\"q\"", 9);
    // Undecodable text turns JSON's text into null, while display writes each byte as an escaped
    // hex pair.
    std::memcpy(s.szFtpUser, "\xFF\x81", 3); // no code page 936 decodes either byte
    // The tail starts after the first NUL, at 277, and keeps both inner zero bytes before 0x7F.
    std::memcpy(s.szFtpPassword, "p\0\0\0\x7F", 5);
    return s;
}

// Broken in every field that verify checks, in the first of two ways.
FactoryConfig BrokenOneWay()
{
    // Starting from the good record, the findings expected below come only from the changes made
    // here.
    FactoryConfig s = clitest::GoodRecord();
    s.bySelectBy = 7;
    // With no NUL in szDebugUrl, that field gets just one finding. Setting szFtpServer to "other"
    // then adds a separate finding that it differs from szDebugUrl.
    std::memset(s.szDebugUrl, 'x', sizeof s.szDebugUrl);
    std::memset(s.szUrl1, 'u', sizeof s.szUrl1);
    // Root mode with a directory other than "/" is reported at szFtpDir's offset 132, not at the
    // mode's offset 128.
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
    // The fresh record's own empty szDebugUrl and empty user name are what produce the "server is
    // empty" and "user name is empty" findings; neither is set here.
    FactoryConfig s = MakeFreshConfig();
    // A negative mode is as invalid as an unknown positive one.
    s.iFtpDirMode = -1;
    std::memset(s.szFtpDir, 'd', sizeof s.szFtpDir);
    std::memset(s.szFtpPassword, 'p', sizeof s.szFtpPassword);
    return s;
}

// Findings come out in offset order under one header line, with offset and field name padded to
// fixed columns.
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

TEST(OutputTest, ShowTextOfEveryLine)
{
    // The header gives the source path, the record's 308 bytes (offset 275 plus szFtpPassword's
    // 33) and the code page used to decode the texts.
    EXPECT_EQ(RenderConfigText(EveryLine(), 936, "cards/CFG_FTP.bin"),
              R"golden(cards/CFG_FTP.bin: 308 bytes, texts in code page 936
Offset  Field          Value
     0  bySelectBy     7 (unknown type)
     1  byReserved1    165
     2  uwDebugPort    2121
     4  szDebugUrl     "中文"
                       behind the NUL, from offset 9: 6f 6c 64 2d 74 61 69 6c 00 01
    65  byUrl1Enable   3 (on)
    66  szUrl1         "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"  [no NUL within its 62 bytes]
   128  iFtpDirMode    5 (unknown mode)
   132  szFtpDir       "/up"
                       behind the NUL, from offset 136: 73 74 61 6c 65
   164  byReserved2    90
   165  szFtpServer    "a\\b\x01\x09\"q\""
   226  szFtpUser      "\xFF\x81"
   275  szFtpPassword  "p"
                       behind the NUL, from offset 277: 00 00 7f
)golden");
    // With every value known, types and modes get their names and no tail or no-NUL note appears.
    EXPECT_EQ(RenderConfigText(clitest::GoodRecord(), 1252, "CFG_FTP.bin"),
              R"golden(CFG_FTP.bin: 308 bytes, texts in code page 1252
Offset  Field          Value
     0  bySelectBy     1 (ftp)
     1  byReserved1    0
     2  uwDebugPort    2121
     4  szDebugUrl     "ftp.example.com"
    65  byUrl1Enable   0 (off)
    66  szUrl1         ""
   128  iFtpDirMode    1 (specify)
   132  szFtpDir       "/upload"
   164  byReserved2    0
   165  szFtpServer    "ftp.example.com"
   226  szFtpUser      "camera"
   275  szFtpPassword  "secret"
)golden");
}

TEST(OutputTest, ShowJsonOfEveryLine)
{
    // Each text field carries its offset, size, decoded text, show's escaped display, the hex of
    // the bytes before the NUL (or of the whole field when there is none), and the tail.
    EXPECT_EQ(RenderConfigJson(EveryLine(), 936, "cards/CFG_FTP.bin"), R"golden({
  "format": "ftpcfg-show",
  "version": 1,
  "source": "cards/CFG_FTP.bin",
  "size": 308,
  "codepage": 936,
  "fields": {
    "bySelectBy": {
      "offset": 0,
      "value": 7,
      "name": null
    },
    "byReserved1": {
      "offset": 1,
      "value": 165
    },
    "uwDebugPort": {
      "offset": 2,
      "value": 2121
    },
    "szDebugUrl": {
      "offset": 4,
      "size": 61,
      "text": "中文",
      "display": "中文",
      "hex": "d6d0cec4",
      "terminated": true,
      "tail": {
        "offset": 9,
        "hex": "6f6c642d7461696c0001"
      }
    },
    "byUrl1Enable": {
      "offset": 65,
      "value": 3,
      "on": true
    },
    "szUrl1": {
      "offset": 66,
      "size": 62,
      "text": "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu",
      "display": "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu",
      "hex": "7575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575757575",
      "terminated": false,
      "tail": null
    },
    "iFtpDirMode": {
      "offset": 128,
      "value": 5,
      "name": null
    },
    "szFtpDir": {
      "offset": 132,
      "size": 32,
      "text": "/up",
      "display": "/up",
      "hex": "2f7570",
      "terminated": true,
      "tail": {
        "offset": 136,
        "hex": "7374616c65"
      }
    },
    "byReserved2": {
      "offset": 164,
      "value": 90
    },
    "szFtpServer": {
      "offset": 165,
      "size": 61,
      "text": "a\\b\u0001\t\"q\"",
      "display": "a\\\\b\\x01\\x09\\\"q\\\"",
      "hex": "615c620109227122",
      "terminated": true,
      "tail": null
    },
    "szFtpUser": {
      "offset": 226,
      "size": 49,
      "text": null,
      "display": "\\xFF\\x81",
      "hex": "ff81",
      "terminated": true,
      "tail": null
    },
    "szFtpPassword": {
      "offset": 275,
      "size": 33,
      "text": "p",
      "display": "p",
      "hex": "70",
      "terminated": true,
      "tail": {
        "offset": 277,
        "hex": "00007f"
      }
    }
  }
}
)golden");
    // Here every text field is terminated with a null tail, and an empty field has empty text,
    // display and hex.
    EXPECT_EQ(RenderConfigJson(clitest::GoodRecord(), 1252, "CFG_FTP.bin"), R"golden({
  "format": "ftpcfg-show",
  "version": 1,
  "source": "CFG_FTP.bin",
  "size": 308,
  "codepage": 1252,
  "fields": {
    "bySelectBy": {
      "offset": 0,
      "value": 1,
      "name": "ftp"
    },
    "byReserved1": {
      "offset": 1,
      "value": 0
    },
    "uwDebugPort": {
      "offset": 2,
      "value": 2121
    },
    "szDebugUrl": {
      "offset": 4,
      "size": 61,
      "text": "ftp.example.com",
      "display": "ftp.example.com",
      "hex": "6674702e6578616d706c652e636f6d",
      "terminated": true,
      "tail": null
    },
    "byUrl1Enable": {
      "offset": 65,
      "value": 0,
      "on": false
    },
    "szUrl1": {
      "offset": 66,
      "size": 62,
      "text": "",
      "display": "",
      "hex": "",
      "terminated": true,
      "tail": null
    },
    "iFtpDirMode": {
      "offset": 128,
      "value": 1,
      "name": "specify"
    },
    "szFtpDir": {
      "offset": 132,
      "size": 32,
      "text": "/upload",
      "display": "/upload",
      "hex": "2f75706c6f6164",
      "terminated": true,
      "tail": null
    },
    "byReserved2": {
      "offset": 164,
      "value": 0
    },
    "szFtpServer": {
      "offset": 165,
      "size": 61,
      "text": "ftp.example.com",
      "display": "ftp.example.com",
      "hex": "6674702e6578616d706c652e636f6d",
      "terminated": true,
      "tail": null
    },
    "szFtpUser": {
      "offset": 226,
      "size": 49,
      "text": "camera",
      "display": "camera",
      "hex": "63616d657261",
      "terminated": true,
      "tail": null
    },
    "szFtpPassword": {
      "offset": 275,
      "size": 33,
      "text": "secret",
      "display": "secret",
      "hex": "736563726574",
      "terminated": true,
      "tail": null
    }
  }
}
)golden");
}

} // namespace
