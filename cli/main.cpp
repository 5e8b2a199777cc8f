#include <cerrno>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include "cli/app.h"

namespace {

// A standard descriptor the program was started without is taken by
// /dev/null opened the wrong way round: a file the program opens cannot get
// its number and receive what was meant for it, and using it still fails.
void holdClosedStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int held = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY));
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    holdClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    return velmora::cli::runApp(argc, argv, std::cin, std::cout, std::cerr);
}
