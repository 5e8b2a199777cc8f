// What the JSON input files (reach, unsteady) are read with: the place of a
// value named by its path of keys and indices, the first fault thrown to the
// top of the reader, and the checks of objects, keys and numbers, each file
// naming its faults by its own error kinds.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"

namespace velmora::jsonfile {

using Json = nlohmann::json;

// Where a value stands in the file: keys and indices from the top ("$"), an
// item of a list also by its name.
class Place {
public:
    Place key(std::string_view k) const;
    Place at(std::size_t index) const;
    Place named(const std::string& name) const;
    std::string text() const { return text_.empty() ? std::string(1, '$') : text_; }

private:
    std::string text_;
};

// The first fault found, thrown to the top of the reader, which gives it
// back as its file's problem.
struct Fault {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
};

[[noreturn]] void fault(ErrorKind kind, std::vector<std::string> details);
[[noreturn]] void fault(ErrorKind kind, const Place& place);

// The member key of object, or null where it has none.
const Json* find(const Json& object, std::string_view key);

// The kinds a file names its faults by.
struct FaultKinds {
    ErrorKind notJson;         // the byte where the text stops being JSON
    ErrorKind numberTooLarge;  // a number beyond a double; None: not JSON at byte 0
    ErrorKind duplicateKey;    // the place of the second
    ErrorKind tooDeep;         // maxDepth
    ErrorKind notObject, unknownKey, missingKey, notNumber;  // the place
    int maxDepth;
};

class Reader {
public:
    constexpr explicit Reader(const FaultKinds& kinds) : kinds_(kinds) {}

    // The document of text. Throws Fault for text that is not JSON, a key
    // given twice in one object (which the parser would silently take the
    // last of) and nesting deeper than maxDepth.
    Json parse(std::string_view text) const;

    // j, an object whose keys are among `allowed` (and "comment", which is
    // free).
    const Json& object(const Json& j, const Place& place, std::initializer_list<std::string_view> allowed) const;
    const Json& required(const Json& object, std::string_view key, const Place& place) const;
    // A finite number (a document from memory may hold one that is not).
    double number(const Json& j, const Place& place) const;
    std::optional<double> optionalNumber(const Json& object, std::string_view key, const Place& place) const;

private:
    FaultKinds kinds_;
};

}  // namespace velmora::jsonfile
