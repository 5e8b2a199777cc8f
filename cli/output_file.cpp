#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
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
#include "cli/removal_on_signal.h"

namespace velmora::cli {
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

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

RunOutputs::RunOutputs(std::ostream& standardOutput) : standard_(standardOutput) {}

Output& RunOutputs::add(const std::string& path)
{
    outputs_.push_back(std::make_unique<Output>(path, standard_, STDOUT_NAME));
    return *outputs_.back();
}

void RunOutputs::commit()
{
    for (const auto& o : outputs_) o->finish();
    standard_.flush();
    if (!standard_) throw Failure(ErrorKind::OutputUnwritable, STDOUT_NAME);
    for (const auto& o : outputs_) o->publish();
}

namespace {

// What makes two names one file: the device and inode of a regular file, or
// of the directory where one would be made with the name it would get.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;  // for a file not made yet
    bool operator==(const FileIdentity&) const = default;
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
    return f.option == STDOUT_NAME ? f.option : f.option + " " + f.path;
}

}  // namespace

void checkFilesDistinct(const std::vector<NamedFile>& files)
{
    std::vector<std::optional<FileIdentity>> ids;
    for (const NamedFile& f : files) ids.push_back(identityOf(f));
    for (std::size_t b = 1; b < files.size(); ++b)
        for (std::size_t a = 0; a < b; ++a)
            if (ids[a] && ids[b] && *ids[a] == *ids[b] && !(files[a].input && files[b].input))
                throw Failure(ErrorKind::SameFileTwice, shown(files[a]) + ", " + shown(files[b]));
}

}  // namespace velmora::cli
