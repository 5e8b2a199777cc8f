// The unsteady subcommand: still water over the README's surveyed river, a
// dam break read back from its JSON, and the files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using testing::TempDir;
using testing::writeFile;

// Water standing at one level over the surveyed river stays at that level,
// deep everywhere or with the upper sections dry.
TEST(UnsteadyCommand, LakeAtRestOverTheSurveyedRiver)
{
    for (double level : {111.0, 109.5}) {
        SCOPED_TRACE(level);
        TempDir dir;
        const std::string file = dir.path() + "/lake.json";
        writeFile(file, "{\"reach_file\": \"" + std::string(VELMORA_EXAMPLES) +
                            "/reach.json\", \"initial\": {\"levels\": [[0, " + std::to_string(level) + "], [1730, " +
                            std::to_string(level) +
                            "]]}, \"boundaries\": {\"upstream\": {\"kind\": \"wall\"}, \"downstream\": {\"kind\": "
                            "\"wall\"}}, \"dx\": 5, \"duration\": 600, \"output_times\": [600]}");
        const auto r = runCli({"unsteady", file, "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        const auto& p = j["times"][0];
        std::size_t wet = 0;
        for (std::size_t i = 0; i < p["h"].size(); ++i) {
            ASSERT_LT(std::abs(p["Q"][i].get<double>()), 1e-9);  // round-off of areas of tens of m2
            if (p["h"][i].get<double>() <= 0) continue;
            ++wet;
            ASSERT_NEAR(p["level"][i].get<double>(), level, 1e-12) << "cell " << i;
        }
        EXPECT_GT(wet, 100u);
        EXPECT_LT(std::abs(j["volume"]["error"].get<double>()), 1e-9);
    }
}

// Stoker's dam break as the example file gives it: the JSON's profile at 6 s
// against the exact middle depth and bore, and the volume kept.
TEST(UnsteadyCommand, DamBreakJsonHasItsShapeAndStokersMiddleState)
{
    TempDir dir;
    const std::string file = dir.path() + "/dam.json";
    writeFile(file, R"({"g": 9.81, "channel": {"length": 10, "width": 1, "n": 0, "slope": 0},
        "initial": {"dam_break": {"x0": 5.0, "h_up": 0.005, "h_down": 0.001}},
        "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "free"}},
        "dx": 0.01, "duration": 6, "output_times": [2.0, 4.0, 6.0], "stations": [5, 6], "output_every": 0.5})");
    const auto r = runCli({"unsteady", file, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["times"].size(), 3u);
    EXPECT_DOUBLE_EQ(j["times"][2]["t"].get<double>(), 6.0);
    ASSERT_EQ(j["times"][2]["x"].size(), 1000u);
    ASSERT_EQ(j["stations"].size(), 2u);
    EXPECT_EQ(j["stations"][0]["t"].size(), 13u);  // 0, 0.5, ... 6
    for (const char* k : {"x", "level", "Q", "t_level", "t_arrival"}) EXPECT_EQ(j["max"][k].size(), 1000u) << k;
    for (const char* k : {"initial", "inflow", "outflow", "final", "error"}) EXPECT_TRUE(j["volume"][k].is_number()) << k;
    EXPECT_LT(std::abs(j["volume"]["error"].get<double>()), 1e-10 * j["volume"]["initial"].get<double>());
    // Stoker's middle state (SWASHES 4.1.1): hm = 0.0025394 m between x = 4.82 and the bore at 6.26 m
    const auto& h = j["times"][2]["h"];
    EXPECT_NEAR(h[550].get<double>(), 0.00253936, 0.00253936 * 0.005);
    EXPECT_NEAR(h[620].get<double>(), 0.00253936, 0.00253936 * 0.005);
    EXPECT_NEAR(h[640].get<double>(), 0.001, 1e-6);
    // the arrival at 6 m: the bore runs at (6.2598 - 5) / 6 m/s
    const double tArrive = j["max"]["t_arrival"][600].get<double>();
    EXPECT_NEAR(tArrive, 1.005 / (1.2598 / 6), 0.05 * tArrive);
}

// Faults of the file: the catalogue's message naming the place, exit 2, nothing printed.
TEST(UnsteadyCommand, BadFilesNameThePlaceAndExitTwo)
{
    const std::string good = R"("channel": {"length": 10, "width": 1}, "initial": {"uniform": {"depth": 1}},
        "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "wall"}}, "dx": 1)";
    struct Case {
        std::string text, says;
    } cases[] = {
        {"{" + good + ", \"duration\": 10, \"colour\": 1}", "colour: no such key"},
        {"{" + good + "}", "duration: this key is required"},
        {R"({"channel": {"length": 10, "width": 1, "roughness": 1}, "duration": 1, "dx": 1})", "channel.roughness"},
        {"{" + good + ", \"duration\": 10, \"stations\": [11]}", "stations[0]: must lie between 0 and the length"},
        {"{" + good + ", \"duration\": -1}", "duration: must be a positive number"},
        {R"({"channel": {"length": 10, "width": 1}, "initial": {"uniform": {"depth": 1}}, "duration": 1, "dx": 1,
            "boundaries": {"upstream": {"kind": "discharge", "hydrograph": [[0, 1], [0, 2]]}, "downstream": {"kind": "wall"}}})",
         "boundaries.upstream.hydrograph: the first column must increase"},
        {R"({"channel": {"length": 10, "width": 1}, "initial": {"uniform": {"depth": 1}}, "duration": 1, "dx": 1,
            "boundaries": {"upstream": {"kind": "tide"}, "downstream": {"kind": "wall"}}})",
         "boundaries.upstream.kind: \"tide\" is not one of"},
        {R"({"channel": {"length": 10, "width": 1}, "initial": {"uniform": {"depth": 1}}, "duration": 1, "dx": 1e-9,
            "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "wall"}}})", "too fine"},
        {"{" + good + ", \"duration\": 10, \"duration\": 5}", "duration: the key is given twice"},
        {"{\"channel\": 1,", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = runCli({"unsteady", "-"}, c.text);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace velmora::cli

namespace velmora::cli {
namespace {

// --output run.nc: NetCDF-4 by the CF conventions, read back by the
// library's own ncdump; a run refused writes no file.
TEST(UnsteadyCommand, NetcdfOutputIsCfAndWholeOrAbsent)
{
    TempDir dir;
    const std::string file = dir.path() + "/run.json", nc = dir.path() + "/run.nc";
    writeFile(file, R"({"channel": {"length": 100, "width": 2, "n": 0.03, "slope": 0.001},
        "initial": {"uniform": {"depth": 0.5, "discharge": 0.4}},
        "boundaries": {"upstream": {"kind": "discharge", "hydrograph": [[0, 0.4], [60, 1.0]]},
                       "downstream": {"kind": "normal", "slope": 0.001}},
        "dx": 1, "duration": 120, "output_times": [60, 120], "stations": [50]})");
    auto r = runCli({"unsteady", file, "--output", nc});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("peak discharge"), std::string::npos);
    const std::string command = "ncdump -k " + nc + " && ncdump -h " + nc;
    std::string dump;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t got;
        while ((got = fread(buf, 1, sizeof buf, p)) > 0) dump.append(buf, got);
        pclose(p);
    }
    for (const char* s : {"netCDF-4", ":Conventions = \"CF-1.8\"", "double level(time, x)", "double discharge(time, x)",
                          "double depth(time, x)", "water_volume_transport_in_river_channel", "time = 2 ;", "x = 100 ;"})
        EXPECT_NE(dump.find(s), std::string::npos) << s << "\n" << dump;

    const std::string refused = dir.path() + "/refused.nc";
    writeFile(file, R"({"channel": {"length": 100, "width": 2}, "duration": 1, "dx": 1})");
    r = runCli({"unsteady", file, "--output", refused});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(refused));
}

}  // namespace
}  // namespace velmora::cli

namespace velmora::cli {
namespace {

// --svg: one document holding the envelope over the bed and a hydrograph per
// station; it may not share standard output with the summary.
TEST(UnsteadyCommand, SvgDrawsTheEnvelopeAndEachStation)
{
    TempDir dir;
    const std::string file = dir.path() + "/run.json", svg = dir.path() + "/run.svg";
    writeFile(file, R"({"channel": {"length": 100, "width": 2, "n": 0.03, "slope": 0.001},
        "initial": {"uniform": {"depth": 0.5, "discharge": 0.4}},
        "boundaries": {"upstream": {"kind": "discharge", "hydrograph": [[0, 0.4], [60, 1.0]]},
                       "downstream": {"kind": "normal", "slope": 0.001}},
        "dx": 1, "duration": 120, "stations": [10, 90]})");
    auto r = runCli({"unsteady", file, "--svg", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* s : {"Envelope of the highest levels", "highest level", "station x = 10", "station x = 90"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.rfind("</svg>\n"), text.size() - 7);
    r = runCli({"unsteady", file, "--svg", "-"});
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace velmora::cli
