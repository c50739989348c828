// LoadConfig and SaveConfig: every outcome, with its exact diagnostic lines.
#include "store_fixture.h"

#include <filesystem>

namespace {

// SaveConfig's captured output ends with this line of 48 underscores, whether the open succeeds or
// fails.
const std::string kUnderscores = std::string(48, '_') + "\n";

// Builds the exact lines LoadConfig prints when it accepts a file: both sizes (308), the quoted
// path, then three fields. The spacing around "=" differs per field and must match byte for byte.
// For example, bySelectBy 7 gives "g_sFactoryConfig.bySelectBy =7".
std::string SuccessfulLoadLines(const std::string& strPath, const FactoryConfig& s)
{
    return "sizeof = 308\n"
           "iGetFileSize = 308\n"
           "Open file - \""
           + strPath
           + "\" success!\n"
             "g_sFactoryConfig.bySelectBy ="
           + std::to_string(s.bySelectBy)
           + "\n"
             "g_sFactoryConfig.uwDebugPort="
           + std::to_string(s.uwDebugPort)
           + "\n"
             "g_sFactoryConfig.szDebugUrl ="
           + FieldText(s.szDebugUrl) + "\n";
}

TEST_F(StoreTest, MissingFileIsRefusedAndTheRecordKept)
{
    // The sample record is set first so that a refused load can be shown to leave the global
    // record as it was.
    g_sFactoryConfig = SampleConfig();
    StartCapture();
    EXPECT_EQ(LoadConfig(), 0);
    EXPECT_EQ(StopCapture(), kNoFileLines);
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

// The parameter is the byte length of the file written before the load.
class StoreWrongSizeTest : public StoreTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(StoreWrongSizeTest, IsRefusedWithoutFileNotExist)
{
    size_t uSize = GetParam();
    // The bytes' value does not matter here. With 307 bytes, the expected output reads
    // "iGetFileSize = 307" and then the mismatch line, spelled exactly as printed.
    testsupport::WriteBytes(ConfigFile(), std::vector<uint8_t>(uSize, 0x5B));
    g_sFactoryConfig = SampleConfig();
    StartCapture();
    EXPECT_EQ(LoadConfig(), 0);
    EXPECT_EQ(StopCapture(), "sizeof = 308\n"
                             "iGetFileSize = "
                                 + std::to_string(uSize)
                                 + "\n"
                                   "File szie != struct size!\n");
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

// The sizes cover empty, one byte, one byte either side of 308, twice a record (616) and a larger
// size.
INSTANTIATE_TEST_SUITE_P(Sizes, StoreWrongSizeTest, ::testing::Values(0, 1, 307, 309, 616, 4096));

TEST_F(StoreTest, AnyContentOfTheRightSizeIsAccepted)
{
    FactoryConfig sOdd = SampleConfig();
    // Out-of-range values still load, because this test expects the size check alone to decide
    // acceptance.
    sOdd.bySelectBy = 7;
    sOdd.uwDebugPort = 0;
    sOdd.iFtpDirMode = 5;
    testsupport::WriteBytes(ConfigFile(), testsupport::EncodedImage(sOdd));

    StartCapture();
    EXPECT_EQ(LoadConfig(), 1);
    EXPECT_EQ(StopCapture(), SuccessfulLoadLines(ConfigPathText(), sOdd));
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, sOdd));
}

TEST_F(StoreTest, SaveWritesTheEncodedRecordAndKeepsItPlain)
{
    g_sFactoryConfig = SampleConfig();
    StartCapture();
    EXPECT_EQ(SaveConfig(), 1);
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" success!\n" + kUnderscores);

    EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), testsupport::EncodedImage(SampleConfig()));
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
    // Only the file itself is left in the folder: no temporary remains.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(StoreTest, SaveThenLoadGivesTheRecordBackByteForByte)
{
    FactoryConfig s = SampleConfig();
    // Bytes behind the NULs, as left by longer earlier texts, travel too.
    std::memcpy(s.szDebugUrl, "a.b\0old-tail", 12);
    std::memcpy(s.szFtpServer, "a.b\0old-tail", 12);
    g_sFactoryConfig = s;
    StartCapture();
    ASSERT_EQ(SaveConfig(), 1);
    // A fresh record replaces the saved one, so that only a successful load can make SameRecord
    // match again, including the bytes after each NUL.
    g_sFactoryConfig = MakeFreshConfig();
    ASSERT_EQ(LoadConfig(), 1);
    StopCapture();
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, s));
}

TEST_F(StoreTest, SaveReplacesAFileOfAnotherSize)
{
    // No record is set here, so the expected image is that of MakeFreshConfig. An exact match
    // shows that none of the 5000 old bytes survive beyond the new 308.
    testsupport::WriteBytes(ConfigFile(), std::vector<uint8_t>(5000, 1));
    StartCapture();
    EXPECT_EQ(SaveConfig(), 1);
    StopCapture();
    EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), testsupport::EncodedImage(MakeFreshConfig()));
}

TEST_F(StoreTest, SaveIntoAMissingFolderFailsAndChangesNothing)
{
    // The save must not create this folder (see the last check). It prints "err!" and still ends
    // with the underscore line.
    UseSaveFolder((m_folder.Path() / "no-such-folder").string());
    g_sFactoryConfig = SampleConfig();
    StartCapture();
    EXPECT_EQ(SaveConfig(), 0);
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" err!\n" + kUnderscores);
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "no-such-folder"));
}

TEST_F(StoreTest, UnterminatedServerFieldIsPrintedBoundedAndKeptAsLoaded)
{
    FactoryConfig s = SampleConfig();
    // These fields get no terminating NUL at all. The load prints exactly 61 characters of the
    // URL, and a later save writes the same unterminated bytes back.
    std::memset(s.szDebugUrl, 'u', sizeof s.szDebugUrl);
    std::memset(s.szFtpPassword, 'p', sizeof s.szFtpPassword);
    testsupport::WriteBytes(ConfigFile(), testsupport::EncodedImage(s));

    StartCapture();
    EXPECT_EQ(LoadConfig(), 1);
    std::string strLines = StopCapture();
    EXPECT_NE(strLines.find("g_sFactoryConfig.szDebugUrl =" + std::string(61, 'u') + "\n"), std::string::npos)
        << strLines;
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, s));

    StartCapture();
    ASSERT_EQ(SaveConfig(), 1);
    StopCapture();
    EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), testsupport::EncodedImage(s));
}

TEST_F(StoreTest, FolderEndingInASeparatorStillReachesTheFile)
{
#ifdef _WIN32
    const char* szSeparator = "\\";
#else
    const char* szSeparator = "/";
#endif
    UseSaveFolder(m_folder.String() + szSeparator);
#ifdef _WIN32
    // On Windows, the path text keeps the folder's trailing backslash and adds one more before the
    // file name. The later checks show that the file is still reached through it.
    EXPECT_EQ(ConfigPathText(), m_folder.String() + "\\\\CFG_FTP.bin");
#endif
    g_sFactoryConfig = SampleConfig();
    StartCapture();
    ASSERT_EQ(SaveConfig(), 1);
    g_sFactoryConfig = MakeFreshConfig();
    ASSERT_EQ(LoadConfig(), 1);
    StopCapture();
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
    EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
}

TEST_F(StoreTest, TheLongestSaveFolderWorks)
{
    // 259 characters, the most that the save path can hold.
    std::filesystem::path folder = m_folder.Path();
    // Each step appends up to 60 'd's, one fewer than the room left, because "/=" adds a
    // separator. For example, from 200 characters, uRoom is 58, and 200 + 1 + 58 = 259.
    while (folder.string().size() < 259) {
        size_t uRoom = 259 - folder.string().size() - 1;
        folder /= std::string(std::min<size_t>(uRoom, 60), 'd');
    }
    ASSERT_EQ(folder.string().size(), 259u);
    std::filesystem::create_directories(folder);
    UseSaveFolder(folder.string());

    g_sFactoryConfig = SampleConfig();
    StartCapture();
    EXPECT_EQ(SaveConfig(), 1);
    g_sFactoryConfig = MakeFreshConfig();
    EXPECT_EQ(LoadConfig(), 1);
    std::string strLines = StopCapture();
    // The diagnostics quote the full path that ConfigFilePath builds from the 259-character
    // folder.
    EXPECT_NE(strLines.find("\"" + ConfigFilePath(folder.string().c_str()) + "\""), std::string::npos);
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

TEST_F(StoreTest, GetConfigFileSizeMeasuresOrReportsAMissingFile)
{
    testsupport::WriteBytes(ConfigFile(), std::vector<uint8_t>(123, 0));
    StartCapture();
    // An existing file gives its size (123). A missing one gives 0, and only the missing one
    // prints the line below.
    EXPECT_EQ(GetConfigFileSize(ConfigFile().string().c_str()), 123);
    EXPECT_EQ(GetConfigFileSize((m_folder.Path() / "absent").string().c_str()), 0);
    EXPECT_EQ(StopCapture(), "File not exist!\n");
}

// Where a file offset is 32 bits (the long of every Windows build), these sizes
// read as negative or as exactly 308: neither may pass for a record.
TEST_F(StoreTest, FilesBeyondTwoGibibytesAreNoRecord)
{
    // The two sizes are 2,147,483,956 and 4,294,967,604 bytes. Both must come back as -1 and be
    // refused as STORE_BAD_SIZE.
    for (uintmax_t uSize : {uintmax_t{0x80000000} + 308, uintmax_t{0x100000000} + 308}) {
        testsupport::MakeSizedFile(ConfigFile(), uSize);
        StartCapture();
        int32_t iSize = GetConfigFileSize(ConfigFile().string().c_str());
        FactoryConfig s = MakeFreshConfig();
        // Given stdout as its stream, ReadConfigFile's mismatch line lands in the capture checked
        // below.
        StoreStatus eStatus = ReadConfigFile(ConfigFile().string().c_str(), &s, stdout);
        std::string strLines = StopCapture();
        EXPECT_EQ(iSize, -1) << uSize;
        EXPECT_EQ(eStatus, STORE_BAD_SIZE) << uSize;
        EXPECT_NE(strLines.find("File szie != struct size!\n"), std::string::npos) << uSize << "\n" << strLines;
    }
}

} // namespace
