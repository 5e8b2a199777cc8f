// The rating table subcommand, and the drawings of --svg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "io/csv.h"
#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using testing::TempDir;
using Args = std::vector<std::string>;
using testing::parseCsv;
using testing::Rows;

Args trapezoidTable(Args extra)
{
    Args a{"table", "--section", "trapezoid", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

Args pipeTable(Args extra)
{
    Args a{"table", "--section", "circle", "--n", "0.014", "--F", "0.5", "--i", "0.001"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

const std::vector<std::string> HEADER{"Q", "h0", "hk", "V", "Fr", "status", "message"};

// Q = 0 cannot be computed; the table goes on, and Q = 10 is the single case.
TEST(RatingTable, OverDischargesWithAnErrorRow)
{
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        const auto r = runCli(trapezoidTable({"--Q-from", "0", "--Q-to", "20", "--steps", "4"}), {}, lang);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Rows rows = parseCsv(r.out);
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0], HEADER);
        EXPECT_EQ(rows[1], (std::vector<std::string>{"0.0000", "", "", "", "", "error",
                                                     errorText(ErrorKind::ZeroDischarge, l)}));
        EXPECT_EQ(rows[3], (std::vector<std::string>{"10.0000", "1.3180", "1.0620", "1.9079", "0.6656", "ok", ""}));
        for (std::size_t k = 2; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k][5], "ok") << "row " << k;
            EXPECT_LT(std::stod(rows[k - 1].at(0)), std::stod(rows[k].at(0))) << "row " << k;
        }
    }
}

// Over depths the discharge is the unknown; the pipe's crown ends the range.
TEST(RatingTable, OverDepthsWithAnErrorRow)
{
    const auto r = runCli(pipeTable({"--depth-from", "0.2", "--depth-to", "1", "--steps", "4"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], HEADER);
    const char* depths[] = {"0.2000", "0.4000", "0.6000", "0.8000", "1.0000"};
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_EQ(rows[k][1], depths[k - 1]) << "row " << k;
    EXPECT_EQ(rows[5], (std::vector<std::string>{"", "1.0000", "", "", "", "error",
                                                 errorText(ErrorKind::DepthAboveSection, Language::English)}));
    // the discharge found gives the depth back as a single case
    const auto single = runCli({"--section", "circle", "--n", "0.014", "--F", "0.5", "--i", "0.001", "--Q",
                                rows[3][0]});
    ASSERT_EQ(single.status, 0) << single.err;
    const auto at = single.out.find("h0 = ");
    EXPECT_NEAR(std::stod(single.out.substr(at + 5)), 0.6, 2e-4);
}

TEST(RatingTable, OutputFileHoldsWhatStandardOutputWould)
{
    TempDir dir;
    const Args args = trapezoidTable({"--Q-from", "20", "--Q-to", "1", "--steps", "19"});
    const auto onStdout = runCli(args);
    ASSERT_EQ(onStdout.status, 0);
    EXPECT_EQ(parseCsv(onStdout.out).size(), 21u);
    Args toFile = args;
    toFile.insert(toFile.end(), {"--output", "t.csv"});
    const auto r = runCli(toFile, {}, "C", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.csv"});
    EXPECT_EQ(testing::readFile(dir / "t.csv"), onStdout.out);
}

const testing::Refusal refused[] = {
    {"NoRange", trapezoidTable({}), 2, ErrorKind::UsageError, "--Q-from or --depth-from is required"},
    {"HalfARange", trapezoidTable({"--Q-from", "1"}), 2, ErrorKind::UsageError, "--Q-from requires --Q-to"},
    {"TwoRanges", trapezoidTable({"--Q-from", "1", "--Q-to", "2", "--depth-from", "1", "--depth-to", "2"}), 2,
     ErrorKind::UsageError, "--depth-from excludes --Q-from"},
    {"TooManySteps", trapezoidTable({"--Q-from", "1", "--Q-to", "2", "--steps", "10001"}), 2, ErrorKind::UsageError,
     "--steps: Value 10001 not in range 0 to 10000"},
    {"MainOption", {"--json", "table", "--section", "1", "--Q-from", "1", "--Q-to", "2"}, 2, ErrorKind::UsageError,
     "--json excludes table"},
    {"UnknownSection", {"table", "--section", "oval", "--Q-from", "1", "--Q-to", "2"}, 2, ErrorKind::UnknownSection,
     "oval"},
    {"BadAlpha", trapezoidTable({"--alpha", "0", "--Q-from", "1", "--Q-to", "2"}), 1, ErrorKind::InvalidAlpha, "0"},
    {"FirstDischargeNoNumber", trapezoidTable({"--Q-from", "abc", "--Q-to", "2"}), 1, ErrorKind::UnreadableDischarge,
     ""},
    {"LastDepthNoNumber", trapezoidTable({"--depth-from", "1", "--depth-to", "x"}), 1, ErrorKind::UnreadableDepth,
     ""},
    {"OutputIntoMissingDirectory", trapezoidTable({"--Q-from", "1", "--Q-to", "2", "--output", "/nonexistent/t.csv"}),
     2, ErrorKind::OutputUnwritable, "/nonexistent/t.csv"},
    {"SvgIntoMissingDirectory", trapezoidTable({"--Q-from", "1", "--Q-to", "2", "--svg", "/nonexistent/t.svg"}), 2,
     ErrorKind::OutputUnwritable, "/nonexistent/t.svg"},
};

class RatingTableRefused : public ::testing::TestWithParam<testing::Refusal> {};

TEST_P(RatingTableRefused, WithNoTable)
{
    const auto& c = GetParam();
    testing::expectRefused(c);
}

INSTANTIATE_TEST_SUITE_P(Table, RatingTableRefused, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

bool xmlWellFormed(const std::string& path)
{
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

struct Drawing {
    const char* name;
    Args args;
    std::vector<std::string> ids;     // present
    std::vector<std::string> absent;  // ids left out
};

const Drawing drawings[] = {
    {"Section", {"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"},
     {"normal-level", "critical-level"}, {}},
    {"SectionOfAFlatBed", {"--section", "circle", "--Q", "0.3", "--n", "0.014", "--F", "0.5", "--i", "0"},
     {"critical-level"}, {"normal-level"}},
    {"SolvedSection", {"--section", "u", "--Q", "1", "--n", "0.014", "--F", "1", "--i", "0.001", "--theta0", "180",
                       "--solve-for", "Q", "--depth", "0.8"},
     {"normal-level", "critical-level"}, {}},
    {"RatingCurves", trapezoidTable({"--Q-from", "0", "--Q-to", "20", "--steps", "20"}),
     {"normal-curve", "critical-curve"}, {}},
};

void PrintTo(const Drawing& c, std::ostream* os) { *os << c.name; }

class Svg : public ::testing::TestWithParam<Drawing> {};

TEST_P(Svg, WritesWellFormedDrawingAlongTheOutput)
{
    const auto& c = GetParam();
    TempDir dir;
    const auto plain = runCli(c.args);
    Args args = c.args;
    args.insert(args.end(), {"--svg", "d.svg"});
    const auto r = runCli(args, {}, "C", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"d.svg"});
    EXPECT_TRUE(xmlWellFormed(dir / "d.svg"));
    const std::string svg = testing::readFile(dir / "d.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    for (const std::string& id : c.ids) EXPECT_NE(svg.find("id=\"" + id + "\""), std::string::npos) << id;
    for (const std::string& id : c.absent) EXPECT_EQ(svg.find("id=\"" + id + "\""), std::string::npos) << id;
}

INSTANTIATE_TEST_SUITE_P(Table, Svg, ::testing::ValuesIn(drawings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Svg, NoDrawingWhenTheCaseFails)
{
    TempDir dir;
    const auto r = runCli({"--section", "rect", "--Q", "10", "--n", "0", "--F", "2", "--i", "0.001", "--svg",
                           dir / "d.svg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::cli
