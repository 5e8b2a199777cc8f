#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/exact_powers.h"

namespace velmora {
namespace {

// The general power function's number, bit for bit (any NaN for a NaN).
::testing::AssertionResult samePower(double got, double x, int n)
{
    const double want = std::pow(x, n);
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want) ||
        (std::isnan(got) && std::isnan(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << x << "^" << n << ": " << got << ", pow gives " << want;
}

void expectAllPowers(double x)
{
    EXPECT_TRUE(samePower(cube(x), x, 3));
    EXPECT_TRUE(samePower(fourth(x), x, 4));
}

TEST(ExactPowers, EqualTheGeneralPowerFunctionOnRandomArguments)
{
    // Over every scale the formulas meet and beyond: the arguments where pow
    // does not round correctly (about one in 1200) are among them.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(-80, 80), sign(-1, 1);
    for (int k = 0; k < 2'000'000; ++k) {
        const double x = std::copysign(std::exp2(exponent(rng)), sign(rng));
        expectAllPowers(x);
        if (HasFailure()) return;
    }
}

TEST(ExactPowers, EqualTheGeneralPowerFunctionAtTheEdges)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> xs = {0.0, -0.0, 1, -1, 2, 0.5, 3, 10, 0.1, 1.5, inf, -inf,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(), std::numeric_limits<double>::max()};
    for (double e : {-200.0, 200.0, -250.0, 250.0, 255.0, 256.0, 341.0, 342.0, -280.0})  // the range's ends
        for (double f : {1.0, 0.999999, 1.000001}) xs.push_back(std::exp2(e) * f);
    // short significands, whose powers are exact or lie on a halfway point
    for (int k = 1; k < 4096; ++k) xs.push_back(1 + k * 0x1p-12), xs.push_back(1 + k * 0x1p-26);
    // just beside powers of two, where the unit in the last place changes
    for (double p : {1.0, 2.0, 0x1p-30, 0x1p40})
        for (int k = 1; k < 64; ++k) xs.push_back(std::nextafter(p, 0) - k * 1e-17 * p), xs.push_back(p + k * p * 1e-16);
    for (double x : xs) {
        expectAllPowers(x);
        expectAllPowers(-x);
    }
}

}  // namespace
}  // namespace velmora
