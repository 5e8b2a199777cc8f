// --geometry, --units and --g: the parabola past its series, the exact
// geometry, US customary units against SI, and the units every output names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::readFile;
using testing::Refusal;
using testing::Rows;
using testing::runCli;
using testing::TempDir;
using Args = std::vector<std::string>;

Args with(Args a, const Args& extra)
{
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// Its normal depth lies at F h = 2.1 with the series, where the series
// perimeter (0.90 m) is shorter than the surface (1.46 m).
const Args PAST_SERIES{"--section", "parabola", "--Q", "1", "--n", "0.025", "--F", "2", "--i", "0.0005"};
// F h0 = 1.008: the series holds but falls 14.6% short of the arc at h0.
const Args SHORT_SERIES{"--section", "parabola", "--Q", "2", "--n", "0.014", "--F", "1", "--i", "0.001"};

nlohmann::json json(const Args& args)
{
    const auto r = runCli(with(args, {"--json"}));
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(Geometry, ParabolaPastItsSeriesIsRefusedAndExactGivesTheDepth)
{
    testing::expectRefused({"past_series", PAST_SERIES, 1, ErrorKind::SeriesOutOfRange, ""});
    const auto r = runCli(with(PAST_SERIES, {"--geometry", "exact"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("at h0")),
              "critical depth hk = 0.6521 m\ncritical slope ik = 0.0143\nnormal depth   h0 = 1.5412 m\n");
    EXPECT_EQ(r.out.find("note"), std::string::npos);
}

TEST(Geometry, ClassicResultsCarryANoteWhereTheSeriesFallsShort)
{
    const auto classic = runCli(SHORT_SERIES);
    ASSERT_EQ(classic.status, 0);
    // the classic digits stay, and the note follows the regimes
    EXPECT_EQ(classic.out.substr(0, classic.out.find("at h0")),
              "critical depth hk = 0.7755 m\ncritical slope ik = 0.0032\nnormal depth   h0 = 1.0083 m\n");
    const nlohmann::json exact = json(with(SHORT_SERIES, {"--geometry", "exact"}));
    EXPECT_EQ(exact["texts"]["h0"], "1.0630");
    EXPECT_EQ(exact["geometry"], "exact");
    EXPECT_FALSE(exact.contains("note"));
    const std::string note = "note: the perimeter series is 8.2% shorter than the exact arc at hk and 14.6% at h0; "
                             "with the exact arc ik = 0.0035, h0 = 1.0630 m\n";
    ASSERT_GE(classic.out.size(), note.size());
    EXPECT_EQ(classic.out.substr(classic.out.size() - note.size()), note);

    const nlohmann::json j = json(SHORT_SERIES);
    ASSERT_TRUE(j.contains("note"));
    EXPECT_EQ(j["note"]["text"].get<std::string>() + "\n", note);
    EXPECT_DOUBLE_EQ(j["note"]["exactH0"].get<double>(), exact["values"]["h0"].get<double>());
    EXPECT_NEAR(j["note"]["seriesShortAtH0"].get<double>(), 0.146, 0.0005);

    // a trapezoid has no series, and a shallow parabola's is within 1%
    EXPECT_FALSE(json({"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"})
                     .contains("note"));
    EXPECT_FALSE(json({"--section", "parabola", "--Q", "0.05", "--n", "0.014", "--F", "0.2", "--i", "0.001"})
                     .contains("note"));
}

TEST(Geometry, BatchColumnAndOptionChooseTheGeometry)
{
    const std::string input = "id,section,Q,n,F,i,geometry\n"
                              "a,parabola,1,0.025,2,0.0005,\n"
                              "b,parabola,1,0.025,2,0.0005,exact\n"
                              "c,rect,10,0.014,2,0.001,EXACT\n"
                              "d,rect,10,0.014,2,0.001,spline\n";
    const auto classic = runCli({"--batch", "-"}, input);
    ASSERT_EQ(classic.status, 0) << classic.err;
    Rows rows = parseCsv(classic.out);
    ASSERT_EQ(rows.size(), 5u);
    const std::size_t h0 = 9, status = 17;
    ASSERT_EQ(rows[0][h0], "h0");
    EXPECT_EQ(rows[1][status], "error");
    EXPECT_EQ(rows[1][status + 1], errorText(ErrorKind::SeriesOutOfRange, Language::English));
    EXPECT_EQ(rows[2][h0], "1.5412");
    EXPECT_EQ(rows[3][h0], "2.7263");
    EXPECT_EQ(rows[4][status + 1], errorText(ErrorKind::UnknownGeometry, Language::English, "spline"));

    const auto exact = runCli({"--batch", "-", "--geometry", "exact"}, input);
    rows = parseCsv(exact.out);
    EXPECT_EQ(rows[1][h0], "1.5412");
}

TEST(Geometry, TableFollowsTheSeriesLimitOrTheExactArc)
{
    const Args table{"table", "--section", "parabola", "--n", "0.025", "--F", "2", "--i", "0.0005",
                     "--depth-from", "0.5", "--depth-to", "1", "--steps", "1"};
    Rows rows = parseCsv(runCli(table).out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][5], "ok");
    // F h = 2: beyond the series
    EXPECT_EQ(rows[2][6], errorText(ErrorKind::DepthAboveSection, Language::English));
    rows = parseCsv(runCli(with(table, {"--geometry", "exact"})).out);
    EXPECT_EQ(rows[2][5], "ok");
    EXPECT_EQ(rows[2][0], "0.4330");
}

// A trapezoid given in feet against the same channel given in metres: the
// depths agree once Manning's 1.486 is matched by the roughness, since
// 1.486 ft^(1/3)/s differs from 1 m^(1/3)/s = 1.48592 ft^(1/3)/s.
TEST(Units, UsCustomaryAgreesWithSiConverted)
{
    constexpr double ft = 0.3048;
    const nlohmann::json us =
        json({"--units", "us", "--section", "trapezoid", "--Q", "350", "--n", "0.014", "--F", "6", "--m", "1.5",
              "--i", "0.001"});
    EXPECT_EQ(us["texts"]["hk"], "3.5727");
    EXPECT_EQ(us["texts"]["h0"], "4.4245");
    const auto exactly = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", x);
        return std::string(text);
    };
    const auto si = [&](double n) {
        return json({"--section", "trapezoid", "--Q", exactly(350 * ft * ft * ft), "--n", exactly(n), "--F",
                     exactly(6 * ft), "--m", "1.5", "--i", "0.001", "--g", exactly(32.174 * ft)})["values"];
    };
    const nlohmann::json same = si(0.014 / (1.486 * std::cbrt(ft))), plain = si(0.014);
    const auto rel = [](double a, double b) { return std::fabs(a / b - 1); };
    const double hk = us["values"]["hk"], h0 = us["values"]["h0"], ik = us["values"]["ik"];
    EXPECT_LT(rel(hk * ft, same["hk"]), 1e-7);
    EXPECT_LT(rel(h0 * ft, same["h0"]), 1e-7);
    EXPECT_LT(rel(ik, same["ik"]), 1e-6);
    // with the same n the metric depth is 3/5 of the 5.4e-5 difference deeper
    EXPECT_NEAR(plain["h0"].get<double>() / (h0 * ft) - 1, 0.6 * (1.486 * std::cbrt(ft) - 1), 1e-5);
    EXPECT_EQ(us["units"]["length"], "ft");
    EXPECT_EQ(us["units"]["discharge"], "ft3/s");
    EXPECT_EQ(us["units"]["g"], 32.174);
}

TEST(Units, EveryOutputNamesThem)
{
    const Args channel{"--units", "us", "--section", "trapezoid", "--Q", "350", "--n", "0.014", "--F", "6",
                       "--m", "1.5", "--i", "0.001"};
    const auto text = runCli(channel);
    EXPECT_NE(text.out.find("critical depth hk = 3.5727 ft\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("velocity V = 6.2599 ft/s"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find(" m\n"), std::string::npos);
    EXPECT_EQ(text.out.find(" m/s"), std::string::npos);

    const auto solved = runCli({"--units", "us", "--section", "trapezoid", "--n", "0.014", "--F", "6", "--m", "1.5",
                                "--i", "0.001", "--solve-for", "Q", "--depth", "4.4245"});
    EXPECT_EQ(solved.out.substr(0, solved.out.find('\n')), "discharge      Q = 349.997 ft3/s");
    // the roughness comes back as typed, not as the engine's n / 1.486
    const auto n = runCli({"--units", "us", "--section", "trapezoid", "--Q", "350", "--F", "6", "--m", "1.5",
                           "--i", "0.001", "--solve-for", "n", "--depth", "4.4245"});
    EXPECT_EQ(n.out.substr(0, n.out.find('\n')), "roughness      n = 0.0139999");

    const Rows batch = parseCsv(runCli({"--batch", "-", "--units", "us"}, "section,Q,n,F,m,i\n2,350,0.014,6,1.5,0.001\n").out);
    EXPECT_EQ(batch[0], (std::vector<std::string>{"section", "Q", "n", "F", "m", "i", "hk_ft", "ik", "h0_ft",
                                                  "V0_ft/s", "Fr0", "E0_ft", "Vk_ft/s", "Ek_ft", "slope_regime",
                                                  "flow_regime", "status", "message"}));
    EXPECT_EQ(batch[1][8], "4.4245");
    const Rows table = parseCsv(runCli({"table", "--units", "us", "--section", "trapezoid", "--n", "0.014", "--F", "6",
                                        "--m", "1.5", "--i", "0.001", "--Q-from", "350", "--Q-to", "350", "--steps", "0"})
                                    .out);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Q_ft3/s", "h0_ft", "hk_ft", "V_ft/s", "Fr", "status", "message"}));
    EXPECT_EQ(table[1][1], "4.4245");

    TempDir dir;
    ASSERT_EQ(runCli(with(channel, {"--svg", dir / "s.svg"})).status, 0);
    const std::string svg = readFile(dir / "s.svg");
    for (const char* label : {">h0 = 4.4245 ft<", ">hk = 3.5727 ft<", ">b = 6 ft<", "Q = 350 ft\u00b3/s,  n = 0.014,"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    EXPECT_EQ(svg.find(" m<"), std::string::npos);
    ASSERT_EQ(runCli({"table", "--units", "us", "--section", "trapezoid", "--n", "0.014", "--F", "6", "--m", "1.5",
                      "--i", "0.001", "--Q-from", "100", "--Q-to", "300", "--svg", dir / "r.svg"})
                  .status,
              0);
    const std::string rating = readFile(dir / "r.svg");
    EXPECT_NE(rating.find(">Discharge Q (ft\u00b3/s)<"), std::string::npos);
    EXPECT_NE(rating.find(">Depth h (ft)<"), std::string::npos);
}

TEST(Gravity, ChangesTheCriticalDepthAsItsCubeRoot)
{
    // rectangle: hk = (alpha Q^2 / (g F^2))^(1/3)
    const Args rect{"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001"};
    EXPECT_EQ(json(rect)["units"]["g"], 9.8);
    const double hk = json(with(rect, {"--g", "9.81"}))["values"]["hk"];
    EXPECT_NEAR(hk, std::cbrt(1.05 * 100 / (9.81 * 4)), 1e-6);
}

const Refusal refusals[] = {
    {"g_zero", {"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--g", "0"}, 1,
     ErrorKind::InvalidGravity, "0"},
    {"g_letters", {"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--g", "earth"}, 1,
     ErrorKind::InvalidGravity, "earth"},
    {"unknown_geometry", {"--section", "rect", "--Q", "10", "--geometry", "spline"}, 2, ErrorKind::UsageError,
     "--geometry: spline not in {classic,exact}"},
    {"unknown_units", {"--section", "rect", "--Q", "10", "--units", "imperial"}, 2, ErrorKind::UsageError,
     "--units: imperial not in {si,us}"},
    {"exact_has_no_parameter_search",
     {"--section", "parabola", "--Q", "1", "--n", "0.025", "--i", "0.0005", "--solve-for", "F", "--depth", "1",
      "--geometry", "exact"},
     2, ErrorKind::UsageError, "--solve-for F excludes --geometry exact"},
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithTheCataloguesMessage)
{
    testing::expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Model, Refused, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
