// The inputs of the 天然断面 page as the study keeps them, read into a case
// the library solves: the 流量曲线 page takes the same section from them, so
// both pages read it by this one rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "analysis/sections/section_case.h"
#include "io/study_file.h"
#include "io/surveyed_input.h"

namespace velmora::workbench {

// The default energy coefficient, as the command line takes it.
inline constexpr double SURVEYED_DEFAULT_ALPHA = 1.05;

// A points table row as typed: station, elevation, n.
using PointRow = std::array<std::string, 3>;

struct SurveyedCase {
    io::SurveyedGround ground;
    SectionCase c;              // Q is 0 where none is given
    bool deriveAlpha = true;    // a divided section takes alpha from its parts
    bool hasQ = false;
    std::shared_ptr<const SurveyedSection> section() const { return io::sectionOf(ground, deriveAlpha); }
};

struct SurveyedRead {
    std::optional<SurveyedCase> value;
    ErrorKind error = ErrorKind::None;
    std::string detail;  // the "{}" of the message: a row, counted from 1
};

// The points of the table's rows, n NaN where its cell is blank (file.lines:
// the rows, counted from 1), or the first fault: a coordinate missing or not
// a finite number, an n that is not a number, too many points.
struct TablePoints {
    io::PointsFile file;
    bool anyN = false;  // some row has its own n
    ErrorKind error = ErrorKind::None;
    std::string detail;
};
TablePoints tablePoints(const std::vector<PointRow>& rows);

// The case of the page's inputs: points (blank n cells take the box "n"),
// bank stations (a blank one is the end station; both blank: undivided),
// Q, i (blank: 0, no normal depth), g (blank: the units'), alpha (blank:
// 1.05), "alphaFromParts" and "units". The first fault as the catalogue
// names it, the row counted from 1 as the table shows it.
SurveyedRead readSurveyed(const io::SurveyedInputs& inputs);

}  // namespace velmora::workbench
