// The profile subcommand: the station table, JSON, the summary, the files it
// writes and the runs it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "errors.h"
#include "run_cli.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::Rows;
using testing::runCli;
using testing::TempDir;
using Args = std::vector<std::string>;

// A gate upstream, a weir downstream, a jump between.
Args gateAndWeir(Args extra = {})
{
    Args a{"profile", "--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--m", "1.5", "--i",
           "0.001", "--length", "1000", "--step", "10", "--upstream-depth", "0.3", "--downstream-depth", "2"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

TEST(Profile, TableOfEveryStation)
{
    const auto r = runCli(gateAndWeir());
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 102u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"x", "z", "h", "level", "V", "Fr", "E", "Sf", "profile"}));
    // both ends, the controls there, full precision
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[1][2], "0.3");
    EXPECT_EQ(rows[1][8], "M3");
    EXPECT_EQ(rows[101][0], "1000");
    EXPECT_EQ(rows[101][2], "2");
    EXPECT_EQ(rows[101][3], "2");
    EXPECT_EQ(rows[101][8], "M1");
    EXPECT_GT(rows[50][2].size(), 12u);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        ASSERT_EQ(rows[k].size(), 9u);
        EXPECT_DOUBLE_EQ(std::stod(rows[k][3]), std::stod(rows[k][1]) + std::stod(rows[k][2])) << k;
    }
    // the summary names the jump; English under the C locale
    EXPECT_NE(r.err.find("hydraulic jump at x = 149.9080 m"), std::string::npos) << r.err;
    const auto zh = runCli(gateAndWeir(), {}, "zh_CN.UTF-8");
    EXPECT_EQ(zh.out, r.out);
    EXPECT_NE(zh.err.find("水跃位于 x = 149.9080 m"), std::string::npos) << zh.err;
}

// The JSON carries the calculator's own critical and normal depths.
TEST(Profile, JsonWithTheCalculatorsDepths)
{
    const auto r = runCli(gateAndWeir({"--json", "--step", "500"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["stations"].size(), 3u);
    EXPECT_EQ(j["stations"][0]["profile"], "M3");
    EXPECT_EQ(j["branches"].size(), 2u);
    EXPECT_EQ(j["branches"][0]["class"], "M3");
    EXPECT_EQ(j["branches"][1]["class"], "M1");
    EXPECT_EQ(j["jump"]["place"], "in-reach");
    EXPECT_EQ(j["jump"]["lengthFormula"], "6.1 y2");
    EXPECT_EQ(j["jump"]["x"], j["branches"][0]["to"]);
    EXPECT_TRUE(j["notes"].empty());
    const auto single = runCli({"--json", "--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--m",
                                "1.5", "--i", "0.001"});
    const auto s = nlohmann::json::parse(single.out);
    EXPECT_EQ(j["criticalDepth"], s["values"]["hk"]);
    EXPECT_EQ(j["normalDepth"], s["values"]["h0"]);
}

// A profile that reaches the critical depth: the stations past it have no depth.
TEST(Profile, StationsBeyondACriticalEndAreEmpty)
{
    const auto r = runCli({"profile", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.001",
                           "--length", "1000", "--step", "100", "--upstream-depth", "0.3", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["branches"][0]["end"], "critical");
    EXPECT_EQ(j["notes"][0]["key"], "profile-critical-downstream");
    const auto& last = j["stations"].back();
    EXPECT_TRUE(last["h"].is_null());
    EXPECT_TRUE(last["profile"].is_null());
    EXPECT_EQ(last["z"], 0);
    EXPECT_NE(r.err.find(errorText(ErrorKind::ProfileCriticalGoingDownstream, Language::English, std::vector<std::string>{"x"}).substr(0, 40)),
              std::string::npos);
}

TEST(Profile, OutputAndDrawingFiles)
{
    TempDir dir;
    const auto plain = runCli(gateAndWeir());
    const auto r = runCli(gateAndWeir({"--output", "p.csv", "--svg", "p.svg"}), {}, "C", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, plain.err);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"p.csv", "p.svg"}));
    EXPECT_EQ(testing::readFile(dir / "p.csv"), plain.out);
    EXPECT_EQ(std::system(("xmllint --noout '" + dir / "p.svg" + "' 2>/dev/null").c_str()), 0);
    const std::string svg = testing::readFile(dir / "p.svg");
    for (const char* id : {"bed", "water-surface", "normal-depth-line", "critical-depth-line", "jump", "branch-M3",
                           "branch-M1"})
        EXPECT_NE(svg.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
}

const testing::Refusal refused[] = {
    {"NoControl", {"profile", "--section", "rect", "--Q", "1", "--n", "0.014", "--F", "1", "--i", "0.001",
                   "--length", "100", "--step", "1"},
     2, ErrorKind::UsageError, "--downstream-depth or --upstream-depth is required"},
    {"ZeroLength", gateAndWeir({"--length", "0"}), 2, ErrorKind::ProfileLengthInvalid, "0"},
    {"InfiniteLength", gateAndWeir({"--length", "inf"}), 2, ErrorKind::ProfileLengthInvalid, "inf"},
    {"LengthWithUnit", gateAndWeir({"--length", "1O00"}), 2, ErrorKind::ProfileLengthInvalid, "1O00"},
    {"NegativeStep", gateAndWeir({"--step", "-1"}), 2, ErrorKind::ProfileStepInvalid, "-1"},
    {"NanStep", gateAndWeir({"--step", "nan"}), 2, ErrorKind::ProfileStepInvalid, "nan"},
    {"TooManyStations", gateAndWeir({"--step", "0.0005"}), 2, ErrorKind::ProfileTooManyStations, "2000001"},
    {"ZeroControl", gateAndWeir({"--downstream-depth", "0"}), 2, ErrorKind::ProfileControlNotPositive, "0"},
    {"NegativeControl", gateAndWeir({"--upstream-depth", "-0.3"}), 2, ErrorKind::ProfileControlNotPositive, "-0.3"},
    {"MainOption", {"--json", "profile", "--section", "1", "--length", "1", "--step", "1", "--upstream-depth", "1"},
     2, ErrorKind::UsageError, "--json excludes profile"},
    {"OutputIntoMissingDirectory", gateAndWeir({"--output", "/nonexistent/p.csv"}), 2, ErrorKind::OutputUnwritable,
     "/nonexistent/p.csv"},
    {"PointsOfAShape", gateAndWeir({"--points", "p.csv"}), 2, ErrorKind::SurveyOptionNotApplicable, "--points"},
    {"BanksOfAShape", gateAndWeir({"--banks", "1,2"}), 2, ErrorKind::SurveyOptionNotApplicable, "--banks"},
    {"WidthOfASurvey",
     {"profile", "--section", "surveyed", "--points", "p.csv", "--Q", "1", "--i", "0.001", "--F", "2", "--length",
      "100", "--step", "10", "--downstream-depth", "1"},
     2, ErrorKind::SurveyOptionNotApplicable, "--F"},
    {"EmptySvgName", gateAndWeir({"--svg", ""}), 2, ErrorKind::EmptyFileName, "--svg"},
    {"DrawingAndTableOnStandardOutput", gateAndWeir({"--svg", "-"}), 2, ErrorKind::StandardOutputShared, "--svg -"},
};

class ProfileRefused : public ::testing::TestWithParam<testing::Refusal> {};

TEST_P(ProfileRefused, WithNoOutput)
{
    testing::expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRefused, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

// A control that cannot hold and leaves nothing to compute: exit 1, both messages.
TEST(Profile, NoControlLeft)
{
    const auto r = runCli({"profile", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.02",
                           "--length", "100", "--step", "10", "--downstream-depth", "0.3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, errorText(ErrorKind::ProfileDownstreamIgnoredSteep, Language::English, std::vector<std::string>{"0.3000 m", "1.0598 m"}) +
                         "\n" + errorText(ErrorKind::ProfileNoControlLeft, Language::English, "1.0598 m") + "\n");
}

}  // namespace
}  // namespace velmora::cli

namespace velmora::cli {
namespace {

// The model options of a single case: exact geometry gives the exact section's
// depths, US units name feet throughout.
TEST(Profile, GeometryAndUnitsAsForASingleCase)
{
    const Args parabola{"--section", "parabola", "--Q", "2", "--n", "0.014", "--F", "1", "--i", "0.001",
                        "--geometry", "exact"};
    Args args{"profile", "--length", "1000", "--step", "500", "--downstream-depth", "1.5", "--json"};
    args.insert(args.end(), parabola.begin(), parabola.end());
    const auto r = runCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    Args single{"--json"};
    single.insert(single.end(), parabola.begin(), parabola.end());
    const auto s = nlohmann::json::parse(runCli(single).out);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["criticalDepth"], s["values"]["hk"]);
    EXPECT_EQ(j["normalDepth"], s["values"]["h0"]);

    const auto us = runCli({"profile", "--section", "rect", "--Q", "350", "--n", "0.014", "--F", "10", "--i", "0.001",
                            "--length", "1000", "--step", "500", "--downstream-depth", "2", "--units", "us"});
    ASSERT_EQ(us.status, 0) << us.err;
    EXPECT_NE(us.err.find("critical depth hk = 3.4193 ft"), std::string::npos) << us.err;
    // the note of the free overfall too
    EXPECT_NE(us.err.find("downstream depth 2.0000 ft"), std::string::npos) << us.err;
    for (const char* metre : {" m,", " m\n", " m:", " m "}) EXPECT_EQ(us.err.find(metre), std::string::npos) << us.err;
}

}  // namespace
}  // namespace velmora::cli

namespace velmora::cli {
namespace {

Args surveyedProfile(const std::string& points, Args extra)
{
    Args a{"profile", "--section", "surveyed", "--points", points, "--length", "5000", "--step", "500"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// A surveyed trapezoid gives the trapezoid's profile, to the resolution of
// the calculator's depths.
TEST(Profile, SurveyedTrapezoidAsTheShape)
{
    TempDir dir;
    testing::writeFile(dir / "t.csv", "station,elevation\n-7,4\n-1,0\n1,0\n7,4\n");
    const Args flow{"--Q", "10", "--n", "0.014", "--i", "0.001", "--downstream-depth", "2.5"};
    Args surveyed = surveyedProfile(dir / "t.csv", flow);
    Args shape{"profile", "--section", "trapezoid", "--F", "2", "--m", "1.5", "--length", "5000", "--step", "500"};
    shape.insert(shape.end(), flow.begin(), flow.end());
    const auto a = runCli(surveyed), b = runCli(shape);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const Rows x = parseCsv(a.out), y = parseCsv(b.out);
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t k = 1; k < x.size(); ++k) {
        EXPECT_EQ(x[k][0], y[k][0]);
        EXPECT_NEAR(std::stod(x[k][2]), std::stod(y[k][2]), 1e-4) << k;
        EXPECT_EQ(x[k][8], y[k][8]) << k;
    }
}

// A main channel between wide floodplains, whose parts derive alpha: the
// section has two critical depths, and a drawdown to a free overfall passes
// the one of least energy at the brink, where the Froude number is 1.
TEST(Profile, SurveyedFloodplainsTurnCriticalAtTheLeastEnergy)
{
    TempDir dir;
    testing::writeFile(dir / "c.csv", "station,elevation,n\n"
                                      "-210,104,0.08\n-210,103,0.08\n-10,103,0.03\n-10,100,0.03\n"
                                      "10,100,0.03\n10,103,0.08\n210,103,0.08\n210,104,\n");
    const Args flow{"--Q", "250", "--i", "0.0004", "--banks=-10,10", "--json"};
    Args single{"--section", "surveyed", "--points", dir / "c.csv"};
    single.insert(single.end(), flow.begin(), flow.end());
    const auto solved = runCli(single);
    ASSERT_EQ(solved.status, 0) << solved.err;
    const nlohmann::json depths = nlohmann::json::parse(solved.out);
    ASSERT_EQ(depths["criticalDepths"].size(), 2u);

    Args args = surveyedProfile(dir / "c.csv", flow);
    args.insert(args.end(), {"--downstream-depth", "1"});
    const auto r = runCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json p = nlohmann::json::parse(r.out);
    EXPECT_EQ(p["criticalDepth"], depths["hk"]);
    EXPECT_EQ(p["normalDepth"], depths["normalDepths"][0]);
    const nlohmann::json& brink = p["stations"].back();
    EXPECT_EQ(brink["profile"], "M2");
    EXPECT_NEAR(brink["h"].get<double>(), depths["hk"].get<double>(), 1e-9);
    EXPECT_NEAR(brink["Fr"].get<double>(), 1, 1e-9);
}

// The same in feet: a trapezoid surveyed in ft is the trapezoid under
// --units us, and the summary and the drawing name feet.
TEST(Profile, SurveyedInFeetAsTheShapeInFeet)
{
    TempDir dir;
    testing::writeFile(dir / "t.csv", "station,elevation\n-15,8\n-3,0\n3,0\n15,8\n");
    const Args flow{"--units", "us", "--Q", "350", "--n", "0.014", "--i", "0.001", "--downstream-depth", "7"};
    Args surveyed = surveyedProfile(dir / "t.csv", flow);
    Args shape{"profile", "--section", "trapezoid", "--F", "6", "--m", "1.5", "--length", "5000", "--step", "500"};
    shape.insert(shape.end(), flow.begin(), flow.end());
    surveyed.insert(surveyed.end(), {"--svg", dir / "p.svg", "--output", dir / "p.csv"});
    const auto a = runCli(surveyed), b = runCli(shape);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const Rows x = parseCsv(testing::readFile(dir / "p.csv")), y = parseCsv(b.out);
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t k = 1; k < x.size(); ++k) {
        EXPECT_EQ(x[k][0], y[k][0]);
        EXPECT_NEAR(std::stod(x[k][2]), std::stod(y[k][2]), 1e-4) << k;
        EXPECT_EQ(x[k][8], y[k][8]) << k;
    }
    EXPECT_NE(a.err.find("critical depth hk = 3.5727 ft, normal depth h0 = 4.4245 ft"), std::string::npos) << a.err;
    for (const char* metre : {" m,", " m\n", " m:", " m "}) EXPECT_EQ(a.err.find(metre), std::string::npos) << a.err;
    const std::string svg = testing::readFile(dir / "p.svg");
    EXPECT_NE(svg.find("(ft)"), std::string::npos);
    EXPECT_EQ(svg.find("(m)"), std::string::npos);
}

}  // namespace
}  // namespace velmora::cli
