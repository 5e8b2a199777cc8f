#include "analysis/channel/all_depths.h"

#include <cmath>

#include "analysis/sections/section_solver.h"

namespace velmora {
namespace {

// Beyond this a number is taken for a typing slip rather than a channel.
constexpr double LARGEST_INPUT = 1e15;

}  // namespace

ErrorKind checkSectionCase(const SectionCase& c)
{
    if (std::isnan(c.Q) || std::fabs(c.Q) > LARGEST_INPUT) return ErrorKind::NumberTooLarge;
    if (c.Q == 0) return ErrorKind::ZeroDischarge;
    if (c.Q < 0) return ErrorKind::NegativeDischarge;
    if (!std::isfinite(c.i) || std::fabs(c.i) > LARGEST_INPUT) return ErrorKind::NumberTooLarge;
    if (!(c.alpha > 0) || !std::isfinite(c.alpha)) return ErrorKind::InvalidAlpha;
    return ErrorKind::None;
}

SectionSolution solveSection(const Section& section, const SectionCase& c)
{
    SectionSolution s;
    s.error = checkSectionCase(c);
    if (!s.ok()) return s;
    s.criticals = energyMinima(section, c.Q, c.g, c.alpha);
    if (s.criticals.empty()) {
        s.error = ErrorKind::NoPhysicalSolution;
        return s;
    }
    s.critical = leastEnergy(s.criticals);
    for (const EnergyMinimum& m : s.criticals) {
        const double K = section.at(m.depth).K;
        s.slopes.push_back(c.Q * c.Q / (K * K));
    }
    s.ik = s.slopes[s.critical];
    if (c.i > 0) {
        s.normals = normalDepths(section, c.Q, c.i);
        if (s.normals.empty()) s.error = ErrorKind::NoPhysicalSolution;
    }
    return s;
}

FlowState flowAt(const Section& section, double h, const SectionCase& c)
{
    FlowState f = flowThrough(section.at(h), h, c.Q);
    f.Fr = energyFroudeNumber(section, h, c.Q, c.g, c.alpha);
    f.E = specificEnergy(section, h, c.Q, c.g, c.alpha);
    return f;
}

SlopeRegime slopeRegimeOf(double i, double ik)
{
    CalcState s;
    s.i = i;
    s.ik = ik;
    return slopeRegime(s);
}

namespace {

RatingRow rowFor(const Section& section, SectionCase c, double Q)
{
    RatingRow row;
    row.Q = Q;
    row.h0 = row.hk = row.V = row.Fr = NAN;
    c.Q = Q;
    const SectionSolution s = solveSection(section, c);
    if (!s.criticals.empty()) row.hk = s.hk();
    if (!s.ok()) {
        row.error = s.error;
        return row;
    }
    if (!s.hasNormal()) {
        row.error = ErrorKind::FlatOrAdverseSlope;
        return row;
    }
    row.h0 = s.h0();
    const FlowState f = flowAt(section, row.h0, c);
    row.V = f.V;
    row.Fr = f.Fr;
    return row;
}

}  // namespace

std::vector<RatingRow> sectionRatingByDischarge(const Section& section, const SectionCase& c, double from, double to,
                                                int steps)
{
    std::vector<RatingRow> rows;
    for (double Q : linearRange(from, to, steps)) rows.push_back(rowFor(section, c, Q));
    return rows;
}

std::vector<RatingRow> sectionRatingByDepth(const Section& section, const SectionCase& c, double from, double to,
                                            int steps)
{
    std::vector<RatingRow> rows;
    for (double h : linearRange(from, to, steps)) {
        RatingRow row;
        row.h0 = h;
        row.Q = row.hk = row.V = row.Fr = NAN;
        if (!(c.i > 0)) {
            row.error = ErrorKind::FlatOrAdverseSlope;
        } else if (!(h > 0)) {
            row.error = ErrorKind::DepthNotPositive;
        } else {
            SectionCase at = c;
            at.Q = section.at(h).K * std::sqrt(c.i);
            const SectionSolution s = solveSection(section, at);
            row.Q = at.Q;
            if (!s.criticals.empty()) row.hk = s.hk();
            if (!s.ok()) {
                row.error = s.error;
            } else {
                const FlowState f = flowAt(section, h, at);
                row.V = f.V;
                row.Fr = f.Fr;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace velmora
