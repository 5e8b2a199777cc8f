#include "analysis/channel/rating.h"

#include <limits>

#include "analysis/channel/flow.h"
#include "analysis/channel/inverse.h"
#include "engine/solver.h"

namespace velmora {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void fillFlow(RatingRow& row, const CalcState& s)
{
    const FlowState f = describeFlow(s, row.h0);
    row.V = f.V;
    row.Fr = f.Fr;
}

}  // namespace

std::vector<double> linearRange(double from, double to, int steps)
{
    std::vector<double> values;
    if (steps < 0 || steps > MAX_RATING_STEPS) return values;
    values.reserve(steps + 1);
    values.push_back(from);
    for (int k = 1; k < steps; ++k) values.push_back(from + (to - from) * k / steps);
    if (steps > 0) values.push_back(to);
    return values;
}

std::vector<RatingRow> ratingByDischarge(const CalcState& s, double from, double to, int steps)
{
    std::vector<RatingRow> rows;
    for (double Q : linearRange(from, to, steps)) {
        CalcState c = s;
        c.Q = Q;
        RatingRow row{Q, NaN, NaN, NaN, NaN, mmx(c)};
        if (row.ok()) {
            row.hk = c.hk;
            if (c.i > 0) {
                row.h0 = c.h0;
                fillFlow(row, c);
            } else {
                row.error = ErrorKind::FlatOrAdverseSlope;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<RatingRow> ratingByDepth(const CalcState& s, double from, double to, int steps)
{
    std::vector<RatingRow> rows;
    for (double h : linearRange(from, to, steps)) {
        const InverseResult r = solveForNormalDepth(s, Unknown::Discharge, h);
        RatingRow row{NaN, h, NaN, NaN, NaN, r.error};
        if (row.ok()) {
            row.Q = r.value;
            row.hk = r.solved.hk;
            fillFlow(row, r.solved);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<RatingRow> ratingByDischarge(const CalcState& s, const SectionFactory& geometry, double from, double to,
                                         int steps)
{
    std::vector<RatingRow> rows;
    const std::unique_ptr<Section> section = geometry(s);  // the discharge does not shape it
    for (double Q : linearRange(from, to, steps)) {
        CalcState c = s;
        c.Q = Q;
        RatingRow row{Q, NaN, NaN, NaN, NaN, solveOnSection(c, *section)};
        if (row.ok()) {
            row.hk = c.hk;
            if (c.i > 0) {
                row.h0 = c.h0;
                const FlowState f = describeFlow(*section, c, c.h0);
                row.V = f.V;
                row.Fr = f.Fr;
            } else {
                row.error = ErrorKind::FlatOrAdverseSlope;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<RatingRow> ratingByDepth(const CalcState& s, const SectionFactory& geometry, double from, double to,
                                     int steps)
{
    std::vector<RatingRow> rows;
    const std::unique_ptr<Section> section = geometry(s);
    for (double h : linearRange(from, to, steps)) {
        const InverseResult r = solveForNormalDepth(s, geometry, Unknown::Discharge, h);
        RatingRow row{NaN, h, NaN, NaN, NaN, r.error};
        if (row.ok()) {
            row.Q = r.value;
            row.hk = r.solved.hk;
            const FlowState f = describeFlow(*section, r.solved, h);
            row.V = f.V;
            row.Fr = f.Fr;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace velmora
