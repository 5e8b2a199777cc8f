#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using Args = std::vector<std::string>;

Args trapezoid(Args extra = {})
{
    Args a{"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

Args pipe(Args extra = {})
{
    Args a{"--section", "circle", "--Q", "0.473", "--n", "0.014", "--F", "0.5", "--i", "0.001"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

nlohmann::json json(const Args& args)
{
    Args a = args;
    a.push_back("--json");
    const auto r = runCli(a);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

struct RoundTrip {
    const char* name;
    Args args;  // the unknown's own option among them holds a wrong value
    const char* unknown;
    const char* depth;
    double expected;
    double tolerance;
};

const RoundTrip roundTrips[] = {
    {"Discharge", trapezoid({"--Q", "999"}), "Q", "1.3180", 10, 0.01},
    {"Slope", trapezoid({"--i", "0.5"}), "i", "1.3180", 0.001, 2e-6},
    {"Roughness", trapezoid({"--n", "1"}), "n", "1.3180", 0.014, 2e-5},
    {"BottomWidth", trapezoid({"--F", "9"}), "F", "1.3180", 2, 2e-3},
    {"Radius", pipe({"--F", "3"}), "F", "0.6", 0.5, 1e-3},
    {"PipeDischarge", pipe({"--Q", "1e999"}), "Q", "0.6", 0.473, 1e-3},
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class SolveFor : public ::testing::TestWithParam<RoundTrip> {};

// The value found, given back as the unknown's input, gives the depth again.
TEST_P(SolveFor, ValueGivesTheDepthBack)
{
    const auto& c = GetParam();
    Args args = c.args;
    args.insert(args.end(), {"--solve-for", c.unknown, "--depth", c.depth});
    const auto solved = json(args);
    ASSERT_EQ(solved.at("status"), "ok") << solved.dump();
    const auto& s = solved.at("solveFor");
    EXPECT_EQ(s.at("unknown"), c.unknown);
    EXPECT_DOUBLE_EQ(s.at("depth").get<double>(), std::stod(c.depth));
    EXPECT_NEAR(s.at("value").get<double>(), c.expected, c.tolerance);
    EXPECT_NEAR(solved.at("values").at("h0").get<double>(), std::stod(c.depth), 1e-4);

    Args again = c.args;
    again.insert(again.end(), {std::string("--") + c.unknown, s.at("text").get<std::string>()});
    const auto direct = json(again);
    EXPECT_NEAR(direct.at("values").at("h0").get<double>(), std::stod(c.depth), 1e-4) << s.at("text");
    EXPECT_EQ(direct.at("texts").at("h0"), solved.at("texts").at("h0"));
}

INSTANTIATE_TEST_SUITE_P(Table, SolveFor, ::testing::ValuesIn(roundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Just below the depth of greatest discharge (0.9382 m in this pipe) the
// discharge hardly changes with depth, and the engine still finds the depth.
TEST(SolveFor, PipeNearItsGreatestDischarge)
{
    const auto r = runCli(pipe({"--solve-for", "Q", "--depth", "0.937"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "discharge      Q = 0.757316 m3/s");
    EXPECT_NE(r.out.find("normal depth   h0 = 0.9370 m\n"), std::string::npos) << r.out;
}

TEST(SolveFor, PrintsTheValueThenTheDepthsAndTheFlow)
{
    const auto english = runCli(trapezoid({"--solve-for", "Q", "--depth", "1.3180"}));
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(english.out.substr(0, english.out.find("at h0")),
              "discharge      Q = 10.0007 m3/s\n"
              "critical depth hk = 1.0621 m\n"
              "critical slope ik = 0.0024\n"
              "normal depth   h0 = 1.3180 m\n");
    EXPECT_NE(english.out.find("bed slope: mild; flow at h0: subcritical\n"), std::string::npos);

    const auto chinese = runCli(trapezoid({"--solve-for", "n", "--depth", "1.3180"}), {}, "zh_CN.UTF-8");
    ASSERT_EQ(chinese.status, 0) << chinese.err;
    EXPECT_EQ(chinese.out.substr(0, chinese.out.find('\n')), "糙率     n = 0.014001");
}

const testing::Refusal failing[] = {
    {"Triangle", {"--section", "triangle", "--Q", "10", "--n", "0.014", "--i", "0.001", "--m", "1.5",
                  "--solve-for", "F", "--depth", "1"}, 1, ErrorKind::TriangleHasNoParameter, ""},
    {"FlatBed", trapezoid({"--i", "0", "--solve-for", "Q", "--depth", "1"}), 1, ErrorKind::FlatOrAdverseSlope, ""},
    {"ZeroDepth", trapezoid({"--solve-for", "n", "--depth", "0"}), 1, ErrorKind::DepthNotPositive, ""},
    {"SideSlopesCarryMore", trapezoid({"--Q", "1", "--solve-for", "F", "--depth", "2"}), 1,
     ErrorKind::WidthWouldBeNegative, ""},
    {"AbovePipeCapacity", pipe({"--solve-for", "Q", "--depth", "0.97"}), 1, ErrorKind::DepthAboveCapacity, ""},
    {"AbovePipeCrown", pipe({"--solve-for", "i", "--depth", "1.2"}), 1, ErrorKind::DepthAboveSection, ""},
    {"OtherInputRefused", trapezoid({"--n", "0", "--solve-for", "Q", "--depth", "1"}), 1, ErrorKind::ZeroRoughness,
     ""},
    {"DepthNoNumber", trapezoid({"--solve-for", "Q", "--depth", "abc"}), 1, ErrorKind::UnreadableDepth, ""},
    {"InputNamedBeforeDepth", trapezoid({"--n", "x", "--solve-for", "Q", "--depth", "abc"}), 1,
     ErrorKind::UnreadableRoughness, ""},
    {"NoDepth", trapezoid({"--solve-for", "Q"}), 2, ErrorKind::UsageError, "--solve-for requires --depth"},
    {"DepthAlone", trapezoid({"--depth", "1"}), 2, ErrorKind::UsageError, "--depth requires --solve-for"},
    {"UnknownSection", {"--section", "oval", "--solve-for", "Q", "--depth", "1"}, 2, ErrorKind::UnknownSection,
     "oval"},
};

class SolveForFails : public ::testing::TestWithParam<testing::Refusal> {};

TEST_P(SolveForFails, WithTheCatalogueMessage)
{
    const auto& c = GetParam();
    testing::expectRefused(c);
    if (c.kind == ErrorKind::UsageError) return;
    Args args = c.args;
    args.push_back("--json");
    const auto r = runCli(args);
    EXPECT_EQ(r.status, c.status);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("status"), "error");
    EXPECT_EQ(j.at("error"), errorKey(c.kind));
    EXPECT_FALSE(j.at("solveFor").contains("value"));
}

INSTANTIATE_TEST_SUITE_P(Table, SolveForFails, ::testing::ValuesIn(failing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
