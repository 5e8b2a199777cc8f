#include "io/surveyed_input.h"

#include <cmath>

#include "io/failure.h"
#include "analysis/core/input_texts.h"

namespace velmora::io {
namespace {

// How near to the depth asked for the solved case's normal depth must come.
constexpr double DEPTH_REPRODUCED = 1e-6;

}  // namespace

SurveyedGround surveyedGround(PointsFile file, std::optional<double> n, bool anyN, const Units& units)
{
    if (anyN && file.hasN) throw Failure(ErrorKind::SurveyRoughnessNotUniform, {});
    if (file.hasN && n) throw Failure(ErrorKind::SurveyRoughnessTwice, {});
    if (anyN) {
        for (SurveyPoint& p : file.points) p.n = 1;
    } else if (n) {
        if (*n == 0) throw Failure(ErrorKind::ZeroRoughness, {});
        if (!(*n > 0) || !std::isfinite(*n)) throw Failure(ErrorKind::NegativeRoughness, {});
        for (SurveyPoint& p : file.points) p.n = *n;
    }
    const SurveyProblem problem = checkSurvey(file.points);
    if (!problem.ok()) {
        std::string detail;
        if (problem.kind == ErrorKind::SurveyTooFewPoints) detail = std::to_string(file.points.size());
        else if (problem.point < file.lines.size()) detail = std::to_string(file.lines[problem.point]);
        throw Failure(problem.kind, detail);
    }
    return {std::move(file.points), std::nullopt, !file.hasN, &units};
}

void divideAtBanks(SurveyedGround& ground, BankStations banks, std::string_view shown)
{
    if (!banksFit(ground.points, banks)) throw Failure(ErrorKind::SurveyBanksOutside, std::string(shown));
    ground.banks = banks;
}

BankStations banksFromText(std::string_view text)
{
    const std::string_view t = trimmedText(text);
    const auto comma = t.find(',');
    const std::optional<double> left = strictNumber(t.substr(0, comma));
    const std::optional<double> right =
        comma == std::string_view::npos ? std::nullopt : strictNumber(t.substr(comma + 1));
    if (!left || !right)
        throw Failure(ErrorKind::UsageError, "--banks " + std::string(text) + " (two stations: --banks L,R)");
    return {*left, *right};
}

std::shared_ptr<const SurveyedSection> sectionOf(const SurveyedGround& ground, bool deriveAlpha)
{
    return std::make_shared<const SurveyedSection>(ground.points, ground.banks, deriveAlpha, *ground.units);
}

SurveyedInverse solveSurveyedFor(const SurveyedGround& ground, bool deriveAlpha, Unknown what, double depth,
                                 const SectionCase& c)
{
    SurveyedInverse out;
    out.c = c;
    const auto failed = [&](ErrorKind e) {
        out.error = e;
        return out;
    };
    if (what == Unknown::SectionParameter) return failed(ErrorKind::InvalidArgument);
    if (what == Unknown::Roughness && !ground.uniformN) return failed(ErrorKind::SurveyRoughnessNotUniform);
    if (!(depth > 0) || !std::isfinite(depth)) return failed(ErrorKind::DepthNotPositive);
    const auto positiveQ = [&] { return c.Q == 0 ? ErrorKind::ZeroDischarge : ErrorKind::NegativeDischarge; };

    // n found on the section of n = 1, whose conveyance is n times the real
    // one; in the ground's units, so that n comes out as typed
    SurveyedGround ground1;
    if (what == Unknown::Roughness) {
        ground1 = ground;
        for (SurveyPoint& p : ground1.points) p.n = 1;
    }
    const auto section = sectionOf(what == Unknown::Roughness ? ground1 : ground, deriveAlpha);
    const double K = section->at(depth).K;
    switch (what) {
    case Unknown::Slope:
        if (!(c.Q > 0)) return failed(positiveQ());
        out.value = (c.Q / K) * (c.Q / K);
        out.c.i = out.value;
        out.section = section;
        break;
    case Unknown::Discharge:
        if (!(c.i > 0)) return failed(ErrorKind::FlatOrAdverseSlope);
        out.value = K * std::sqrt(c.i);
        out.c.Q = out.value;
        out.section = section;
        break;
    default:
        if (!(c.i > 0)) return failed(ErrorKind::FlatOrAdverseSlope);
        if (!(c.Q > 0)) return failed(positiveQ());
        out.value = K * std::sqrt(c.i) / c.Q;
        for (SurveyPoint& p : ground1.points) p.n = out.value;
        out.section = sectionOf(ground1, deriveAlpha);
        break;
    }
    out.solution = solveSection(*out.section, out.c);
    if (!out.solution.ok()) return failed(out.solution.error);
    for (double h : out.solution.normals)
        if (std::fabs(h - depth) <= DEPTH_REPRODUCED) return out;
    return failed(ErrorKind::DepthNotReproduced);
}

}  // namespace velmora::io
