// The points of a surveyed section from a CSV file: a header naming the
// columns station and elevation and optionally n (any order, any case,
// blanks around names ignored), then one point per line, left to right. A
// byte-order mark and blank lines are passed over. The command line's
// --points and the Python module's SurveyedSection.from_csv read it alike.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "analysis/sections/surveyed_section.h"

namespace velmora::io {

struct PointsFile {
    std::vector<SurveyPoint> points;  // n is NaN where the file has no n column or the cell is blank
    std::vector<std::size_t> lines;   // the line of each point, counted from 1
    bool hasN = false;                // the file has an n column
};

// Reads the points. Throws Failure with the line as detail for a missing
// coordinate (SurveyCoordinateMissing), one that is not a finite number
// (SurveyCoordinateNotFinite), an n that is not a number
// (SurveyRoughnessNotPositive), a row of the wrong field count
// (CsvFieldCount), a point past MAX_SURVEY_POINTS (SurveyTooManyPoints), and
// for a header without station and elevation, with an unknown or repeated
// column (SurveyPointsHeader naming it). The reader's own failures pass
// through. Whether the points make a section is checkSurvey's business.
PointsFile readPoints(std::istream& in, const std::string& name);

// The same from a file; Failure(InputUnreadable) when it cannot be opened.
PointsFile readPointsFile(const std::string& path);

// The points as readPoints reads them back exactly: the header
// "station,elevation,n" (without n where withN is false), one line per
// point, each number in its shortest text that reads back to it, a blank
// cell for an n that is NaN.
std::string pointsText(const std::vector<SurveyPoint>& points, bool withN);

}  // namespace velmora::io
