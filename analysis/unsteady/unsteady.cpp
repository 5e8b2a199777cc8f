#include "analysis/unsteady/unsteady.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmora {

double Hydrograph::at(double t) const
{
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    auto it = std::upper_bound(points.begin(), points.end(), t,
                               [](double v, const std::pair<double, double>& p) { return v < p.first; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    const double w = (t - a.first) / (b.first - a.first);
    return a.second + w * (b.second - a.second);
}

UnsteadyGeometry UnsteadyGeometry::prismatic(SectionTable section, double length, double slope, std::size_t cells)
{
    if (cells == 0 || !(length > 0)) throw std::invalid_argument("prismatic geometry");
    UnsteadyGeometry g;
    g.length = length;
    g.tables.push_back(std::move(section));
    g.cellTable.assign(cells, 0);
    g.bed.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) g.bed[i] = -slope * g.x(i);
    return g;
}

bool settleSteady(UnsteadyInput& in, double Q)
{
    const UnsteadyGeometry& geo = in.geometry;
    const std::size_t n = geo.cells();
    in.depth.assign(n, 0);
    in.discharge.assign(n, Q);
    // a first guess: the critical depth of Q, or deeper where the bed's own
    // slope runs it at its normal depth, under the level the foot holds
    const double slope = n > 1 ? (geo.bed.front() - geo.bed.back()) / (geo.x(n - 1) - geo.x(0)) : 0;
    double footLevel = -std::numeric_limits<double>::infinity();
    if (in.downstream.kind == UnsteadyBoundaryKind::Level) footLevel = in.downstream.series.at(0);
    if (in.downstream.kind == UnsteadyBoundaryKind::Depth) footLevel = geo.bed.back() + in.downstream.series.at(0);
    for (std::size_t i = 0; i < n; ++i) {
        const SectionTable& t = geo.table(i);
        double lo = 0, hi = 1e-3;
        auto crit = [&](double h) { return Q * Q * t.width(h) - in.g * std::pow(t.area(h), 3); };
        while (crit(hi) > 0 && hi < 1e6) hi *= 2;
        for (int k = 0; k < 100; ++k) ((crit((lo + hi) / 2) > 0) ? lo : hi) = (lo + hi) / 2;
        double h = hi;
        if (slope > 0 && !t.frictionless()) {
            const double K = Q / std::sqrt(slope);
            double a = 0, b = 1e-3;
            while (t.conveyance(b) < K && b < 1e6) b *= 2;
            for (int k = 0; k < 100; ++k) ((t.conveyance((a + b) / 2) < K) ? a : b) = (a + b) / 2;
            h = std::max(h, b);
        }
        in.depth[i] = std::max(h, footLevel - geo.bed[i]);
    }
    UnsteadyInput run = in;
    run.upstream.kind = UnsteadyBoundaryKind::Discharge;
    run.upstream.series.points = {{0.0, Q}};
    run.lateral.clear();
    run.outputTimes.clear();
    run.stations.clear();
    double c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SectionTable& t = geo.table(i);
        const double A = t.area(in.depth[i]), b = t.width(in.depth[i]);
        if (A > 0 && b > 0) c = std::max(c, std::sqrt(in.g * A / b));
    }
    // A quarter of a crossing per round, so that a start that is already
    // nearly steady (uniform flow in a prismatic channel) costs little; as
    // many rounds in all as 40 of four crossings.
    run.duration = geo.length / std::max(c, 1e-6) / 4;
    constexpr double STILL = 1e-6 / 16;
    for (int round = 0; round < 640; ++round) {
        run.outputTimes = {run.duration};
        UnsteadyResult r = runUnsteady(run);
        const UnsteadyProfile& p = r.profiles.back();
        double worst = 0, moved = 0, movedQ = 0, deepest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            worst = std::max(worst, std::abs(p.Q[i] - Q));
            moved = std::max(moved, std::abs(p.h[i] - run.depth[i]));
            movedQ = std::max(movedQ, std::abs(p.Q[i] - run.discharge[i]));
            deepest = std::max(deepest, p.h[i]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            run.depth[i] = p.h[i];
            run.discharge[i] = p.Q[i];
        }
        const double scale = std::max(Q, 1e-12);
        if (worst <= 1e-6 * scale || (moved <= STILL * deepest && movedQ <= STILL * scale)) {
            in.depth = run.depth;
            in.discharge = run.discharge;
            return true;
        }
    }
    in.depth = run.depth;
    in.discharge = run.discharge;
    return false;
}

double ritterPeakDischarge(double g, double width, double h0)
{
    return 8.0 / 27.0 * std::sqrt(g * h0 * h0 * h0) * width;
}

namespace {

// Depths below this fraction of the largest initial or boundary depth carry
// no velocity: a film that thin is at rest on the bed.
constexpr double DRY_FRACTION = 1e-10;

inline double minmod(double a, double b)
{
    if (a * b <= 0) return 0;
    return std::abs(a) < std::abs(b) ? a : b;
}

inline double vanLeer(double a, double b)
{
    const double p = a * b;
    return p > 0 ? 2 * p / (a + b) : 0;
}

// One side of a face: its depth, level, velocity and bed.
struct FaceState {
    double h = 0, eta = 0, u = 0, z = 0;
};

struct Flux {
    double mass = 0, momL = 0, momR = 0;  // the momentum seen by the cell left and right of the face
};

class Solver {
public:
    Solver(const UnsteadyInput& in) : in_(in), geo_(in.geometry), n_(geo_.cells()), dx_(geo_.dx()), g_(in.g)
    {
        tab_.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) tab_[i] = &geo_.table(i);
        h_.resize(n_), eta_.resize(n_), u_.resize(n_), c_.resize(n_);
        sh_.resize(n_), seta_.resize(n_), su_.resize(n_);
        pr_.resize(n_), pl_.resize(n_);
        hint_.assign(n_, 0);
        fm_.resize(n_ + 1), fl_.resize(n_ + 1), fr_.resize(n_ + 1);
        lateralCell_.reserve(in.lateral.size());
        for (const auto& l : in.lateral) {
            double c = std::floor(l.x / dx_);
            lateralCell_.push_back(static_cast<std::size_t>(std::clamp(c, 0.0, static_cast<double>(n_ - 1))));
        }
        double scale = 0;
        for (double h : in.depth) scale = std::max(scale, h);
        for (const auto& p : in.upstream.series.points) scale = std::max(scale, std::abs(p.second));
        for (const auto& p : in.downstream.series.points) scale = std::max(scale, std::abs(p.second));
        hDry_ = DRY_FRACTION * (scale > 0 ? scale : 1);
    }

    // The level, velocity and celerity of cell i whose depth h_[i] is
    // current; a film too thin to move loses its discharge.
    void primitive(std::size_t i, double A, double& Q)
    {
        const double h = h_[i];
        eta_[i] = geo_.bed[i] + h;
        if (h > hDry_) {
            u_[i] = Q / A;
            const double b = tab_[i]->width(h);
            c_[i] = b > 0 ? std::sqrt(g_ * A / b) : 0;
        } else {
            u_[i] = 0;
            Q = 0;
            c_[i] = 0;
        }
    }

    // The depth, level and velocity of every cell from its area and discharge.
    void primitives(const std::vector<double>& A, std::vector<double>& Q)
    {
        for (std::size_t i = 0; i < n_; ++i) {
            h_[i] = tab_[i]->depth(A[i], hint_[i]);
            primitive(i, A[i], Q[i]);
        }
    }

    // The end of a stage: negative areas emptied, friction applied over dt,
    // implicitly, and the primitives of the new state.
    void frictionAndPrimitives(std::vector<double>& a, std::vector<double>& q, double dt)
    {
        for (std::size_t i = 0; i < n_; ++i) {
            if (a[i] < 0) a[i] = 0;
            const SectionTable& tb = *tab_[i];
            const double h = tb.depth(a[i], hint_[i]);
            h_[i] = h;
            if (!(a[i] > 0)) {
                q[i] = 0;
            } else if (!tb.frictionless()) {
                const double K = tb.conveyance(h);
                if (!(K > 0)) {
                    q[i] = 0;
                } else {
                    // Q + c |Q| Q = Q* solved exactly, c = dt g A / K^2: a uniform
                    // flow is then a fixed point of each stage, whatever the step.
                    const double c = dt * g_ * a[i] / (K * K);
                    q[i] = 2 * q[i] / (1 + std::sqrt(1 + 4 * c * std::abs(q[i])));
                }
            }
            primitive(i, a[i], q[i]);
        }
    }

    double maxSpeed() const
    {
        double s = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            if (!(h_[i] > hDry_)) continue;
            s = std::max(s, std::abs(u_[i]) + c_[i]);
        }
        return s;
    }

    // dA/dt and dQ/dt at time t for the state whose primitives are current;
    // the boundary mass fluxes (into the reach at the top, out at the foot).
    void rates(double t, std::vector<double>& dA, std::vector<double>& dQ, double& inTop, double& outFoot)
    {
        // limited slopes; first order in a cell at or next to a dry one, and at the ends
        for (std::size_t i = 0; i < n_; ++i) {
            if (!(h_[i] > hDry_)) {
                sh_[i] = seta_[i] = su_[i] = 0;
                continue;
            }
            if (i == 0 || i + 1 == n_) {
                // An end cell takes its level and depth slopes from its one
                // neighbour, so that its faces follow a sloping bed; a first-
                // order end would put a step of half a cell's fall into the
                // bed there.
                const std::size_t k = i == 0 ? 1 : n_ - 2;
                const double sign = i == 0 ? 1.0 : -1.0;
                if (!(h_[k] > hDry_)) {
                    sh_[i] = seta_[i] = su_[i] = 0;
                    continue;
                }
                sh_[i] = minmod(sign * (h_[k] - h_[i]), 2 * h_[i] * (sign * (h_[k] - h_[i]) >= 0 ? 1 : -1));
                seta_[i] = sign * (eta_[k] - eta_[i]);
                su_[i] = 0;
                continue;
            }
            sh_[i] = minmod(h_[i] - h_[i - 1], h_[i + 1] - h_[i]);
            if (!(h_[i - 1] > hDry_) || !(h_[i + 1] > hDry_)) {
                // At a wet edge the level of a dry neighbour is its bed, no
                // surface to steer by: the cell stays flat (first order), so
                // that water resting against a dry bank stays at rest.
                sh_[i] = seta_[i] = su_[i] = 0;
                continue;
            }
            seta_[i] = vanLeer(eta_[i] - eta_[i - 1], eta_[i + 1] - eta_[i]);
            su_[i] = vanLeer(u_[i] - u_[i - 1], u_[i + 1] - u_[i]);
        }
        // The pressure force of each cell's two face depths: the faces
        // correct their fluxes by it and the cell's bed term is its
        // difference, so each is looked up once.
        for (std::size_t i = 0; i < n_; ++i) {
            pr_[i] = tab_[i]->pressure(h_[i] + sh_[i] / 2);
            pl_[i] = tab_[i]->pressure(h_[i] - sh_[i] / 2);
        }
        // interior faces
        for (std::size_t j = 1; j < n_; ++j) {
            const std::size_t L = j - 1, R = j;
            FaceState l{h_[L] + sh_[L] / 2, eta_[L] + seta_[L] / 2, u_[L] + su_[L] / 2, 0};
            FaceState r{h_[R] - sh_[R] / 2, eta_[R] - seta_[R] / 2, u_[R] - su_[R] / 2, 0};
            l.z = l.eta - l.h;
            r.z = r.eta - r.h;
            face(j, *tab_[L], *tab_[R], l, r, pr_[L], pl_[R]);
        }
        // the ends
        FaceState in0{h_[0] - sh_[0] / 2, eta_[0] - seta_[0] / 2, u_[0] - su_[0] / 2, 0};
        in0.z = in0.eta - in0.h;
        boundaryFace(0, in.upstream, in0, t, true);
        const std::size_t e = n_ - 1;
        FaceState inN{h_[e] + sh_[e] / 2, eta_[e] + seta_[e] / 2, u_[e] + su_[e] / 2, 0};
        inN.z = inN.eta - inN.h;
        boundaryFace(n_, in.downstream, inN, t, false);
        inTop = fm_[0];
        outFoot = fm_[n_];

        for (std::size_t i = 0; i < n_; ++i) {
            dA[i] = -(fm_[i + 1] - fm_[i]) * perDx_;
            // the centred bed term of the second-order hydrostatic reconstruction
            double src = 0;
            if (sh_[i] != 0 || seta_[i] != 0) {
                const double hr = h_[i] + sh_[i] / 2, hl = h_[i] - sh_[i] / 2;
                const double zr = eta_[i] + seta_[i] / 2 - hr, zl = eta_[i] - seta_[i] / 2 - hl;
                double Am;
                if (std::abs(hr - hl) > 1e-12 * (hr + hl)) {
                    Am = (pr_[i] - pl_[i]) / (hr - hl);
                } else {
                    Am = tab_[i]->area(h_[i]);
                }
                src = -g_ * Am * (zr - zl);
            }
            dQ[i] = (-(fl_[i + 1] - fr_[i]) + src) * perDx_;
        }
        for (std::size_t k = 0; k < in.lateral.size(); ++k) dA[lateralCell_[k]] += in.lateral[k].discharge.at(t) / dx_;
    }

    const UnsteadyInput& in_;
    const UnsteadyInput& in = in_;
    const UnsteadyGeometry& geo_;
    std::size_t n_;
    double dx_, g_;
    double perDx_ = 1 / dx_;
    double hDry_ = 0;
    std::vector<const SectionTable*> tab_;
    std::vector<double> h_, eta_, u_, c_, sh_, seta_, su_, pr_, pl_, fm_, fl_, fr_;
    // of each cell, the table interval its depth was last found in
    std::vector<std::size_t> hint_;
    std::vector<std::size_t> lateralCell_;
    double normalGuess_[2] = {0, 0};  // the last normal depth found at the top and at the foot

private:
    // HLL between the two states on the face's section, a blend of the
    // sections either side (the same where they are one).
    // pl and pr: the pressure force of the unreconstructed face depths, l.h
    // on the left section and r.h on the right.
    void face(std::size_t j, const SectionTable& tl, const SectionTable& tr, const FaceState& l, const FaceState& r,
              double pl, double pr)
    {
        const double zs = std::max(l.z, r.z);
        const double hl = std::max(0.0, l.h + l.z - zs), hr = std::max(0.0, r.h + r.z - zs);
        const bool same = &tl == &tr;
        double Al, Il, Ar, Ir, bl, br;
        tl.elements(hl, Al, Il, bl);
        tl.elements(hr, Ar, Ir, br);
        if (!same) {
            double a, i;
            tr.areaPressure(hl, a, i);
            Al = (Al + a) / 2, Il = (Il + i) / 2;
            tr.areaPressure(hr, a, i);
            Ar = (Ar + a) / 2, Ir = (Ir + i) / 2;
            bl = (bl + tr.width(hl)) / 2, br = (br + tr.width(hr)) / 2;
        }
        const double Ql = Al * l.u, Qr = Ar * r.u;
        const double cl = Al > 0 && bl > 0 ? std::sqrt(g_ * Al / bl) : 0;
        const double cr = Ar > 0 && br > 0 ? std::sqrt(g_ * Ar / br) : 0;
        double sl, sr;
        if (!(hl > hDry_) && !(hr > hDry_)) {
            fm_[j] = 0;
            fl_[j] = g_ * (pl - Il);
            fr_[j] = g_ * (pr - Ir);
            return;
        }
        if (!(hl > hDry_)) {
            sl = r.u - 2 * cr, sr = r.u + cr;
        } else if (!(hr > hDry_)) {
            sl = l.u - cl, sr = l.u + 2 * cl;
        } else {
            sl = std::min(l.u - cl, r.u - cr), sr = std::max(l.u + cl, r.u + cr);
        }
        const double Fml = Ql, Fmr = Qr;
        const double Fql = Ql * l.u + g_ * Il, Fqr = Qr * r.u + g_ * Ir;
        double Fm, Fq;
        if (sl >= 0) {
            Fm = Fml, Fq = Fql;
        } else if (sr <= 0) {
            Fm = Fmr, Fq = Fqr;
        } else {
            const double w = 1 / (sr - sl);
            Fm = (sr * Fml - sl * Fmr + sl * sr * (Ar - Al)) * w;
            Fq = (sr * Fql - sl * Fqr + sl * sr * (Qr - Ql)) * w;
        }
        fm_[j] = Fm;
        fl_[j] = Fq + g_ * (pl - Il);
        fr_[j] = Fq + g_ * (pr - Ir);
    }

    // A depth on section t at which the discharge Q (> 0) is critical.
    double criticalDepth(const SectionTable& t, double Q) const
    {
        double lo = 0, hi = std::max(hDry_ * 1e6, 1e-3);
        auto f = [&](double h) {
            const double A = t.area(h), b = t.width(h);
            return Q * Q * b - g_ * A * A * A;
        };
        while (f(hi) > 0 && hi < 1e6) hi *= 2;
        for (int k = 0; k < 200 && hi - lo > 1e-14 * hi; ++k) {
            const double m = (lo + hi) / 2;
            (f(m) > 0 ? lo : hi) = m;
        }
        return (lo + hi) / 2;
    }

    // The depth on section t at which Q runs uniformly at the slope, to
    // 1e-14 of itself. The boundary asks for it twice a step for a discharge
    // that has hardly changed, so the search brackets it close around the
    // last one found (guess) and closes in by the Illinois variant of false
    // position, in a few conveyances where a bisection from zero takes fifty.
    double normalDepth(const SectionTable& t, double Q, double slope, double& guess) const
    {
        if (t.frictionless() || !(slope > 0)) return std::numeric_limits<double>::quiet_NaN();
        const double K = std::abs(Q) / std::sqrt(slope);
        if (!(K > 0)) return 0;
        auto f = [&](double h) { return t.conveyance(h) - K; };
        double lo, hi;
        if (guess > 0 && std::isfinite(guess)) {
            lo = guess * (1 - 1e-3), hi = guess * (1 + 1e-3);
        } else {
            lo = 0, hi = 1e-3;
        }
        double flo = f(lo), fhi = f(hi);
        while (flo > 0 && lo > 1e-300) hi = lo, fhi = flo, lo /= 2, flo = f(lo);
        if (flo > 0) lo = 0, flo = -K;
        while (fhi < 0 && hi < 1e6) lo = hi, flo = fhi, hi *= 2, fhi = f(hi);
        int side = 0;
        for (int k = 0; k < 200 && hi - lo > 1e-14 * hi; ++k) {
            double m = (lo * fhi - hi * flo) / (fhi - flo);
            if (!(m > lo && m < hi)) m = (lo + hi) / 2;
            const double fm = f(m);
            if (fm < 0) {
                lo = m, flo = fm;
                if (side == -1) fhi /= 2;
                side = -1;
            } else {
                hi = m, fhi = fm;
                if (side == 1) flo /= 2;
                side = 1;
            }
            if (fm == 0) lo = hi = m;
        }
        guess = (lo + hi) / 2;
        return guess;
    }

    static double ratingLevel(const std::vector<std::pair<double, double>>& table, double Q)
    {
        if (table.size() == 1 || Q <= table.front().first) return table.front().second;
        if (Q >= table.back().first) {
            const auto& a = table[table.size() - 2];
            const auto& b = table.back();
            return b.second + (Q - b.first) * (b.second - a.second) / (b.first - a.first);
        }
        for (std::size_t k = 1; k < table.size(); ++k) {
            if (Q <= table[k].first) {
                const auto& a = table[k - 1];
                const auto& b = table[k];
                return a.second + (Q - a.first) * (b.second - a.second) / (b.first - a.first);
            }
        }
        return table.back().second;
    }

    void boundaryFace(std::size_t j, const UnsteadyBoundary& bc, const FaceState& inner, double t, bool top)
    {
        const std::size_t cell = top ? 0 : n_ - 1;
        const SectionTable& tb = *tab_[cell];
        FaceState outer = inner;
        switch (bc.kind) {
        case UnsteadyBoundaryKind::Wall: outer.u = -inner.u; break;
        case UnsteadyBoundaryKind::Free: break;
        case UnsteadyBoundaryKind::Depth:
            outer.h = std::max(0.0, bc.series.at(t));
            outer.eta = outer.z + outer.h;
            break;
        case UnsteadyBoundaryKind::Level:
            outer.h = std::max(0.0, bc.series.at(t) - inner.z);
            outer.eta = outer.z + outer.h;
            break;
        case UnsteadyBoundaryKind::Normal:
        case UnsteadyBoundaryKind::Rating: {
            const double Q = tb.area(inner.h) * inner.u;
            double h = bc.kind == UnsteadyBoundaryKind::Normal ? normalDepth(tb, Q, bc.slope, normalGuess_[top ? 0 : 1])
                                                               : ratingLevel(bc.rating, std::abs(Q)) - inner.z;
            if (!std::isfinite(h)) h = inner.h;
            outer.h = std::max(0.0, h);
            outer.eta = outer.z + outer.h;
            const double A = tb.area(outer.h);
            outer.u = A > 0 ? Q / A : 0;
            break;
        }
        case UnsteadyBoundaryKind::Discharge: {
            // The discharge is the mass flux itself; the depth at the face is
            // the water's inside, or where it runs onto a dry bed, critical.
            const double Q = top ? bc.series.at(t) : bc.series.at(t);
            double h = inner.h;
            if (!(h > hDry_) && ((top && Q > 0) || (!top && Q < 0))) h = criticalDepth(tb, std::abs(Q));
            double A, I;
            tb.areaPressure(h, A, I);
            fm_[j] = Q;
            const double mom = A > 0 ? Q * Q / A + g_ * I : 0;
            const double corr = g_ * (tb.pressure(inner.h) - I);
            fl_[j] = fr_[j] = mom + corr;
            return;
        }
        }
        if (top) {
            face(j, tb, tb, outer, inner, tb.pressure(outer.h), tb.pressure(inner.h));
        } else {
            face(j, tb, tb, inner, outer, tb.pressure(inner.h), tb.pressure(outer.h));
        }
    }
};

}  // namespace

UnsteadyResult runUnsteady(const UnsteadyInput& in, const std::function<bool(double)>& progress)
{
    const UnsteadyGeometry& geo = in.geometry;
    const std::size_t n = geo.cells();
    if (n < 2 || in.depth.size() != n || in.discharge.size() != n) throw std::invalid_argument("unsteady input size");
    Solver s(in);
    const double dx = geo.dx();

    std::vector<double> A(n), Q(in.discharge), A1(n), Q1(n), dA(n), dQ(n);
    for (std::size_t i = 0; i < n; ++i) A[i] = geo.table(i).area(std::max(0.0, in.depth[i]));

    UnsteadyResult r;
    r.x.resize(n);
    r.bed = geo.bed;
    for (std::size_t i = 0; i < n; ++i) r.x[i] = geo.x(i);

    auto volume = [&](const std::vector<double>& a) {
        double v = 0;
        for (double x : a) v += x;
        return v * dx;
    };
    r.volume.initial = volume(A);

    std::vector<double> outTimes = in.outputTimes;
    std::sort(outTimes.begin(), outTimes.end());
    std::size_t nextOut = 0;

    std::vector<double> h0(n);
    s.primitives(A, Q);
    for (std::size_t i = 0; i < n; ++i) h0[i] = s.h_[i];
    r.maxLevel.resize(n), r.maxQ.assign(n, 0), r.tMaxLevel.assign(n, 0);
    r.tArrival.assign(n, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < n; ++i) {
        r.maxLevel[i] = s.eta_[i];
        r.maxQ[i] = std::abs(Q[i]);
    }

    r.stations.resize(in.stations.size());
    for (std::size_t k = 0; k < in.stations.size(); ++k) r.stations[k].x = in.stations[k];
    auto record = [&](double t) {
        for (auto& st : r.stations) {
            double p = st.x / dx - 0.5;
            p = std::clamp(p, 0.0, static_cast<double>(n - 1));
            std::size_t a = static_cast<std::size_t>(p);
            if (a >= n - 1) a = n - 2;
            const double w = std::clamp(p - static_cast<double>(a), 0.0, 1.0);
            const double h = (1 - w) * s.h_[a] + w * s.h_[a + 1];
            const double z = (1 - w) * geo.bed[a] + w * geo.bed[a + 1];
            st.t.push_back(t);
            st.h.push_back(h);
            st.level.push_back(z + h);
            st.Q.push_back((1 - w) * Q[a] + w * Q[a + 1]);
        }
    };
    auto snapshot = [&](double t) {
        UnsteadyProfile p;
        p.t = t;
        p.h = s.h_;
        p.level = s.eta_;
        p.Q = Q;
        r.profiles.push_back(std::move(p));
    };

    double t = 0;
    record(0);
    double nextRecord = in.outputEvery > 0 ? in.outputEvery : 0;
    while (nextOut < outTimes.size() && outTimes[nextOut] <= 0) {
        snapshot(0);
        ++nextOut;
    }

    double lastReport = 0;
    while (t < in.duration) {
        const double smax = s.maxSpeed();
        double dt = smax > 0 ? in.courant * dx / smax : in.duration - t;
        if (t + dt > in.duration) dt = in.duration - t;
        if (nextOut < outTimes.size() && t + dt > outTimes[nextOut]) dt = outTimes[nextOut] - t;
        if (!(dt > 0)) dt = std::max(in.duration - t, 0.0);
        if (!(dt > 0)) break;

        double in0, out0, in1, out1;
        s.rates(t, dA, dQ, in0, out0);
        for (std::size_t i = 0; i < n; ++i) A1[i] = A[i] + dt * dA[i], Q1[i] = Q[i] + dt * dQ[i];
        s.frictionAndPrimitives(A1, Q1, dt);
        s.rates(t + dt, dA, dQ, in1, out1);
        for (std::size_t i = 0; i < n; ++i) {
            A[i] = (A[i] + A1[i] + dt * dA[i]) / 2;
            Q[i] = (Q[i] + Q1[i] + dt * dQ[i]) / 2;
        }
        s.frictionAndPrimitives(A, Q, dt / 2);
        double lat = 0;
        for (const auto& l : in.lateral) lat += (l.discharge.at(t) + l.discharge.at(t + dt)) / 2;
        const double top = (in0 + in1) / 2 * dt, foot = (out0 + out1) / 2 * dt;
        r.volume.inflow += std::max(top, 0.0) + std::max(-foot, 0.0) + std::max(lat, 0.0) * dt;
        r.volume.outflow += std::max(-top, 0.0) + std::max(foot, 0.0) + std::max(-lat, 0.0) * dt;
        t += dt;
        ++r.steps;

        for (std::size_t i = 0; i < n; ++i) {
            if (s.eta_[i] > r.maxLevel[i]) r.maxLevel[i] = s.eta_[i], r.tMaxLevel[i] = t;
            r.maxQ[i] = std::max(r.maxQ[i], std::abs(Q[i]));
            if (std::isnan(r.tArrival[i]) && s.h_[i] > h0[i] + in.arrivalRise) r.tArrival[i] = t;
        }
        if (in.outputEvery <= 0 || t >= nextRecord - 1e-9 * in.outputEvery) {
            record(t);
            if (in.outputEvery > 0)
                while (nextRecord <= t + 1e-9 * in.outputEvery) nextRecord += in.outputEvery;
        }
        while (nextOut < outTimes.size() && outTimes[nextOut] <= t * (1 + 1e-14)) {
            snapshot(t);
            ++nextOut;
        }
        if (progress && t - lastReport >= in.duration / 1000) {
            lastReport = t;
            if (!progress(t / in.duration)) {
                r.cancelled = true;
                break;
            }
        }
    }
    r.t = t;
    r.volume.final = volume(A);
    return r;
}

}  // namespace velmora
