// A weir or gate as the control of `velmora-calc profile`: the depth it sets
// is the one `velmora-calc weir|gate` gives for the same structure and Q.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using Args = std::vector<std::string>;

nlohmann::json jsonRun(Args args)
{
    args.push_back("--json");
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

// A mild rectangular channel whose flow a structure holds at either end.
Args channel(const std::string& Q, Args controls, const std::string& units = "si")
{
    Args a{"profile", "--section", "rect", "--F", "5", "--Q", Q, "--n", "0.014", "--i", "0.0005",
           "--length", "800", "--step", "200", "--units", units};
    a.insert(a.end(), controls.begin(), controls.end());
    return a;
}

struct DownstreamCase {
    const char* name;
    std::string Q, spec, units;
    Args calculator;  // the same structure for velmora-calc weir|gate
    double reference;
    const char* regime;
};

TEST(ProfileControl, DownstreamDepthIsReferencePlusTheCalculatorsHead)
{
    const std::vector<DownstreamCase> cases{
        {"broad weir, free", "10", "weir:crest=broad,width=5,height=1", "si",
         {"weir", "--crest", "broad", "--width", "5", "--height", "1"}, 1.0, "free"},
        {"broad weir, drowned by its tailwater", "10", "weir: crest = broad , width=5, height=1, tailwater=1.02", "si",
         {"weir", "--crest", "broad", "--width", "5", "--height", "1", "--tailwater", "1.02"}, 1.0, "submerged"},
        {"WES crest in two bays with piers", "25",
         "weir:crest=practical,width=2.4,bays=2,height=2.5,design-head=1.5,pier=semicircular,abutment=rounded", "si",
         {"weir", "--crest", "practical", "--width", "2.4", "--bays", "2", "--height", "2.5", "--design-head", "1.5",
          "--pier", "semicircular", "--abutment", "rounded"},
         2.5, "free"},
        {"sluice gate with a tailwater", "8", "gate:opening=0.6,width=5,tailwater=1.4", "si",
         {"gate", "--opening", "0.6", "--width", "5", "--tailwater", "1.4"}, 0.0, "gate-flow-submerged"},
        {"sharp weir in feet", "100", "weir:crest=sharp,width=16,height=3", "us",
         {"weir", "--crest", "sharp", "--width", "16", "--height", "3", "--units", "us"}, 3.0, "free"},
    };
    for (const DownstreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Args calc = c.calculator;
        calc.insert(calc.end(), {"--Q", c.Q});
        const nlohmann::json law = jsonRun(calc);
        const nlohmann::json profile = jsonRun(channel(c.Q, {"--downstream-control", c.spec}, c.units));
        if (law.is_null() || profile.is_null()) continue;
        const nlohmann::json& control = profile["downstream_control"];
        EXPECT_EQ(control["regime"], c.regime);
        EXPECT_EQ(control["regime"], law["regime"]);
        EXPECT_EQ(control["head"].get<double>(), law["head"].get<double>());
        EXPECT_EQ(control["coefficients"], law["coefficients"]);
        const double depth = c.reference + law["head"].get<double>();
        EXPECT_EQ(control["depth"].get<double>(), depth);
        EXPECT_EQ(profile["stations"].back()["h"].get<double>(), depth);
        EXPECT_EQ(profile["stations"].back()["x"].get<double>(), 800.0);
    }
}

TEST(ProfileControl, UpstreamGateStartsAtTheContractedDepth)
{
    const nlohmann::json law = jsonRun({"gate", "--opening", "0.4", "--width", "5", "--Q", "10"});
    ASSERT_FALSE(law.is_null());
    const double cc = law["coefficients"]["Cc"].get<double>();
    // head found from Q, and the same head given
    for (const std::string& spec :
         {std::string("gate:opening=0.4,width=5"), "gate:opening=0.4,width=5,head=" + law["head"].dump()}) {
        SCOPED_TRACE(spec);
        const nlohmann::json p = jsonRun(channel("10", {"--upstream-control", spec}));
        if (p.is_null()) continue;
        EXPECT_EQ(p["stations"].front()["h"].get<double>(), cc * 0.4);
        EXPECT_EQ(p["upstream_control"]["depth"].get<double>(), cc * 0.4);
        EXPECT_EQ(p["upstream_control"]["structure"], "gate");
        EXPECT_EQ(p["upstream_control"]["regime"], "gate-flow");
        EXPECT_NEAR(p["upstream_control"]["head"].get<double>(), law["head"].get<double>(), 1e-12);
    }
    // gate, jump, weir: the weir's depth downstream, the jet's upstream
    const nlohmann::json both = jsonRun(channel("10", {"--upstream-control", "gate:opening=0.4,width=5",
                                                       "--downstream-control", "weir:crest=broad,width=5,height=0.3"}));
    ASSERT_FALSE(both.is_null());
    EXPECT_EQ(both["upstream_control"]["depth"].get<double>(), cc * 0.4);
    EXPECT_EQ(both["downstream_control"]["structure"], "weir");
    EXPECT_EQ(both["jump"]["place"], "in-reach");
    EXPECT_EQ(both["stations"].front()["h"].get<double>(), cc * 0.4);
    // the summary and the drawing say which structure set each end
    const auto r = runCli(channel("10", {"--upstream-control", "gate:opening=0.4,width=5", "--svg", "-", "--output",
                                         "/dev/null"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("contracted depth below the gate (gate flow, free)"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("id=\"upstream-control\""), std::string::npos);
    EXPECT_NE(r.out.find("Gate, gate flow, free</text>"), std::string::npos);
}

// A gate whose jump the tailwater drowns (a broad weir 2 km below holds
// 3.007 m at the gate, above the jet's sequent depth 2.760 m in this
// trapezoidal channel): its head is the submerged law's, higher than the
// free one, and the summary, the drawing and the JSON all say submerged.
TEST(ProfileControl, DrownedGateTakesTheSubmergedLaw)
{
    const Args trapezoid{"profile", "--section", "trapezoid", "--Q", "30", "--n", "0.025", "--F", "5", "--i",
                         "0.0004", "--m", "1.5", "--alpha", "1.05", "--length", "2000", "--step", "20",
                         "--downstream-control", "weir:crest=broad,width=5,height=1", "--upstream-control",
                         "gate:opening=0.8,width=5"};
    const nlohmann::json free = jsonRun({"gate", "--opening", "0.8", "--width", "5", "--Q", "30"});
    const nlohmann::json p = jsonRun(trapezoid);
    ASSERT_FALSE(p.is_null() || free.is_null());
    EXPECT_EQ(p["jump"]["place"], "drowned");
    const nlohmann::json& gate = p["upstream_control"];
    EXPECT_EQ(gate["regime"], "gate-flow-submerged");
    EXPECT_GT(gate["head"].get<double>(), free["head"].get<double>() * 1.05);
    EXPECT_LT(gate["coefficients"]["sigma"].get<double>(), 1.0);
    Args drawn = trapezoid;
    drawn.insert(drawn.end(), {"--svg", "-", "--output", "/dev/null"});
    const auto r = runCli(drawn);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("below the gate (gate flow, submerged)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("gate flow, free"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Gate, gate flow, submerged</text>"), std::string::npos);
}

struct Refused {
    Args controls;
    int status;
    std::vector<std::string> said;  // on standard error
};

TEST(ProfileControl, BadSpecsAndControlsThatCannotPassQAreRefused)
{
    const std::vector<Refused> cases{
        {{"--downstream-control", "weir:crest=broad,widht=5,height=1"}, 2,
         {"Unknown key \"widht\"", "crest, entrance, width, bays"}},
        {{"--downstream-control", "weir:width=5,height=1"}, 2, {"weir needs the key \"crest\""}},
        {{"--downstream-control", "gate:width=5"}, 2, {"gate needs the key \"opening\""}},
        {{"--downstream-control", "dam:width=5"}, 2, {"Unknown structure \"dam\""}},
        {{"--downstream-control", "weir:crest=broad,width=five,height=1"}, 2, {"Key \"width\": \"five\" is not a finite number"}},
        {{"--downstream-control", "weir:crest=broad,width=5,height=1,bays=2.5"}, 2, {"Key \"bays\": \"2.5\" must be a whole number"}},
        {{"--upstream-control", "gate:opening=0.4,width=5,head=-1"}, 2, {"Key \"head\": \"-1\" must be a positive number"}},
        {{"--upstream-control", "weir:crest=broad,width=5,height=1"}, 1, {"The upstream control must be a gate", "a weir cannot"}},
        {{"--downstream-control", "weir:crest=broad,width=5,width=6,height=1"}, 2, {"Key \"width\" is given twice"}},
        {{"--downstream-control", "weir:crest=broad,width"}, 2, {"is not written as weir:key=value"}},
        {{"--downstream-control", "weir:crest=flat,width=5"}, 2, {"Key \"crest\": \"flat\" is not a value it takes; use one of: sharp, broad, practical, vnotch."}},
        {{"--downstream-control", "weir:crest=vnotch,width=5"}, 2, {"width does not apply"}},
        // head= is an upstream gate's only
        {{"--downstream-control", "gate:opening=0.5,width=5,head=2"}, 2, {"Unknown key \"head\""}},
        {{"--downstream-control", "weir:crest=broad,width=5,height=1", "--downstream-depth", "2"}, 2,
         {"--downstream-depth excludes --downstream-control"}},
        {{"--upstream-control", "gate:opening=0.5,width=5", "--upstream-depth", "0.3"}, 2,
         {"--upstream-depth excludes --upstream-control"}},
        // the law's own refusals
        {{"--downstream-control", "weir:crest=broad,width=5"}, 1, {"weir height P"}},
        {{"--upstream-control", "gate:opening=0.4,width=5,head=1.5"}, 1,
         {"At the head given, 1.5000 m, the gate passes", "not the channel's discharge 10 m3/s"}},
        {{"--upstream-control", "gate:opening=0.4,width=5,tailwater=2.5"}, 1,
         {"upstream control must pass the flow as free gate flow", "gate flow, submerged"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.controls[1]);
        const auto r = runCli(channel("10", c.controls));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
    }
    // in Chinese too, the key named
    const auto zh = runCli(channel("10", {"--downstream-control", "weir:crest=broad,widht=5"}), {}, "zh_CN.UTF-8");
    EXPECT_NE(zh.err.find("未知的键“widht”"), std::string::npos) << zh.err;
}

}  // namespace
}  // namespace velmora::cli

namespace velmora::cli {
namespace {

// Four rectangular sections, a broad-crested weir between XS2 and XS3.
std::string weirReach(const std::string& regime = "subcritical", const std::string& structure =
                          "{\"after\": \"XS2\", \"kind\": \"weir\", \"crest_elevation\": 101.5, \"crest\": \"broad\", "
                          "\"width\": 10, \"height\": 1.2}")
{
    std::string sections;
    const double beds[] = {100.4, 100.3, 100.0, 99.8};
    const int xs[] = {0, 100, 110, 300};
    for (int k = 0; k < 4; ++k) {
        const std::string z = std::to_string(beds[k]);
        sections += std::string(k ? ", " : "") + "{\"name\": \"XS" + std::to_string(k + 1) + "\", \"x\": " +
                    std::to_string(xs[k]) + ", \"n\": 0.03, \"points\": [[0, 106], [0, " + z + "], [10, " + z +
                    "], [10, 106]]}";
    }
    return "{\"regime\": \"" + regime + "\", \"sections\": [" + sections + "], \"structures\": [" + structure +
           "], \"profiles\": [{\"name\": \"Q20\", \"Q\": 20}, {\"name\": \"Q60\", \"Q\": 60}], "
           "\"downstream\": {\"type\": \"known\", \"level\": 102.3}}";
}

TEST(ReachStructure, LevelAboveIsCrestPlusTheCalculatorsHeadOverTheLevelBelow)
{
    const auto r = runCli({"reach", "-", "--json"}, weirReach());
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    for (const nlohmann::json& p : j["profiles"]) {
        SCOPED_TRACE(p["name"].get<std::string>());
        const double below = p["sections"][2]["level"].get<double>();
        const double tailwater = below - 101.5;
        const nlohmann::json law = jsonRun({"weir", "--crest", "broad", "--width", "10", "--height", "1.2", "--Q",
                                            nlohmann::json(p["Q"]).dump(), "--tailwater", nlohmann::json(tailwater).dump()});
        ASSERT_FALSE(law.is_null());
        EXPECT_EQ(p["sections"][1]["level"].get<double>(), 101.5 + law["head"].get<double>());
        ASSERT_EQ(p["structures"].size(), 1u);
        EXPECT_EQ(p["structures"][0]["section"], "XS2");
        EXPECT_EQ(p["structures"][0]["structure"], "weir");
        EXPECT_EQ(p["structures"][0]["regime"], law["regime"]);
        EXPECT_EQ(p["structures"][0]["tailwaterLevel"].get<double>(), below);
        EXPECT_EQ(p["sections"][1]["notes"], nlohmann::json::array({"weir:free"}));
    }
    // the table's note column and the summary say it too
    const auto csv = runCli({"reach", "-"}, weirReach());
    EXPECT_NE(csv.out.find(",subcritical,weir:free\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.err.find("The level at section XS2 is set by the weir below it (free)"), std::string::npos) << csv.err;
}

TEST(ReachStructure, MisplacedMisspeltOrOverwhelmedStructuresAreRefused)
{
    const std::string weir = "\"kind\": \"weir\", \"crest_elevation\": 101.5, \"crest\": \"broad\", \"height\": 1.2, ";
    const std::vector<Refused> cases{
        {{weirReach("subcritical", "{\"after\": \"XS4\", " + weir + "\"width\": 10}")}, 2, {"Structure structures[0].after"}},
        {{weirReach("subcritical", "{\"after\": \"XS9\", " + weir + "\"width\": 10}")}, 2, {"must name a section other than the last"}},
        {{weirReach("mixed")}, 2, {"only in a subcritical computation"}},
        {{weirReach("subcritical", "{\"after\": \"XS2\", " + weir + "\"widht\": 10}")}, 2, {"Unknown key \"widht\""}},
        {{weirReach("subcritical", "{\"after\": \"XS2\", " + weir + "\"width\": \"wide\"}")}, 2, {"Key \"width\": \"wide\""}},
        // a coefficient beyond its bound, said with the bound
        {{weirReach("subcritical", "{\"after\": \"XS2\", " + weir + "\"width\": 10, \"sigma\": 1.5}")}, 2,
         {"Key \"sigma\": \"1.5\" must be greater than 0 and at most 1."}},
        // the reach's levels give the tailwater: one typed would be ignored
        {{weirReach("subcritical", "{\"after\": \"XS2\", " + weir + "\"width\": 10, \"tailwater\": 5}")}, 2,
         {"Unknown key \"tailwater\""}},
        // values the law refuses as a whole: its own words, named by the section above
        {{weirReach("subcritical", "{\"after\": \"XS2\", " + weir + "\"width\": 10, \"approach-width\": 5}")}, 1,
         {"The structure below section XS2 cannot pass the discharge", "5 is not"}},
        // a crest far above the banks of the section it holds up
        {{weirReach("subcritical", "{\"after\": \"XS2\", \"kind\": \"weir\", \"crest_elevation\": 1e300, "
                                   "\"crest\": \"broad\", \"height\": 1.2, \"width\": 10}")}, 2,
         {"Structure 1: the crest (or sill) elevation"}},
    };
    for (const Refused& c : cases) {
        const auto r = runCli({"reach", "-"}, c.controls[0]);
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
    }
    // a tailwater the weir drowns beyond its table
    std::string high = weirReach();
    high.replace(high.find("102.3}"), 5, "105.9");
    const auto r = runCli({"reach", "-"}, high);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("The structure below section XS2 cannot pass the discharge"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velmora::cli
