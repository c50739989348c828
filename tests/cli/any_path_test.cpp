// Names in any script, whatever the system's ANSI code page: folders and
// files named in Chinese and Cyrillic together (no single ANSI code page
// holds both) are made, shown, verified and filled by a batch. Under Wine
// the tests run with an English system, whose ANSI code page is 1252.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_support.h"
#include "config_store.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// 摄像头 Ёлка
const std::string kName = "\xE6\x91\x84\xE5\x83\x8F\xE5\xA4\xB4 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0";

std::string Utf8Of(const fs::path& path)
{
    return path.u8string();
}

TEST(AnyPathTest, MakeShowAndVerifyReachAFolderOfAnyName)
{
    testsupport::TempFolder temp;
    fs::path folder = temp.Path() / fs::u8path(kName);
    fs::create_directory(folder);

    clitest::Outcome made = clitest::Ftpcfg({"make", "--type", "ftp", "--server", "s", "--port", "21", "--user", "u",
                                             "--password", "p", "-o", Utf8Of(folder)});
    ASSERT_EQ(made.iCode, 0) << made.strErr;
    EXPECT_NE(made.strOut.find(kName), std::string::npos) << made.strOut;
    EXPECT_TRUE(fs::exists(folder / CONFIG_FILE_NAME));

    clitest::Outcome shown = clitest::Ftpcfg({"show", Utf8Of(folder)});
    EXPECT_EQ(shown.iCode, 0) << shown.strErr;
    EXPECT_NE(shown.strOut.find(kName), std::string::npos) << shown.strOut;
    clitest::Outcome verified = clitest::Ftpcfg({"verify", Utf8Of(folder / CONFIG_FILE_NAME)});
    EXPECT_EQ(verified.iCode, 0) << verified.strOut << verified.strErr;
}

TEST(AnyPathTest, BatchReadsAndWritesNamesOfAnyScript)
{
    testsupport::TempFolder temp;
    fs::path csv = temp.Path() / fs::u8path(kName + ".csv");
    fs::path out = temp.Path() / fs::u8path(kName + " out");
    std::ofstream(csv, std::ios::binary) << "name,type,server,port,user,password,dir\n"
                                         << kName << ",ftp,s,21,u,p,\n"
                                         << "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0-2,sftp,s,22,u,p,/up\n";
    clitest::Outcome batch = clitest::Ftpcfg({"batch", Utf8Of(csv), Utf8Of(out)});
    ASSERT_EQ(batch.iCode, 0) << batch.strErr;
    EXPECT_TRUE(fs::exists(out / fs::u8path(kName) / CONFIG_FILE_NAME));
    EXPECT_TRUE(fs::exists(out / fs::u8path("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0-2") / CONFIG_FILE_NAME));
}

} // namespace
