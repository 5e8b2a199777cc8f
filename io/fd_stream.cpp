#include "io/fd_stream.h"

#include <cerrno>

#include <unistd.h>

namespace velmora::io {
namespace {

constexpr std::size_t BUFFER = 1 << 16;

}  // namespace

FdStreamBuf::FdStreamBuf(int fd) : fd_(fd), buf_(BUFFER)
{
    setp(buf_.data(), buf_.data() + buf_.size());
}

bool FdStreamBuf::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FdStreamBuf::drain()
{
    const bool ok = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c)
{
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdStreamBuf::xsputn(const char* s, std::streamsize n)
{
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        traits_type::copy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // larger than what is left: out with the buffer, then straight through
    if (!drain() || !writeAll(s, size)) return 0;
    return n;
}

int FdStreamBuf::sync()
{
    return drain() ? 0 : -1;
}

}  // namespace velmora::io
