#include "workbench/surveyed_inputs.h"

#include <cmath>
#include <limits>

#include "io/failure.h"
#include "analysis/core/input_texts.h"
#include "workbench/study.h"

namespace velmora::workbench {
namespace {

// A box read by the rule of the six boxes: blank is nothing, a text that is
// not a finite number is the kind given.
struct Box {
    bool blank = true;
    bool ok = true;
    double value = 0;
};

Box readBox(const std::string& text)
{
    Box b;
    if (isBlankText(text)) return b;
    b.blank = false;
    const std::optional<double> v = strictNumber(text);
    b.ok = v && std::isfinite(*v);
    if (b.ok) b.value = *v;
    return b;
}

}  // namespace

TablePoints tablePoints(const std::vector<PointRow>& rows)
{
    TablePoints out;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PointRow& row = rows[r];
        if (isBlankText(row[0]) && isBlankText(row[1]) && isBlankText(row[2])) continue;
        const std::string line = std::to_string(r + 1);
        const auto fail = [&](ErrorKind kind) {
            out.error = kind;
            out.detail = line;
            return out;
        };
        if (out.file.points.size() == MAX_SURVEY_POINTS) return fail(ErrorKind::SurveyTooManyPoints);
        SurveyPoint p{nan, nan, nan};
        for (std::size_t c = 0; c < 2; ++c) {
            if (isBlankText(row[c])) return fail(ErrorKind::SurveyCoordinateMissing);
            const std::optional<double> v = strictNumber(row[c]);
            if (!v || !std::isfinite(*v)) return fail(ErrorKind::SurveyCoordinateNotFinite);
            (c == 0 ? p.station : p.elevation) = *v;
        }
        if (!isBlankText(row[2])) {
            const std::optional<double> v = strictNumber(row[2]);
            if (!v) return fail(ErrorKind::SurveyRoughnessNotPositive);
            p.n = *v;
            out.anyN = true;
        }
        out.file.points.push_back(p);
        out.file.lines.push_back(r + 1);
    }
    out.file.hasN = true;
    return out;
}

SurveyedRead readSurveyed(const io::SurveyedInputs& in)
{
    SurveyedRead out;
    const auto fail = [&](ErrorKind kind, std::string detail = {}) {
        out.error = kind;
        out.detail = std::move(detail);
        return out;
    };
    const Units& units = in.units == "us" ? US_UNITS : SI_UNITS;
    const Box n = readBox(in.n), Q = readBox(in.Q), i = readBox(in.i), g = readBox(in.g), alpha = readBox(in.alpha),
              left = readBox(in.bankLeft), right = readBox(in.bankRight);
    if (!n.ok) return fail(ErrorKind::UnreadableRoughness);
    if (!Q.ok) return fail(ErrorKind::UnreadableDischarge);
    if (!i.ok) return fail(ErrorKind::UnreadableSlope);
    if (!g.blank && !(g.ok && g.value > 0)) return fail(ErrorKind::InvalidGravity);
    if (!alpha.blank && !(alpha.ok && alpha.value > 0)) return fail(ErrorKind::InvalidAlpha, in.alpha);
    if (!n.blank && n.value == 0) return fail(ErrorKind::ZeroRoughness);
    if (!n.blank && !(n.value > 0)) return fail(ErrorKind::NegativeRoughness);

    TablePoints table = tablePoints(in.points);
    if (table.error != ErrorKind::None) return fail(table.error, table.detail);
    io::PointsFile file = std::move(table.file);
    if (!n.blank)
        for (SurveyPoint& p : file.points)
            if (std::isnan(p.n)) p.n = n.value;
    const bool anyN = table.anyN;
    file.hasN = true;  // blank cells have taken the box's n already
    SurveyedCase sc;
    try {
        sc.ground = io::surveyedGround(std::move(file), std::nullopt, false, units);
        sc.ground.uniformN = !anyN;
        if (!left.ok || !right.ok) return fail(ErrorKind::SurveyBanksOutside, left.ok ? in.bankRight : in.bankLeft);
        if (!left.blank || !right.blank) {
            const BankStations banks{left.blank ? sc.ground.points.front().station : left.value,
                                     right.blank ? sc.ground.points.back().station : right.value};
            io::divideAtBanks(sc.ground, banks, in.bankLeft + ", " + in.bankRight);
        }
    } catch (const io::Failure& f) {
        // the command line's hint names its option; the page has a box for it
        return fail(f.kind() == ErrorKind::SurveyRoughnessMissing ? ErrorKind::PointRoughnessMissing : f.kind(),
                    f.detail());
    }
    sc.c.Q = Q.blank ? 0 : Q.value;
    sc.hasQ = !Q.blank;
    sc.c.i = i.blank ? 0 : i.value;
    sc.c.g = g.blank ? units.gravity : g.value;
    sc.c.alpha = alpha.blank ? SURVEYED_DEFAULT_ALPHA : alpha.value;
    sc.deriveAlpha = in.alphaFromParts;
    out.value = std::move(sc);
    return out;
}

}  // namespace velmora::workbench
