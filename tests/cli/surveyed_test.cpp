// `velmora-calc --section surveyed`: the points file, the results as text
// and JSON, the rating table, --solve-for, and every refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::Refusal;
using testing::Rows;
using testing::runCli;
using testing::TempDir;
using testing::writeFile;
using Args = std::vector<std::string>;

// A main channel 20 m wide and 3 m deep (n 0.03) between floodplains 200 m
// wide (n 0.08), all walled 1 m above the plains; its specific energy has two
// minima at Q = 250 m3/s, the upper one the lower energy.
constexpr const char* COMPOUND = "station,elevation,n\n"
                                 "-210,104,0.08\n-210,103,0.08\n-10,103,0.03\n-10,100,0.03\n"
                                 "10,100,0.03\n10,103,0.08\n210,103,0.08\n210,104,\n";

// The trapezoid of bottom width 2 m and side slope 1.5, surveyed 4 m high.
constexpr const char* TRAPEZOID = "station,elevation\n-7,4\n-1,0\n1,0\n7,4\n";

Args with(Args a, const Args& extra)
{
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

Args surveyed(const std::string& points, Args extra)
{
    Args a{"--section", "surveyed", "--points", points};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

TEST(Surveyed, CompoundChannelAsJson)
{
    TempDir dir;
    writeFile(dir / "c.csv", COMPOUND);
    const auto r = runCli(surveyed(dir / "c.csv", {"--Q", "250", "--i", "0.0004", "--banks=-10,10", "--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["status"], "ok");
    EXPECT_EQ(j["parts"].size(), 3u);
    EXPECT_EQ(j["alphaFromParts"], true);
    ASSERT_EQ(j["criticalDepths"].size(), 2u);
    EXPECT_LT(j["criticalDepths"][0].get<double>(), 3);
    EXPECT_GT(j["criticalDepths"][1].get<double>(), 3);
    EXPECT_EQ(j["criticalIndex"], 1);
    EXPECT_EQ(j["hk"], j["criticalDepths"][1]);
    EXPECT_EQ(j["ik"], j["criticalSlopes"][1]);
    // the lower critical depth, in the channel alone, needs the steeper slope
    EXPECT_GT(j["criticalSlopes"][0].get<double>(), j["criticalSlopes"][1].get<double>());
    EXPECT_LT(j["criticalEnergies"][1].get<double>(), j["criticalEnergies"][0].get<double>());
    EXPECT_DOUBLE_EQ(j["hkLevel"].get<double>(), 100 + j["hk"].get<double>());
    EXPECT_DOUBLE_EQ(j["h0Level"].get<double>(), 100 + j["h0"].get<double>());
    EXPECT_NEAR(j["flow"]["critical"]["Fr"].get<double>(), 1, 1e-9);
    // the normal level stands above the ends at 104 m: walls on both sides
    EXPECT_GT(j["h0Level"].get<double>(), 104);
    EXPECT_EQ(j["walls"]["left"], true);
    EXPECT_EQ(j["walls"]["right"], true);
    EXPECT_EQ(j["notices"].size(), 2u);
    // Manning's equation holds at h0 with the reported area and radius, the
    // parts' conveyances summed: here checked on the main channel alone, the
    // parts being rectangles
    const double h0 = j["h0"].get<double>();
    const double Ac = 20 * h0, Pc = 20 + 2 * 3, Kc = Ac * std::pow(Ac / Pc, 2.0 / 3) / 0.03;
    const double Af = 200 * (h0 - 3), Pf = 200 + (h0 - 3), Kf = Af * std::pow(Af / Pf, 2.0 / 3) / 0.08;
    EXPECT_NEAR((Kc + 2 * Kf) * std::sqrt(0.0004), 250, 1e-6);
}

// The text in both languages, with the extension noted and every critical depth.
TEST(Surveyed, TextNamesEveryCriticalDepthAndTheWalls)
{
    TempDir dir;
    writeFile(dir / "c.csv", COMPOUND);
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        const auto r = runCli(surveyed(dir / "c.csv", {"--Q", "250", "--i", "0.0004", "--banks=-10,10"}), {}, lang);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("2.5169 m"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" hk = 3.3935 m"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(errorText(ErrorKind::SurveyWallLeft, l, "104 m")), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(errorText(ErrorKind::SurveyWallRight, l, "104 m")), std::string::npos) << r.out;
    }
}

// A channel between berms that rise by 1 and 1.2 cm over 90 m: the
// conveyance falls as they flood, so Q = 20 m3/s has three normal depths,
// and Q = 77 m3/s two minima of E, the upper one of slightly less energy.
TEST(Surveyed, BermedChannelListsEveryDepth)
{
    TempDir dir;
    writeFile(dir / "b.csv", "station,elevation\n-110,4.5\n-100,2.01\n-10,2\n-5,0\n5,0\n10,2\n100,2.012\n110,4\n");
    const auto three = runCli(surveyed(dir / "b.csv", {"--Q", "20", "--n", "0.03", "--i", "0.001", "--json"}));
    ASSERT_EQ(three.status, 0) << three.err;
    const nlohmann::json n = nlohmann::json::parse(three.out);
    ASSERT_EQ(n["normalDepths"].size(), 3u);
    EXPECT_LT(n["normalDepths"][0].get<double>(), 2);
    EXPECT_GT(n["normalDepths"][1].get<double>(), 2);
    EXPECT_LT(n["normalDepths"][1].get<double>(), 2.012);
    EXPECT_EQ(n["h0"], n["normalDepths"][0]);

    const auto two = runCli(surveyed(dir / "b.csv", {"--Q", "77", "--n", "0.03", "--i", "0.001", "--json"}));
    ASSERT_EQ(two.status, 0) << two.err;
    const nlohmann::json c = nlohmann::json::parse(two.out);
    ASSERT_EQ(c["criticalDepths"].size(), 2u);
    EXPECT_EQ(c["criticalIndex"], 1);
    EXPECT_EQ(c["hk"], c["criticalDepths"][1]);
    EXPECT_LT(c["criticalEnergies"][1].get<double>(), c["criticalEnergies"][0].get<double>());
}

// The surveyed trapezoid prints the six-shape results; a BOM, blank lines,
// CRLF and blanks around names and numbers change nothing.
TEST(Surveyed, TrapezoidAsTheCalculatorPrintsIt)
{
    TempDir dir;
    writeFile(dir / "t.csv", TRAPEZOID);
    writeFile(dir / "bom.csv", "\xEF\xBB\xBF Station ,ELEVATION\r\n\r\n-7, 4\r\n-1,0\r\n\r\n1 ,0\r\n7,4\r\n\r\n");
    writeFile(dir / "bom2.csv", "\xEF\xBB\xBF\xEF\xBB\xBFstation,elevation\n-7,4\n-1,0\n1,0\n7,4\n");
    const auto classic = runCli({"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001",
                                 "--m", "1.5", "--json"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    const nlohmann::json c = nlohmann::json::parse(classic.out);
    std::string first;
    for (const char* file : {"t.csv", "bom.csv", "bom2.csv"}) {
        const auto r = runCli(surveyed(dir / file, {"--Q", "10", "--n", "0.014", "--i", "0.001", "--json"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["texts"]["hk"], c["texts"]["hk"]);
        EXPECT_EQ(j["texts"]["ik"], c["texts"]["ik"]);
        EXPECT_EQ(j["texts"]["h0"], c["texts"]["h0"]);
        EXPECT_NEAR(j["hk"].get<double>(), c["values"]["hk"].get<double>(), 1e-6);
        EXPECT_NEAR(j["h0"].get<double>(), c["values"]["h0"].get<double>(), 1e-6);
        EXPECT_EQ(j["criticalDepths"].size(), 1u);
        EXPECT_EQ(j["alpha"], 1.05);
        EXPECT_EQ(j["walls"]["left"], false);
        if (first.empty()) first = j["flow"].dump();
        else EXPECT_EQ(j["flow"].dump(), first);
    }
}

// Another gravitational acceleration moves the critical depth as for the six shapes.
TEST(Surveyed, GravityAsGiven)
{
    TempDir dir;
    writeFile(dir / "t.csv", TRAPEZOID);
    const auto classic = runCli({"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001",
                                 "--m", "1.5", "--g", "9.81", "--json"});
    const auto r = runCli(surveyed(dir / "t.csv", {"--Q", "10", "--n", "0.014", "--i", "0.001", "--g", "9.81", "--json"}));
    ASSERT_EQ(classic.status, 0) << classic.err;
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json c = nlohmann::json::parse(classic.out), j = nlohmann::json::parse(r.out);
    EXPECT_NEAR(j["hk"].get<double>(), c["values"]["hk"].get<double>(), 1e-6);
    EXPECT_NE(j["texts"]["hk"], "1.0620");  // the depth at g = 9.8
}

// The rating table of the surveyed trapezoid is the six-shape one.
TEST(Surveyed, RatingTableAsForTheSixShapes)
{
    TempDir dir;
    writeFile(dir / "t.csv", TRAPEZOID);
    for (const Args& range : {Args{"--Q-from", "0", "--Q-to", "20", "--steps", "4"},
                             Args{"--depth-from", "0.5", "--depth-to", "2", "--steps", "3"}}) {
        Args classicArgs{"table", "--section", "trapezoid", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"};
        Args surveyedArgs{"table", "--section", "surveyed", "--points", dir / "t.csv", "--n", "0.014", "--i", "0.001"};
        classicArgs.insert(classicArgs.end(), range.begin(), range.end());
        surveyedArgs.insert(surveyedArgs.end(), range.begin(), range.end());
        const auto a = runCli(classicArgs), b = runCli(surveyedArgs);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        const Rows ra = parseCsv(a.out), rb = parseCsv(b.out);
        ASSERT_EQ(ra.size(), rb.size());
        for (std::size_t k = 0; k < ra.size(); ++k)
            for (std::size_t f = 0; f < ra[k].size(); ++f) {
                if (k > 0 && f < 5 && !ra[k][f].empty() && !rb[k][f].empty())
                    EXPECT_NEAR(std::stod(ra[k][f]), std::stod(rb[k][f]), 1.00001e-4) << k << ' ' << f;
                else
                    EXPECT_EQ(ra[k][f], rb[k][f]) << k << ' ' << f;
            }
    }
}

// The table and its drawing go to files as the six shapes' do: the file holds
// what standard output would, and an unwritable table leaves no drawing.
TEST(Surveyed, RatingTableToFiles)
{
    TempDir dir;
    writeFile(dir / "t.csv", TRAPEZOID);
    const Args table{"table", "--section", "surveyed", "--points", dir / "t.csv", "--n", "0.014", "--i", "0.001",
                     "--Q-from", "1", "--Q-to", "20", "--steps", "4"};
    const auto plain = runCli(table);
    ASSERT_EQ(plain.status, 0) << plain.err;

    Args toFiles = table;
    toFiles.insert(toFiles.end(), {"--output", dir / "r.csv", "--svg", dir / "r.svg"});
    const auto r = runCli(toFiles);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(testing::readFile(dir / "r.csv"), plain.out);
    const std::string svg = testing::readFile(dir / "r.svg");
    for (const char* id : {"id=\"normal-curve\"", "id=\"critical-curve\""})
        EXPECT_NE(svg.find(id), std::string::npos) << id;

    Args unwritable = table;
    unwritable.insert(unwritable.end(), {"--output", dir / "none/r.csv", "--svg", dir / "s.svg"});
    const auto bad = runCli(unwritable);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find(dir / "none/r.csv"), std::string::npos) << bad.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"r.csv", "r.svg", "t.csv"}));
}

// Each unknown solved for gives the depth back.
TEST(Surveyed, SolveForGivesTheDepthBack)
{
    TempDir dir;
    writeFile(dir / "c.csv", COMPOUND);
    writeFile(dir / "t.csv", TRAPEZOID);
    struct Case {
        std::string file;
        Args args;
    };
    const Case cases[] = {
        {"c.csv", {"--i", "0.0004", "--banks=-10,10", "--solve-for", "Q", "--depth", "3.5"}},
        {"c.csv", {"--Q", "250", "--banks=-10,10", "--solve-for", "i", "--depth", "3.5"}},
        {"t.csv", {"--Q", "10", "--i", "0.001", "--solve-for", "n", "--depth", "1.2"}},
        {"t.csv", {"--Q", "10", "--i", "0.001", "--n", "7", "--solve-for", "n", "--depth", "1.2"}},
    };
    for (const Case& c : cases) {
        Args args = surveyed(dir / c.file, c.args);
        args.push_back("--json");
        const auto r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_NEAR(j["h0"].get<double>(), std::stod(c.args.back()), 1e-9) << c.args[c.args.size() - 3];
        EXPECT_GT(j["solveFor"]["value"].get<double>(), 0);
    }
}

TEST(Surveyed, Refusals)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string file;  // written to p.csv; empty: no file
        Args extra;
        int status;
        ErrorKind kind;
        std::string detail;
    };
    const std::string ok = TRAPEZOID;
    std::string tooMany = "station,elevation\n";
    for (int k = 0; k <= 100000; ++k) tooMany += std::to_string(k) + "," + (k == 5 ? "0" : "1") + "\n";
    const Case cases[] = {
        {"two points", "station,elevation\n0,1\n1,0\n", {}, 2, ErrorKind::SurveyTooFewPoints, "2"},
        {"too many", tooMany, {}, 2, ErrorKind::SurveyTooManyPoints, "100002"},
        {"missing elevation", "station,elevation\n0,1\n1,\n2,1\n", {}, 2, ErrorKind::SurveyCoordinateMissing, "3"},
        {"missing station", "station,elevation\n\n0,1\n 1 ,0\n,1\n", {}, 2, ErrorKind::SurveyCoordinateMissing, "5"},
        {"not a number", "station,elevation\n0,1\n1,0 m\n2,1\n", {}, 2, ErrorKind::SurveyCoordinateNotFinite, "3"},
        {"infinite", "station,elevation\n0,1\n1,-inf\n2,1\n", {}, 2, ErrorKind::SurveyCoordinateNotFinite, "3"},
        {"nan", "station,elevation\n0,1\nnan,0\n2,1\n", {}, 2, ErrorKind::SurveyCoordinateNotFinite, "3"},
        {"overhang", "station,elevation\n0,1\n1,0\n0.5,1\n", {}, 2, ErrorKind::SurveyOverhang, "4"},
        {"n cell missing", "station,elevation,n\n0,1,0.03\n1,0,\n2,1,0.03\n", {"--n", ""}, 2,
         ErrorKind::SurveyRoughnessMissing, "3"},
        {"n zero", "station,elevation,n\n0,1,0.03\n1,0,0\n2,1,0.03\n", {"--n", ""}, 2, ErrorKind::SurveyRoughnessNotPositive,
         "3"},
        {"n negative", "station,elevation,n\n0,1,-0.03\n1,0,0.03\n2,1,0.03\n", {"--n", ""}, 2,
         ErrorKind::SurveyRoughnessNotPositive, "2"},
        {"n not a number", "station,elevation,n\n0,1,x\n1,0,0.03\n2,1,0.03\n", {"--n", ""}, 2,
         ErrorKind::SurveyRoughnessNotPositive, "2"},
        {"no n at all", "station,elevation\n0,1\n1,0\n2,1\n", {"--n", ""}, 2, ErrorKind::SurveyRoughnessMissing, "2"},
        {"n twice", "station,elevation,n\n0,1,0.03\n1,0,0.03\n2,1,0.03\n", {"--n", "0.03"}, 2,
         ErrorKind::SurveyRoughnessTwice, ""},
        {"--n zero", ok, {"--n", "0"}, 2, ErrorKind::ZeroRoughness, ""},
        {"--n negative", ok, {"--n", "-0.01"}, 2, ErrorKind::NegativeRoughness, ""},
        {"all level", "station,elevation\n0,1\n1,1\n2,1\n", {}, 2, ErrorKind::SurveyNoLowPoint, ""},
        {"header", "x,y\n0,1\n", {}, 2, ErrorKind::SurveyPointsHeader, "x"},
        {"header twice", "station,station,elevation\n0,1\n", {}, 2, ErrorKind::SurveyPointsHeader, "station"},
        {"empty file", "", {}, 2, ErrorKind::SurveyPointsHeader, "@"},
        {"binary header", "\x01\xff\xfe\x02,elevation\n0,1\n", {}, 2, ErrorKind::SurveyPointsHeader, "@"},
        {"field count", "station,elevation\n0,1\n1,0,3\n", {}, 2, ErrorKind::CsvFieldCount, "3"},
        {"banks outside", ok, {"--banks=-8,1"}, 2, ErrorKind::SurveyBanksOutside, "-8,1"},
        {"banks reversed", ok, {"--banks", "1,-1"}, 2, ErrorKind::SurveyBanksOutside, "1,-1"},
        {"banks malformed", ok, {"--banks", "1"}, 2, ErrorKind::UsageError, "--banks 1 (two stations: --banks L,R)"},
        {"no points file", "", {"--points", ""}, 2, ErrorKind::SurveyPointsNotGiven, ""},
        {"F given", ok, {"--F", "2"}, 2, ErrorKind::SurveyOptionNotApplicable, "--F"},
        {"solve for F", ok, {"--solve-for", "F", "--depth", "1"}, 2, ErrorKind::SurveyOptionNotApplicable,
         "--solve-for F"},
        {"solve for n with a column", "station,elevation,n\n0,1,0.03\n1,0,0.03\n2,1,0.03\n",
         {"--n", "", "--solve-for", "n", "--depth", "0.5"}, 2, ErrorKind::SurveyRoughnessNotUniform, ""},
        {"Q zero", ok, {"--Q", "0"}, 1, ErrorKind::ZeroDischarge, ""},
        {"Q negative", ok, {"--Q", "-3"}, 1, ErrorKind::NegativeDischarge, ""},
        {"alpha", ok, {"--alpha", "0"}, 1, ErrorKind::InvalidAlpha, "0"},
        {"depth zero", ok, {"--solve-for", "Q", "--depth", "0"}, 1, ErrorKind::DepthNotPositive, ""},
        {"adverse, solving for Q", ok, {"--i", "-0.001", "--solve-for", "Q", "--depth", "1"}, 1,
         ErrorKind::FlatOrAdverseSlope, ""},
        // a text without a number is refused as in the six shapes' boxes, not read as 0
        {"Q not a number", ok, {"--Q", "abc"}, 1, ErrorKind::UnreadableDischarge, ""},
        {"i not a number", ok, {"--i", "abc"}, 1, ErrorKind::UnreadableSlope, ""},
        {"n not a number", ok, {"--n", "n/a"}, 1, ErrorKind::UnreadableRoughness, ""},
        {"depth not a number", ok, {"--solve-for", "Q", "--depth", "deep"}, 1, ErrorKind::UnreadableDepth, ""},
        {"unknown's own option not read", ok, {"--Q", "?", "--i", "?", "--solve-for", "i", "--depth", "1"}, 1,
         ErrorKind::UnreadableDischarge, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "p.csv";
        writeFile(path, c.file);
        Args args = surveyed(path, {"--Q", "10", "--i", "0.001", "--n", "0.03"});
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string detail = c.detail == "@" ? path : c.detail;
        testing::expectRefused(Refusal{c.name, args, c.status, c.kind, detail});
    }
    // the table's range and the profile's discharge are read by the same rule
    writeFile(dir / "t.csv", ok);
    const Args table{"table", "--section", "surveyed", "--points", dir / "t.csv", "--n", "0.03", "--i", "0.001"};
    const auto tableWith = [&](Args range) {
        Args a = table;
        a.insert(a.end(), range.begin(), range.end());
        return a;
    };
    testing::expectRefused({"table from no number", tableWith({"--Q-from", "abc", "--Q-to", "10"}), 1,
                            ErrorKind::UnreadableDischarge, ""});
    testing::expectRefused({"table to no number", tableWith({"--depth-from", "0.5", "--depth-to", "x"}), 1,
                            ErrorKind::UnreadableDepth, ""});
    testing::expectRefused({"table slope no number", tableWith({"--i", "-", "--Q-from", "1", "--Q-to", "2"}), 1,
                            ErrorKind::UnreadableSlope, ""});
    testing::expectRefused({"profile discharge no number",
                            {"profile", "--section", "surveyed", "--points", dir / "t.csv", "--n", "0.03", "--Q",
                             "abc", "--i", "0.001", "--length", "100", "--step", "10", "--downstream-depth", "2"},
                            1,
                            ErrorKind::UnreadableDischarge,
                            ""});
    // the options of a surveyed section on another, and an unreadable file
    testing::expectRefused({"points on a rectangle",
                            {"--section", "rect", "--points", "x.csv", "--Q", "1", "--F", "1", "--n", "0.01"},
                            2,
                            ErrorKind::SurveyOptionNotApplicable,
                            "--points"});
    testing::expectRefused({"no such file", surveyed(dir / "none.csv", {"--Q", "1", "--n", "0.01"}), 2,
                            ErrorKind::InputUnreadable, dir / "none.csv"});
}

// The drawing is written, with its levels, and not at all when the case fails.
TEST(Surveyed, Drawing)
{
    TempDir dir;
    writeFile(dir / "c.csv", COMPOUND);
    const auto r = runCli(surveyed(dir / "c.csv", {"--Q", "250", "--i", "0.0004", "--banks=-10,10", "--svg", dir / "c.svg"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = testing::readFile(dir / "c.svg");
    for (const char* id : {"id=\"ground\"", "id=\"water\"", "id=\"critical-level\"", "id=\"critical-level-2\"",
                           "id=\"normal-level\"", "id=\"division-1\"", "id=\"division-2\"", "id=\"wall-left\"",
                           "id=\"wall-right\"", "exaggerated 50"})
        EXPECT_NE(svg.find(id), std::string::npos) << id;
    const auto bad = runCli(surveyed(dir / "c.csv", {"--Q", "0", "--i", "0.0004", "--svg", dir / "bad.svg"}));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"c.csv", "c.svg"}));
}

// ------------------------------------------------------------------ US customary units

constexpr double FT = 0.3048;

// A number as text that reads back as the same double.
std::string exactly(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// A points file's rows with stations and elevations divided by `by` (metres
// to feet by FT) and n, where there is a column, times nBy.
std::string scaled(const std::string& file, double by, double nBy = 1)
{
    std::istringstream in(file);
    std::string line;
    std::getline(in, line);
    std::string out = line;
    out += '\n';
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        if (line.back() == ',') f.push_back("");
        out += exactly(std::stod(f[0]) / by) + "," + exactly(std::stod(f[1]) / by);
        if (f.size() > 2) {
            out += ',';
            if (!f[2].empty()) out += exactly(std::stod(f[2]) * nBy);
        }
        out += '\n';
    }
    return out;
}

double relative(const nlohmann::json& a, const nlohmann::json& b)
{
    return std::fabs(a.get<double>() / b.get<double>() - 1);
}

// The metric trapezoid surveyed in feet, with the same n and its discharge in
// ft3/s, is the six-shape trapezoid under --units us: the calculator's texts,
// and with converged depths the same roots. (Against the metric answer it
// differs by 1.486 not being 3.2808^(1/3); see below.)
TEST(SurveyedUs, FeetAsTheSixShapesInFeet)
{
    TempDir dir;
    writeFile(dir / "t.csv", scaled(TRAPEZOID, FT));
    const std::string Q = exactly(10 / (FT * FT * FT));
    // with --g, taken in ft/s2, as without
    for (const Args& g : {Args{}, Args{"--g", "32.2"}}) {
        const Args shape = with({"--units", "us", "--section", "trapezoid", "--Q", Q, "--n", "0.014", "--F",
                                 exactly(2 / FT), "--m", "1.5", "--i", "0.001", "--json"},
                                g);
        const auto classic = runCli(shape);
        const auto converged = runCli(with(shape, {"--method", "converged"}));
        const auto r =
            runCli(surveyed(dir / "t.csv", with({"--units", "us", "--Q", Q, "--n", "0.014", "--i", "0.001", "--json"}, g)));
        ASSERT_EQ(classic.status, 0) << classic.err;
        ASSERT_EQ(converged.status, 0) << converged.err;
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json c = nlohmann::json::parse(classic.out), e = nlohmann::json::parse(converged.out),
                             j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["texts"], c["texts"]);
        for (const char* v : {"hk", "h0", "ik"}) EXPECT_LT(relative(j[v], e["values"][v]), 1e-9) << v;
        EXPECT_LT(relative(j["flow"]["normal"]["V"], e["flow"]["normal"]["V"]), 1e-9);
        EXPECT_EQ(j["units"], c["units"]);
        EXPECT_EQ(j["units"]["g"], g.empty() ? 32.174 : 32.2);
        EXPECT_EQ(j["parts"][0]["n"], 0.014);  // as typed, not n / 1.486
    }
}

// A compound section in metres and the same in feet give the same depths
// once Manning's 1.486 is matched by the metric n (1.486 ft^(1/3)/s is not
// 1 m^(1/3)/s) and g is 32.174 ft/s2 in both: every critical and normal
// depth and level converted by 0.3048, Q by 0.3048^3. The critical depths
// do not depend on n and agree with the same n.
TEST(SurveyedUs, FeetAgreeWithMetresConverted)
{
    TempDir dir;
    const double nMetric = 1 / (1.486 * std::cbrt(FT));
    writeFile(dir / "ft.csv", scaled(COMPOUND, FT));
    writeFile(dir / "m.csv", scaled(COMPOUND, 1, nMetric));
    writeFile(dir / "same-n.csv", COMPOUND);
    const auto run = [&](const char* file, Args extra) {
        const auto r = runCli(surveyed(dir / file, with(extra, {"--i", "0.0004", "--json"})));
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out);
    };
    const std::string gMetric = exactly(32.174 * FT);
    const nlohmann::json us = run("ft.csv", {"--units", "us", "--Q", exactly(250 / (FT * FT * FT)), "--banks",
                                             exactly(-10 / FT) + "," + exactly(10 / FT)});
    const nlohmann::json si = run("m.csv", {"--Q", "250", "--banks=-10,10", "--g", gMetric});
    const nlohmann::json sameN = run("same-n.csv", {"--Q", "250", "--banks=-10,10", "--g", gMetric});
    for (const char* list : {"criticalDepths", "criticalLevels", "criticalEnergies", "normalDepths", "normalLevels"}) {
        ASSERT_EQ(us[list].size(), si[list].size()) << list;
        for (std::size_t k = 0; k < us[list].size(); ++k)
            EXPECT_NEAR(us[list][k].get<double>() * FT / si[list][k].get<double>(), 1, 1e-9) << list << k;
    }
    ASSERT_EQ(us["criticalDepths"].size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(us["criticalSlopes"][k].get<double>() / si["criticalSlopes"][k].get<double>(), 1, 1e-9);
        EXPECT_NEAR(us["criticalDepths"][k].get<double>() * FT / sameN["criticalDepths"][k].get<double>(), 1, 1e-9);
    }
    EXPECT_NEAR(us["flow"]["normal"]["V"].get<double>() * FT / si["flow"]["normal"]["V"].get<double>(), 1, 1e-9);
    EXPECT_EQ(us["criticalIndex"], si["criticalIndex"]);
    EXPECT_EQ(us["parts"][1]["n"], 0.03);
}

// In feet every output names ft, ft3/s and ft/s and no metre; n solved for
// comes back as typed.
TEST(SurveyedUs, EveryOutputNamesTheUnits)
{
    TempDir dir;
    writeFile(dir / "c.csv", COMPOUND);  // read as feet
    const Args channel = surveyed(dir / "c.csv", {"--units", "us", "--Q", "2500", "--i", "0.0004", "--banks=-10,10"});
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        const auto text = runCli(channel, {}, lang);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(" 100 ft, 3 "), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(" hk = 4.6894 ft   "), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(" 104.6894 ft\n"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("V = 1.2067 ft/s"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(errorText(ErrorKind::SurveyWallLeft, l, "104 ft")), std::string::npos) << text.out;
        for (const char* metre : {" m ", " m,", " m)", " m\n", " m/s", "m3/s", " m\xef\xbc\x89"})
            EXPECT_EQ(text.out.find(metre), std::string::npos) << metre << '\n' << text.out;
    }
    const auto solvedQ = runCli(with(channel, {"--solve-for", "Q", "--depth", "4"}));
    EXPECT_EQ(solvedQ.out.substr(0, solvedQ.out.find('\n')), "discharge      Q = 315.766 ft3/s");

    // n solved for is the 1.486 formula's: the one that gave the depth
    writeFile(dir / "t.csv", scaled(TRAPEZOID, FT));
    const Args trapezoid = surveyed(dir / "t.csv", {"--units", "us", "--Q", "350", "--i", "0.001", "--json"});
    const auto given = runCli(with(trapezoid, {"--n", "0.014"}));
    ASSERT_EQ(given.status, 0) << given.err;
    const double h0 = nlohmann::json::parse(given.out)["h0"];
    const auto n = runCli(with(trapezoid, {"--solve-for", "n", "--depth", exactly(h0)}));
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_NEAR(nlohmann::json::parse(n.out)["solveFor"]["value"].get<double>(), 0.014, 1e-12);

    const Rows table = parseCsv(runCli({"table", "--units", "us", "--section", "surveyed", "--points", dir / "c.csv",
                                        "--i", "0.0004", "--banks=-10,10", "--Q-from", "2500", "--Q-to", "2500",
                                        "--steps", "0"})
                                    .out);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Q_ft3/s", "h0_ft", "hk_ft", "V_ft/s", "Fr", "status", "message"}));
    EXPECT_EQ(table[1][1], "7.7898");

    ASSERT_EQ(runCli(with(channel, {"--svg", dir / "c.svg"})).status, 0);
    const std::string svg = testing::readFile(dir / "c.svg");
    for (const char* label : {">Station (ft)<", ">Elevation (ft)<", ">h0 = 7.7898 ft  \u25bd107.7898<",
                              ">hk = 4.6894 ft  \u25bd104.6894<", ">Q = 2500 ft\u00b3/s,  i = 0.0004<", ">n = 0.03<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    for (const char* metre : {"(m)", " m ", " m<", "m\u00b3"}) EXPECT_EQ(svg.find(metre), std::string::npos) << metre;
}

}  // namespace
}  // namespace velmora::cli
