// A study: every page's inputs in one JSON file (UTF-8),
//
//   {"format": "velmora-study", "version": 1, "title": "...",
//    "pages": {"channel": {...}, "surveyed": {...}, ...}}
//
// Reading checks the frame here and each page's own keys through
// StudyReader, so that a damaged or foreign file is refused as a whole,
// naming what is wrong, before any page is changed. Keys this version does
// not know are passed over: a later minor release may add them. A version
// above STUDY_VERSION is refused. No Qt here: the command line or a test
// can read a study too.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"

namespace velmora::workbench {

inline constexpr std::string_view STUDY_FORMAT = "velmora-study";
inline constexpr int STUDY_VERSION = 1;
// Larger files are not studies anyone typed or saved.
inline constexpr std::size_t MAX_STUDY_BYTES = 64 * 1024 * 1024;

struct Study {
    std::string title;
    nlohmann::json pages = nlohmann::json::object();  // page key -> that page's inputs
};

// What is wrong with a file, as the catalogue says it.
struct StudyProblem {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
    explicit operator bool() const { return kind != ErrorKind::None; }
    std::string message(Language lang) const { return errorText(kind, lang, details); }
};

// Checks a page's inputs key by key; the first fault found is kept and the
// later checks do nothing. Paths are written "pages.channel.Q".
class StudyReader {
public:
    StudyReader(const nlohmann::json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // Each: fine when the key is absent (a page's default stands), a fault
    // when it is there with the wrong type.
    void text(std::string_view key);
    void number(std::string_view key);
    void boolean(std::string_view key);
    // A text that must be one of `values`.
    void choice(std::string_view key, std::initializer_list<std::string_view> values);
    // A list of rows, each a list of texts (a table's cells).
    void textTable(std::string_view key);
    // A key that must be present.
    void required(std::string_view key);

    const StudyProblem& problem() const { return problem_; }
    std::string pathOf(std::string_view key) const { return path_ + "." + std::string(key); }

private:
    const nlohmann::json* find(std::string_view key) const;
    void fail(ErrorKind kind, std::vector<std::string> details);

    const nlohmann::json& object_;
    std::string path_;
    StudyProblem problem_;
};

// The frame of a study from the file's text: format, version, title and
// pages (an object of objects). Each page's own keys are the page's to check.
struct StudyRead {
    Study study;
    StudyProblem problem;
};
StudyRead readStudyText(std::string_view text);

// The file read and its frame checked; StudyUnreadable naming the path where
// it cannot be read (or is too large to be a study).
StudyRead readStudyFile(const std::string& path);

// The text of a study: format and version first, pretty-printed, ending
// with a line end.
std::string studyText(const Study& study);

// A text from a page's inputs, "" where the key is absent or not a text.
std::string textOf(const nlohmann::json& object, std::string_view key, std::string_view fallback = {});

}  // namespace velmora::workbench
