#include "atomic_file.h"

#include <cstdio>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "failure.h"

namespace velmora::cli {
namespace {

// The mode a newly created file gets: the target's own when it exists,
// otherwise read-write for all less the process's umask.
mode_t modeFor(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target))
{
    const std::size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = dir + "." + base + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = ::mkstemp(path.data());
    if (fd < 0) throw Failure(ErrorKind::OutputUnwritable, target_);
    temp_ = path.data();
    ::fchmod(fd, modeFor(target_));
    ::close(fd);
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        std::remove(temp_.c_str());
        throw Failure(ErrorKind::OutputUnwritable, target_);
    }
}

AtomicFile::~AtomicFile()
{
    if (committed_) return;
    if (out_.is_open()) out_.close();
    std::remove(temp_.c_str());
}

void AtomicFile::commit()
{
    out_.flush();
    out_.close();
    if (out_.fail() || std::rename(temp_.c_str(), target_.c_str()) != 0)
        throw Failure(ErrorKind::OutputUnwritable, target_);
    committed_ = true;
}

}  // namespace velmora::cli
