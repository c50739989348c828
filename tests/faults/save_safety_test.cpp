// Saves in folders that other users share, on files they or the user made
// odd (links, FIFOs, read-only or unreadable files, case variants), under a
// file-size limit, and the order of the calls that make a save durable.
// Runs as root, as CI does; "another user" is nobody, through setpriv.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config_store.h"
#include "config_text.h"
#include "factory_config.h"
#include "fault_support.h"
#include "record_image.h"
#include "temp_folder.h"

namespace {

using faults::Describe;
using faults::OldImage;
using faults::ProcessOptions;
using faults::ProcessResult;
using faults::ReadFile;
using faults::RunProcess;
using faults::WriteFile;

const std::string kFtpcfg = FTPCFG_EXECUTABLE;

std::vector<std::string> MakeArgs(const std::string& strFolder)
{
    return {kFtpcfg,  "make",      "--type",     "ftp",    "--server", "new.example.net", "--port", "21",
            "--user", "installer", "--password", "s3cret", "-o",       strFolder};
}

bool HasTemporaryFile(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

unsigned FileMode(const std::filesystem::path& path)
{
    struct stat sInfo;
    return lstat(path.c_str(), &sInfo) == 0 ? static_cast<unsigned>(sInfo.st_mode & 07777) : 0u;
}

// The unprivileged user the tests act as, and a way to run a program as them.
struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string strSkip; // why there is none

    static const OtherUser& Get()
    {
        static OtherUser user = [] {
            OtherUser u;
            struct passwd* pUser = getpwnam("nobody");
            if (geteuid() != 0)
                u.strSkip = "the test must run as root to act as another user";
            else if (!pUser)
                u.strSkip = "there is no user nobody";
            else if (access("/usr/bin/setpriv", X_OK) != 0)
                u.strSkip = "setpriv (util-linux) is missing";
            if (pUser) {
                u.uid = pUser->pw_uid;
                u.gid = pUser->pw_gid;
            }
            return u;
        }();
        return user;
    }

    std::vector<std::string> Run(std::vector<std::string> astrArgs) const
    {
        std::vector<std::string> astrAll = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                                            "--regid=" + std::to_string(gid), "--clear-groups", "--"};
        astrAll.insert(astrAll.end(), astrArgs.begin(), astrArgs.end());
        return astrAll;
    }
};

// A folder that the other user owns (their camera folder), inside a scratch
// folder everybody may enter.
class OtherUsersFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OtherUser::Get().strSkip.empty())
            GTEST_SKIP() << OtherUser::Get().strSkip;
        std::filesystem::permissions(m_scratch.Path(), std::filesystem::perms::all);
        m_folder = m_scratch.Path() / "camera";
        std::filesystem::create_directory(m_folder);
        ASSERT_EQ(chown(m_folder.c_str(), OtherUser::Get().uid, OtherUser::Get().gid), 0);
    }
    void PutOldFile(unsigned uMode)
    {
        WriteFile(File(), OldImage());
        ASSERT_EQ(chown(File().c_str(), OtherUser::Get().uid, OtherUser::Get().gid), 0);
        ASSERT_EQ(chmod(File().c_str(), uMode), 0);
    }
    std::filesystem::path File() const { return m_folder / CONFIG_FILE_NAME; }

    testsupport::TempFolder m_scratch;
    std::filesystem::path m_folder;
};

// The last process number handed out; the next ones follow it in order.
long LastProcessNumber()
{
    std::ifstream in("/proc/sys/kernel/ns_last_pid");
    long lPid = 0;
    in >> lPid;
    return lPid;
}

class SharedFolderTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        if (!OtherUser::Get().strSkip.empty())
            GTEST_SKIP() << OtherUser::Get().strSkip;
        std::filesystem::create_directory(m_shared);
        ASSERT_EQ(chmod(m_shared.c_str(), GetParam()), 0);
        ASSERT_EQ(chmod(m_scratch.Path().c_str(), 0755), 0);
    }

    testsupport::TempFolder m_scratch;
    std::filesystem::path m_shared = m_scratch.Path() / "shared", m_victim = m_scratch.Path() / "victim";
};

// In a folder everybody may write to (/tmp-like with the sticky bit, or a
// card mounted for everyone without it), another user plants links at the
// names the temporary file could take, pointing to a file of root's. Root's
// save must never write through them.
TEST_P(SharedFolderTest, PlantedLinksAtTemporaryNamesAreNeverFollowed)
{
    WriteFile(m_victim, "root's own file\n");
    // One process plants them all, so that the program started next gets
    // one of the process numbers covered.
    long lFirst = LastProcessNumber() + 1;
    std::string strScript = "import os\nfor i in range(" + std::to_string(lFirst) + ", " + std::to_string(lFirst + 300)
                            + "):\n    os.symlink('" + m_victim.string() + "', '" + m_shared.string()
                            + "/" CONFIG_FILE_NAME ".%d.tmp' % i)\n";
    ProcessResult plant = RunProcess(OtherUser::Get().Run({"/usr/bin/python3", "-c", strScript}));
    ASSERT_EQ(plant.iExitCode, 0) << Describe(plant);

    ProcessResult r = RunProcess(MakeArgs(m_shared.string()));
    EXPECT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_EQ(ReadFile(m_victim), "root's own file\n");
    EXPECT_EQ(ReadFile(m_shared / CONFIG_FILE_NAME).size(), size_t(CONFIG_RECORD_SIZE));
}

// A link named CFG_FTP.bin that another user made in a shared folder is not
// followed either: root would otherwise overwrite whatever it points to.
TEST_P(SharedFolderTest, ConfigLinkPlantedByAnotherUserIsRefused)
{
    WriteFile(m_victim, OldImage());
    ProcessResult plant =
        RunProcess(OtherUser::Get().Run({"/bin/ln", "-s", m_victim.string(), (m_shared / CONFIG_FILE_NAME).string()}));
    ASSERT_EQ(plant.iExitCode, 0) << Describe(plant);

    ProcessResult r = RunProcess(MakeArgs(m_shared.string()));
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find("symbolic link that another user made in a folder open to all"), std::string::npos)
        << r.strErr;
    EXPECT_EQ(ReadFile(m_victim), OldImage());
}

INSTANTIATE_TEST_SUITE_P(Modes, SharedFolderTest, ::testing::Values(01777u, 0777u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return info.param == 01777u ? "Sticky" : "OpenToAll";
                         });

TEST_F(OtherUsersFolderTest, NewFileIsForItsOwnerOnly)
{
    std::vector<std::string> astrArgs = {"/bin/sh", "-c", "umask 022; exec \"$@\"", "sh"};
    for (const std::string& strArg : MakeArgs(m_folder.string()))
        astrArgs.push_back(strArg);
    ProcessResult r = RunProcess(astrArgs);
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_EQ(FileMode(File()), 0600u);
}

TEST_F(OtherUsersFolderTest, ReplacedFileKeepsItsModeOwnerAndGroup)
{
    PutOldFile(0640);
    ProcessResult r = RunProcess(MakeArgs(m_folder.string()));
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    struct stat sInfo;
    ASSERT_EQ(stat(File().c_str(), &sInfo), 0);
    EXPECT_EQ(sInfo.st_mode & 07777, 0640u);
    EXPECT_EQ(sInfo.st_uid, OtherUser::Get().uid);
    EXPECT_EQ(sInfo.st_gid, OtherUser::Get().gid);
    EXPECT_EQ(FieldText(testsupport::DecodedRecord(ReadFile(File())).szUrl1), "spare.example.net");
}

// The owner's own save keeps the mode too (nobody cannot give files away,
// but needs not to).
TEST_F(OtherUsersFolderTest, OwnersSaveKeepsAPrivateMode)
{
    PutOldFile(0600);
    ProcessResult r = RunProcess(OtherUser::Get().Run(MakeArgs(m_folder.string())));
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_EQ(FileMode(File()), 0600u);
}

struct RefusedFileCase {
    const char* szName;
    unsigned uMode;
    const char* szReason;
};

void PrintTo(const RefusedFileCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class RefusedForOwnerTest : public OtherUsersFolderTest, public ::testing::WithParamInterface<RefusedFileCase> {};

// A read-only file is not replaced behind its owner's back, and a file that
// cannot be read is not taken for a missing one (which would drop the spare
// server and reserved bytes it carries): make and batch refuse, write nothing.
TEST_P(RefusedForOwnerTest, MakeAndBatchRefuseAndWriteNothing)
{
    PutOldFile(GetParam().uMode);
    ProcessResult r = RunProcess(OtherUser::Get().Run(MakeArgs(m_folder.string())));
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find(GetParam().szReason), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find(File().string()), std::string::npos) << r.strErr;

    std::filesystem::path csv = m_scratch.Path() / "devices.csv";
    WriteFile(csv, "name,type,server,port,user,password,dir\ncamera,ftp,s,21,u,p,\n");
    chmod(csv.c_str(), 0644);
    r = RunProcess(OtherUser::Get().Run({kFtpcfg, "batch", csv.string(), m_scratch.Path().string()}));
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find(GetParam().szReason), std::string::npos) << r.strErr;

    chmod(File().c_str(), 0600);
    EXPECT_EQ(ReadFile(File()), OldImage());
    EXPECT_FALSE(HasTemporaryFile(m_folder));
}

INSTANTIATE_TEST_SUITE_P(Modes, RefusedForOwnerTest,
                         ::testing::Values(RefusedFileCase{"ReadOnly", 0444, "Permission denied"},
                                           RefusedFileCase{"Unreadable", 0000, "Permission denied"}),
                         [](const ::testing::TestParamInfo<RefusedFileCase>& info) {
                             return std::string(info.param.szName);
                         });

// Root may write a read-only file, as opening it for writing would let it.
TEST_F(OtherUsersFolderTest, RootMayReplaceAReadOnlyFile)
{
    PutOldFile(0444);
    ProcessResult r = RunProcess(MakeArgs(m_folder.string()));
    EXPECT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_EQ(FileMode(File()), 0444u);
    EXPECT_EQ(FieldText(testsupport::DecodedRecord(ReadFile(File())).szFtpUser), "installer");
}

TEST(LinkedFileTest, SaveGoesThroughTheLinkAndKeepsIt)
{
    testsupport::TempFolder scratch;
    std::filesystem::path card = scratch.Path() / "card", store = scratch.Path() / "store";
    std::filesystem::create_directory(card);
    std::filesystem::create_directory(store);
    WriteFile(store / "north-gate.bin", OldImage());
    std::filesystem::create_symlink(store / "north-gate.bin", card / CONFIG_FILE_NAME);

    ProcessResult r = RunProcess(MakeArgs(card.string()));
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_TRUE(std::filesystem::is_symlink(card / CONFIG_FILE_NAME));
    FactoryConfig s = testsupport::DecodedRecord(ReadFile(store / "north-gate.bin"));
    EXPECT_EQ(FieldText(s.szFtpUser), "installer");
    EXPECT_EQ(FieldText(s.szUrl1), "spare.example.net");
    EXPECT_FALSE(HasTemporaryFile(card));
    EXPECT_FALSE(HasTemporaryFile(store));
}

// Special files in the place of CFG_FTP.bin (or of the devices list) are
// refused at once with their own message; nothing waits for a FIFO's writer,
// and nothing ends the program by an exception.
struct SpecialCase {
    const char* szName;
    std::function<std::vector<std::string>(const std::filesystem::path& folder)> fnArgs;
    const char* szMessage;
};

void PrintTo(const SpecialCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, IsRefusedAtOnceInOneLine)
{
    testsupport::TempFolder folder;
    ASSERT_EQ(mkfifo((folder.Path() / CONFIG_FILE_NAME).c_str(), 0600), 0);
    ProcessOptions options;
    options.uTimeoutSeconds = 10;
    ProcessResult r = RunProcess(GetParam().fnArgs(folder.Path()), options);
    EXPECT_EQ(r.iSignal, 0) << "it hung or crashed: " << Describe(r);
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find(GetParam().szMessage), std::string::npos) << r.strErr;
    std::string strLastLine = r.strErr.substr(0, r.strErr.size() - 1);
    EXPECT_EQ(strLastLine.find("terminate called"), std::string::npos) << r.strErr;
    EXPECT_TRUE(std::filesystem::is_fifo(folder.Path() / CONFIG_FILE_NAME));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialFileTest,
    ::testing::Values(
        SpecialCase{"ShowFifo",
                    [](const std::filesystem::path& f) {
                        return std::vector<std::string>{kFtpcfg, "show", f.string()};
                    },
                    "CFG_FTP.bin is not a regular file"},
        SpecialCase{"VerifyFifo",
                    [](const std::filesystem::path& f) {
                        return std::vector<std::string>{kFtpcfg, "verify", (f / CONFIG_FILE_NAME).string()};
                    },
                    "CFG_FTP.bin is not a regular file"},
        SpecialCase{"MakeOverFifo", [](const std::filesystem::path& f) { return MakeArgs(f.string()); },
                    "CFG_FTP.bin is not a regular file"},
        SpecialCase{"BatchFromAFolder",
                    [](const std::filesystem::path& f) {
                        return std::vector<std::string>{kFtpcfg, "batch", f.string(), (f / "out").string()};
                    },
                    "is a folder, not a file"},
        SpecialCase{"BatchFromAFifo",
                    [](const std::filesystem::path& f) {
                        return std::vector<std::string>{kFtpcfg, "batch", (f / CONFIG_FILE_NAME).string(),
                                                        (f / "out").string()};
                    },
                    "is not a regular file"},
        SpecialCase{"BatchFromProcessMemory",
                    [](const std::filesystem::path& f) {
                        return std::vector<std::string>{kFtpcfg, "batch", "/proc/self/mem", (f / "out").string()};
                    },
                    "cannot read /proc/self/mem: Input/output error"}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.szName); });

// Under a file-size limit, with SIGXFSZ at its default, the write fails and
// is reported: no death by signal, no temporary file left.
TEST(FileSizeLimitTest, WriteFailureIsReportedNotFatal)
{
    testsupport::TempFolder folder;
    WriteFile(folder.Path() / CONFIG_FILE_NAME, OldImage());
    ProcessOptions options;
    options.uFileSizeLimit = 0;
    options.bIgnoreFileSizeSignal = false;
    ProcessResult r = RunProcess(MakeArgs(folder.String()), options);
    EXPECT_EQ(r.iSignal, 0) << Describe(r);
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find("cannot write"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find("File too large"), std::string::npos) << r.strErr;
    EXPECT_EQ(ReadFile(folder.Path() / CONFIG_FILE_NAME), OldImage());
    EXPECT_FALSE(HasTemporaryFile(folder.Path()));
}

// A card copied from a FAT medium may hold the name in capitals.
TEST(CaseVariantTest, TheOneVariantIsReadAndReplacedUnderItsOwnName)
{
    testsupport::TempFolder folder;
    const std::filesystem::path upper = folder.Path() / "CFG_FTP.BIN";
    WriteFile(upper, OldImage());

    ProcessResult r = RunProcess({kFtpcfg, "show", folder.String()});
    EXPECT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_NE(r.strOut.find("spare.example.net"), std::string::npos) << r.strOut;

    r = RunProcess(MakeArgs(folder.String()));
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / CONFIG_FILE_NAME));
    FactoryConfig s = testsupport::DecodedRecord(ReadFile(upper));
    EXPECT_EQ(FieldText(s.szFtpUser), "installer");
    EXPECT_EQ(FieldText(s.szUrl1), "spare.example.net");
}

// Only the configuration file's own name is looked up in another case: a
// path the user typed names that file and no other.
TEST(CaseVariantTest, OtherNamesAreTakenAsGiven)
{
    testsupport::TempFolder folder;
    WriteFile(folder.Path() / "NORTH.BIN", OldImage());
    ProcessResult r = RunProcess({kFtpcfg, "show", (folder.Path() / "north.bin").string()});
    EXPECT_EQ(r.iExitCode, 2) << Describe(r);
    EXPECT_NE(r.strErr.find("No such file or directory"), std::string::npos) << r.strErr;
}

TEST(CaseVariantTest, SeveralVariantsAreRefusedByName)
{
    testsupport::TempFolder folder;
    WriteFile(folder.Path() / "CFG_FTP.BIN", OldImage());
    WriteFile(folder.Path() / "cfg_ftp.bin", OldImage());
    for (const std::vector<std::string>& astrArgs :
         {std::vector<std::string>{kFtpcfg, "show", folder.String()}, MakeArgs(folder.String())}) {
        ProcessResult r = RunProcess(astrArgs);
        EXPECT_EQ(r.iExitCode, 2) << Describe(r);
        EXPECT_NE(r.strErr.find("CFG_FTP.BIN"), std::string::npos) << r.strErr;
        EXPECT_NE(r.strErr.find("cfg_ftp.bin"), std::string::npos) << r.strErr;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / CONFIG_FILE_NAME));
}

// The system calls of a save, in order, as strace sees them.
class CallOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/strace", X_OK) != 0)
            GTEST_SKIP() << "strace is not installed";
    }

    // The trace of one run: one call per line.
    std::vector<std::string> Trace(const std::vector<std::string>& astrArgs, ProcessResult* pResult)
    {
        std::filesystem::path log = m_folder.Path() / "trace.log";
        // LeakSanitizer cannot work in a traced process: leaks are checked elsewhere.
        std::vector<std::string> astrTraced = {
            "/usr/bin/env",
            "ASAN_OPTIONS=detect_leaks=0",
            "/usr/bin/strace",
            "-f",
            "-qq",
            "-s",
            "64",
            "-o",
            log.string(),
            "-e",
            "trace=openat,open,write,fsync,fdatasync,rename,renameat,renameat2,syncfs,close"};
        astrTraced.insert(astrTraced.end(), astrArgs.begin(), astrArgs.end());
        *pResult = RunProcess(astrTraced);
        std::vector<std::string> astrLines;
        std::istringstream in(ReadFile(log));
        for (std::string strLine; std::getline(in, strLine);)
            astrLines.push_back(strLine);
        std::filesystem::remove(log);
        return astrLines;
    }

    // Index of the first line at or after uFrom matching the pattern.
    static size_t Find(const std::vector<std::string>& astrLines, size_t uFrom, const std::string& strPattern,
                       std::smatch* pMatch = nullptr)
    {
        std::regex re(strPattern);
        for (size_t i = uFrom; i < astrLines.size(); ++i) {
            std::smatch match;
            if (std::regex_search(astrLines[i], match, re)) {
                if (pMatch)
                    *pMatch = match;
                return i;
            }
        }
        return std::string::npos;
    }

    testsupport::TempFolder m_folder;
};

TEST_F(CallOrderTest, MakeWritesSyncsRenamesSyncsTheFolderThenReports)
{
    std::filesystem::path card = m_folder.Path() / "card";
    std::filesystem::create_directory(card);
    ProcessResult r;
    std::vector<std::string> astrLines = Trace(MakeArgs(card.string()), &r);
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    std::string strAll;
    for (const std::string& str : astrLines)
        strAll += str + "\n";

    std::smatch match;
    size_t uOpen = Find(
        astrLines, 0,
        "openat\\(AT_FDCWD, \"[^\"]*/CFG_FTP\\.bin\\.[0-9a-f]{16}\\.tmp\", ([A-Z_|]+), 0600\\) = ([0-9]+)", &match);
    ASSERT_NE(uOpen, std::string::npos) << strAll;
    std::string strFlags = "|" + std::string(match[1]) + "|", strFd = match[2];
    for (const char* szFlag : {"|O_CREAT|", "|O_EXCL|", "|O_NOFOLLOW|", "|O_CLOEXEC|"})
        EXPECT_NE(strFlags.find(szFlag), std::string::npos) << szFlag << " missing: " << astrLines[uOpen];
    size_t uWrite = Find(astrLines, uOpen, "write\\(" + strFd + ", .*, 308\\) = 308");
    size_t uSync = Find(astrLines, uWrite, "fsync\\(" + strFd + "\\) += 0");
    size_t uRename = Find(astrLines, uSync, "rename(at2?)?\\(.*\\.tmp\", .*/CFG_FTP\\.bin\".*= 0");
    size_t uFolder =
        Find(astrLines, uRename,
             "openat\\(AT_FDCWD, \"[^\"]*/card\", O_RDONLY\\|O_CLOEXEC\\|O_DIRECTORY\\) += ([0-9]+)", &match);
    ASSERT_NE(uFolder, std::string::npos) << strAll;
    size_t uFolderSync = Find(astrLines, uFolder, "fsync\\(" + std::string(match[1]) + "\\) += 0");
    size_t uReport = Find(astrLines, 0, "write\\(1, \"Generate Success!");
    for (size_t u : {uWrite, uSync, uRename, uFolderSync, uReport})
        ASSERT_NE(u, std::string::npos) << strAll;
    EXPECT_LT(uFolderSync, uReport) << strAll;
}

TEST_F(CallOrderTest, BatchFlushesTheFileSystemOnceBeforeItsSummary)
{
    std::filesystem::path csv = m_folder.Path() / "devices.csv", out = m_folder.Path() / "out";
    WriteFile(csv, "name,type,server,port,user,password,dir\n"
                   "cam-1,ftp,s,21,u,p,\ncam-2,sftp,s,22,u,p,/up\ncam-3,ftp,s,21,u,p,\n");
    ProcessResult r;
    std::vector<std::string> astrLines = Trace({kFtpcfg, "batch", csv.string(), out.string()}, &r);
    ASSERT_EQ(r.iExitCode, 0) << Describe(r);
    std::string strAll;
    for (const std::string& str : astrLines)
        strAll += str + "\n";
    size_t uLastRename = std::string::npos;
    for (size_t u = 0; (u = Find(astrLines, u, "rename(at2?)?\\(.*\\.tmp\"")) != std::string::npos; ++u)
        uLastRename = u;
    size_t uSyncfs = Find(astrLines, 0, "syncfs\\([0-9]+\\) += 0");
    size_t uSummary = Find(astrLines, 0, "write\\(1, \"Wrote 3 ");
    ASSERT_NE(uLastRename, std::string::npos) << strAll;
    ASSERT_NE(uSyncfs, std::string::npos) << strAll;
    ASSERT_NE(uSummary, std::string::npos) << strAll;
    EXPECT_LT(uLastRename, uSyncfs) << strAll;
    EXPECT_LT(uSyncfs, uSummary) << strAll;
    EXPECT_EQ(Find(astrLines, uSyncfs + 1, "syncfs\\("), std::string::npos) << "one flush, not one per file";
    EXPECT_EQ(Find(astrLines, 0, "fsync\\("), std::string::npos) << "no flush per file";
}

} // namespace
