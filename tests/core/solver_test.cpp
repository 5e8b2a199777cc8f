#include <gtest/gtest.h>

#include <cmath>

#include "sections.h"
#include "solver.h"
#include "text_number.h"

namespace velmora {
namespace {

struct Case {
    double code;
    const char* Q;
    const char* n;
    const char* F;
    const char* i;
    const char* m;
    const char* theta0;
    const char* hk;
    const char* ik;
    const char* h0;
};

DepthTexts run(const Case& c, double alphaChoice = 0)
{
    CalcState s;
    if (alphaChoice != 0) chooseAlpha(s, alphaChoice);
    selectSection(s, c.code);
    return computeDepths(s, {c.Q, c.n, c.F, c.i, c.m, c.theta0});
}

// Results the classic method prints, digit for digit.
const Case classicCases[] = {
    {1, "10", "0.014", "2", "0.001", "", "", "1.3888", "0.0052", "2.7263"},
    {2, "10", "0.014", "2", "0.001", "1.5", "", "1.0620", "0.0024", "1.3180"},
    {3, "10", "0.014", "", "0.001", "1.5", "", "1.5695", "0.0025", "1.8685"},
    {5, "1", "0.014", "1", "0.001", "", "180", "0.4723", "0.0033", "0.6429"},
    {2, "10", "0.014", "2", "0", "1.5", "", "1.0620", "0.0024", "-1.0001"},
    {2, "10", "0.014", "2", "-0.002", "1.5", "", "1.0620", "0.0024", "-1.0001"},
};

class ClassicResults : public ::testing::TestWithParam<Case> {};

TEST_P(ClassicResults, MatchDigitForDigit)
{
    const Case& c = GetParam();
    const DepthTexts r = run(c);
    ASSERT_TRUE(r.ok()) << errorText(r.error, Language::English);
    EXPECT_EQ(r.hk, c.hk);
    EXPECT_EQ(r.ik, c.ik);
    EXPECT_EQ(r.h0, c.h0);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassicResults, ::testing::ValuesIn(classicCases));

}  // namespace
}  // namespace velmora
