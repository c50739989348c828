// Faults around the file: a save that fails keeps the old file byte for byte
// and leaves no temporary behind; a load that fails keeps the record.
#include "store_fixture.h"

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fault_on_line.h"
#endif

namespace {

const std::string kUnderscores = std::string(48, '_') + "\n";

class StoreFaultTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        FactoryConfig sOld = SampleConfig();
        std::strcpy(sOld.szFtpUser, "old-user");
        m_abyOldFile = testsupport::EncodedImage(sOld);
        testsupport::WriteBytes(ConfigFile(), m_abyOldFile);
        g_sFactoryConfig = SampleConfig();
    }

    void ExpectOldFileAndNoTemporary() const
    {
        EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), m_abyOldFile);
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            EXPECT_EQ(entry.path().filename(), CONFIG_FILE_NAME) << "left behind: " << entry.path();
    }

    std::vector<uint8_t> m_abyOldFile;
};

TEST_F(StoreFaultTest, ConfigFileThatIsAFolderIsNotReplaced)
{
    std::filesystem::remove(ConfigFile());
    std::filesystem::create_directory(ConfigFile());
    std::filesystem::create_directory(ConfigFile() / "keep");

    StartCapture();
    EXPECT_EQ(SaveConfig(), 0);
    // As opening a folder for writing would: refused before anything is written.
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" err!\n" + kUnderscores);
    EXPECT_TRUE(std::filesystem::is_directory(ConfigFile() / "keep"));
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));

    StartCapture();
    EXPECT_EQ(LoadConfig(), 0);
    StopCapture();
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

TEST_F(StoreFaultTest, SaveFolderThatIsARegularFileFails)
{
    std::filesystem::path notAFolder = m_folder.Path() / "plain-file";
    testsupport::WriteBytes(notAFolder, {1, 2, 3});
    UseSaveFolder(notAFolder.string());

    StartCapture();
    EXPECT_EQ(SaveConfig(), 0);
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" err!\n" + kUnderscores);
    EXPECT_EQ(testsupport::ReadBytes(notAFolder), (std::vector<uint8_t>{1, 2, 3}));
}

#ifndef _WIN32

// A FIFO in the file's place would hold the dialog's start-up load until
// someone writes to it; it is taken for a file that cannot be opened, and a
// save does not replace it. An alarm ends the test if anything waits.
TEST_F(StoreTest, FifoInTheFilesPlaceIsNeitherWaitedOnNorReplaced)
{
    ASSERT_EQ(mkfifo(ConfigFile().c_str(), 0600), 0);
    g_sFactoryConfig = SampleConfig();
    alarm(20);
    StartCapture();
    EXPECT_EQ(LoadConfig(), 0);
    EXPECT_EQ(StopCapture(), kNoFileLines);
    StartCapture();
    EXPECT_EQ(SaveConfig(), 0);
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" err!\n" + kUnderscores);
    alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo(ConfigFile()));
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

// Holds the process's file-size limit below 308 bytes for one scope, the way a
// full medium stops a write part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t uBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_sSaved);
        m_pfnSaved = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit sLimit = m_sSaved;
        sLimit.rlim_cur = uBytes;
        setrlimit(RLIMIT_FSIZE, &sLimit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_sSaved);
        std::signal(SIGXFSZ, m_pfnSaved);
    }

private:
    struct rlimit m_sSaved;
    void (*m_pfnSaved)(int);
};

TEST_F(StoreFaultTest, WriteCutShortFailsAndKeepsTheOldFile)
{
    for (rlim_t uLimit : {rlim_t(0), rlim_t(1), rlim_t(200), rlim_t(307)}) {
        int iResult;
        {
            FileSizeLimit limit(uLimit);
            iResult = WriteConfigFile(ConfigPathText().c_str(), &g_sFactoryConfig, nullptr);
        }
        EXPECT_EQ(iResult, STORE_WRITE_FAILED) << "limit " << uLimit;
        ExpectOldFileAndNoTemporary();
    }

    std::string strLines;
    {
        // Without capturing: the captured output lives in a file of its own,
        // which the limit would cut as well.
        FileSizeLimit limit(200);
        EXPECT_EQ(SaveConfig(), 0);
    }
    ExpectOldFileAndNoTemporary();
    EXPECT_TRUE(SameRecord(g_sFactoryConfig, SampleConfig()));
}

TEST_F(StoreFaultTest, WriteCutShortIsReportedInTheDiagnostics)
{
    FILE* pDiag = std::tmpfile();
    ASSERT_NE(pDiag, nullptr);
    {
        FileSizeLimit limit(200);
        WriteConfigFile(ConfigPathText().c_str(), &g_sFactoryConfig, pDiag);
    }
    std::rewind(pDiag);
    char szLines[1024] = {};
    size_t uRead = std::fread(szLines, 1, sizeof szLines - 1, pDiag);
    std::fclose(pDiag);
    EXPECT_EQ(std::string(szLines, uRead), "Open file - \"" + ConfigPathText()
                                               + "\" success!\n"
                                                 "Write file - \""
                                               + ConfigPathText() + "\" err!\n" + kUnderscores);
}

// A 100-byte file renamed into place after a good one was measured, before
// it is opened: the short read must fail and leave the record untouched.
TEST_F(StoreTest, FileCutBetweenSizeCheckAndReadIsRefused)
{
    const std::filesystem::path cut = m_folder.Path() / "cut";
    const std::vector<uint8_t> abyGood = testsupport::EncodedImage(SampleConfig());
    testsupport::WriteBytes(ConfigFile(), abyGood);
    testsupport::WriteBytes(cut, std::vector<uint8_t>(abyGood.begin(), abyGood.begin() + 100));

    testsupport::FaultOnLine diag("iGetFileSize = 308", [&] { std::filesystem::rename(cut, ConfigFile()); });
    ASSERT_NE(diag.Stream(), nullptr);
    const FactoryConfig sSentinel = MakeFreshConfig();
    FactoryConfig sRecord = sSentinel;
    EXPECT_EQ(ReadConfigFile(ConfigPathText().c_str(), &sRecord, diag.Stream()), STORE_READ_FAILED) << diag.Lines();
    EXPECT_TRUE(diag.Fired());
    EXPECT_TRUE(SameRecord(sRecord, sSentinel));
    EXPECT_NE(diag.Lines().find("Read file - \"" + ConfigPathText() + "\" err!\n"), std::string::npos) << diag.Lines();
}

#endif // !_WIN32

} // namespace
