#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/channel.h"
#include "analysis/channel/rating.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

// Q is set by the table itself
CalcState channel(double code, double n, double F, double i, double m = 0)
{
    return testing::recordOf({code, 0, n, F, i, m});
}

TEST(LinearRange, StepsPlusOneValuesWithBothEnds)
{
    const struct {
        double from, to;
        int steps;
        std::vector<double> expected;
    } cases[] = {
        {0, 10, 4, {0, 2.5, 5, 7.5, 10}},
        {5, 5, 0, {5}},
        {10, 0, 2, {10, 5, 0}},
        {0.1, 0.3, 2, {0.1, 0.2, 0.3}},
        {1, 2, -1, {}},
        {1, 2, MAX_RATING_STEPS + 1, {}},
    };
    for (const auto& c : cases) {
        const std::vector<double> v = linearRange(c.from, c.to, c.steps);
        ASSERT_EQ(v.size(), c.expected.size()) << c.from << ".." << c.to << " / " << c.steps;
        for (std::size_t k = 0; k < v.size(); ++k) EXPECT_DOUBLE_EQ(v[k], c.expected[k]);
    }
}

TEST(RatingByDischarge, RowsAreTheEnginesResultsAndAFailedRowDoesNotStopTheTable)
{
    const CalcState s = channel(2, 0.014, 2, 0.001, 1.5);
    const std::vector<RatingRow> rows = ratingByDischarge(s, 0, 20, 4);  // 0, 5, 10, 15, 20
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].error, ErrorKind::ZeroDischarge);
    EXPECT_TRUE(std::isnan(rows[0].h0));
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const RatingRow& r = rows[k];
        ASSERT_TRUE(r.ok()) << k;
        CalcState one = s;
        one.Q = r.Q;
        ASSERT_EQ(mmx(one), ErrorKind::None);
        EXPECT_EQ(r.h0, one.h0);
        EXPECT_EQ(r.hk, one.hk);
        EXPECT_NEAR(r.V * (r.h0 * (2 + 1.5 * r.h0)), r.Q, 1e-9 * r.Q);  // V A = Q
        EXPECT_GT(r.h0, r.hk);  // mild slope
        EXPECT_LT(r.Fr, 1);
    }
    // the 10 m3/s row is the classic result
    EXPECT_EQ(formatResult(rows[2].h0), "1.3180");
    EXPECT_EQ(formatResult(rows[2].hk), "1.0620");
}

TEST(RatingByDischarge, PipeRowsBeyondCapacityAreErrors)
{
    // a pipe of radius 0.5 m at i = 0.001 carries at most about 0.76 m3/s
    // (1.08 times the 0.70 m3/s it carries full)
    const std::vector<RatingRow> rows = ratingByDischarge(channel(6, 0.014, 0.5, 0.001), 0.2, 1.0, 4);
    ASSERT_EQ(rows.size(), 5u);
    for (const RatingRow& r : rows)
        EXPECT_EQ(r.error, r.Q < 0.7 ? ErrorKind::None : ErrorKind::PipeOverCapacity) << r.Q;
}

TEST(RatingByDischarge, FlatSlopeKeepsTheCriticalDepth)
{
    const std::vector<RatingRow> rows = ratingByDischarge(channel(1, 0.014, 2, 0), 10, 10, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].error, ErrorKind::FlatOrAdverseSlope);
    EXPECT_EQ(formatResult(rows[0].hk), "1.3888");
    EXPECT_TRUE(std::isnan(rows[0].h0));
}

TEST(RatingByDepth, DischargesGiveTheDepthsBackAndAPipeStopsAtItsGreatestDischarge)
{
    const CalcState s = channel(6, 0.014, 0.5, 0.001);
    const std::vector<RatingRow> rows = ratingByDepth(s, 0.1, 0.98, 11);  // every 0.08 m
    ASSERT_EQ(rows.size(), 12u);
    double lastQ = 0;
    for (const RatingRow& r : rows) {
        if (r.h0 > 0.95) {  // above 0.938 of the diameter
            EXPECT_EQ(r.error, ErrorKind::DepthAboveCapacity) << r.h0;
            EXPECT_TRUE(std::isnan(r.Q));
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.h0;
        EXPECT_GT(r.Q, lastQ);
        lastQ = r.Q;
        const std::vector<RatingRow> back = ratingByDischarge(s, r.Q, r.Q, 0);
        ASSERT_TRUE(back[0].ok());
        EXPECT_NEAR(back[0].h0, r.h0, 1e-5);
        EXPECT_EQ(back[0].hk, r.hk);
    }
}

}  // namespace
}  // namespace velmora
