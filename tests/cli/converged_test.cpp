// --method: the converged depths for single cases, batches and tables, with
// four-decimal texts of their own and full-precision JSON; the classic
// default as it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/calc_state.h"
#include "analysis/channel/converged.h"
#include "engine/errors.h"
#include "tests/cli/run_cli.h"
#include "engine/text_number.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::Rows;
using testing::runCli;
using Args = std::vector<std::string>;

Args with(Args a, const Args& extra)
{
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// Its classic normal depth shows 3.6076, the root of Manning's equation 3.6075.
const Args DEEP{"--section", "trapezoid", "--Q", "78.6", "--n", "0.013", "--F", "1", "--i", "0.001", "--m", "1.5"};

CalcState convergedDeep()
{
    CalcState s;
    selectSection(s, 2);
    s.Q = 78.6, s.n = 0.013, s.F = 1, s.i = 0.001, s.m = 1.5;
    EXPECT_EQ(solveConverged(s, Geometry::Classic), ErrorKind::None);
    return s;
}

TEST(Method, ConvergedTextsAreTheFourDecimalsOfTheConvergedDepths)
{
    const CalcState s = convergedDeep();
    const auto classic = runCli(DEEP);
    const auto converged = runCli(with(DEEP, {"--method", "converged"}));
    ASSERT_EQ(converged.status, 0) << converged.err;
    EXPECT_EQ(classic.out.substr(0, classic.out.find("at h0")),
              "critical depth hk = 3.2656 m\ncritical slope ik = 0.0016\nnormal depth   h0 = 3.6076 m\n");
    EXPECT_EQ(converged.out.substr(0, converged.out.find("at h0")),
              "critical depth hk = " + formatResult(s.hk) + " m\ncritical slope ik = " + formatResult(s.ik) +
                  "\nnormal depth   h0 = " + formatResult(s.h0) + " m\n");
    EXPECT_EQ(formatResult(s.h0), "3.6075");
    // the flow described at the converged depths
    EXPECT_NE(converged.out.find("bed slope: mild; flow at h0: subcritical"), std::string::npos);
}

TEST(Method, ConvergedJsonCarriesTheFullNumbersAndNamesTheMethod)
{
    const CalcState s = convergedDeep();
    const auto r = runCli(with(DEEP, {"--method", "converged", "--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["method"], "converged");
    EXPECT_EQ(j["values"]["hk"].get<double>(), s.hk);
    EXPECT_EQ(j["values"]["ik"].get<double>(), s.ik);
    EXPECT_EQ(j["values"]["h0"].get<double>(), s.h0);
    EXPECT_EQ(j["flow"]["normal"]["h"].get<double>(), s.h0);
    EXPECT_EQ(j["texts"]["h0"], "3.6075");
}

TEST(Method, ClassicIsTheDefaultByteForByte)
{
    for (const Args& extra : {Args{}, Args{"--json"}, Args{"--units", "us"}, Args{"--geometry", "exact"}}) {
        const auto plain = runCli(with(DEEP, extra));
        const auto named = runCli(with(with(DEEP, extra), {"--method", "classic"}));
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(named.out, plain.out);
        EXPECT_EQ(named.err, plain.err);
    }
    EXPECT_FALSE(nlohmann::json::parse(runCli(with(DEEP, {"--json"})).out).contains("method"));
}

TEST(Method, BatchRowsTakeTheConvergedDepths)
{
    const std::string input =
        "id,section,Q,n,F,i,m,theta0\n"
        "A,trapezoid,78.6,0.013,1,0.001,1.5,\n"
        "B,trapezoid,32.4,0.013,3,0.001,1.5,\n"
        "C,circle,2,0.013,0.5,0,,\n"
        "D,trapezoid,0,0.013,3,0.001,1.5,\n";
    const Rows classic = parseCsv(runCli({"--batch", "-"}, input).out);
    const Rows converged = parseCsv(runCli({"--batch", "-", "--method", "converged", "--jobs", "2"}, input).out);
    ASSERT_EQ(converged.size(), 5u);
    const std::size_t hk = 8, ik = 9, h0 = 10, status = 18;
    ASSERT_EQ(converged[0][h0], "h0");
    EXPECT_EQ(classic[1][h0], "3.6076");
    EXPECT_EQ(converged[1][h0], "3.6075");
    EXPECT_EQ(classic[2][ik], "0.0018");
    EXPECT_EQ(converged[2][ik], "0.0017");
    EXPECT_EQ(converged[3][h0], "-1.0001");  // a flat bed has no normal depth, as in the classic output
    EXPECT_EQ(converged[4][status], "error");
    EXPECT_EQ(converged[4][status + 1], errorText(ErrorKind::ZeroDischarge, Language::English));
    // each row as the single case gives it
    for (std::size_t row = 1; row <= 2; ++row) {
        const Args single{"--section", converged[row][1], "--Q", converged[row][2], "--n", converged[row][3], "--F",
                          converged[row][4], "--i", converged[row][5], "--m", converged[row][6], "--method",
                          "converged", "--json"};
        const nlohmann::json j = nlohmann::json::parse(runCli(single).out);
        EXPECT_EQ(converged[row][hk], j["texts"]["hk"]);
        EXPECT_EQ(converged[row][ik], j["texts"]["ik"]);
        EXPECT_EQ(converged[row][h0], j["texts"]["h0"]);
    }
    EXPECT_EQ(runCli({"--batch", "-", "--method", "classic"}, input).out, runCli({"--batch", "-"}, input).out);
}

TEST(Method, TableRowsTakeTheConvergedDepths)
{
    const Args table{"table", "--section", "trapezoid", "--n", "0.013", "--F", "1", "--i", "0.001", "--m", "1.5",
                     "--Q-from", "78.6", "--Q-to", "78.6", "--steps", "0"};
    EXPECT_EQ(parseCsv(runCli(table).out)[1][1], "3.6076");
    EXPECT_EQ(parseCsv(runCli(with(table, {"--method", "converged"})).out)[1][1], "3.6075");
}

TEST(Method, UnknownMethodIsAUsageError)
{
    testing::expectRefused({"unknown_method", with(DEEP, {"--method", "exact"}), 2, ErrorKind::UsageError,
                            "--method: exact not in {classic,converged}"});
}

}  // namespace
}  // namespace velmora::cli
