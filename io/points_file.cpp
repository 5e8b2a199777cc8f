#include "io/points_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "io/csv.h"
#include "io/failure.h"
#include "analysis/core/input_texts.h"

namespace velmora::io {
namespace {

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool blankRecord(const Record& r)
{
    for (std::size_t k = 0; k < r.size(); ++k)
        if (!isBlankText(r[k])) return false;
    return true;
}

}  // namespace

PointsFile readPoints(std::istream& in, const std::string& name)
{
    CsvReader reader(in, name);
    Record r;
    while (reader.next(r) && blankRecord(r)) {
    }
    if (r.empty() || blankRecord(r)) throw Failure(ErrorKind::SurveyPointsHeader, name);

    constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
    std::array<std::size_t, 3> column{NONE, NONE, NONE};  // station, elevation, n
    constexpr std::array<std::string_view, 3> NAMES{"station", "elevation", "n"};
    for (std::size_t k = 0; k < r.size(); ++k) {
        const std::string field = lowered(trimmedText(r[k]));
        const auto at = std::find(NAMES.begin(), NAMES.end(), field);
        if (at == NAMES.end() || column[static_cast<std::size_t>(at - NAMES.begin())] != NONE) {
            // a short printable name is shown; anything else (a binary file) by the file's name
            const std::string_view shown = trimmedText(r[k]);
            const bool printable = shown.size() <= 40 && std::all_of(shown.begin(), shown.end(), [](char c) {
                                       return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
                                   });
            throw Failure(ErrorKind::SurveyPointsHeader, printable && !shown.empty() ? std::string(shown) : name);
        }
        column[static_cast<std::size_t>(at - NAMES.begin())] = k;
    }
    if (column[0] == NONE || column[1] == NONE) throw Failure(ErrorKind::SurveyPointsHeader, name);
    const std::size_t width = r.size();

    PointsFile out;
    out.hasN = column[2] != NONE;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    while (reader.next(r)) {
        if (blankRecord(r)) continue;
        const std::string line = std::to_string(reader.line());
        if (r.size() != width) throw Failure(ErrorKind::CsvFieldCount, line);
        if (out.points.size() == MAX_SURVEY_POINTS) throw Failure(ErrorKind::SurveyTooManyPoints, line);
        SurveyPoint p{nan, nan, nan};
        for (std::size_t c = 0; c < 2; ++c) {
            // survey data are read strictly: a stray unit or letter is an error
            const std::string_view text = r[column[c]];
            if (isBlankText(text)) throw Failure(ErrorKind::SurveyCoordinateMissing, line);
            const std::optional<double> v = strictNumber(text);
            if (!v || !std::isfinite(*v)) throw Failure(ErrorKind::SurveyCoordinateNotFinite, line);
            (c == 0 ? p.station : p.elevation) = *v;
        }
        if (out.hasN) {
            const std::string_view text = r[column[2]];
            if (!isBlankText(text)) {
                const std::optional<double> n = strictNumber(text);
                if (!n) throw Failure(ErrorKind::SurveyRoughnessNotPositive, line);
                p.n = *n;
            }
        }
        out.points.push_back(p);
        out.lines.push_back(reader.line());
    }
    return out;
}

PointsFile readPointsFile(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw Failure(ErrorKind::InputUnreadable, path);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Failure(ErrorKind::InputUnreadable, path);
    return readPoints(file, path);
}

std::string pointsText(const std::vector<SurveyPoint>& points, bool withN)
{
    std::string out = withN ? "station,elevation,n\n" : "station,elevation\n";
    for (const SurveyPoint& p : points) {
        appendCsvNumber(out, p.station);
        out += ',';
        appendCsvNumber(out, p.elevation);
        if (withN) {
            out += ',';
            if (!std::isnan(p.n)) appendCsvNumber(out, p.n);
        }
        out += '\n';
    }
    return out;
}

}  // namespace velmora::io
