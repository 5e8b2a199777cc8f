// Every critical and normal depth of a surveyed section, checked against a
// fine scan: on random sections (ragged ground, rivers with floodplains,
// channels with gently sloping berms) no sign change of dE/dh or of
// K sqrt(i) - Q that the scan sees may be missing, every depth reported must
// be one, and the critical depth chosen must have the least energy of all.
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/sections/section_solver.h"
#include "analysis/sections/specific_energy.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora {
namespace {

constexpr double G = 9.8;

struct Case {
    std::vector<SurveyPoint> points;
    std::optional<BankStations> banks;
    bool deriveAlpha = true;
    double alpha = 1.05;
    double Q = 0, i = 0;

    std::string describe() const
    {
        std::ostringstream out;
        out.precision(17);
        out << "Q=" << Q << " i=" << i << " alpha=" << alpha << " derive=" << deriveAlpha;
        if (banks) out << " banks=" << banks->left << "," << banks->right;
        out << " points:";
        for (const SurveyPoint& p : points) out << " (" << p.station << "," << p.elevation << "," << p.n << ")";
        return out.str();
    }
};

// The sign of g A^3 dE/dh from the section's own energy coefficient and its
// derivative: the scan's reference, written apart from the search.
double energySlope(const Section& s, double h, double Q, double alpha)
{
    const EnergyElements x = s.energyAt(h, alpha);
    const double A = x.e.A;
    return G * A * A * A - x.alpha * Q * Q * x.e.B + x.dAlpha * Q * Q * A / 2;
}

double conveyanceExcess(const Section& s, double h, double Q, double i)
{
    return s.at(h).K * std::sqrt(i) - Q;
}

// Depths to scan: many evenly spaced, every break depth, and the depths just
// below each break (where a piece ends), up to twice the highest point.
std::vector<double> scanDepths(const SurveyedSection& s, int count)
{
    const std::vector<double> breaks = s.breakDepths();
    const double top = 2 * breaks.back() + 1;
    std::vector<double> h;
    for (int k = 1; k <= count; ++k) h.push_back(top * k / count);
    for (double b : breaks) {
        h.push_back(b);
        h.push_back(b * (1 - 1e-12));
    }
    std::sort(h.begin(), h.end());
    return h;
}

bool within(const std::vector<double>& roots, double lo, double hi)
{
    const double slack = 1e-9 * (1 + hi);
    return std::any_of(roots.begin(), roots.end(), [&](double r) { return r >= lo - slack && r <= hi + slack; });
}

// Every rising sign change of dE/dh and every sign change of K sqrt(i) - Q
// between neighbouring scan depths is matched by a reported depth; each
// reported minimum is a minimum of E and each normal depth a change of sign;
// the chosen critical depth has the least energy of any scanned depth.
void checkAgainstScan(const Case& c, int count)
{
    const SurveyedSection s(c.points, c.banks, c.deriveAlpha);
    SCOPED_TRACE(c.describe());
    const std::vector<EnergyMinimum> minima = energyMinima(s, c.Q, G, c.alpha);
    const std::vector<double> normals = normalDepths(s, c.Q, c.i);
    ASSERT_FALSE(minima.empty());
    std::vector<double> critical;
    for (const EnergyMinimum& m : minima) critical.push_back(m.depth);
    EXPECT_TRUE(std::is_sorted(critical.begin(), critical.end()));
    EXPECT_TRUE(std::is_sorted(normals.begin(), normals.end()));

    const std::vector<double> h = scanDepths(s, count);
    double leastE = INFINITY;
    for (std::size_t k = 0; k + 1 < h.size(); ++k) {
        const double e0 = energySlope(s, h[k], c.Q, c.alpha), e1 = energySlope(s, h[k + 1], c.Q, c.alpha);
        if (e0 < 0 && e1 >= 0) {
            EXPECT_TRUE(within(critical, h[k], h[k + 1])) << "minimum missed near " << h[k];
        }
        const double k0 = conveyanceExcess(s, h[k], c.Q, c.i), k1 = conveyanceExcess(s, h[k + 1], c.Q, c.i);
        // a change across a break where K jumps (a level stretch going under) is no root
        const bool jump = std::fabs(k1 - k0) > 1e-3 * c.Q && h[k + 1] - h[k] < 1e-9 * h[k + 1];
        if ((k0 < 0) != (k1 < 0) && !jump) {
            EXPECT_TRUE(within(normals, h[k], h[k + 1])) << "normal depth missed near " << h[k];
        }
        leastE = std::min(leastE, specificEnergy(s, h[k], c.Q, G, c.alpha));
    }

    for (const EnergyMinimum& m : minima) {
        // near enough: where E jumps down at a break by little, E falls
        // towards the break by more than that over a wider step
        bool least = false;
        for (double d = 1e-7 * m.depth; d > 1e-14 * m.depth && !least; d /= 100) {
            const double tol = 1e-13 * m.E;
            least = m.E <= specificEnergy(s, m.depth - d, c.Q, G, c.alpha) + tol &&
                    m.E <= specificEnergy(s, m.depth + d, c.Q, G, c.alpha) + tol;
        }
        EXPECT_TRUE(least) << "no minimum at " << m.depth;
    }
    for (double r : normals) {
        const double d = 1e-7 * r;
        EXPECT_NE(conveyanceExcess(s, r - d, c.Q, c.i) < 0, conveyanceExcess(s, r + d, c.Q, c.i) < 0)
            << "no normal depth at " << r;
    }
    const EnergyMinimum& hk = minima[leastEnergy(minima)];
    EXPECT_LE(hk.E, leastE + 1e-12 * leastE) << "hk " << hk.depth << " is not of least energy";
}

// Ground of a few kinds, built from the generator's draws.
Case randomCase(std::mt19937& random)
{
    std::uniform_real_distribution<double> u(0, 1);
    const auto between = [&](double a, double b) { return a + (b - a) * u(random); };
    Case c;
    std::vector<SurveyPoint>& pts = c.points;
    const int kind = static_cast<int>(random() % 3);
    if (kind == 0) {
        // ragged ground: pools, walls, n changing anywhere
        const int count = 3 + static_cast<int>(random() % 40);
        double x = 0, n = between(0.015, 0.1);
        for (int k = 0; k < count; ++k) {
            if (u(random) < 0.3) n = between(0.015, 0.1);
            const bool edge = k == 0 || k == count - 1;
            const bool level = k > 0 && u(random) < 0.1;  // as high as the point before
            pts.push_back({x, edge ? between(4, 6) : level ? pts.back().elevation : between(0, 5), n});
            x += u(random) < 0.05 ? 0 : between(0.1, 20);
        }
    } else if (kind == 1) {
        // a main channel between floodplains roughened by bumps
        const int count = 8 + static_cast<int>(random() % 150);
        const double width = between(5, 40), depth = between(1, 4), plain = between(20, 300);
        const double bump = between(0, 0.25), slope = between(0, 0.03);
        const double nc = between(0.02, 0.04), nf = between(0.04, 0.12);
        for (int k = 0; k < count; ++k) {
            const double x = (width + 2 * plain) * k / (count - 1) - width / 2 - plain;
            const bool channel = std::fabs(x) < width / 2;
            const double w = x / (width / 2);
            const double z = channel ? depth * w * w : depth + slope * (std::fabs(x) - width / 2);
            const bool edge = k == 0 || k == count - 1;
            pts.push_back({x, z + (edge ? 1 : between(-bump, bump)), channel ? nc : nf});
        }
        if (u(random) < 0.7) c.banks = BankStations{-width / 2, width / 2};
    } else {
        // a channel with berms that slope gently: its conveyance falls as
        // the water spreads over one, so there may be three normal depths
        const double n = between(0.02, 0.05);
        const int berms = 1 + static_cast<int>(random() % 3);
        double z = between(0.5, 2), x = between(1, 10);
        std::vector<SurveyPoint> right{{0, 0, n}, {x, 0, n}};
        for (int k = 0; k < berms; ++k) {
            right.push_back({x += between(0, 2), z, n});
            right.push_back({x += between(10, 200), z + between(0.001, 0.05), n});
            z += between(0.3, 2);
        }
        right.push_back({x + between(0, 3), z, n});
        for (auto it = right.rbegin(); it != right.rend(); ++it) pts.push_back({-it->station, it->elevation, n});
        pts.insert(pts.end(), right.begin() + 1, right.end());
        for (std::size_t k = 1; k < pts.size(); ++k) pts[k].station = std::max(pts[k].station, pts[k - 1].station);
        if (u(random) < 0.3) c.banks = BankStations{-x / 3, x / 3};
    }
    c.deriveAlpha = u(random) < 0.8;
    c.alpha = u(random) < 0.5 ? 1.05 : between(1, 1.3);

    // the discharge critical at some depth within the section, the slope
    // making some other depth normal
    // (where there is water: the lowest point may be the foot of a slot of
    // no width)
    const SurveyedSection s(c.points, c.banks, c.deriveAlpha);
    const double height = s.breakDepths().back();
    SectionElements e;
    while (!(e.A > 0)) e = s.at(between(0.03, 1.1) * height);
    c.Q = std::sqrt(G * e.A * e.A * e.A / e.B);
    double K = 0;
    while (!(K > 0)) K = s.at(between(0.03, 1.2) * height).K;
    c.i = (c.Q / K) * (c.Q / K);
    return c;
}

// A channel 10 m wide at its bed and 2 m deep between berms 90 m wide that
// rise a little from the channel's edges outwards: as the water spreads over
// them the conveyance falls to a quarter before it grows again, and the
// specific energy of a single coefficient has a second minimum just above
// them.
std::vector<SurveyPoint> bermedChannel(double leftRise, double rightRise)
{
    return {{-110, 4.5, 0.03}, {-100, 2 + leftRise, 0.03}, {-10, 2, 0.03},  {-5, 0, 0.03},
            {5, 0, 0.03},      {10, 2, 0.03},  {100, 2 + rightRise, 0.03}, {110, 4, 0.03}};
}

TEST(SurveyedRoots, ChannelWithGentleBerms)
{
    struct Fixture {
        double leftRise, rightRise, Q, i;
        std::size_t normals, minima, least;
    };
    const Fixture fixtures[] = {
        // normal depths below the berms, as they flood, and above them
        {0.01, 0.012, 20, 0.001, 3, 1, 0},
        // the same with berms that rise by 10 micrometres: the conveyance
        // falls by three quarters within 10 micrometres of depth
        {1e-5, 1e-5, 20, 0.001, 3, 1, 0},
        // minima in the channel and on the berms, their energies 1.2 mm
        // apart: the upper has the least
        {0.01, 0.012, 77, 0.001, 1, 2, 1},
    };
    for (const Fixture& f : fixtures) {
        const Case c{bermedChannel(f.leftRise, f.rightRise), std::nullopt, true, 1.05, f.Q, f.i};
        const SurveyedSection s(c.points, c.banks, c.deriveAlpha);
        const auto normals = normalDepths(s, f.Q, f.i);
        const auto minima = energyMinima(s, f.Q, G, c.alpha);
        EXPECT_EQ(normals.size(), f.normals) << c.describe();
        ASSERT_EQ(minima.size(), f.minima) << c.describe();
        EXPECT_EQ(leastEnergy(minima), f.least) << c.describe();
        if (minima.size() == 2) {
            EXPECT_LT(minima[1].E, minima[0].E);
            EXPECT_GT(minima[1].E, minima[0].E - 0.002);
        }
        checkAgainstScan(c, 20000);
    }
}

TEST(SurveyedRoots, RandomSectionsAgainstAFineScan)
{
    std::mt19937 random(2024);
    for (int k = 0; k < 300; ++k) {
        const Case c = randomCase(random);
        ASSERT_TRUE(checkSurvey(c.points).ok()) << c.describe();
        checkAgainstScan(c, 6000);
        if (HasFailure()) break;  // one described case is enough to go on
    }
}

}  // namespace
}  // namespace velmora
