#include "analysis/sections/polygon_roots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/core/math_policy.h"
#include "analysis/sections/polygon_parts.h"

// How no root can hide. Between two break depths each part's A, B and P are
// polynomials in the depth, and over any range of depths (across breaks too)
// A, B and P of every part lie between their values at the range's two ends,
// since none of them falls as the water rises. Evaluating the searched
// function with those ranges in place of numbers (interval arithmetic) gives
// a range that holds every value the function takes there. A range of depths
// whose range of values leaves out zero holds no root, however the ground
// runs inside it. Otherwise it is halved (at a break depth while it spans
// some, so whole runs of pieces are cleared at once); within one piece, where
// the rates dB/dh and dP/dh are fixed, the slope of the function is bounded
// the same way, and where that range leaves out zero the function is
// monotone: the signs at the ends tell whether there is exactly one root,
// which TOMS 748 then closes. At each break the function's values just below
// and just above are compared as well, since B and P may jump there.
//
// Only a range narrower than MIN_WIDTH of its depth is taken as its ends
// tell without such a proof: two roots closer than that may count as one, or
// as none. So are all ranges still open once MAX_SPLITS halvings are spent,
// which no section met in testing comes near: it keeps a degenerate one from
// taking forever. Where no part holds water (below a slot of no width at the
// lowest point) there is nothing to find. Rounding is not directed (Boost's
// interval type would switch the rounding mode at every operation, dearer
// than the whole search may be): a pair of roots the function passes by
// less than its rounding error may be missed.

namespace velmora {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double MIN_WIDTH = 1e-10;
constexpr int MAX_SPLITS = 100000;
// E on the two sides of a break differing by less than this fraction is
// taken for one value: the two sides are computed from different tables.
constexpr double ENERGY_JUMP = 1e-12;
constexpr double OPEN_TOP_LIMIT = 1e6;
// A range reaching down this many times closer to zero depth than its top is
// halved in log depth, where the elements go as powers of the depth.
constexpr double GEOMETRIC_SPLIT = 16;

// The closed range [lo, hi]. What meets 0 * infinity or infinity - infinity,
// or divides by a range holding zero, is the whole line, which leaves out
// nothing.
struct Interval {
    double lo = 0, hi = 0;
    Interval() = default;
    Interval(double x) : lo(x), hi(x) {}
    Interval(double a, double b) : lo(a), hi(b) {}
};

const Interval WHOLE_LINE{-INF, INF};

Interval operator+(Interval a, Interval b) { return {a.lo + b.lo, a.hi + b.hi}; }
Interval operator-(Interval a, Interval b) { return {a.lo - b.hi, a.hi - b.lo}; }
Interval operator*(Interval a, Interval b)
{
    const double p = a.lo * b.lo, q = a.lo * b.hi, r = a.hi * b.lo, s = a.hi * b.hi;
    if (std::isnan(p + q + r + s)) return WHOLE_LINE;
    return {std::min({p, q, r, s}), std::max({p, q, r, s})};
}
Interval operator/(Interval a, Interval b)
{
    if (!(b.lo > 0) && !(b.hi < 0)) return WHOLE_LINE;
    return a * Interval{1 / b.hi, 1 / b.lo};
}

bool leavesOutZero(Interval x) { return x.lo > 0 || x.hi < 0; }

// A range of values with the range of their slope against depth.
struct Sloped {
    Interval v, d;
    Sloped() = default;
    Sloped(double c) : v(c), d(0.0) {}
    Sloped(Interval value, Interval slope) : v(value), d(slope) {}
};

Sloped operator+(const Sloped& a, const Sloped& b) { return {a.v + b.v, a.d + b.d}; }
Sloped operator-(const Sloped& a, const Sloped& b) { return {a.v - b.v, a.d - b.d}; }
Sloped operator*(const Sloped& a, const Sloped& b) { return {a.v * b.v, a.v * b.d + a.d * b.v}; }
Sloped operator/(const Sloped& a, const Sloped& b)
{
    const Interval q = a.v / b.v;
    return {q, (a.d - q * b.d) / b.v};
}

// x^(2/3) of a depth-like (not negative) quantity
double pow23(double x) { return twoThirdsPower(x); }
Interval pow23(Interval x) { return {twoThirdsPower(std::max(x.lo, 0.0)), twoThirdsPower(x.hi)}; }
Sloped pow23(const Sloped& x)
{
    // (2/3) x^(-1/3), falling in x
    const Interval slope{2 / (3 * std::cbrt(x.v.hi)), 2 / (3 * std::cbrt(std::max(x.v.lo, 0.0)))};
    return {pow23(x.v), slope * x.d};
}

// The hydraulic radius A / P of a part, over a range no more than `cap`, the
// depth of the part's deepest water.
double radius(double A, double P, double) { return A / P; }
Interval radius(Interval A, Interval P, double cap)
{
    const Interval r = A / P;
    return {std::max(r.lo, 0.0), std::min(r.hi, cap)};
}
Sloped radius(const Sloped& A, const Sloped& P, double cap)
{
    const Interval r = radius(A.v, P.v, cap);
    return {r, (A.d - r * P.d) / P.v};
}

// One part's elements as the searched functions take them: numbers at a
// depth, ranges over a range of depths.
template <class T>
struct PartInput {
    T A, B, P, dP;
    double invN = 0, cap = 0;
};

// Each part's terms of dE/dh, and the sums of K and S over the parts after
// it, kept between evaluations.
template <class T>
struct PartTerms {
    std::vector<T> R, kappa, rho, K, S, laterK, laterS;
};

enum class Target {
    Conveyance,  // K - Q / sqrt(i)
    Energy,      // dE/dh
};

class Search {
public:
    Search(const Section& section, Target target, double Q, double param, double channelAlpha);
    std::vector<SignChange> run(bool risingOnly);

private:
    struct Edge {
        double h = 0;
        std::vector<PartState> s;
        double f = 0;
    };

    template <class T>
    T evaluate(const std::vector<PartInput<T>>& in) const;
    // Whether a part counts over a range whose top state is `top`: where E
    // takes only the section's A and B, a level stretch at the very top
    // counts with its width.
    bool wet(const PartState& top) const { return top.A > 0 || (!byParts() && top.B > 0); }
    // Whether dE/dh takes the parts one by one (alpha from two or more wet
    // parts) or only the section's A and B.
    bool byParts() const { return target_ == Target::Conveyance || parts_.derivesAlpha(); }

    Edge edgeAt(double h) const;
    // f at depth h0 + t on the piece whose state at h0 is `base`
    double valueOn(const PartState* base, double t) const;
    void span(std::size_t i, std::size_t j, const Edge& lo, const Edge& hi);
    bool spanLeavesOutZero(const Edge& lo, const Edge& hi);
    void piece(const Edge& lo, const Edge& hi, bool last);
    void minimumAtBreak(const Edge& lo, const Edge& hi, double fBelow);
    double energyOn(const PartState* base, double t, double h) const;
    void within(const Edge& base, double a, double b, double fa, double fb);
    void close(const Edge& base, double a, double b, double fa, double fb);

    const Section& section_;
    const PolygonParts& parts_;
    Target target_;
    std::size_t count_;
    std::vector<double> invN_, bottom_;
    double q_ = 0;         // Q / sqrt(i)
    double c0_ = 0;        // Q^2 / (2 g)
    double oneAlpha_ = 0;  // alpha Q^2 / g of a section taken whole
    bool risingOnly_ = false;
    int splits_ = 0;
    std::vector<double> edges_;
    std::vector<SignChange> found_;
    template <class T>
    PartTerms<T>& terms() const;
    mutable PartTerms<double> pointTerms_;
    mutable PartTerms<Interval> rangeTerms_;
    mutable PartTerms<Sloped> slopeTerms_;
    mutable std::vector<PartInput<double>> pointIn_;
    std::vector<PartInput<Interval>> rangeIn_;
    std::vector<PartInput<Sloped>> slopeIn_;
    std::vector<double> least_, greatest_;
    std::vector<std::size_t> wetParts_;
};

template <>
PartTerms<double>& Search::terms<double>() const
{
    return pointTerms_;
}
template <>
PartTerms<Interval>& Search::terms<Interval>() const
{
    return rangeTerms_;
}
template <>
PartTerms<Sloped>& Search::terms<Sloped>() const
{
    return slopeTerms_;
}

Search::Search(const Section& section, Target target, double Q, double param, double channelAlpha)
    : section_(section), parts_(*section.polygonParts()), target_(target), count_(parts_.partCount())
{
    for (std::size_t j = 0; j < count_; ++j) {
        invN_.push_back(1 / parts_.partRoughness(j));
        bottom_.push_back(parts_.partBottom(j));
    }
    if (target == Target::Conveyance) {
        q_ = Q / std::sqrt(param);
    } else {
        c0_ = Q * Q / (2 * param);
        // a section in one part takes the channel's alpha; a divided one
        // deriving its own has 1 while the water stands in one part only
        oneAlpha_ = (parts_.derivesAlpha() ? 1 : channelAlpha) * Q * Q / param;
    }
    least_.resize(count_);
    greatest_.resize(count_);
}

// K - Q / sqrt(i), or dE/dh. With alpha derived, E = h + c0 S / K^3 where
// S = sum A^3 / (n^3 P^2) and K = sum A^(5/3) P^(-2/3) / n over the wet parts;
// per part dS/dh = rho (3B - 2 R dP) and dK/dh = kappa (5B - 2 R dP) / 3 with
// R = A / P, rho = R^2 / n^3 and kappa = R^(2/3) / n, so
// dE/dh = 1 + c0 N / K^4 with N = K dS/dh - 3 S dK/dh. A part's own terms in
// dP cancel in N (S_j kappa_j = K_j rho_j): left out, they cannot swamp the
// bounds where a nearly level stretch makes dP huge. So, with K' and S' the
// sums over the other parts,
// N = sum_j [B_j (3 K rho_j - 5 S kappa_j) + 2 dP_j R_j (kappa_j S' - rho_j K')].
// Written in R, no term divides by a part's area, which starts from zero
// where the part starts to flood.
template <class T>
T Search::evaluate(const std::vector<PartInput<T>>& in) const
{
    if (target_ == Target::Conveyance) {
        T K(0.0);
        for (const PartInput<T>& x : in) K = K + x.A * pow23(radius(x.A, x.P, x.cap)) * T(x.invN);
        return K - T(q_);
    }
    if (!parts_.derivesAlpha() || in.size() == 1) {
        T A(0.0), B(0.0);
        for (const PartInput<T>& x : in) A = A + x.A, B = B + x.B;
        return T(1.0) - T(oneAlpha_) * B / (A * A * A);
    }
    PartTerms<T>& w = terms<T>();
    const std::size_t n = in.size();
    w.R.resize(n), w.kappa.resize(n), w.rho.resize(n), w.K.resize(n), w.S.resize(n);
    w.laterK.assign(n + 1, T(0.0)), w.laterS.assign(n + 1, T(0.0));
    for (std::size_t k = n; k-- > 0;) {
        const PartInput<T>& x = in[k];
        w.R[k] = radius(x.A, x.P, x.cap);
        w.kappa[k] = pow23(w.R[k]) * T(x.invN);
        w.rho[k] = w.R[k] * w.R[k] * T(x.invN * x.invN * x.invN);
        w.K[k] = x.A * w.kappa[k];
        w.S[k] = x.A * w.rho[k];
        w.laterK[k] = w.laterK[k + 1] + w.K[k];
        w.laterS[k] = w.laterS[k + 1] + w.S[k];
    }
    const T K = w.laterK[0], S = w.laterS[0];
    T N(0.0), earlierK(0.0), earlierS(0.0);
    for (std::size_t k = 0; k < n; ++k) {
        const PartInput<T>& x = in[k];
        const T otherK = earlierK + w.laterK[k + 1], otherS = earlierS + w.laterS[k + 1];
        N = N + x.B * (T(3.0) * K * w.rho[k] - T(5.0) * S * w.kappa[k]) +
            T(2.0) * x.dP * w.R[k] * (w.kappa[k] * otherS - w.rho[k] * otherK);
        earlierK = earlierK + w.K[k];
        earlierS = earlierS + w.S[k];
    }
    const T K2 = K * K;
    return T(1.0) + T(c0_) * N / (K2 * K2);
}

Search::Edge Search::edgeAt(double h) const
{
    Edge e{h, std::vector<PartState>(count_), 0};
    parts_.partStates(h, e.s.data());
    e.f = valueOn(e.s.data(), 0);
    return e;
}

double Search::valueOn(const PartState* base, double t) const
{
    pointIn_.clear();
    for (std::size_t j = 0; j < count_; ++j) {
        const PartState& s = base[j];
        const double A = s.A + s.B * t + s.dB * t * t / 2, B = s.B + s.dB * t;
        if (!wet({A, B, 0, 0, 0})) continue;
        pointIn_.push_back({A, B, s.P + s.dP * t, s.dP, invN_[j], INF});
    }
    return evaluate(pointIn_);
}

bool changes(double a, double b) { return (a < 0) != (b < 0) && !std::isnan(a) && !std::isnan(b); }

std::vector<SignChange> Search::run(bool risingOnly)
{
    risingOnly_ = risingOnly;
    std::vector<double> breaks = section_.breakDepths();
    double top = section_.maxDepth();
    const bool open = !std::isfinite(top);
    if (open) {
        top = std::max(1.0, breaks.empty() ? 1.0 : 2 * breaks.back());
        while (top < OPEN_TOP_LIMIT && !(edgeAt(top).f > 0)) top *= 2;
    }
    const double bottom = top * 1e-12;
    edges_ = {bottom};
    for (double b : breaks)
        if (b > bottom && b < top) edges_.push_back(b);
    edges_.push_back(open ? top : top * (1 - 1e-12));

    found_.clear();
    splits_ = 0;
    span(0, edges_.size() - 1, edgeAt(edges_.front()), edgeAt(edges_.back()));
    return found_;
}

// The depths edges_[i] to edges_[j].
void Search::span(std::size_t i, std::size_t j, const Edge& lo, const Edge& hi)
{
    if (j == i + 1) {
        piece(lo, hi, j + 1 == edges_.size());
        return;
    }
    if (spanLeavesOutZero(lo, hi)) return;
    const std::size_t k = (i + j) / 2;
    const Edge mid = edgeAt(edges_[k]);
    span(i, k, lo, mid);
    span(k, j, mid, hi);
}

bool Search::spanLeavesOutZero(const Edge& lo, const Edge& hi)
{
    if (changes(lo.f, hi.f)) return false;
    // where E jumps, a minimum need not be where dE/dh changes sign
    if (target_ == Target::Energy && parts_.derivesAlpha() && parts_.perimeterJumpsWithin(lo.h, hi.h)) return false;
    rangeIn_.clear();
    wetParts_.clear();
    for (std::size_t j = 0; j < count_; ++j) {
        const PartState &a = lo.s[j], &b = hi.s[j];
        if (!wet(b)) continue;
        rangeIn_.push_back({{a.A, b.A}, {a.B, b.B}, {a.P, b.P}, 0.0, invN_[j], hi.h - bottom_[j]});
        wetParts_.push_back(j);
    }
    // the rates of the perimeters count only in E with alpha from two parts or more
    if (target_ == Target::Energy && parts_.derivesAlpha() && rangeIn_.size() > 1) {
        parts_.perimeterRates(lo.h, hi.h, least_.data(), greatest_.data());
        for (std::size_t k = 0; k < rangeIn_.size(); ++k)
            rangeIn_[k].dP = {least_[wetParts_[k]], greatest_[wetParts_[k]]};
    }
    return rangeIn_.empty() || leavesOutZero(evaluate(rangeIn_));
}

// One piece, from the break depth lo up to the next, hi: within it, then
// across hi, where B and P may jump.
void Search::piece(const Edge& lo, const Edge& hi, bool last)
{
    const double fBelow = valueOn(lo.s.data(), hi.h - lo.h);
    within(lo, lo.h, hi.h, lo.f, fBelow);
    if (last) return;
    if (target_ == Target::Energy) {
        minimumAtBreak(lo, hi, fBelow);
    } else if (changes(fBelow, hi.f) && !parts_.perimeterJumpsWithin(std::nextafter(hi.h, 0.0), hi.h)) {
        // K crosses at the break itself; where a perimeter jumps there, K
        // jumps past Q / sqrt(i) and no depth carries Q
        found_.push_back({hi.h, fBelow < 0});
    }
}

// A minimum of E at the break depth hi.h, where E may jump (alpha derived
// from the parts, a level stretch going under) and dE/dh may jump (the
// width). Where E is continuous, a minimum is where dE/dh turns from
// falling to rising. Where it jumps down, the break is a minimum if E rises
// above it. Where it jumps up, E falling towards the break has its least
// value just below it, and that depth is the minimum: the water about to
// spill onto the level stretch.
void Search::minimumAtBreak(const Edge& lo, const Edge& hi, double fBelow)
{
    const double below = energyOn(lo.s.data(), hi.h - lo.h, hi.h), above = energyOn(hi.s.data(), 0, hi.h);
    if (!(std::fabs(above - below) > ENERGY_JUMP * above)) {
        if (fBelow < 0 && hi.f >= 0) found_.push_back({hi.h, true});
    } else if (above < below) {
        if (hi.f >= 0) found_.push_back({hi.h, true});
    } else if (fBelow < 0) {
        found_.push_back({std::nextafter(hi.h, 0.0), true});
    }
}

// E at depth h = h0 + t on the piece whose state at h0 is `base`.
double Search::energyOn(const PartState* base, double t, double h) const
{
    double A = 0, K = 0, S = 0;
    int wetParts = 0;
    for (std::size_t j = 0; j < count_; ++j) {
        const PartState& s = base[j];
        const double a = s.A + s.B * t + s.dB * t * t / 2, P = s.P + s.dP * t;
        A += a;
        if (!(a > 0)) continue;
        ++wetParts;
        const double R = a / P, invN = invN_[j];
        K += a * twoThirdsPower(R) * invN;
        S += a * R * R * invN * invN * invN;
    }
    if (!parts_.derivesAlpha() || wetParts == 1) return h + oneAlpha_ / (2 * A * A);
    return h + c0_ * S / (K * K * K);
}

// [a, b] inside the piece whose lowest state is base; fa, fb the function
// there (fb on this piece, below any jump at b).
void Search::within(const Edge& base, double a, double b, double fa, double fb)
{
    const bool change = changes(fa, fb);
    const double ta = a - base.h, tb = b - base.h;
    if (!change) {
        rangeIn_.clear();
        slopeIn_.clear();
        for (std::size_t j = 0; j < count_; ++j) {
            const PartState& s = base.s[j];
            const double Aa = s.A + s.B * ta + s.dB * ta * ta / 2, Ab = s.A + s.B * tb + s.dB * tb * tb / 2;
            const double Ba = s.B + s.dB * ta, Bb = s.B + s.dB * tb;
            if (!wet({Ab, Bb, 0, 0, 0})) continue;
            const Interval A{Aa, Ab}, B{Ba, Bb}, P{s.P + s.dP * ta, s.P + s.dP * tb};
            rangeIn_.push_back({A, B, P, s.dP, invN_[j], b - bottom_[j]});
            slopeIn_.push_back({{A, B}, {B, s.dB}, {P, s.dP}, s.dP, invN_[j], b - bottom_[j]});
        }
        if (rangeIn_.empty() || leavesOutZero(evaluate(rangeIn_))) return;
    } else {
        slopeIn_.clear();
        for (std::size_t j = 0; j < count_; ++j) {
            const PartState& s = base.s[j];
            const double Aa = s.A + s.B * ta + s.dB * ta * ta / 2, Ab = s.A + s.B * tb + s.dB * tb * tb / 2;
            const double Ba = s.B + s.dB * ta, Bb = s.B + s.dB * tb;
            if (!wet({Ab, Bb, 0, 0, 0})) continue;
            const Interval B{Ba, Bb};
            slopeIn_.push_back(
                {{{Aa, Ab}, B}, {B, s.dB}, {{s.P + s.dP * ta, s.P + s.dP * tb}, s.dP}, s.dP, invN_[j], b - bottom_[j]});
        }
    }
    if (slopeIn_.empty()) return;
    const Sloped f = evaluate(slopeIn_);
    if (!change && leavesOutZero(f.v)) return;
    const bool rising = f.d.lo > 0, falling = f.d.hi < 0;
    if (falling && risingOnly_) return;
    if (rising || falling || b - a <= MIN_WIDTH * b || ++splits_ > MAX_SPLITS) {
        if (change) close(base, a, b, fa, fb);
        return;
    }
    const double m = b > GEOMETRIC_SPLIT * a ? std::sqrt(a * b) : a + (b - a) / 2;
    const double fm = valueOn(base.s.data(), m - base.h);
    within(base, a, m, fa, fm);
    within(base, m, b, fm, fb);
}

// The root in [a, b], where f changes sign once, closed by TOMS 748 to a
// relative width of SECTION_ROOT_TOLERANCE. Its errors (a bracket that is
// none, which cannot come from here) are ignored rather than thrown: the
// middle of the bracket is taken then.
void Search::close(const Edge& base, double a, double b, double fa, double fb)
{
    if (risingOnly_ && !(fa < 0)) return;
    std::uintmax_t maxIter = 200;
    const auto tol = [](double x, double y) { return std::fabs(y - x) <= SECTION_ROOT_TOLERANCE * std::fabs(x); };
    const auto fn = [&](double h) { return valueOn(base.s.data(), h - base.h); };
    const auto r = boost::math::tools::toms748_solve(fn, a, b, fa, fb, tol, maxIter, NO_THROW_POLICY);
    const double root = (r.first + r.second) / 2;
    found_.push_back({std::isfinite(root) ? root : (a + b) / 2, fa < 0});
}

}  // namespace

std::vector<SignChange> polygonConveyanceChanges(const Section& section, double Q, double i)
{
    return Search(section, Target::Conveyance, Q, i, 1).run(false);
}

std::vector<double> polygonEnergyMinima(const Section& section, double Q, double g, double channelAlpha)
{
    std::vector<double> depths;
    for (const SignChange& c : Search(section, Target::Energy, Q, g, channelAlpha).run(true))
        depths.push_back(c.depth);
    return depths;
}

}  // namespace velmora
