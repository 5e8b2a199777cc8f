#include "io/removal_on_signal.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora::io {
namespace {

constexpr std::array<int, 4> SIGNALS{SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// A reach run writes a table, a drawing and a folder of drawings at once;
// room for more than any command asks.
constexpr int SLOTS = 16;

// Filled before a slot is armed and only read by the handler, so that the
// handler needs nothing but system calls.
char paths[SLOTS][PATH_MAX];
bool directories[SLOTS];
volatile std::sig_atomic_t armed[SLOTS];
bool installed = false;

// The handler's own removal of a directory of files: the directory's entries
// read by the system call itself, for opendir and readdir may allocate and
// are not safe in a handler.
void removeDirectory(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buf[4096];
        // unlinking while reading may skip entries; read again until nothing is removed
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(fd, 0, SEEK_SET);
            for (long n; (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0;) {
                for (long at = 0; at < n;) {
                    // struct linux_dirent64: inode, offset, record length, type, name
                    unsigned short length;
                    std::memcpy(&length, buf + at + 16, sizeof length);
                    const char* name = buf + at + 19;
                    const bool dot = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
                    if (!dot && ::unlinkat(fd, name, 0) == 0) removed = true;
                    at += length;
                }
            }
        }
        ::close(fd);
    }
    ::rmdir(path);
}

extern "C" void removeAndRaise(int signo)
{
    const int savedErrno = errno;
    for (int k = 0; k < SLOTS; ++k) {
        if (!armed[k]) continue;
        if (directories[k]) removeDirectory(paths[k]);
        else ::unlink(paths[k]);
    }
    // the default action once this handler returns and the signal is let through
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signo, &dfl, nullptr);
    ::raise(signo);
    errno = savedErrno;
}

void install()
{
    installed = true;
    for (int signo : SIGNALS) {
        struct sigaction old {};
        if (::sigaction(signo, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction act {};
        act.sa_handler = removeAndRaise;
        sigemptyset(&act.sa_mask);
        for (int other : SIGNALS) sigaddset(&act.sa_mask, other);
        ::sigaction(signo, &act, nullptr);
    }
}

sigset_t heldSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signo : SIGNALS) sigaddset(&set, signo);
    return set;
}

}  // namespace

int removeOnSignal(const std::string& path, bool directory)
{
    if (path.size() >= PATH_MAX) return -1;
    if (!installed) install();
    for (int k = 0; k < SLOTS; ++k) {
        if (armed[k]) continue;
        std::memcpy(paths[k], path.c_str(), path.size() + 1);
        directories[k] = directory;
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before the handler may read it
        armed[k] = 1;
        return k;
    }
    return -1;
}

void keepOnSignal(int slot)
{
    if (slot >= 0 && slot < SLOTS) armed[slot] = 0;
}

SignalsHeld::SignalsHeld()
{
    const sigset_t set = heldSet();
    ::sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalsHeld::~SignalsHeld()
{
    ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace velmora::io
