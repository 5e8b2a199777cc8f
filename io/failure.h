// A failure of what a front-end was given to read or write: the catalogue
// kind of the message and the detail that fills its "{}". The command line
// ends its run with it; the Python module raises its message.
#pragma once

#include <stdexcept>
#include <string>

#include "errors.h"

namespace velmora::io {

class Failure : public std::runtime_error {
public:
    Failure(ErrorKind kind, std::string detail)
        : std::runtime_error(errorText(kind, Language::English, detail)), kind_(kind), detail_(std::move(detail))
    {
    }
    ErrorKind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    std::string message(Language lang) const { return errorText(kind_, lang, detail_); }

private:
    ErrorKind kind_;
    std::string detail_;
};

}  // namespace velmora::io
