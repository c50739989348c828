// What the store does on Windows alone: the read-only attribute refuses a
// save, the hidden and system attributes survive one, a relative folder whose
// full path passes MAX_PATH works and leaves no temporary file, and paths in
// UTF-8 reach folders the ANSI code page cannot name.
#include <windows.h>

#include <string>

#include "store_fixture.h"

namespace {

const std::string kUnderscores = std::string(48, '_') + "\n";

std::wstring LongForm(const std::filesystem::path& path)
{
    return L"\\\\?\\" + path.wstring();
}

// Every name in a folder, reached in the long form so that depth does not matter.
std::vector<std::wstring> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::wstring> awsNames;
    WIN32_FIND_DATAW sFound;
    HANDLE hFind = FindFirstFileW((LongForm(folder) + L"\\*").c_str(), &sFound);
    if (hFind == INVALID_HANDLE_VALUE)
        return awsNames;
    do {
        std::wstring wsName = sFound.cFileName;
        if (wsName != L"." && wsName != L"..")
            awsNames.push_back(wsName);
    } while (FindNextFileW(hFind, &sFound));
    FindClose(hFind);
    return awsNames;
}

TEST_F(StoreTest, ReadOnlyAttributeRefusesTheSaveAsAFailedOpen)
{
    const std::vector<uint8_t> abyOld = testsupport::EncodedImage(MakeFreshConfig());
    testsupport::WriteBytes(ConfigFile(), abyOld);
    ASSERT_TRUE(SetFileAttributesW(ConfigFile().c_str(), FILE_ATTRIBUTE_READONLY));
    g_sFactoryConfig = SampleConfig();

    StartCapture();
    EXPECT_EQ(SaveConfig(), 0);
    EXPECT_EQ(StopCapture(), "Open file - \"" + ConfigPathText() + "\" err!\n" + kUnderscores);

    SetFileAttributesW(ConfigFile().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), abyOld);
    EXPECT_EQ(NamesIn(m_folder.Path()).size(), 1u) << "no temporary file is left";
}

TEST_F(StoreTest, HiddenAndSystemAttributesSurviveASave)
{
    testsupport::WriteBytes(ConfigFile(), testsupport::EncodedImage(MakeFreshConfig()));
    ASSERT_TRUE(SetFileAttributesW(ConfigFile().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    g_sFactoryConfig = SampleConfig();

    StartCapture();
    EXPECT_EQ(SaveConfig(), 1);
    StopCapture();
    DWORD dwAttributes = GetFileAttributesW(ConfigFile().c_str());
    EXPECT_TRUE(dwAttributes & FILE_ATTRIBUTE_HIDDEN) << dwAttributes;
    EXPECT_TRUE(dwAttributes & FILE_ATTRIBUTE_SYSTEM) << dwAttributes;
    SetFileAttributesW(ConfigFile().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(testsupport::ReadBytes(ConfigFile()), testsupport::EncodedImage(SampleConfig()));
}

// A folder given relative to the current one, whose full path is longer than
// MAX_PATH: the long form needs the full path first.
TEST_F(StoreTest, LongRelativeFolderIsSavedWithoutATemporaryLeft)
{
    std::string strRelative = std::string(120, 'a') + "\\" + std::string(120, 'b');
    ASSERT_TRUE(CreateDirectoryW(LongForm(m_folder.Path() / std::string(120, 'a')).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(LongForm(m_folder.Path() / strRelative).c_str(), nullptr));
    ASSERT_GT(m_folder.String().size() + 1 + strRelative.size() + sizeof CONFIG_FILE_NAME, size_t(MAX_PATH));

    wchar_t wszSaved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, wszSaved);
    ASSERT_TRUE(SetCurrentDirectoryW(m_folder.Path().c_str()));
    std::string strPath = ConfigFilePath(strRelative.c_str());
    StoreStatus eWritten = WriteConfigFile(strPath.c_str(), &g_sFactoryConfig, nullptr);
    FactoryConfig sRead = SampleConfig();
    StoreStatus eRead = ReadConfigFile(strPath.c_str(), &sRead, nullptr);
    SetCurrentDirectoryW(wszSaved);

    EXPECT_EQ(eWritten, STORE_OK) << LastStoreError();
    EXPECT_EQ(eRead, STORE_OK) << LastStoreError();
    EXPECT_TRUE(SameRecord(sRead, g_sFactoryConfig));
    std::vector<std::wstring> awsNames = NamesIn(m_folder.Path() / strRelative);
    ASSERT_EQ(awsNames.size(), 1u);
    EXPECT_EQ(awsNames[0], L"CFG_FTP.bin");
}

TEST_F(StoreTest, Utf8PathsReachFoldersOfAnyName)
{
    // 摄像头 Ёлка: Chinese and Cyrillic, which no single ANSI code page holds.
    const std::string strName = "\xE6\x91\x84\xE5\x83\x8F\xE5\xA4\xB4 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0";
    std::filesystem::path folder = m_folder.Path() / std::filesystem::u8path(strName);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::string strPath = ConfigFilePath((m_folder.Path().u8string() + "\\" + strName).c_str());

    UseUtf8StorePaths(true);
    StoreStatus eWritten = WriteConfigFile(strPath.c_str(), &g_sFactoryConfig, nullptr);
    StoreStatus eVerified = VerifyConfigFile(strPath.c_str(), &g_sFactoryConfig);
    UseUtf8StorePaths(false);

    EXPECT_EQ(eWritten, STORE_OK) << LastStoreError();
    EXPECT_EQ(eVerified, STORE_OK) << LastStoreError();
    EXPECT_EQ(testsupport::ReadBytes(folder / CONFIG_FILE_NAME), testsupport::EncodedImage(g_sFactoryConfig));
}

} // namespace
