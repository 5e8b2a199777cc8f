// Every answer checked against the physics, over a grid of realistic channels
// for each section kind. The geometry here is written out afresh from the
// shapes themselves (exact pi, the circle by its half angle) and does not call
// the engine's section routines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/solver.h"

namespace velmora {
namespace {

constexpr double g = 9.8;
constexpr double alpha = 1.05;

struct Shape {
    int code;
    double F, m, theta0;

    double area(double h) const;
    double perimeter(double h) const;
    double width(double h) const;
    double top() const;  // depths are physical below this
};

double segmentAngle(double F, double h) { return 2 * std::acos(1 - h / F); }

double Shape::area(double h) const
{
    switch (code) {
    case 1: return F * h;
    case 2: return (F + m * h) * h;
    case 3: return m * h * h;
    case 4: return 4.0 / 3.0 * h * std::sqrt(h / F);  // y = F x^2: half width sqrt(h/F)
    case 6: { const double a = segmentAngle(F, h); return F * F / 2 * (a - std::sin(a)); }
    case 5: {
        const double half = theta0 / 2 * M_PI / 180, ha = F * (1 - std::cos(half));
        if (h < ha) return Shape{6, F, 0, 0}.area(h);
        const double chord = 2 * F * std::sin(half);
        return F * F / 2 * (2 * half - std::sin(2 * half)) + (h - ha) * chord;
    }
    }
    return NAN;
}

double Shape::perimeter(double h) const
{
    switch (code) {
    case 1: return F + 2 * h;
    case 2: return F + 2 * h * std::hypot(1.0, m);
    case 3: return 2 * h * std::hypot(1.0, m);
    case 4: {  // the three-term series for the parabola's arc, in x^2 = F h
        const double u = F * h;
        return 2 * std::sqrt(h / F) * (1 + 2.0 / 3.0 * u - 0.4 * u * u);
    }
    case 6: return F * segmentAngle(F, h);
    case 5: {
        const double half = theta0 / 2 * M_PI / 180, ha = F * (1 - std::cos(half));
        if (h < ha) return F * segmentAngle(F, h);
        return 2 * half * F + 2 * (h - ha);
    }
    }
    return NAN;
}

double Shape::width(double h) const
{
    switch (code) {
    case 1: return F;
    case 2: return F + 2 * m * h;
    case 3: return 2 * m * h;
    case 4: return 2 * std::sqrt(h / F);
    case 6: return 2 * std::sqrt(h * (2 * F - h));
    case 5: {
        const double half = theta0 / 2 * M_PI / 180, ha = F * (1 - std::cos(half));
        return h < ha ? 2 * std::sqrt(h * (2 * F - h)) : 2 * F * std::sin(half);
    }
    }
    return NAN;
}

double Shape::top() const
{
    if (code == 6) return 2 * F;
    // the series perimeter grows with depth only up to F h = (1 + sqrt 3)/2
    if (code == 4) return (1 + std::sqrt(3.0)) / 2 / F;
    return 1e6;
}

double manningDischarge(const Shape& s, double h, double n, double i)
{
    const double A = s.area(h), R = A / s.perimeter(h);
    return A * std::pow(R, 2.0 / 3.0) * std::sqrt(i) / n;
}

// Root of a function falling through zero on (lo, hi), by plain bisection.
std::optional<double> bisect(const std::function<double(double)>& fn, double lo, double hi)
{
    if (!(fn(lo) > 0) || !(fn(hi) < 0)) return std::nullopt;
    for (int k = 0; k < 200 && hi - lo > 1e-13 * hi; ++k) {
        const double mid = (lo + hi) / 2;
        (fn(mid) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

struct Channel {
    Shape shape;
    double Q, n, i;
};

std::string describe(const Channel& c)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "section %d Q=%g n=%g F=%g i=%g m=%g theta0=%g", c.shape.code, c.Q, c.n,
                  c.shape.F, c.i, c.shape.m, c.shape.theta0);
    return buf;
}

struct Answer {
    ErrorKind error;
    double hk, ik, h0;
};

Answer solve(const Channel& c)
{
    CalcState s;
    selectSection(s, c.shape.code);
    s.Q = c.Q;
    s.n = c.n;
    s.F = c.shape.F;
    s.m = c.shape.m;
    s.theta0 = c.shape.theta0;
    s.i = c.i;
    const ErrorKind e = mmx(s);
    return {e, s.hk, s.ik, s.h0};
}

std::vector<double> logSpread(double from, double to, int count)
{
    std::vector<double> v;
    for (int k = 0; k < count; ++k) v.push_back(from * std::pow(to / from, k / double(count - 1)));
    return v;
}

std::vector<Shape> shapesOf(int code)
{
    std::vector<Shape> out;
    switch (code) {
    case 1: for (double F : {0.3, 1.5, 8.0, 25.0}) out.push_back({1, F, 0, 0}); break;
    case 2: for (double F : {0.3, 2.0, 12.0}) for (double m : {0.5, 1.5, 3.0}) out.push_back({2, F, m, 0}); break;
    case 3: for (double m : {0.5, 1.0, 2.0, 4.0}) out.push_back({3, 0, m, 0}); break;
    case 4: for (double F : {0.05, 0.3, 1.0, 4.0}) out.push_back({4, F, 0, 0}); break;
    case 5: for (double F : {0.2, 0.6, 2.0}) for (double t : {90.0, 150.0, 180.0, 240.0}) out.push_back({5, F, 0, t}); break;
    case 6: for (double F : {0.1, 0.5, 1.5, 3.0}) out.push_back({6, F, 0, 0}); break;
    }
    return out;
}

class PhysicalCheck : public ::testing::TestWithParam<int> {};

TEST_P(PhysicalCheck, EveryAnswerIsPhysicalOrAnError)
{
    const auto discharges = logSpread(0.003, 500, 14);
    const auto slopes = logSpread(1e-5, 0.05, 7);
    const double roughnesses[] = {0.011, 0.02, 0.035};
    // The classic iterations stop once a step is below 1e-5 m; their answer is
    // within that of the root, give or take the last step.
    constexpr double tol = 2e-5;
    int checked = 0, errors = 0;
    for (const Shape& shape : shapesOf(GetParam()))
        for (double n : roughnesses)
            for (double i : slopes) {
                double previousH0 = 0;
                for (double Q : discharges) {
                    const Channel c{shape, Q, n, i};
                    const Answer a = solve(c);
                    ++checked;
                    const auto critical = bisect(
                        [&](double h) { return alpha * Q * Q * shape.width(h) - g * std::pow(shape.area(h), 3); },
                        1e-12, shape.top() * (1 - 1e-12));
                    if (!critical || (shape.code == 6 && *critical > shape.top() * (1 - 1e-6))) {
                        // the parabola's series runs out below the critical depth, or
                        // the pipe would flow full
                        ASSERT_TRUE(shape.code == 4 || shape.code == 6) << describe(c);
                        EXPECT_EQ(a.error, shape.code == 4 ? ErrorKind::SeriesOutOfRange : ErrorKind::PipeOverCapacity)
                            << describe(c) << ": " << errorKey(a.error);
                        ++errors;
                        continue;
                    }
                    // a capacity-limited pipe: the discharge must rise with depth up to h0
                    double capacityTop = shape.top();
                    if (shape.code == 6) {
                        double best = 0;
                        for (double h = shape.F; h < 2 * shape.F; h += shape.F * 1e-4)
                            if (manningDischarge(shape, h, n, i) > best)
                                best = manningDischarge(shape, h, n, i), capacityTop = h;
                    }
                    const auto normal = bisect([&](double h) { return Q - manningDischarge(shape, h, n, i); },
                                               1e-12, capacityTop * (1 - 1e-12));
                    const bool nearCapacity = shape.code == 6 && std::fabs(manningDischarge(shape, capacityTop, n, i) / Q - 1) < 1e-4;
                    if (nearCapacity) continue;
                    if (!normal) {
                        EXPECT_TRUE(a.error == ErrorKind::PipeOverCapacity || a.error == ErrorKind::SeriesOutOfRange)
                            << describe(c) << " gave " << errorKey(a.error);
                        ++errors;
                        continue;
                    }
                    if (a.error == ErrorKind::SeriesOutOfRange) {
                        // refused at the edge: a depth within the tolerance of the series limit
                        EXPECT_NEAR(std::max(*critical, *normal), shape.top(), 2 * tol) << describe(c);
                        ++errors;
                        continue;
                    }
                    ASSERT_EQ(a.error, ErrorKind::None) << describe(c) << ": " << errorKey(a.error);
                    EXPECT_NEAR(a.hk, *critical, tol) << describe(c);
                    // the critical slope belongs to a depth within the tolerance of hk
                    const auto manningSlope = [&](double h) {
                        const double A = shape.area(h), R = A / shape.perimeter(h);
                        return Q * Q * n * n / (A * A * std::pow(R, 4.0 / 3.0));
                    };
                    const double slope = manningSlope(a.hk);
                    const double spread = std::max(std::fabs(manningSlope(a.hk - tol) - slope),
                                                   std::fabs(manningSlope(a.hk + tol) - slope));
                    EXPECT_NEAR(a.ik, slope, spread + 1e-5 * slope) << describe(c);
                    EXPECT_NEAR(a.h0, *normal, tol + 1e-12 * a.h0) << describe(c);
                    EXPECT_GT(a.h0, previousH0) << "normal depth must rise with discharge: " << describe(c);
                    previousH0 = a.h0;
                }
            }
    RecordProperty("checked", checked);
    RecordProperty("errors", errors);
}

INSTANTIATE_TEST_SUITE_P(Sections, PhysicalCheck, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "code" + std::to_string(info.param); });

// Normal depth rises with roughness and falls with slope.
TEST(PhysicalCheck, NormalDepthFollowsRoughnessAndSlope)
{
    for (int code = 1; code <= 6; ++code)
        for (const Shape& shape : shapesOf(code)) {
            const Channel base{shape, 0.4, 0.015, 0.001};
            const Answer a = solve(base);
            if (a.error != ErrorKind::None) continue;
            Channel rougher = base, steeper = base;
            rougher.n = 0.02;
            steeper.i = 0.002;
            const Answer r = solve(rougher), s = solve(steeper);
            if (r.error == ErrorKind::None) {
                EXPECT_GT(r.h0, a.h0) << describe(base);
            }
            ASSERT_EQ(s.error, ErrorKind::None) << describe(steeper);
            EXPECT_LT(s.h0, a.h0) << describe(base);
        }
}

}  // namespace
}  // namespace velmora
