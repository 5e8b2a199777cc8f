#include "cli/removal_on_signal.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace velmora::cli {
namespace {

constexpr std::array<int, 4> SIGNALS{SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// A table run writes two files at once.
constexpr int SLOTS = 4;

// Filled before a slot is armed and only read by the handler, so that the
// handler needs nothing but unlink.
char paths[SLOTS][PATH_MAX];
volatile std::sig_atomic_t armed[SLOTS];
bool installed = false;

extern "C" void removeAndRaise(int signo)
{
    const int savedErrno = errno;
    for (int k = 0; k < SLOTS; ++k)
        if (armed[k]) ::unlink(paths[k]);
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

int removeOnSignal(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    if (!installed) install();
    for (int k = 0; k < SLOTS; ++k) {
        if (armed[k]) continue;
        std::memcpy(paths[k], path.c_str(), path.size() + 1);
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

}  // namespace velmora::cli
