// An output stream over a file descriptor, so that a file is written through
// the very descriptor it was created or opened with.
#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

namespace velmora::io {

class FdStreamBuf : public std::streambuf {
public:
    explicit FdStreamBuf(int fd = -1);
    FdStreamBuf(const FdStreamBuf&) = delete;
    FdStreamBuf& operator=(const FdStreamBuf&) = delete;
    void setFd(int fd) { fd_ = fd; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes it all, across short writes and interruptions; false on an error.
    bool writeAll(const char* data, std::size_t size);
    bool drain();

    int fd_;
    std::vector<char> buf_;
};

}  // namespace velmora::io
