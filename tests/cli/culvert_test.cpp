#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/run_cli.h"

namespace velmora::cli::testing {
namespace {

// MSMA (2nd ed., ch. 18) culvert case study 4, worked by hand: it prints
// HWi = 0.939 m and HWo = 1.752 m, outlet control.
const std::vector<std::string> MSMA_BOX{"culvert", "--barrel", "box", "--span", "0.75", "--rise", "0.6",
                                        "--inlet", "wingwall-30-75", "--length", "25", "--slope", "0.0084",
                                        "--n", "0.012", "--ke", "0.5", "--g", "9.81", "--tailwater", "1.5"};

std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more)
{
    args.insert(args.end(), more);
    return args;
}

TEST(CulvertCommand, JsonCarriesTheHeadwatersAndCoefficients)
{
    const RunResult r = runCli(with(MSMA_BOX, {"--Q", "0.9", "--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["regime"], "outlet-control");
    EXPECT_NEAR(j["head"].get<double>(), 1.752, 0.01 * 1.752);
    EXPECT_NEAR(j["HWi"].get<double>(), 0.939, 0.01 * 0.939);
    EXPECT_EQ(j["coefficients"]["c"], 0.0347);
    EXPECT_EQ(j["coefficients"]["ke"], 0.5);
}

TEST(CulvertCommand, StatusesAndMessages)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases{
        {with(MSMA_BOX, {"--Q", "0.9", "--inlet", "square-edge-headwall"}), 2, "wingwall-90-15"},
        {with(MSMA_BOX, {"--Q", "0.9", "--rise", "-1"}), 1, "must be a positive number"},
        {with(MSMA_BOX, {"--Q", "0.9", "--head", "2"}), 2, "--Q and --head"},
        {with(MSMA_BOX, {"--Q", "0.9", "--diameter", "1"}), 2, "--diameter excludes"},
        {with(MSMA_BOX, {"--head", "1.0"}), 1, "no water flows"},
        {{"culvert", "--diameter", "0.6", "--material", "cmp", "--inlet", "projecting", "--length", "10", "--slope",
          "0.05", "--Q", "1.5"},
         1,
         "allow extrapolation"},
    };
    for (const Case& c : cases) {
        const RunResult r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CulvertCommand, TableRowsGoOnPastAnErrorRow)
{
    const RunResult r = runCli(with(MSMA_BOX, {"--table", "--Q-from", "0", "--Q-to", "1", "--steps", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Q,head,regime,HWi,HWo,HW_D,X,V,extrapolated,status,message\n", 0), 0u);
    EXPECT_NE(r.out.find("\n0,,,,,,,,,error,"), std::string::npos);
    EXPECT_NE(r.out.find("\n1,"), std::string::npos);
}

}  // namespace
}  // namespace velmora::cli::testing
