// The profile subcommand: the station table, JSON, the summary, the files it
// writes and the runs it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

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
    // the calculator finds a flat or adverse bed's depths whatever the signs of Q and n
    {"NegativeDischargeOnAFlatBed",
     {"profile", "--section", "rect", "--Q", "-10", "--n", "0.014", "--F", "3", "--i", "0", "--length", "100",
      "--step", "50", "--downstream-depth", "2"},
     1, ErrorKind::NegativeDischarge, ""},
    {"NegativeRoughnessOnAnAdverseBed",
     {"profile", "--section", "rect", "--Q", "10", "--n", "-0.014", "--F", "3", "--i", "-0.001", "--length", "100",
      "--step", "50", "--downstream-depth", "2"},
     1, ErrorKind::NegativeRoughness, ""},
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

namespace velmora::cli {
namespace {

Args rectangle(const std::string& slope, Args extra)
{
    Args a{"profile", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", slope};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// The rectangle's depths and slope as the single case prints them.
nlohmann::json rectangleValues()
{
    return nlohmann::json::parse(
               runCli({"--json", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.001"}).out)
        ["values"];
}

// A gate depth between the least momentum (alpha 1) and hk (alpha 1.05),
// backed by a weir: a drowned jump, not an abort from inside the root finder.
TEST(Profile, GateDepthAboveTheLeastMomentum)
{
    const auto r = runCli(rectangle("0.001", {"--length", "500", "--step", "50", "--upstream-depth", "1.05",
                                              "--downstream-depth", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("hydraulic jump: drowned"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the sequent depth of the upstream depth 1.0500 m is 1.0500 m"), std::string::npos) << r.err;
}

// An upstream depth between a divided section's two critical depths, where
// the flow is subcritical, is no control: refused, where it used to print an
// empty branch and succeed.
TEST(Profile, SurveyedUpstreamDepthBetweenTwoCriticalDepths)
{
    TempDir dir;
    testing::writeFile(dir / "c.csv", "station,elevation,n\n"
                                      "-210,104,0.08\n-210,103,0.08\n-10,103,0.03\n-10,100,0.03\n"
                                      "10,100,0.03\n10,103,0.08\n210,103,0.08\n210,104,\n");
    const Args args{"profile", "--section", "surveyed", "--points", dir / "c.csv", "--Q", "250", "--i", "0.0004",
                    "--banks=-10,10", "--length", "5000", "--step", "1000", "--upstream-depth", "3"};
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, errorText(ErrorKind::ProfileUpstreamBetweenCriticalDepths, Language::English,
                               std::vector<std::string>{"3.0000 m", "2.5169 m", "3.3935 m"}) +
                         "\n" + errorText(ErrorKind::ProfileNoControlLeft, Language::English, "3.3935 m") + "\n");
    // with a tailwater the profile is the tailwater's, and says why the gate is not used
    Args both = args;
    both.insert(both.end(), {"--downstream-depth", "4", "--json"});
    const auto t = runCli(both);
    ASSERT_EQ(t.status, 0) << t.err;
    const auto j = nlohmann::json::parse(t.out);
    ASSERT_EQ(j["branches"].size(), 1u);
    EXPECT_EQ(j["branches"][0]["computed"], "upstream");
    EXPECT_EQ(j["notes"][0]["key"], "profile-upstream-between-critical");
}

// On exactly the critical slope: computed, and the notes speak of the
// critical slope, not a steep one.
TEST(Profile, CriticalSlopeInItsOwnWords)
{
    const std::string ik = rectangleValues()["ik"].dump();
    const auto gate = runCli(rectangle(ik, {"--length", "500", "--step", "100", "--upstream-depth", "0.1", "--json"}));
    ASSERT_EQ(gate.status, 0) << gate.err;
    EXPECT_NE(gate.err.find("bed slope: critical"), std::string::npos) << gate.err;
    const auto j = nlohmann::json::parse(gate.out);
    EXPECT_EQ(j["slope"], "critical");
    EXPECT_EQ(j["branches"][0]["class"], "C3");
    EXPECT_EQ(j["branches"][0]["end"], "reach");

    const auto low = runCli(rectangle(ik, {"--length", "500", "--step", "100", "--downstream-depth", "0.5"}));
    EXPECT_EQ(low.status, 1);
    const std::string note = errorText(ErrorKind::ProfileDownstreamIgnoredCritical, Language::English,
                                       std::vector<std::string>{"0.5000 m", "1.0598 m"});
    EXPECT_EQ(low.err.substr(0, note.size()), note);
    const auto deep = runCli(rectangle(ik, {"--length", "500", "--step", "100", "--upstream-depth", "1.5"}));
    ASSERT_EQ(deep.status, 0) << deep.err;
    EXPECT_NE(deep.err.find("On this critical slope the upstream depth 1.5000 m"), std::string::npos) << deep.err;
    for (const auto* r : {&low, &deep}) EXPECT_EQ(r->err.find("steep"), std::string::npos) << r->err;
}

// A weir that holds the normal depth: uniform flow, N, in the table, the
// JSON and the summary alike.
TEST(Profile, UniformFlowIsClassN)
{
    const std::string h0 = rectangleValues()["h0"].dump();
    const Args args = rectangle("0.001", {"--length", "500", "--step", "100", "--downstream-depth", h0});
    const auto r = runCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_EQ(rows[k][8], "N") << k;
    EXPECT_NE(r.err.find("\nN  x = 0.0000 to 500.0000 m, depth 1.7129 -> 1.7129 m"), std::string::npos) << r.err;
    Args json = args;
    json.push_back("--json");
    const auto j = nlohmann::json::parse(runCli(json).out);
    EXPECT_EQ(j["branches"][0]["class"], "N");
    EXPECT_TRUE(j["branches"][0]["nearNormal"].is_null());
}

// A step that is no short decimal: stations at its own multiples, as typed.
TEST(Profile, StationsAtMultiplesOfTheStepAsTyped)
{
    const auto r = runCli(rectangle("0.001", {"--length", "100", "--step", "33.333333333333336", "--downstream-depth",
                                              "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2][0], "33.333333333333336");
    EXPECT_EQ(rows[3][0], "66.66666666666667");
    EXPECT_EQ(rows[4][0], "100");
}

// Absurd numbers: a reach of a million kilometres settles on the normal
// depth; a control deeper than any river is refused in a few words.
TEST(Profile, AbsurdLengthsAndDepths)
{
    const auto far = runCli(rectangle("0.001", {"--length", "1e9", "--step", "1e8", "--downstream-depth", "2"}));
    ASSERT_EQ(far.status, 0) << far.err;
    EXPECT_NEAR(std::stod(parseCsv(far.out)[1][2]), rectangleValues()["h0"].get<double>(), 1e-9);

    const auto deep = runCli(gateAndWeir({"--downstream-depth", "1e300"}));
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.out, "");
    EXPECT_EQ(deep.err, errorText(ErrorKind::ProfileControlTooDeep, Language::English,
                                  std::vector<std::string>{"1e+300 m", "10000.0000 m"}) +
                            "\n");
    const auto endless = runCli(gateAndWeir({"--length", "1e300", "--step", "1e299"}));
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, errorText(ErrorKind::ProfileReachTooLong, Language::English,
                                     std::vector<std::string>{"1e+300 m", "10000000000.0000 m"}) +
                               "\n");
    const auto thin = runCli(gateAndWeir({"--upstream-depth", "1e-309"}));
    EXPECT_EQ(thin.status, 1);
    EXPECT_EQ(thin.out, "");
    EXPECT_EQ(thin.err, errorText(ErrorKind::ProfileControlTooShallow, Language::English,
                                  std::vector<std::string>{"1e-309 m", "1.0620 m"}) +
                            "\n");
}

// A pipe too small for the sequent depth of the gate's jet: the jump is swept
// out, and the note says the sequent depth would lie above the crown (it used
// to print the missing number as a row of zeros).
TEST(Profile, JumpSweptOutOfAPipeTooSmallForIt)
{
    const auto r = runCli({"profile", "--section", "circle", "--Q", "0.5", "--n", "0.013", "--F", "0.5", "--i",
                           "0.001", "--length", "2", "--step", "1", "--upstream-depth", "0.03", "--downstream-depth",
                           "0.9", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["jump"]["place"], "swept-out");
    EXPECT_TRUE(j["jump"]["y2"].is_null());
    EXPECT_EQ(j["notes"][0]["key"], "profile-jump-swept-out-above-top");
    EXPECT_NE(r.err.find("above the top of the section (1.0000 m)"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velmora::cli
