// Faults that stop a write even for root: a small tmpfs that fills up, a
// read-only bind mount, the immutable file flag, a file-size limit in a child
// process. Each reports why it could not be set up, so the test can skip.
// Also: a folder's snapshot, and a child process's outcome in words.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "factory_config.h"
#include "process_launcher.h"
#include "record_image.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace faults {

inline std::string ErrorText(const char* szWhat)
{
    return std::string(szWhat) + ": " + std::strerror(errno);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& strBytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << strBytes;
}

// Mounts made by a test live in a mount namespace of the test process's own,
// so they vanish with it even if the test dies half-way.
inline std::string EnterPrivateMountNamespace()
{
    static std::string strError = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return ErrorText("unshare(CLONE_NEWNS)");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return ErrorText("making / private");
        return std::string();
    }();
    return strError;
}

// A mount over an existing folder for one scope. Error() is empty when it worked.
class ScopedMount {
public:
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount()
    {
        if (m_strError.empty())
            umount2(m_target.c_str(), MNT_DETACH);
    }
    const std::string& Error() const { return m_strError; }

    // A tmpfs of the given size (rounded up to pages by the kernel) and,
    // when nonzero, of at most that many files and folders, itself included.
    static std::unique_ptr<ScopedMount> Tmpfs(const std::filesystem::path& target, size_t uBytes, unsigned uInodes = 0)
    {
        std::unique_ptr<ScopedMount> pMount(new ScopedMount(target));
        if (!(pMount->m_strError = EnterPrivateMountNamespace()).empty())
            return pMount;
        std::string strOptions = "size=" + std::to_string(uBytes);
        if (uInodes)
            strOptions += ",nr_inodes=" + std::to_string(uInodes);
        if (mount("ftpconfig-fault", target.c_str(), "tmpfs", 0, strOptions.c_str()) != 0)
            pMount->m_strError = ErrorText("mount -t tmpfs");
        return pMount;
    }

    // The folder itself, bound onto itself read-only.
    static std::unique_ptr<ScopedMount> ReadOnly(const std::filesystem::path& target)
    {
        std::unique_ptr<ScopedMount> pMount(new ScopedMount(target));
        if (!(pMount->m_strError = EnterPrivateMountNamespace()).empty())
            return pMount;
        if (mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            pMount->m_strError = ErrorText("mount --bind");
            return pMount;
        }
        if (mount(nullptr, target.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            pMount->m_strError = ErrorText("remount read-only");
            umount2(target.c_str(), MNT_DETACH);
        }
        return pMount;
    }

private:
    explicit ScopedMount(std::filesystem::path target) : m_target(std::move(target)) {}

    std::filesystem::path m_target;
    std::string m_strError;
};

// The immutable flag (chattr +i) on a file or folder for one scope: nobody,
// root included, may change, rename over or delete it, or add to the folder.
class ScopedImmutable {
public:
    explicit ScopedImmutable(const std::filesystem::path& path) : m_path(path)
    {
        int iFlags = 0;
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            m_strError = ErrorText("open");
            return;
        }
        if (ioctl(fd, FS_IOC_GETFLAGS, &iFlags) != 0) {
            m_strError = ErrorText("FS_IOC_GETFLAGS");
        } else {
            iFlags |= FS_IMMUTABLE_FL;
            if (ioctl(fd, FS_IOC_SETFLAGS, &iFlags) != 0)
                m_strError = ErrorText("FS_IOC_SETFLAGS");
        }
        close(fd);
    }
    ~ScopedImmutable()
    {
        if (!m_strError.empty())
            return;
        int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        int iFlags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &iFlags) == 0) {
            iFlags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &iFlags);
        }
        if (fd >= 0)
            close(fd);
    }
    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;
    const std::string& Error() const { return m_strError; }

private:
    std::filesystem::path m_path;
    std::string m_strError;
};

// Fills the file system that holds the folder until not one more byte goes
// in, so that the next file written there meets a full medium. Returns an
// error text if filling failed for another reason.
inline std::string FillUp(const std::filesystem::path& folder)
{
    std::vector<char> achBlock(4096, 'F');
    // Smaller and smaller pieces, each in a file of its own, take what a
    // larger one left.
    for (unsigned u = 0; !achBlock.empty(); ++u, achBlock.resize(achBlock.size() / 2)) {
        std::filesystem::path filler = folder / ("filler-" + std::to_string(u));
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return errno == ENOSPC ? "" : ErrorText("creating a filler");
        ssize_t iWritten;
        while ((iWritten = write(fd, achBlock.data(), achBlock.size())) > 0) {
        }
        int iError = errno;
        close(fd);
        if (iWritten < 0 && iError != ENOSPC)
            return std::string("filling up: ") + std::strerror(iError);
    }
    return "";
}

// Programs run through the tests' one launcher.
using testsupport::ProcessOptions;
using testsupport::ProcessResult;
using testsupport::RunProcess;

// A process's outcome for a failure message.
inline std::string Describe(const ProcessResult& r)
{
    return "exit " + std::to_string(r.iExitCode) + " signal " + std::to_string(r.iSignal) + "\nout: " + r.strOut
           + "\nerr: " + r.strErr;
}

// A file as a camera would have it, with a spare server that a save must
// carry over.
inline std::string OldImage()
{
    FactoryConfig s = MakeFreshConfig();
    s.byReserved1 = 0xA5;
    s.byUrl1Enable = 1;
    std::strcpy(s.szUrl1, "spare.example.net");
    std::strcpy(s.szDebugUrl, "old.example.net");
    std::strcpy(s.szFtpServer, "old.example.net");
    std::strcpy(s.szFtpUser, "old-user");
    std::strcpy(s.szFtpPassword, "old-pw");
    return testsupport::EncodedImage<std::string>(s);
}

// Every regular file below a folder, with its bytes, by path relative to it.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string strRelative = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_regular_file()) {
            files[strRelative] = ReadFile(entry.path());
        } else {
            files[strRelative + "/"] = "";
        }
    }
    return files;
}

} // namespace faults
