#include "io/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/un.h>
#include <unistd.h>

#include "io/failure.h"
#include "io/removal_on_signal.h"

namespace velmora::io {
namespace {

// As the kernel counts them before it gives up on a path.
constexpr int MAX_LINKS = 40;

// The directory part with its slash, empty for a bare name.
std::string dirOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirOrDot(const std::string& dir)
{
    return dir.empty() ? std::string(".") : dir;
}

// "a/b/" is the directory b; "/" stays itself.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

void syncDirectory(const std::string& dir)
{
    const int fd = ::open(dirOrDot(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct Resolved {
    std::string path;
    bool exists = false;
    bool procLink = false;  // a descriptor link of /proc, left to the kernel
    struct stat st {};
};

// Follows symbolic links in the last component by hand, for the replacement
// must happen beside the file they lead to. Nothing for a path that cannot be
// followed safely.
bool resolve(const std::string& given, Resolved& out)
{
    std::string path = given;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            out.path = path;
            out.exists = false;
            return true;
        }
        out.path = path;
        out.exists = true;
        out.st = st;
        if (!S_ISLNK(st.st_mode)) return true;
        if (hops == MAX_LINKS) return false;

        const std::string dir = dirOrDot(dirOf(path));
        struct statfs fs {};
        if (::statfs(dir.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
            out.procLink = true;
            return true;
        }
        struct stat d {};
        if (::stat(dir.c_str(), &d) != 0) return false;
        const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
        if (shared && st.st_uid != ::geteuid() && st.st_uid != d.st_uid) return false;

        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return false;  // changed meanwhile
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : dirOf(path) + link;
    }
}

int connectTo(const std::string& socketPath)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t newFileMode()
{
    return 0666 & ~currentUmask();
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), out_(&buf_)
{
    Resolved r;
    if (path_.empty() || !resolve(path_, r)) unwritable();
    if (r.procLink) {
        openStream(path_, true);
    } else if (!r.exists || S_ISREG(r.st.st_mode)) {
        openReplacement(r.path, r.exists ? &r.st : nullptr);
    } else if (S_ISDIR(r.st.st_mode)) {
        unwritable();
    } else {
        openStream(r.path, false);
    }
    buf_.setFd(fd_);
}

void OutputFile::unwritable() const
{
    throw Failure(ErrorKind::OutputUnwritable, path_);
}

void OutputFile::openStream(const std::string& target, bool procLink)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        fd_ = connectTo(target);
    } else {
        // Blocks on a FIFO until a reader comes, as the shell's redirection does.
        fd_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (procLink ? O_APPEND : O_NOFOLLOW));
    }
    if (fd_ < 0) unwritable();
    if (!procLink && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {  // a file put there meanwhile
        ::close(fd_);
        fd_ = -1;
        unwritable();
    }
}

void OutputFile::openReplacement(const std::string& target, const void* oldStat)
{
    const auto* old = static_cast<const struct stat*>(oldStat);
    const std::string dir = dirOf(target);
    // the user's own right to write there, not only the process's
    if (::access(dirOrDot(dir).c_str(), W_OK | X_OK) != 0) unwritable();
    std::string pattern = dir + "." + baseOf(target) + ".XXXXXX";
    {
        SignalsHeld held;  // no moment with the file made but not yet removable
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) unwritable();
        temp_ = pattern;
        slot_ = removeOnSignal(temp_);
    }
    target_ = target;
    if (old) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) && ::fchown(fd_, old->st_uid, old->st_gid) != 0)
            (void)!::fchown(fd_, static_cast<uid_t>(-1), old->st_gid);
        ::fchmod(fd_, old->st_mode & 07777);
    } else {
        ::fchmod(fd_, newFileMode());
    }
}

OutputFile::~OutputFile()
{
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    keepOnSignal(slot_);
}

void OutputFile::finish()
{
    out_.flush();
    if (!out_) unwritable();
    const int fd = fd_;
    fd_ = -1;
    // on the disk before the name points at it, so that a power cut leaves the old file or the new
    if (!temp_.empty() && ::fsync(fd) != 0) {
        ::close(fd);
        unwritable();
    }
    if (::close(fd) != 0 && errno != EINTR) unwritable();
    finished_ = true;
}

void OutputFile::publish()
{
    if (!finished_) unwritable();
    if (temp_.empty()) {
        committed_ = true;
        return;
    }
    {
        SignalsHeld held;
        if (::rename(temp_.c_str(), target_.c_str()) != 0) unwritable();
        committed_ = true;
        keepOnSignal(slot_);
        slot_ = -1;
    }
    // and the rename itself
    const int dirFd = ::open(dirOrDot(dirOf(target_)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

Output::Output(const std::string& path, std::ostream& standardOutput, std::string stdoutName)
    : standard_(standardOutput), name_(path == "-" ? std::move(stdoutName) : path)
{
    if (path != "-") file_ = std::make_unique<OutputFile>(path);
}

void Output::finish()
{
    if (file_) {
        file_->finish();
        return;
    }
    standard_.flush();
    if (!standard_) throw Failure(ErrorKind::OutputUnwritable, name_);
}

void Output::publish()
{
    if (file_) file_->publish();
}

OutputDirectory::OutputDirectory(std::string path) : path_(std::move(path))
{
    Resolved r;
    if (path_.empty() || !resolve(withoutTrailingSlashes(path_), r) || r.procLink) unwritable(path_);
    target_ = r.path;
    existing_ = r.exists;
    if (existing_ && !S_ISDIR(r.st.st_mode)) unwritable(path_);
    // built inside an existing directory, for it may be a mount point; beside a new one
    const std::string home = existing_ ? target_ + "/" : dirOf(target_);
    if (::access(dirOrDot(home).c_str(), W_OK | X_OK) != 0) unwritable(path_);
    std::string pattern = home + "." + (existing_ ? std::string("velmora") : baseOf(target_)) + ".XXXXXX";
    {
        SignalsHeld held;
        if (!::mkdtemp(pattern.data())) unwritable(path_);
        temp_ = pattern;
        slot_ = removeOnSignal(temp_, true);
    }
    tempFd_ = ::open(temp_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (tempFd_ < 0) unwritable(path_);
    if (existing_) {
        targetFd_ = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (targetFd_ < 0) unwritable(path_);
    } else {
        ::fchmod(tempFd_, 0777 & ~currentUmask());
    }
}

void OutputDirectory::unwritable(const std::string& what) const
{
    throw Failure(ErrorKind::OutputUnwritable, what);
}

OutputDirectory::~OutputDirectory()
{
    if (!committed_ && !temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temp_, ec);
    }
    keepOnSignal(slot_);
    if (tempFd_ >= 0) ::close(tempFd_);
    if (targetFd_ >= 0) ::close(targetFd_);
}

void OutputDirectory::write(const std::string& name, std::string_view contents)
{
    const std::string shownName = path_ + (path_.ends_with('/') ? "" : "/") + name;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || finished_)
        unwritable(shownName);
    // a file it replaces keeps its mode and, where the process may give it, its owner
    struct stat old {};
    const bool replaces = targetFd_ >= 0 && ::fstatat(targetFd_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replaces && !S_ISREG(old.st_mode)) unwritable(shownName);
    const int fd = ::openat(tempFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) unwritable(shownName);
    names_.push_back(name);
    if (replaces) {
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        ::fchmod(fd, newFileMode());
    }
    FdStreamBuf buf(fd);
    std::ostream out(&buf);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    const bool written = static_cast<bool>(out) && ::fsync(fd) == 0;
    if (::close(fd) != 0 && errno != EINTR) unwritable(shownName);
    if (!written) unwritable(shownName);
}

void OutputDirectory::finish()
{
    // what came to the directory since each file was written: the same refusal, before any rename
    if (targetFd_ >= 0)
        for (const std::string& name : names_) {
            struct stat st {};
            if (::fstatat(targetFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
                unwritable(path_ + (path_.ends_with('/') ? "" : "/") + name);
        }
    syncDirectory(temp_);
    finished_ = true;
}

void OutputDirectory::publish()
{
    if (!finished_) unwritable(path_);
    SignalsHeld held;
    if (!existing_) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) unwritable(path_);
        committed_ = true;
        keepOnSignal(slot_);
        slot_ = -1;
        syncDirectory(dirOf(target_));
        return;
    }
    for (const std::string& name : names_)
        if (::renameat(tempFd_, name.c_str(), targetFd_, name.c_str()) != 0)
            unwritable(path_ + (path_.ends_with('/') ? "" : "/") + name);
    committed_ = true;
    ::rmdir(temp_.c_str());
    keepOnSignal(slot_);
    slot_ = -1;
    ::fsync(targetFd_);
}

RunOutputs::RunOutputs(std::ostream& standardOutput) : standard_(standardOutput) {}

Output& RunOutputs::add(const std::string& path)
{
    // a safety net under the commands' own checks, which name the options
    if (path != "-") {
        std::vector<NamedFile> files;
        for (const std::string& p : paths_) files.push_back({{}, p, false});
        files.push_back({{}, path, false});
        checkFilesDistinct(files);
        paths_.push_back(path);
    }
    outputs_.push_back(std::make_unique<Output>(path, standard_, STDOUT_NAME));
    return *outputs_.back();
}

OutputDirectory& RunOutputs::addDirectory(const std::string& path)
{
    directories_.push_back(std::make_unique<OutputDirectory>(path));
    return *directories_.back();
}

void RunOutputs::commit()
{
    for (const auto& o : outputs_) o->finish();
    for (const auto& d : directories_) d->finish();
    standard_.flush();
    if (!standard_) throw Failure(ErrorKind::OutputUnwritable, STDOUT_NAME);
    SignalsHeld held;
    for (const auto& o : outputs_) o->publish();
    for (const auto& d : directories_) d->publish();
}

namespace {

// What makes two names one file: the device and inode of a regular file, or
// of the directory where one would be made with the name it would get.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;  // for a file not made yet
    bool operator==(const FileIdentity&) const = default;
    auto operator<=>(const FileIdentity&) const = default;
};

std::optional<FileIdentity> regularFile(const struct stat& st)
{
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, {}};
}

std::optional<FileIdentity> identityOf(const NamedFile& f)
{
    struct stat st {};
    if (f.path == "-") {
        if (::fstat(f.input ? STDIN_FILENO : STDOUT_FILENO, &st) != 0) return std::nullopt;
        return regularFile(st);
    }
    if (f.input) {
        if (::stat(f.path.c_str(), &st) != 0) return std::nullopt;
        return regularFile(st);
    }
    // the file the output would replace, found as OutputFile finds it
    Resolved r;
    if (f.path.empty() || !resolve(f.path, r)) return std::nullopt;
    if (r.procLink) {
        if (::stat(f.path.c_str(), &st) != 0) return std::nullopt;
        return regularFile(st);
    }
    if (r.exists) return regularFile(r.st);
    if (::stat(dirOrDot(dirOf(r.path)).c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, baseOf(r.path)};
}

std::string shown(const NamedFile& f)
{
    if (f.option.empty()) return f.path;
    return f.option == STDOUT_NAME ? f.option : f.option + " " + f.path;
}

}  // namespace

void checkFilesDistinct(const std::vector<NamedFile>& files)
{
    // a folder of drawings names thousands: each looked up among those before it
    // (the first output and the first input of each identity, since two inputs may share one)
    std::map<FileIdentity, std::size_t> firstOutput, firstInput;
    for (std::size_t b = 0; b < files.size(); ++b) {
        const std::optional<FileIdentity> id = identityOf(files[b]);
        if (!id) continue;
        std::optional<std::size_t> a;
        if (const auto o = firstOutput.find(*id); o != firstOutput.end()) a = o->second;
        if (const auto i = firstInput.find(*id); !files[b].input && i != firstInput.end())
            a = a ? std::min(*a, i->second) : i->second;
        if (a) throw Failure(ErrorKind::SameFileTwice, shown(files[*a]) + ", " + shown(files[b]));
        (files[b].input ? firstInput : firstOutput).emplace(*id, b);
    }
}

}  // namespace velmora::io
