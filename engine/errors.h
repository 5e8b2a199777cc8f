// Every error the program can report, with its Chinese and English text
// (listed in error_catalogue.def). The window, the command line and the
// Python module all take their messages from here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ErrorKind {
#define VELMORA_ERROR(name, number, key, chinese, english) name = number,
#include "engine/error_catalogue.def"
#undef VELMORA_ERROR
};

// Every kind, in the order of their numbers (which run from 0 without gaps).
std::span<const ErrorKind> errorKinds();

// The kind numbered `number`, if there is one.
std::optional<ErrorKind> errorKindFromNumber(long long number);

enum class Language { Chinese, English };

// The message for an error kind. "{}" in the text, where a kind has one, is
// replaced by detail (a file name, a line number, an option).
std::string errorText(ErrorKind kind, Language lang, std::string_view detail = {});

// The same for a message with several "{}", filled in order by details.
std::string errorText(ErrorKind kind, Language lang, const std::vector<std::string>& details);

// A short stable key for machine-readable output, e.g. "zero-roughness".
std::string_view errorKey(ErrorKind kind);

// Chinese when the environment's locale says so (LC_ALL, LC_MESSAGES, LANG).
Language languageFromEnvironment();

}  // namespace velmora
