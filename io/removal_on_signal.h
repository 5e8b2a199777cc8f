// Temporary files and directories that must not outlive the process: when
// SIGINT, SIGTERM, SIGHUP or SIGPIPE ends it, they are removed and the process then ends by the
// same signal with its default action, so the caller sees the usual status
// (128 + the signal's number in a shell). A signal the process was started
// with ignored stays ignored.
#pragma once

#include <string>

#include <signal.h>

namespace velmora::io {

// Registers a path to remove (the handlers are installed on the first call);
// returns its slot, or -1 when every slot is taken or the path too long. A
// directory is emptied of the files in it (it holds no directories of its
// own) and then removed.
int removeOnSignal(const std::string& path, bool directory = false);

// The path is no longer to be removed.
void keepOnSignal(int slot);

// Holds the signals above back for as long as it lives, so that a rename and
// the keepOnSignal after it happen together.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;  // the mask before
};

}  // namespace velmora::io
