// The fresh record, the bounded reading of its text fields and the field table.
#include <gtest/gtest.h>

#include <cstring>

#include "config_text.h"
#include "factory_config.h"
#include "record_fields.h"

namespace {

// Pins the fresh layout byte by byte: offset 2 holds 21 and every other byte is zero.
TEST(RecordTest, FreshRecordIsZeroButThePort)
{
    // Views the global record as raw bytes, so padding is checked too.
    const uint8_t* pby = reinterpret_cast<const uint8_t*>(&g_sFactoryConfig);
    FactoryConfig sFresh = MakeFreshConfig();
    // The global must start out equal to what MakeFreshConfig returns.
    EXPECT_EQ(std::memcmp(&sFresh, &g_sFactoryConfig, CONFIG_RECORD_SIZE), 0);
    for (int i = 0; i < CONFIG_RECORD_SIZE; ++i)
        EXPECT_EQ(pby[i], i == 2 ? 21 : 0) << "offset " << i;
    EXPECT_EQ(g_sFactoryConfig.bySelectBy, SELECT_SFTP);
    EXPECT_EQ(g_sFactoryConfig.iFtpDirMode, FTP_DIR_ROOT);
}

TEST(RecordTest, FieldTextStopsAtTheFirstNul)
{
    FactoryConfig sConfig = MakeFreshConfig();
    std::memcpy(sConfig.szFtpDir, "/long/old/dir", 14);
    // Copying "/" with its NUL leaves the rest of the old text after that NUL, and FieldText stops
    // at the first NUL.
    std::memcpy(sConfig.szFtpDir, "/", 2); // a short text over a longer one
    EXPECT_EQ(FieldText(sConfig.szFtpDir), "/");
    EXPECT_TRUE(FieldIsTerminated(sConfig.szFtpDir));
}

TEST(RecordTest, UnterminatedFieldIsBoundedByItsWidth)
{
    FactoryConfig sConfig = MakeFreshConfig();
    std::memset(sConfig.szDebugUrl, 'a', sizeof sConfig.szDebugUrl);
    // A reader that ran past the 61-byte field would pick up this 'X'. The expected text is
    // exactly 61 'a' characters.
    sConfig.byUrl1Enable = 'X'; // what a read past the field would pick up
    std::memset(sConfig.szFtpPassword, 'p', sizeof sConfig.szFtpPassword);
    EXPECT_FALSE(FieldIsTerminated(sConfig.szDebugUrl));
    EXPECT_EQ(FieldText(sConfig.szDebugUrl), std::string(61, 'a'));
    // The last field ends the record: nothing beyond it may be read.
    EXPECT_EQ(FieldText(sConfig.szFtpPassword), std::string(33, 'p'));
}

// The fixed-buffer copy the dialog shows: the text and one NUL, never more
// than the field, whatever follows it in the record.
TEST(RecordTest, CopyFieldTextIsBoundedAndTerminated)
{
    FactoryConfig sConfig = MakeFreshConfig();
    std::memset(sConfig.szDebugUrl, 'a', sizeof sConfig.szDebugUrl);
    sConfig.byUrl1Enable = 'X';
    // Eight bytes including the final NUL. The copy stops at the first NUL, giving "/up" with a
    // length of 3.
    std::memcpy(sConfig.szFtpDir, "/up\0old", 8);
    std::memset(sConfig.szFtpPassword, 'p', sizeof sConfig.szFtpPassword);

    // One byte larger than the field, so a full 61 characters still leave room for the NUL. The
    // '#' fill would show through if the terminator were missing.
    char szUrl[sizeof sConfig.szDebugUrl + 1];
    std::memset(szUrl, '#', sizeof szUrl);
    // CopyFieldText returns the destination pointer it was given.
    EXPECT_EQ(CopyFieldText(sConfig.szDebugUrl, szUrl), szUrl);
    EXPECT_EQ(std::string(szUrl), std::string(61, 'a'));
    EXPECT_EQ(FieldLength(sConfig.szDebugUrl), 61u);

    char szDir[sizeof sConfig.szFtpDir + 1];
    EXPECT_STREQ(CopyFieldText(sConfig.szFtpDir, szDir), "/up");
    EXPECT_EQ(FieldLength(sConfig.szFtpDir), 3u);

    char szPassword[sizeof sConfig.szFtpPassword + 1];
    EXPECT_EQ(std::string(CopyFieldText(sConfig.szFtpPassword, szPassword)), std::string(33, 'p'));

    char szEmpty[sizeof sConfig.szFtpUser + 1];
    // A fresh user field is all zero, so its copy is the empty string.
    EXPECT_STREQ(CopyFieldText(sConfig.szFtpUser, szEmpty), "");
}

TEST(RecordTest, FieldTextKeepsCodePageBytes)
{
    FactoryConfig sConfig = MakeFreshConfig();
    const char szGbk[] = "\xD6\xD0\xCE\xC4"; // "中文" in code page 936
    std::memcpy(sConfig.szFtpUser, szGbk, sizeof szGbk);
    EXPECT_EQ(FieldText(sConfig.szFtpUser), std::string(szGbk));
}

TEST(RecordTest, FieldNumbersReadTheRecordsIntegers)
{
    FactoryConfig s = MakeFreshConfig();
    s.bySelectBy = 255;
    s.byReserved1 = 0xA5;
    s.uwDebugPort = 65535;
    s.byUrl1Enable = 7;
    s.iFtpDirMode = -1;
    s.byReserved2 = 0x5A;
    // The fields are read through the table by name. The port at 65535 and a dir mode of -1 show
    // the width and sign of each integer are kept.
    const std::pair<const char*, long long> kExpected[] = {
        {"bySelectBy", 255}, {"byReserved1", 0xA5}, {"uwDebugPort", 65535},
        {"byUrl1Enable", 7}, {"iFtpDirMode", -1},   {"byReserved2", 0x5A},
    };
    for (const auto& expected : kExpected) {
        const RecordField* pField = FindRecordField(expected.first);
        ASSERT_NE(pField, nullptr) << expected.first;
        EXPECT_EQ(FieldNumber(s, *pField), expected.second) << expected.first;
    }
    // An unknown name gives nullptr.
    EXPECT_EQ(FindRecordField("szNothing"), nullptr);
    // FieldBytes points into s itself at the field's offset, so it equals the array's own address.
    EXPECT_EQ(FieldBytes(s, *FindRecordField("szFtpPassword")), s.szFtpPassword);
}

} // namespace
