#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "errors.h"
#include "run_cli.h"
#include "text_number.h"

namespace velmora::cli {
namespace {

using testing::runCli;
using testing::TempDir;
using Args = std::vector<std::string>;

Args trapezoid(Args extra = {})
{
    Args a{"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001", "--m", "1.5"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

struct KnownCase {
    Args args;
    const char* hk;
    const char* ik;
    const char* h0;
};

const KnownCase knownCases[] = {
    {{"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001"}, "1.3888", "0.0052", "2.7263"},
    {trapezoid(), "1.0620", "0.0024", "1.3180"},
    {{"--section", "3", "--Q", "10", "--n", "0.014", "--i", "0.001", "--m", "1.5"}, "1.5695", "0.0025", "1.8685"},
    {{"--section", "u", "--Q", "1", "--n", "0.014", "--F", "1", "--i", "0.001", "--theta0", "180"},
     "0.4723", "0.0033", "0.6429"},
    {{"--section", "2", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0", "--m", "1.5"}, "1.0620", "0.0024",
     "-1.0001"},
    // every value is read by the leading-number rule
    {{"--section", "trapezoid", "--Q", "10m3/s", "--n", "0.014 (concrete)", "--F", "2 m", "--i", "1e-3",
      "--m", "1.5:1"},
     "1.0620", "0.0024", "1.3180"},
    {{"--section", "u", "--Q=1", "--n=0.014", "--F=1", "--i=-0.001", "--theta0=180"}, "0.4723", "0.0033", "-1.0001"},
};

class SingleCase : public ::testing::TestWithParam<KnownCase> {};

TEST_P(SingleCase, PrintsTheWindowTextsLabelled)
{
    const auto& c = GetParam();
    const auto r = runCli(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("critical depth hk = ") + c.hk + " m\ncritical slope ik = " + c.ik +
                         "\nnormal depth   h0 = " + c.h0 + " m\n");
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, SingleCase, ::testing::ValuesIn(knownCases));

TEST(SingleCase, ChineseLocaleLabelsInChinese)
{
    const auto r = runCli(trapezoid(), {}, "zh_CN.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "临界水深 hk = 1.0620 m\n临界底坡 ik = 0.0024\n正常水深 h0 = 1.3180 m\n");
}

std::string criticalDepth(const Args& args)
{
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto at = r.out.find("hk = ");
    return at == std::string::npos ? std::string() : r.out.substr(at + 5, r.out.find(' ', at + 5) - at - 5);
}

TEST(SingleCase, CoefficientChangesCriticalDepth)
{
    const double standard = std::stod(criticalDepth(trapezoid()));
    EXPECT_EQ(criticalDepth(trapezoid({"--alpha", "1.05"})), "1.0620");
    EXPECT_GT(std::stod(criticalDepth(trapezoid({"--alpha", "1.1"}))), standard);
    EXPECT_LT(std::stod(criticalDepth(trapezoid({"--alpha", "1"}))), standard);
    EXPECT_GT(std::stod(criticalDepth(trapezoid({"--alpha", "1.2"}))),
              std::stod(criticalDepth(trapezoid({"--alpha", "1.1"}))));
}

TEST(Json, CarriesTextsNumbersSectionAndInputs)
{
    const auto r = runCli(trapezoid({"--json", "--Q", "10m3/s"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("status"), "ok");
    EXPECT_EQ(j.at("section"), "trapezoid");
    EXPECT_EQ(j.at("sectionCode"), 2);
    EXPECT_EQ(j.at("inputs").at("Q"), "10m3/s");
    EXPECT_EQ(j.at("inputs").at("m"), "1.5");
    EXPECT_DOUBLE_EQ(j.at("alpha").get<double>(), 1.05);
    const std::vector<std::pair<const char*, const char*>> want{{"hk", "1.0620"}, {"ik", "0.0024"}, {"h0", "1.3180"}};
    for (const auto& [key, text] : want) {
        EXPECT_EQ(j.at("texts").at(key), text);
        const auto& value = j.at("values").at(key);
        ASSERT_TRUE(value.is_number_float()) << key;
        // full precision: not the rounded text, but the number it was made from
        EXPECT_EQ(formatResult(value.get<double>()), text) << key;
        EXPECT_NE(value.get<double>(), std::stod(text)) << key;
    }
}

TEST(Json, ErrorCarriesKeyAndMessage)
{
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const auto r = runCli(trapezoid({"--json", "--n", "0"}), {}, lang);
        EXPECT_EQ(r.status, 1);
        const auto j = nlohmann::json::parse(r.out);
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        EXPECT_EQ(j.at("status"), "error");
        EXPECT_EQ(j.at("error"), "zero-roughness");
        EXPECT_EQ(j.at("message"), errorText(ErrorKind::ZeroRoughness, l));
        EXPECT_FALSE(j.contains("values"));
        EXPECT_EQ(r.err, errorText(ErrorKind::ZeroRoughness, l) + "\n");
    }
}

struct StatusCase {
    const char* name;
    Args args;
    std::string input;
    int status;
    ErrorKind kind;  // of the message on standard error; None for no message
    std::string detail;
};

const std::string goodTable = "section,Q,n,F,i,m\n2,10,0.014,2,0.001,1.5\nhex,1,1,1,1,1\n2,10,0,2,0.001,1.5\n";

const StatusCase statusCases[] = {
    {"Computed", trapezoid(), "", 0, ErrorKind::None, ""},
    {"NotComputed", trapezoid({"--n", "-"}), "", 1, ErrorKind::ZeroRoughness, ""},
    {"BadAlpha", trapezoid({"--alpha", "-1.1"}), "", 1, ErrorKind::InvalidAlpha, "-1.1"},
    {"UnknownSection", {"--section", "oval", "--Q", "1"}, "", 2, ErrorKind::UnknownSection, "oval"},
    {"SectionCodeOutOfRange", {"--section", "7", "--Q", "1"}, "", 2, ErrorKind::UnknownSection, "7"},
    {"NothingAsked", {}, "", 2, ErrorKind::UsageError, "--section or --batch is required"},
    {"StrayArgument", trapezoid({"extra"}), "", 2, ErrorKind::UsageError,
     "The following argument was not expected: extra"},
    {"BatchWithCaseOption", {"--batch", "-", "--Q", "1"}, goodTable, 2, ErrorKind::UsageError,
     "--Q excludes --batch"},
    {"BatchWithErrorRows", {"--batch", "-"}, goodTable, 0, ErrorKind::None, ""},
    {"BatchMalformed", {"--batch", "-"}, "section,Q\n1,2\n\n1\n", 2, ErrorKind::MalformedInput,
     "<stdin>:4: 1 fields where the header has 2"},
    {"BatchUnreadable", {"--batch", "/nonexistent/in.csv"}, "", 2, ErrorKind::InputUnreadable,
     "/nonexistent/in.csv"},
    {"BatchIntoMissingDirectory", {"--batch", "-", "--output", "/nonexistent/out.csv"}, goodTable, 2,
     ErrorKind::OutputUnwritable, "/nonexistent/out.csv"},
};

class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, AndMessageFromTheCatalogue)
{
    const auto& c = GetParam();
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const auto r = runCli(c.args, c.input, lang);
        EXPECT_EQ(r.status, c.status) << lang;
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        EXPECT_EQ(r.err, c.kind == ErrorKind::None ? "" : errorText(c.kind, l, c.detail) + "\n") << lang;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExitStatus, ::testing::ValuesIn(statusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitStatus, HelpAndVersionSucceed)
{
    for (const char* flag : {"--help", "--version"}) {
        const auto r = runCli({flag});
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_NE(r.out.find("velmora-calc"), std::string::npos) << flag;
    }
}

TEST(Batch, ReadsAFileAndWritesStandardOutputInChinese)
{
    TempDir dir;
    testing::writeFile(dir / "in.csv", "\xEF\xBB\xBFsection,Q,n,F,i,m\r\n2,10,0.014,2,0.001,1.5\r\n2,10,0,2,0.001,1.5\r\n");
    const auto r = runCli({"--batch", dir / "in.csv"}, {}, "zh_CN.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "section,Q,n,F,i,m,hk,ik,h0,status,message\n"
                     "2,10,0.014,2,0.001,1.5,1.0620,0.0024,1.3180,ok,\n"
                     "2,10,0,2,0.001,1.5,,,,error," +
                         errorText(ErrorKind::ZeroRoughness, Language::Chinese) + "\n");
}

// --output: the file appears whole or not at all, and nothing else is left.
class AtomicOutput : public ::testing::Test {
protected:
    static std::string table(int goodRows, bool brokenAtEnd)
    {
        std::string t = "section,Q,n,F,i,m\n";
        for (int k = 0; k < goodRows; ++k) t += "2,10,0.014,2,0.001,1.5\n";
        if (brokenAtEnd) t += "2,10\n";
        return t;
    }
    TempDir dir;
};

TEST_F(AtomicOutput, GoodRunLeavesExactlyTheOutput)
{
    const auto onStdout = runCli({"--batch", "-"}, table(3, false));
    ASSERT_EQ(onStdout.status, 0);
    testing::writeFile(dir / "out.csv", "old contents\n");
    const auto r = runCli({"--batch", "-", "--output", "out.csv"}, table(3, false), "C", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(testing::readFile(dir / "out.csv"), onStdout.out);
}

TEST_F(AtomicOutput, FailedRunLeavesNoFile)
{
    // enough rows that the writer has handed part of the output on
    const auto r = runCli({"--batch", "-", "--output", dir / "out.csv"}, table(20000, true));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, errorText(ErrorKind::MalformedInput, Language::English,
                               "<stdin>:20002: 2 fields where the header has 6") + "\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST_F(AtomicOutput, FailedRunKeepsTheOldFile)
{
    testing::writeFile(dir / "out.csv", "old contents\n");
    const auto r = runCli({"--batch", "-", "--output", dir / "out.csv"}, table(20000, true));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(testing::readFile(dir / "out.csv"), "old contents\n");
}

}  // namespace
}  // namespace velmora::cli
