// A failure of what a front-end was given to read or write: the catalogue
// kind of the message and the detail that fills its "{}". The command line
// ends its run with it; the Python module raises its message.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/errors.h"

namespace velmora::io {

// The texts of a message with several "{}", in order.
struct Details {
    explicit Details(std::vector<std::string> texts) : values(std::move(texts)) {}
    std::vector<std::string> values;
};

class Failure : public std::runtime_error {
public:
    Failure(ErrorKind kind, std::string detail)
        : std::runtime_error(errorText(kind, Language::English, detail)), kind_(kind), detail_(std::move(detail))
    {
    }
    // A message with several "{}", filled in order; detail() is the first.
    Failure(ErrorKind kind, Details details)
        : std::runtime_error(errorText(kind, Language::English, details.values)),
          kind_(kind),
          detail_(details.values.empty() ? std::string() : details.values.front()),
          details_(std::move(details.values))
    {
    }
    ErrorKind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    std::string message(Language lang) const
    {
        return details_.empty() ? errorText(kind_, lang, detail_) : errorText(kind_, lang, details_);
    }

private:
    ErrorKind kind_;
    std::string detail_;
    std::vector<std::string> details_;
};

}  // namespace velmora::io
