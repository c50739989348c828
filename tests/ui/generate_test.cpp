// Generate end to end: the exact bytes of the file it writes, the port rules,
// the cuts, saves that fail, and its diagnostic lines.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "expected_texts.h"
#include "resource.h"
#include "temp_folder.h"
#include "ui_files.h"

using uitest::FtpConfigProcess;

namespace {

// Sets all four texts by WM_SETTEXT. Each call overwrites what an earlier call left, and edit
// length limits do not cut the texts.
void FillEntries(const FtpConfigProcess& app, const std::string& strServer, const std::string& strPort,
                 const std::string& strUser, const std::string& strPassword)
{
    app.SetText(IDC_SERVER_EDIT, strServer);
    app.SetText(IDC_PORT_EDIT, strPort);
    app.SetText(IDC_USER_EDIT, strUser);
    app.SetText(IDC_PASSWORD_EDIT, strPassword);
}

// Lists every file and folder below folder, relative to it and each followed by ";", in the
// iterator's order. Tests compare it to see that no stray file was left.
std::string FolderListing(const std::filesystem::path& folder)
{
    std::string strNames;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        strNames += entry.path().lexically_relative(folder).string() + ";";
    return strNames;
}

} // namespace

TEST(Generate, FreshStartWritesExactlyTheEntries)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    app.ChooseComboItem(IDC_TYPE_COMBO, SELECT_FTP);
    // The 60-character server, 60-character user and 40-character password go into the controls
    // whole.
    FillEntries(app, std::string(60, 's'), "2121", std::string(60, 'u'), std::string(40, 'p'));
    app.ChooseComboItem(IDC_DIR_COMBO, FTP_DIR_SPECIFY);
    app.SetText(IDC_DIR_EDIT, std::string(40, 'd'));

    uitest::MessageBoxSeen box = app.Generate();
    EXPECT_EQ(box.strText, "Generate Success!");

    // Starts from the record a fresh start writes and overrides only the fields the entries reach,
    // so any other byte that differs fails the comparison.
    FactoryConfig sExpected = MakeFreshConfig();
    sExpected.bySelectBy = SELECT_FTP;
    sExpected.uwDebugPort = 2121;
    uitest::PutText(sExpected.szDebugUrl, std::string(60, 's'));  // NUL at offset 64
    uitest::PutText(sExpected.szFtpServer, std::string(60, 's')); // NUL at offset 225
    // Of the texts entered, the file keeps 48 user characters, 32 password characters and 31
    // directory characters, while the 60-character server fits both server fields.
    uitest::PutText(sExpected.szFtpUser, std::string(48, 'u'));
    uitest::PutText(sExpected.szFtpPassword, std::string(32, 'p'));
    sExpected.iFtpDirMode = FTP_DIR_SPECIFY;
    uitest::PutText(sExpected.szFtpDir, std::string(31, 'd'));
    EXPECT_EQ(uitest::ReadPlainConfig(folder.Path()), testsupport::PlainImage(sExpected));

    // The controls keep the longer texts.
    EXPECT_EQ(app.Text(IDC_USER_EDIT), std::string(60, 'u'));
}

TEST(Generate, LoadedFileKeepsReservedBytesUrl1AndTails)
{
    FactoryConfig sLoaded = uitest::CameraRecord();
    sLoaded.bySelectBy = SELECT_FTP;
    sLoaded.uwDebugPort = 990;
    // Thirty 0x7E bytes from offset 20 of szUrl1 lie behind its text. The expected image keeps
    // them, so Generate must leave bytes outside its fields as loaded.
    std::memset(sLoaded.szUrl1 + 20, 0x7E, 30); // junk behind the NUL
    testsupport::TempFolder folder;
    uitest::WritePlainConfig(folder.Path(), sLoaded);

    FtpConfigProcess app(folder.String());
    // No combo is touched. The expected record keeps the loaded type and directory mode.
    FillEntries(app, "short", "21", "bob", "pw");
    app.SetText(IDC_DIR_EDIT, "/a");
    EXPECT_EQ(app.Generate().strText, "Generate Success!");

    FactoryConfig sExpected = sLoaded;
    uitest::PutText(sExpected.szDebugUrl, "short");
    uitest::PutText(sExpected.szFtpServer, "short");
    sExpected.uwDebugPort = 21;
    uitest::PutText(sExpected.szFtpUser, "bob");
    uitest::PutText(sExpected.szFtpPassword, "pw");
    uitest::PutText(sExpected.szFtpDir, "/a");
    EXPECT_EQ(uitest::ReadPlainConfig(folder.Path()), testsupport::PlainImage(sExpected));

    // A second Generate over the tails of the first gives the same bytes.
    EXPECT_EQ(app.Generate().strText, "Generate Success!");
    EXPECT_EQ(uitest::ReadPlainConfig(folder.Path()), testsupport::PlainImage(sExpected));
}

TEST(Generate, PortTextsAsPastedOrTyped)
{
    struct PortCase {
        const char* szText;
        bool bAccepted;
        uint16_t uwStored; // in the file afterwards
    };
    // Traced expectations: "-1" stores 65535, "12ab" stores 12, "abc" stores 0 and "00021" stores
    // 21. The 65536 and 99999 cases expect 42 because " 42", the case just before them, was saved,
    // and a refused Generate leaves the file as it was. The order of the cases therefore matters.
    const PortCase kCases[] = {
        {"0", true, 0},    {"65535", true, 65535}, {"-1", true, 65535},  {"12ab", true, 12},   {"abc", true, 0},
        {"+80", true, 80}, {" 42", true, 42},      {"65536", false, 42}, {"99999", false, 42}, {"00021", true, 21},
    };
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    FillEntries(app, "ftp.example.com", "21", "user", "secret");
    for (const PortCase& sCase : kCases) {
        SCOPED_TRACE(std::string("port text \"") + sCase.szText + "\"");
        app.SetText(IDC_PORT_EDIT, sCase.szText);
        uitest::MessageBoxSeen box = app.Generate();
        EXPECT_EQ(box.strText,
                  sCase.bAccepted ? "Generate Success!" : "Generate failed!\r\nPort cannot be greater than 65535.");
        // ReadRecord sees the file the last accepted case wrote.
        EXPECT_EQ(uitest::ReadRecord(folder.Path()).uwDebugPort, sCase.uwStored);
    }
}

TEST(Generate, TypingStopsAtTheEditLimits)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    // Empties the port first, so the typed digits start from nothing whatever the dialog showed at
    // start.
    app.SetText(IDC_PORT_EDIT, "");
    app.TypeText(IDC_SERVER_EDIT, std::string(70, 'x'));
    app.TypeText(IDC_PORT_EDIT, "1234567");
    app.TypeText(IDC_USER_EDIT, std::string(70, 'u'));
    // Typed keys stop at 60 characters for the server and 5 for the port. The user edit takes all
    // 70, though the file keeps fewer.
    EXPECT_EQ(app.Text(IDC_SERVER_EDIT), std::string(60, 'x'));
    EXPECT_EQ(app.Text(IDC_PORT_EDIT), "12345");
    EXPECT_EQ(app.Text(IDC_USER_EDIT), std::string(70, 'u')) << "no limit of its own";
}

TEST(Generate, RefusalsWriteNothingAndKeepTheOldFile)
{
    FactoryConfig sOld = MakeFreshConfig();
    uitest::PutText(sOld.szDebugUrl, "old.example.com");
    testsupport::TempFolder folder;
    uitest::WritePlainConfig(folder.Path(), sOld);
    std::vector<uint8_t> abyOld = testsupport::ReadBytes(uitest::ConfigFileIn(folder.Path()));

    FtpConfigProcess app(folder.String());
    // One case per refusal: all empty, no port, port above 65535, no user, no password.
    // FillEntries rewrites all four texts each time, so no case carries over into the next.
    const char* const kEntries[][4] = {
        {"", "", "", ""}, {"s", "", "u", "p"}, {"s", "70000", "u", "p"}, {"s", "21", "", "p"}, {"s", "21", "u", ""},
    };
    for (const auto& aszEntry : kEntries) {
        FillEntries(app, aszEntry[0], aszEntry[1], aszEntry[2], aszEntry[3]);
        EXPECT_NE(app.Generate().strText.find("Generate failed!"), std::string::npos);
        // The file stays byte for byte the one written before the program started.
        EXPECT_EQ(testsupport::ReadBytes(uitest::ConfigFileIn(folder.Path())), abyOld);
    }
    // Only the old file remains, so no refusal left a temporary or other file.
    EXPECT_EQ(FolderListing(folder.Path()), "CFG_FTP.bin;");
}

TEST(Generate, FileThatCannotBeReplacedIsKept)
{
    testsupport::TempFolder folder;
    std::filesystem::path blocker = uitest::ConfigFileIn(folder.Path());
    // A folder under the config file's name makes the save fail. The test then checks that the
    // folder and its file survive.
    std::filesystem::create_directory(blocker);
    testsupport::WriteBytes(blocker / "keep.txt", {'k', 'e', 'e', 'p'});

    FtpConfigProcess app(folder.String());
    FillEntries(app, "ftp.example.com", "21", "user", "secret");
    uitest::MessageBoxSeen box = app.Generate();
    EXPECT_EQ(box.strText, "Failed to generate configuration file!");
    EXPECT_TRUE(std::filesystem::is_directory(blocker));
    EXPECT_EQ(testsupport::ReadBytes(blocker / "keep.txt"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // The listing shows backslashes because the paths here are Windows paths.
    EXPECT_EQ(FolderListing(folder.Path()), "CFG_FTP.bin;CFG_FTP.bin\\keep.txt;") << "no temporary left";

    // The record stays plain: once the way is free, the next save is right.
    std::filesystem::remove_all(blocker);
    // The same process saves again with the same entries still in the dialog, so only the freed
    // path differs from the failed attempt.
    EXPECT_EQ(app.Generate().strText, "Generate Success!");
    FactoryConfig sExpected = MakeFreshConfig();
    uitest::PutText(sExpected.szDebugUrl, "ftp.example.com");
    uitest::PutText(sExpected.szFtpServer, "ftp.example.com");
    uitest::PutText(sExpected.szFtpUser, "user");
    uitest::PutText(sExpected.szFtpPassword, "secret");
    // With no directory combo chosen, the saved directory text is "/".
    uitest::PutText(sExpected.szFtpDir, "/");
    EXPECT_EQ(uitest::ReadPlainConfig(folder.Path()), testsupport::PlainImage(sExpected));
}

TEST(Generate, DiagnosticLines)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    // Captured before any Generate, so later checks compare only what each Generate adds.
    std::string strStart = app.Output();
    // The path the program prints, in Windows form, built from the folder it runs in.
    std::string strPath = folder.String() + "\\CFG_FTP.bin";

    FillEntries(app, "", "21", "user", "secret");
    app.Generate();
    // A refused Generate prints only its [MAKE] header and the type; the missing server stops it
    // before any file is opened.
    EXPECT_EQ(app.Output(), strStart + "[MAKE]\n* bySelectBy =0\n");

    FillEntries(app, "ftp.example.com", "21", "user", "secret");
    app.Generate();
    // The successful Generate repeats the header, reports opening the file twice, and prints 308
    // both as the record size and as the file size, then three fields of the record.
    EXPECT_EQ(app.Output(), strStart
                                + "[MAKE]\n* bySelectBy =0\n"
                                  "[MAKE]\n* bySelectBy =0\n"
                                  "Open file - \""
                                + strPath
                                + "\" success!\n"
                                  "________________________________________________\n"
                                  "sizeof = 308\n"
                                  "iGetFileSize = 308\n"
                                  "Open file - \""
                                + strPath
                                + "\" success!\n"
                                  "g_sFactoryConfig.bySelectBy =0\n"
                                  "g_sFactoryConfig.uwDebugPort=21\n"
                                  "g_sFactoryConfig.szDebugUrl =ftp.example.com\n");
}

// Both combo boxes take typing. A typed text equal to one of the items,
// ignoring the case of ASCII letters, counts as that item at Generate; any
// other text is no selection. Typing alone changes nothing.
TEST(LangGenerate, TypedComboTextsCountAsTheirItems)
{
    struct TypedCase {
        int iCombo;
        const wchar_t* wszTyped;
        // When the typed text matches no item, the stored value is 255 for the one-byte type field
        // and -1 for the directory mode.
        int iStored; // bySelectBy or iFtpDirMode in the file afterwards
    };
    const bool bChinese = uitest::ExpectedLanguage() == uitest::Language::Chinese;
    // The directory items are in the run's language, so the typed texts that should match them are
    // too.
    const wchar_t* const wszRoot = bChinese ? L"\u6839\u76ee\u5f55" : L"root";             // 根目录
    const wchar_t* const wszSpecify = bChinese ? L"\u6307\u5b9a\u76ee\u5f55" : L"Specify"; // 指定目录
    const TypedCase kCases[] = {
        {IDC_TYPE_COMBO, L"ftp", SELECT_FTP},
        {IDC_TYPE_COMBO, L"sftp", SELECT_SFTP},
        {IDC_TYPE_COMBO, L"FTP", SELECT_FTP},
        {IDC_TYPE_COMBO, L"nonsense", 255},
        {IDC_TYPE_COMBO, L"ftp ", 255},
        {IDC_DIR_COMBO, wszSpecify, FTP_DIR_SPECIFY},
        {IDC_DIR_COMBO, wszRoot, FTP_DIR_ROOT},
        {IDC_DIR_COMBO, L"SPECIFY", bChinese ? -1 : FTP_DIR_SPECIFY}, // the items are Chinese there
        {IDC_DIR_COMBO, L"nonsense", -1},
        {IDC_DIR_COMBO, L"Root", bChinese ? -1 : FTP_DIR_ROOT},
    };
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    FillEntries(app, "ftp.example.com", "21", "user", "secret");
    for (const TypedCase& sCase : kCases) {
        const bool bDir = sCase.iCombo == IDC_DIR_COMBO;
        // In English the wide text is narrowed character by character, which holds for these ASCII
        // cases. In Chinese it is converted to code page 936, the form Text returns.
        std::string strTyped = bChinese ? uitest::Cp936(sCase.wszTyped)
                                        : std::string(sCase.wszTyped, sCase.wszTyped + wcslen(sCase.wszTyped));
        SCOPED_TRACE(std::string(bDir ? "directory combo: " : "type combo: ") + strTyped);
        // The directory edit's state before typing, kept to show that typing alone leaves it
        // unchanged.
        bool bDirEditEnabled = app.IsEnabled(IDC_DIR_EDIT);
        std::string strDirEdit = app.Text(IDC_DIR_EDIT);

        app.TypeIntoCombo(sCase.iCombo, sCase.wszTyped);
        ASSERT_EQ(app.Text(sCase.iCombo), strTyped);
        // Typing clears the selection; the match happens only at Generate.
        EXPECT_EQ(app.ComboSelection(sCase.iCombo), CB_ERR);
        EXPECT_EQ(app.IsEnabled(IDC_DIR_EDIT), bDirEditEnabled) << "typing alone changes nothing";
        EXPECT_EQ(app.Text(IDC_DIR_EDIT), strDirEdit);

        EXPECT_EQ(app.Generate().strText, uitest::Expected("MSG_SAVE_OK"));
        FactoryConfig sSaved = uitest::ReadRecord(folder.Path());
        EXPECT_EQ(bDir ? sSaved.iFtpDirMode : static_cast<int>(sSaved.bySelectBy), sCase.iStored);
        // 255 and -1 both mean no item. -1 already equals CB_ERR, so only 255 needs mapping.
        int iItem = sCase.iStored == 255 ? CB_ERR : sCase.iStored;
        EXPECT_EQ(app.ComboSelection(sCase.iCombo), iItem) << "a matching text is selected";
        if (iItem == CB_ERR) {
            EXPECT_EQ(app.Text(sCase.iCombo), strTyped) << "an unknown text stays";
        }
        if (!bDir)
            continue;
        // The directory edit follows the mode as if the item had been chosen.
        bool bEnabledAfter = iItem == CB_ERR ? bDirEditEnabled : iItem == FTP_DIR_SPECIFY;
        EXPECT_EQ(app.IsEnabled(IDC_DIR_EDIT), bEnabledAfter);
        if (iItem == FTP_DIR_ROOT) {
            EXPECT_EQ(app.Text(IDC_DIR_EDIT), "/");
        }
        // The saved directory text equals what the edit shows after Generate, for example "/"
        // after a root match.
        EXPECT_EQ(FieldText(sSaved.szFtpDir), app.Text(IDC_DIR_EDIT));
    }
}
