// velmora-calc weir, gate and orifice: the published examples through the
// command line, JSON, the table, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using Args = std::vector<std::string>;

nlohmann::json jsonOf(Args args)
{
    args.push_back("--json");
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

struct Example {
    const char* name;
    Args args;
    const char* field;  // "Q" or "head"
    double printed;
};

// Each against the answer its book prints, to about 1%.
TEST(StructureCommand, PublishedExamples)
{
    const std::vector<Example> examples{
        // a hydraulics exercise (figure 8-17): rectangular thin-plate weir,
        // B = 1 m, P = 1 m, H = 0.13 m: Q = 0.0861 m3/s
        {"sharp", {"weir", "--crest", "sharp", "--width", "1", "--height", "1", "--head", "0.13"}, "Q", 0.0861},
        // the same exercise: the 90-degree notch passes it at H = 0.328 m
        {"vnotch", {"weir", "--crest", "vnotch", "--Q", "0.0861"}, "head", 0.328},
        // a sluice gate exam problem (b = 4 m, H = 4 m, e = 0.5 m, mu = 0.55,
        // approach velocity head neglected): Q = mu b e sqrt(2gH) = 9.74 m3/s
        {"sluice", {"gate", "--width", "4", "--head", "4", "--opening", "0.5", "--mu", "0.55", "--alpha", "0"}, "Q", 9.74},
        // a WES spillway check by the spillway design code's formula A.2.1-1:
        // b = 35 m, square abutments, H0 = 4.71 m, m = 0.495: Q = 763.32 m3/s
        {"wes", {"weir", "--crest", "practical", "--width", "35", "--m", "0.495", "--abutment", "square", "--alpha", "0",
                 "--head", "4.71"}, "Q", 763.32},
    };
    for (const Example& e : examples) {
        const nlohmann::json j = jsonOf(e.args);
        EXPECT_NEAR(j[e.field].get<double>(), e.printed, e.printed * 0.01) << e.name;
    }
}

TEST(StructureCommand, JsonNamesEveryCoefficientAndTheRegime)
{
    const nlohmann::json j = jsonOf({"gate", "--width", "3", "--opening", "0.5", "--head", "3", "--tailwater", "2"});
    EXPECT_EQ(j["regime"], "gate-flow-submerged");
    for (const char* c : {"e_over_H", "mu", "Cc", "hc", "hc_sequent", "sigma", "H0", "v0"})
        EXPECT_TRUE(j["coefficients"].contains(c)) << c;
    EXPECT_LT(j["coefficients"]["sigma"].get<double>(), 1);
    // the opening that passes this Q at this head is the one given
    const nlohmann::json back = jsonOf({"gate", "--width", "3", "--solve-for", "opening", "--Q",
                                        std::to_string(j["Q"].get<double>()), "--head", "3", "--tailwater", "2"});
    EXPECT_NEAR(back["opening"].get<double>(), 0.5, 1e-6);
}

TEST(StructureCommand, TableOverHeadsKeepsGoingPastAnErrorRow)
{
    const auto r = runCli({"weir", "--crest", "vnotch", "--head-from", "0.05", "--head-to", "0.65", "--steps", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const testing::Rows rows = testing::parseCsv(r.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].front(), "Q");
    EXPECT_EQ(rows[1][rows[1].size() - 2], "ok");
    EXPECT_EQ(rows[3][rows[3].size() - 2], "error");  // 0.65 m is beyond King's 0.55 m
}

TEST(StructureCommand, Refusals)
{
    const std::vector<testing::Refusal> cases{
        {"negative width", {"weir", "--crest", "broad", "--width", "-2", "--height", "1", "--head", "1"}, 2,
         ErrorKind::StructureSpecNotPositive, "", {"--width", "-2"}},
        {"option of another crest", {"weir", "--crest", "sharp", "--width", "2", "--height", "1", "--entrance", "square",
                                     "--head", "0.3"}, 2, ErrorKind::StructureOptionNotApplicable, "--entrance"},
        {"number that is not one", {"orifice", "--diameter", "0.1x", "--head", "1"}, 2,
         ErrorKind::StructureSpecNotNumber, "", {"--diameter", "0.1x"}},
        // each limit says its real bound
        {"bays not whole", {"weir", "--crest", "broad", "--width", "2", "--height", "1", "--bays", "2.5", "--pier",
                            "square", "--head", "1"}, 2, ErrorKind::StructureSpecBaysInvalid, "", {"--bays", "2.5"}},
        {"epsilon above 1", {"gate", "--width", "2", "--opening", "0.5", "--epsilon", "2", "--head", "1"}, 2,
         ErrorKind::StructureSpecNotFraction, "", {"--epsilon", "2"}},
        {"head not finite", {"orifice", "--diameter", "0.1", "--head", "inf"}, 2, ErrorKind::StructureSpecNotNumber, "",
         {"--head", "inf"}},
        {"width beyond any structure", {"weir", "--crest", "broad", "--width", "1e300", "--height", "1", "--head", "1"},
         2, ErrorKind::StructureSpecTooLarge, "", {"--width", "1e300", "10000 m"}},
        {"lip angle of a sluice gate", {"gate", "--width", "2", "--opening", "0.5", "--lip-angle", "60", "--head", "1"},
         2, ErrorKind::StructureOptionNotApplicable, "--lip-angle"},
        {"V-notch given m", {"weir", "--crest", "vnotch", "--m", "0.4", "--head", "0.3"}, 2,
         ErrorKind::StructureOptionNotApplicable, "--m"},
        // an orifice's law takes no approach velocity: --alpha would be ignored
        {"orifice given alpha", {"orifice", "--diameter", "0.1", "--alpha", "1", "--head", "1"}, 2,
         ErrorKind::StructureSpecUnknownKey, "", {"--alpha", "--area, --diameter, --mu, --tailwater, --g"}},
        {"gate without its opening", {"gate", "--width", "2", "--head", "1"}, 2, ErrorKind::StructureSpecKeyMissing, "",
         {"gate", "--opening"}},
    };
    for (const testing::Refusal& c : cases) testing::expectRefused(c);
    const auto drowned = runCli({"weir", "--crest", "broad", "--width", "2", "--height", "1", "--head", "1", "--tailwater", "0.995"});
    EXPECT_EQ(drowned.status, 1);
    EXPECT_NE(drowned.err.find("0.98"), std::string::npos) << drowned.err;
    const auto shut = runCli({"gate", "--width", "2", "--opening", "2", "--head", "1.5"});
    EXPECT_EQ(shut.status, 1);
    EXPECT_NE(shut.err.find("not below the upstream depth"), std::string::npos) << shut.err;
    const auto extrapolated = runCli({"weir", "--crest", "vnotch", "--head", "0.8", "--allow-extrapolation"});
    EXPECT_EQ(extrapolated.status, 0);
    EXPECT_NE(extrapolated.out.find("extrapolation"), std::string::npos);
}

}  // namespace
}  // namespace velmora::cli
