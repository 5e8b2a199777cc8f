#include "analysis/structures/orifice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <span>
#include <utility>

#include "analysis/structures/structure_common.h"

namespace velmora::analysis {

using namespace laws;

namespace {

constexpr double THIN_PLATE_MU = 0.62;
// Small orifices have their height below a tenth of the head.
constexpr double SMALL_ORIFICE_RATIO = 10;

}  // namespace

std::optional<StructureFlow> checkOrifice(const OrificeInput& in)
{
    if (auto f = checkCommon(in.common)) return f;
    if (!given(in.area) && !given(in.diameter)) return failure(ErrorKind::StructureInputMissing, {double(MissingAreaOrDiameter)});
    if (auto f = checkCoefficients({in.area, in.diameter, in.mu}, {})) return f;
    return std::nullopt;
}

Orifice::Orifice(OrificeInput in) : in_(std::move(in)) {}

namespace {

struct OrificeShape {
    double area, height;
};

OrificeShape shapeOf(const OrificeInput& in)
{
    const double area = given(in.area) ? in.area : std::numbers::pi * in.diameter * in.diameter / 4;
    return {area, in.diameter};
}

// The regime, mu and the classification of an orifice at head H.
StructureFlow orificeFlow(const OrificeInput& in, double H, double tw, double& mu, double& A, bool& submerged)
{
    StructureFlow f;
    const OrificeShape s = shapeOf(in);
    A = s.area;
    mu = given(in.mu) ? in.mu : THIN_PLATE_MU;
    if (given(s.height) && H < s.height / 2) return failure(ErrorKind::OrificeTopOutOfWater, {H, s.height / 2});
    if (given(tw) && tw >= H) return failure(ErrorKind::StructureTailwaterAboveHead, {tw, H});
    // Free while the tailwater stays below the centre, drowned (the level
    // difference z drives it) once it covers the top of the opening; in
    // between, the tailwater above the centre takes its height off the head,
    // which joins the two published laws without a step.
    const double cover = given(s.height) ? s.height / 2 : 0;
    submerged = given(tw) && tw > 0;
    f.regime = !submerged ? "free" : tw >= cover ? "submerged" : "transition";
    f.coefficients.push_back({"mu", mu});
    f.coefficients.push_back({"A", A});
    if (given(s.height)) f.coefficients.push_back({"H_over_d", H / s.height});
    if (submerged) f.coefficients.push_back({"z", H - tw});
    return f;
}

}  // namespace

StructureFlow Orifice::atHead(double H, double tw) const
{
    if (auto f = checkOrifice(in_)) return *f;
    if (!positiveFinite(H)) return failure(ErrorKind::StructureDimensionInvalid, {H});
    double mu = 0, A = 0;
    bool submerged = false;
    StructureFlow f = orificeFlow(in_, H, tw, mu, A, submerged);
    if (f.error) return f;
    f.head = H;
    f.tailwater = tw;
    f.Q = mu * A * std::sqrt(2 * in_.common.g * (submerged ? H - tw : H));
    overflowIsError(f);
    if (f.error) f.Q = NaN;
    return f;
}

StructureFlow Orifice::atDischarge(double Q, double tw) const
{
    if (auto f = checkOrifice(in_)) return *f;
    if (!positiveFinite(Q)) return failure(ErrorKind::StructureDimensionInvalid, {Q});
    const OrificeShape s = shapeOf(in_);
    const double mu = given(in_.mu) ? in_.mu : THIN_PLATE_MU;
    const double v = Q / (mu * s.area);
    const double drop = v * v / (2 * in_.common.g);
    // the tailwater above the centre adds to the head what it takes off the fall
    const double H = given(tw) && tw > 0 ? tw + drop : drop;
    StructureFlow f = atHead(H, tw);
    if (!f.error) f.Q = Q;
    return f;
}

}  // namespace velmora::analysis
