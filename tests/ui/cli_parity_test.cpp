// ftpcfg make and the dialog's Generate write the same bytes for the same
// entries, into a fresh folder and over a loaded file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "process_launcher.h"
#include "resource.h"
#include "temp_folder.h"
#include "ui_files.h"

using uitest::FtpConfigProcess;

namespace {

struct Entries {
    int iType;
    const char* szServer;
    const char* szPort;
    const char* szUser;
    const char* szPassword;
    const char* szDir; // nullptr: root directory
};

void GenerateInDialog(const std::filesystem::path& folder, const Entries& sEntries)
{
    FtpConfigProcess app(folder.string());
    app.ChooseComboItem(IDC_TYPE_COMBO, sEntries.iType);
    app.SetText(IDC_SERVER_EDIT, sEntries.szServer);
    app.SetText(IDC_PORT_EDIT, sEntries.szPort);
    app.SetText(IDC_USER_EDIT, sEntries.szUser);
    app.SetText(IDC_PASSWORD_EDIT, sEntries.szPassword);
    // A null szDir picks the root item and leaves the directory edit untouched. An empty string
    // still picks Specify and then sets an empty text.
    app.ChooseComboItem(IDC_DIR_COMBO, sEntries.szDir ? FTP_DIR_SPECIFY : FTP_DIR_ROOT);
    if (sEntries.szDir)
        app.SetText(IDC_DIR_EDIT, sEntries.szDir);
    EXPECT_EQ(app.Generate().strText, "Generate Success!");
}

// Builds the ftpcfg make command line from the same entries and runs it. The output folder is
// given with -o rather than as the current directory.
void MakeWithFtpcfg(const std::filesystem::path& folder, const Entries& sEntries)
{
    // Any iType other than SELECT_FTP is passed as sftp.
    std::vector<std::string> astrArgs = {FTPCFG_EXE_UNIX_PATH,
                                         "make",
                                         "--type",
                                         sEntries.iType == SELECT_FTP ? "ftp" : "sftp",
                                         "--server",
                                         sEntries.szServer,
                                         "--port",
                                         sEntries.szPort,
                                         "--user",
                                         sEntries.szUser,
                                         "--password",
                                         sEntries.szPassword,
                                         "-o",
                                         folder.string()};
    // --dir is added only for a non-null szDir. The root case therefore passes no directory at
    // all, and the empty-string case passes --dir with an empty value.
    if (sEntries.szDir)
        astrArgs.insert(astrArgs.end(), {"--dir", sEntries.szDir});
    testsupport::ProcessOptions options;
    options.uTimeoutSeconds = 30;
    // A nonzero exit code fails the case and prints the tool's standard error.
    testsupport::ProcessResult r = testsupport::RunProcess(astrArgs, options);
    EXPECT_EQ(r.iExitCode, 0) << r.strErr;
}

} // namespace

TEST(CliParity, MakeWritesWhatGenerateWrites)
{
    const Entries kCases[] = {
        {SELECT_FTP, "ftp.example.com", "2121", "camera", "secret", "/cam/one"},
        {SELECT_SFTP, "10.0.0.5", "22", "u", "p", nullptr},
        {SELECT_SFTP, "s", "0", "bob", "pw", ""},
    };
    // Each case runs once into empty folders and once into two folders seeded with the same camera
    // record. That way, loading an existing file must not make the two outputs differ either.
    for (bool bLoaded : {false, true}) {
        for (const Entries& sEntries : kCases) {
            SCOPED_TRACE(std::string(sEntries.szServer) + (bLoaded ? " over a loaded file" : " fresh"));
            testsupport::TempFolder dialogFolder, cliFolder;
            if (bLoaded) {
                uitest::WritePlainConfig(dialogFolder.Path(), uitest::CameraRecord());
                uitest::WritePlainConfig(cliFolder.Path(), uitest::CameraRecord());
            }
            // Each case gets its own pair of folders, so neither run can see the other's file.
            GenerateInDialog(dialogFolder.Path(), sEntries);
            MakeWithFtpcfg(cliFolder.Path(), sEntries);
            std::vector<uint8_t> abyDialog = testsupport::ReadBytes(uitest::ConfigFileIn(dialogFolder.Path()));
            // The size is checked first, so a short or missing dialog file fails plainly before
            // the byte comparison.
            ASSERT_EQ(abyDialog.size(), 308u);
            EXPECT_EQ(testsupport::ReadBytes(uitest::ConfigFileIn(cliFolder.Path())), abyDialog);
        }
    }
}
