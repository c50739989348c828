// The program as a whole: its window, keys that must do nothing, closing,
// command-line arguments and copies side by side.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "resource.h"
#include "temp_folder.h"
#include "ui_files.h"

using uitest::FtpConfigProcess;

namespace {

// One expected control: the dialog identifier it should carry and the base window class it should
// have.
struct ChildExpected {
    int iId;
    const char* szClass;
};

// The template's 24 controls, in creation order.
const ChildExpected kChildren[] = {
    {IDC_TYPE_LABEL, "Static"},     {IDC_TYPE_COMBO, "ComboBox"}, {IDC_FTP_GROUP, "Button"},
    {IDC_SERVER_LABEL, "Static"},   {IDC_SERVER_EDIT, "Edit"},    {IDC_PORT_LABEL, "Static"},
    {IDC_PORT_EDIT, "Edit"},        {IDC_USER_LABEL, "Static"},   {IDC_USER_EDIT, "Edit"},
    {IDC_PASSWORD_LABEL, "Static"}, {IDC_URL1_GROUP, "Button"},   {IDC_PASSWORD_EDIT, "Edit"},
    {IDC_URL1_GROUP, "Static"},     {IDC_URL1_CHECK, "Button"},   {IDC_URL1_ENABLE_LABEL, "Static"},
    {IDC_DIR_GROUP, "Button"},      {IDC_URL1_EDIT, "Edit"},      {IDC_DIR_COMBO, "ComboBox"},
    {IDC_DIR_EDIT, "Edit"},         {IDC_SAVE_GROUP, "Button"},   {IDC_BROWSE, "Button"},
    {IDC_SAVE_EDIT, "Edit"},        {IDC_GENERATE, "Button"},     {IDC_VERSION_LABEL, "Static"},
};

// Walks the direct children from GW_CHILD through GW_HWNDNEXT, which is Z order. For a dialog's
// controls, Z order follows the order they were created from the template unless something moves
// them. The first test relies on that.
std::vector<HWND> Children(HWND hDlg)
{
    std::vector<HWND> ahChildren;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        ahChildren.push_back(hChild);
    return ahChildren;
}

// GetClassNameA truncates names longer than the 64-byte buffer. If the call fails, the buffer
// stays empty and "" is returned.
std::string BaseClassName(HWND hWnd)
{
    char szClass[64] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    std::string strClass = szClass;
    // Only the part after the last '!' is kept, so a name like "x!Edit" compares as "Edit". A name
    // without '!' is returned whole.
    size_t uBang = strClass.rfind('!'); // versioned class names of the common controls
    return uBang == std::string::npos ? strClass : strClass.substr(uBang + 1);
}

// Focus is per-thread state, so it cannot be read with GetFocus from this test process.
// GetGUIThreadInfo reads it from the dialog's thread instead. If that call fails, the
// zero-initialised struct yields a null handle.
HWND FocusOf(HWND hDlg)
{
    GUITHREADINFO sInfo = {};
    sInfo.cbSize = sizeof sInfo;
    GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, nullptr), &sInfo);
    return sInfo.hwndFocus;
}

// Everything a user sees of the dialog, in one text.
std::string Snapshot(const FtpConfigProcess& app)
{
    // Caption first, then for each child its text, "+" or "-" for enabled, and "v" or "h" for
    // visible, each entry ended by "|". An enabled, visible edit holding "21" adds "21+v|".
    std::string strAll = uitest::WindowText(app.Dialog()) + "|";
    for (HWND hChild : Children(app.Dialog()))
        strAll += uitest::WindowText(hChild) + (IsWindowEnabled(hChild) ? "+" : "-")
                  + (IsWindowVisible(hChild) ? "v|" : "h|");
    return strAll;
}

} // namespace

TEST(DialogHost, OpensWithItsControlsInTemplateOrder)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());

    std::vector<HWND> ahChildren = Children(app.Dialog());
    // ASSERT rather than EXPECT, so the loop below never indexes past kChildren.
    ASSERT_EQ(ahChildren.size(), std::size(kChildren));
    for (size_t i = 0; i < ahChildren.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(GetDlgCtrlID(ahChildren[i]), kChildren[i].iId);
        // Class names compare without case, as Windows matches them.
        EXPECT_STRCASEEQ(BaseClassName(ahChildren[i]).c_str(), kChildren[i].szClass);
    }
    // The shared identifier finds the group box, the first of the two.
    EXPECT_EQ(app.Item(IDC_URL1_GROUP), ahChildren[10]);
}

TEST(DialogHost, FocusStartsOnTheServerEdit)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    EXPECT_EQ(FocusOf(app.Dialog()), app.Item(IDC_SERVER_EDIT));
}

TEST(DialogHost, EscapeAndEnterDoNothing)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    // The server text is typed first so that a reset or a cancel would show up as a changed
    // snapshot.
    app.SetText(IDC_SERVER_EDIT, "ftp.example.com");
    std::string strBefore = Snapshot(app);

    HWND hEdit = app.Item(IDC_SERVER_EDIT);
    for (WPARAM wKey : {VK_ESCAPE, VK_RETURN}) {
        // An lParam of 1 means a repeat count of 1. The key-up value also sets bits 30 and 31,
        // which mark a release of a key that was down.
        PostMessageA(hEdit, WM_KEYDOWN, wKey, 1);
        PostMessageA(hEdit, WM_KEYUP, wKey, 0xC0000001);
    }
    // The commands the dialog manager makes of those keys.
    PostMessageA(app.Dialog(), WM_COMMAND, IDCANCEL, 0);
    PostMessageA(app.Dialog(), WM_COMMAND, IDOK, 0);
    app.Sync();
    // Posted messages are handled on the program's own thread. The pause gives a close, a box or a
    // reset time to happen before anything is checked.
    Sleep(200);
    app.Sync();

    // All of these must hold: the process is still running, the dialog is shown, no other
    // top-level dialog of the process exists, nothing on screen changed, and no file was written.
    EXPECT_FALSE(app.HasExited());
    EXPECT_TRUE(IsWindowVisible(app.Dialog()));
    EXPECT_EQ(uitest::FindTopLevelDialog(app.ProcessId(), app.Dialog()), nullptr) << "a box opened";
    EXPECT_EQ(Snapshot(app), strBefore);
    EXPECT_FALSE(std::filesystem::exists(uitest::ConfigFileIn(folder.Path())));
}

// Closing after typing values saves nothing; the folder must still be empty afterwards.
TEST(DialogHost, CloseEndsWithExitCodeZeroAndWritesNothing)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    app.SetText(IDC_SERVER_EDIT, "ftp.example.com");
    app.SetText(IDC_USER_EDIT, "user");
    app.SetText(IDC_PASSWORD_EDIT, "secret");
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(DialogHost, CloseAfterGenerateStillEndsWithZero)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    app.SetText(IDC_SERVER_EDIT, "ftp.example.com");
    app.SetText(IDC_USER_EDIT, "user");
    app.SetText(IDC_PASSWORD_EDIT, "secret");
    ASSERT_NE(app.Generate().hBox, nullptr);
    // The bytes written by Generate are kept so the check after closing can show that closing does
    // not rewrite the file.
    std::vector<uint8_t> abyWritten = testsupport::ReadBytes(uitest::ConfigFileIn(folder.Path()));
    app.Close();
    EXPECT_EQ(app.WaitForExit(), 0u);
    EXPECT_EQ(testsupport::ReadBytes(uitest::ConfigFileIn(folder.Path())), abyWritten);
}

TEST(DialogHost, CommandLineArgumentsChangeNothing)
{
    testsupport::TempFolder folder;
    // The run without arguments gives the baseline snapshot and console output. It is closed
    // before the second run starts.
    FtpConfigProcess plain(folder.String());
    std::string strPlain = Snapshot(plain);
    plain.Close();
    ASSERT_EQ(plain.WaitForExit(), 0u);

    // The arguments are a switch, a help flag, another folder and a file name. None of them may
    // change the folder, the controls or the output.
    FtpConfigProcess withArguments(folder.String(), {"/s", "--help", "C:\\elsewhere", "CFG_FTP.bin"});
    EXPECT_EQ(Snapshot(withArguments), strPlain);
    EXPECT_EQ(withArguments.Output(), plain.Output());
    withArguments.Close();
    EXPECT_EQ(withArguments.WaitForExit(), 0u);
    // The empty folder shows that neither run wrote anything, not even to a path given as an
    // argument.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(DialogHost, TwoCopiesRunSideBySide)
{
    testsupport::TempFolder folderA, folderB;
    FtpConfigProcess first(folderA.String());
    FtpConfigProcess second(folderB.String());
    // Each copy has its own dialog, and each is driven through its own process.
    EXPECT_NE(first.Dialog(), second.Dialog());

    first.SetText(IDC_SERVER_EDIT, "a.example.com");
    second.SetText(IDC_SERVER_EDIT, "b.example.com");
    for (FtpConfigProcess* pApp : {&first, &second}) {
        pApp->SetText(IDC_USER_EDIT, "user");
        pApp->SetText(IDC_PASSWORD_EDIT, "secret");
        ASSERT_NE(pApp->Generate().hBox, nullptr);
    }
    // The server edit's text is stored in szDebugUrl. Reading it back from each folder shows that
    // each copy wrote only its own record.
    EXPECT_EQ(FieldText(uitest::ReadRecord(folderA.Path()).szDebugUrl), "a.example.com");
    EXPECT_EQ(FieldText(uitest::ReadRecord(folderB.Path()).szDebugUrl), "b.example.com");

    // Both copies are closed before either is waited for, so they stay open together until the
    // end.
    first.Close();
    second.Close();
    EXPECT_EQ(first.WaitForExit(), 0u);
    EXPECT_EQ(second.WaitForExit(), 0u);
}

// Esc (and Enter) as a keystroke delivers them to the entry that has the
// focus: key down, the character the message loop makes of it, key up. A
// multi-line edit in a dialog closes its dialog on Esc unless kept from it.
TEST(LangDialogHost, EscapeInEveryEntryKeepsTheDialogOpen)
{
    testsupport::TempFolder folder;
    FtpConfigProcess app(folder.String());
    app.SetText(IDC_SERVER_EDIT, "ftp.example.com");
    app.SetText(IDC_PORT_EDIT, "2121");
    app.SetText(IDC_USER_EDIT, "user");
    app.SetText(IDC_PASSWORD_EDIT, "secret");
    // FTP is chosen and the directory mode set so that every entry listed below exists and accepts
    // keys.
    app.ChooseComboItem(IDC_TYPE_COMBO, SELECT_FTP);
    app.ChooseComboItem(IDC_DIR_COMBO, FTP_DIR_SPECIFY); // the directory edit takes keys too
    app.SetText(IDC_DIR_EDIT, "/upload");
    std::string strBefore = Snapshot(app);

    struct Target {
        const char* szName;
        HWND hWnd;
    };
    // The two combo boxes are reached through their edit parts, the windows that take typed keys.
    const Target kTargets[] = {
        {"save folder", app.Item(IDC_SAVE_EDIT)},
        {"server", app.Item(IDC_SERVER_EDIT)},
        {"port", app.Item(IDC_PORT_EDIT)},
        {"user", app.Item(IDC_USER_EDIT)},
        {"password", app.Item(IDC_PASSWORD_EDIT)},
        {"directory", app.Item(IDC_DIR_EDIT)},
        {"type combo", app.ComboEdit(IDC_TYPE_COMBO)},
        {"directory combo", app.ComboEdit(IDC_DIR_COMBO)},
    };
    struct KeyMessage {
        UINT uMsg;
        LPARAM lParam;
    };
    // A full keystroke: key down, the character, key up. The key-up lParam sets bits 30 and 31, as
    // a release does.
    const KeyMessage kKeystroke[] = {
        {WM_KEYDOWN, 0x00010001},
        {WM_CHAR, 0x00010001},
        {WM_KEYUP, static_cast<LPARAM>(0xC0010001u)},
    };
    for (const Target& sTarget : kTargets) {
        SCOPED_TRACE(sTarget.szName);
        // A missing window stops the test instead of posting to a null handle.
        ASSERT_NE(sTarget.hWnd, nullptr);
        for (WPARAM wKey : {VK_ESCAPE, VK_RETURN})
            for (const KeyMessage& sKey : kKeystroke)
                PostMessageA(sTarget.hWnd, sKey.uMsg, wKey, sKey.lParam);
        // A dialog told to close ends its process at once; give it the time.
        ASSERT_EQ(app.WaitForExit(300), static_cast<DWORD>(STILL_ACTIVE)) << "the keys ended the program";
        // Each target's keys are handled before the next target gets its own.
        app.Sync();
    }
    EXPECT_TRUE(IsWindowVisible(app.Dialog()));
    EXPECT_EQ(uitest::FindTopLevelDialog(app.ProcessId(), app.Dialog()), nullptr) << "a box opened";
    EXPECT_EQ(Snapshot(app), strBefore);
    EXPECT_FALSE(std::filesystem::exists(uitest::ConfigFileIn(folder.Path())));

    // The close box still ends it, with exit code 0.
    app.Close();
    // After all the keystrokes, the normal close still ends the process cleanly.
    EXPECT_EQ(app.WaitForExit(), 0u);
}
