#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"
#include "engine/text_number.h"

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
    const char* regimes;  // the last line
};

const char* const MILD = "bed slope: mild; flow at h0: subcritical";
const char* const FLAT = "bed slope: flat or adverse";

const KnownCase knownCases[] = {
    {{"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.001"}, "1.3888", "0.0052", "2.7263",
     MILD},
    {trapezoid(), "1.0620", "0.0024", "1.3180", MILD},
    {{"--section", "3", "--Q", "10", "--n", "0.014", "--i", "0.001", "--m", "1.5"}, "1.5695", "0.0025", "1.8685",
     MILD},
    {{"--section", "u", "--Q", "1", "--n", "0.014", "--F", "1", "--i", "0.001", "--theta0", "180"},
     "0.4723", "0.0033", "0.6429", MILD},
    {{"--section", "2", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0", "--m", "1.5"}, "1.0620", "0.0024",
     "-1.0001", FLAT},
    {{"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "2", "--i", "0.02"}, "1.3888", "0.0052", "0.8362",
     "bed slope: steep; flow at h0: supercritical"},
    // every value is read by the leading-number rule
    {{"--section", "trapezoid", "--Q", "10m3/s", "--n", "0.014 (concrete)", "--F", "2 m", "--i", "1e-3",
      "--m", "1.5:1"},
     "1.0620", "0.0024", "1.3180", MILD},
    {{"--section", "u", "--Q=1", "--n=0.014", "--F=1", "--i=-0.001", "--theta0=180"}, "0.4723", "0.0033", "-1.0001",
     FLAT},
    // a pipe just below its greatest discharge, 0.757324 m3/s at 0.9382 m
    {{"--section", "circle", "--Q", "0.75732", "--n", "0.014", "--F", "0.5", "--i", "0.001"}, "0.5019", "0.0046",
     "0.9373", MILD},
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    if (from < text.size()) out.push_back(text.substr(from));
    return out;
}

void PrintTo(const KnownCase& c, std::ostream* os)
{
    for (const std::string& a : c.args) *os << a << ' ';
}

class SingleCase : public ::testing::TestWithParam<KnownCase> {};

// The window's three texts, then the flow at h0 (where there is one) and at
// hk, then the regimes.
TEST_P(SingleCase, PrintsTheWindowTextsLabelledThenTheFlow)
{
    const auto& c = GetParam();
    const auto r = runCli(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string results = std::string("critical depth hk = ") + c.hk + " m\ncritical slope ik = " + c.ik +
                                "\nnormal depth   h0 = " + c.h0 + " m\n";
    ASSERT_EQ(r.out.substr(0, results.size()), results);
    EXPECT_EQ(r.out.back(), '\n');
    const auto flow = lines(r.out.substr(results.size()));
    const bool normal = c.h0[0] != '-';
    ASSERT_EQ(flow.size(), normal ? 3u : 2u);
    if (normal) {
        EXPECT_EQ(flow[0].rfind("at h0: velocity V = ", 0), 0u) << flow[0];
    }
    EXPECT_EQ(flow[normal ? 1 : 0].rfind("at hk: velocity V = ", 0), 0u) << flow[normal ? 1 : 0];
    EXPECT_NE(flow[normal ? 1 : 0].find("Froude number Fr = 1.0000, "), std::string::npos);
    EXPECT_EQ(flow.back(), c.regimes);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, SingleCase, ::testing::ValuesIn(knownCases));

TEST(SingleCase, FlowInEnglishAndChinese)
{
    const auto english = runCli(knownCases[0].args);
    EXPECT_EQ(english.status, 0);
    // A = 2 h0 = 5.45253, V = 10 / A, E = h0 + 1.05 V^2 / 19.6
    EXPECT_EQ(lines(english.out).at(3),
              "at h0: velocity V = 1.8340 m/s, Froude number Fr = 0.3636, specific energy E = 2.9065 m");

    const auto chinese = runCli(trapezoid(), {}, "zh_CN.UTF-8");
    EXPECT_EQ(chinese.status, 0);
    EXPECT_EQ(chinese.out, "临界水深 hk = 1.0620 m\n临界底坡 ik = 0.0024\n正常水深 h0 = 1.3180 m\n"
                           "正常水深处：流速 V = 1.9079 m/s，弗劳德数 Fr = 0.6656，断面比能 E = 1.5130 m\n"
                           "临界水深处：流速 V = 2.6206 m/s，弗劳德数 Fr = 1.0000，断面比能 E = 1.4299 m\n"
                           "底坡：缓坡；正常水深处流态：缓流\n");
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

// Rectangle 2 m wide, Q = 10 m3/s: A = 2 h, V = Q / A, Fr = sqrt(1.05 Q^2 B / (g A^3)),
// E = h + 1.05 V^2 / 19.6; Fr = 1 at the critical depth.
TEST(Json, CarriesTheFlowAtBothDepthsAndTheRegimes)
{
    Args args = knownCases[0].args;
    args.push_back("--json");
    const auto r = runCli(args, {}, "zh_CN.UTF-8");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto& flow = j.at("flow");
    EXPECT_EQ(flow.at("slopeRegime"), "mild");
    EXPECT_EQ(flow.at("slopeRegimeName"), "缓坡");
    EXPECT_EQ(flow.at("normal").at("regime"), "subcritical");
    EXPECT_EQ(flow.at("normal").at("regimeName"), "缓流");
    for (const char* where : {"normal", "critical"}) {
        const auto& f = flow.at(where);
        const double h = f.at("h").get<double>(), A = 2 * h;
        EXPECT_DOUBLE_EQ(h, j.at("values").at(where == std::string("normal") ? "h0" : "hk").get<double>());
        EXPECT_NEAR(f.at("A").get<double>(), A, 1e-12) << where;
        EXPECT_NEAR(f.at("chi").get<double>(), 2 + 2 * h, 1e-12) << where;
        EXPECT_NEAR(f.at("R").get<double>(), A / (2 + 2 * h), 1e-12) << where;
        EXPECT_NEAR(f.at("B").get<double>(), 2, 1e-12) << where;
        const double V = 10 / A;
        EXPECT_NEAR(f.at("V").get<double>(), V, 1e-9) << where;
        EXPECT_NEAR(f.at("Fr").get<double>(), std::sqrt(1.05 * 100 * 2 / (9.8 * A * A * A)), 1e-9) << where;
        EXPECT_NEAR(f.at("E").get<double>(), h + 1.05 * V * V / 19.6, 1e-9) << where;
    }
    // 2 x 2.72627, not 2 x the rounded 2.7263
    EXPECT_EQ(formatResult(flow.at("normal").at("A").get<double>()), "5.4525");
    EXPECT_EQ(formatResult(flow.at("normal").at("V").get<double>()), "1.8340");
    EXPECT_NEAR(flow.at("critical").at("Fr").get<double>(), 1, 1e-3);
}

// The text keeps the calculator's -1.0001; the number, which would read as a
// depth, is null.
TEST(Json, NoNormalDepthOnAFlatOrAdverseBed)
{
    Args flat = knownCases[4].args;
    for (Args args : {flat, trapezoid({"--i", "-0.001"})}) {
        args.push_back("--json");
        const auto r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j.at("flow").at("slopeRegime"), "none");
        EXPECT_EQ(j.at("flow").at("slopeRegimeName"), "flat or adverse");
        EXPECT_TRUE(j.at("flow").at("normal").is_null());
        EXPECT_NEAR(j.at("flow").at("critical").at("Fr").get<double>(), 1, 1e-3);
        EXPECT_EQ(j.at("texts").at("h0"), "-1.0001");
        EXPECT_TRUE(j.at("values").at("h0").is_null());
        EXPECT_TRUE(j.at("values").at("hk").is_number_float());
    }
}

// Bytes that are not UTF-8 (a legacy code page, a stray byte) come out as
// U+FFFD; the document always parses, and the run ends as it would anyway.
struct NotUtf8Case {
    const char* name;
    Args args;
    int status;
    const char* key;  // where the text lands in the document, as a JSON pointer
    std::string expected;
};

const std::string REPLACEMENT = "\xEF\xBF\xBD";

const NotUtf8Case notUtf8Cases[] = {
    {"Discharge", trapezoid({"--Q", "10\xff"}), 0, "/inputs/Q", "10" + REPLACEMENT},
    {"Roughness", trapezoid({"--n", "0.014 \xe6\xb7"}), 0, "/inputs/n", "0.014 " + REPLACEMENT},
    {"Coefficient", trapezoid({"--alpha", "1.05\xc0\xaf"}), 0, "/inputs/alpha", "1.05" + REPLACEMENT + REPLACEMENT},
    {"Section", {"--section", "\xb5\xd7", "--Q", "1", "--json"}, 2, "/section", REPLACEMENT + REPLACEMENT},
    {"MessageDetail", trapezoid({"--alpha", "-\xff"}), 1, "/message",
     errorText(ErrorKind::InvalidAlpha, Language::English, "-" + REPLACEMENT)},
    {"Depth", trapezoid({"--solve-for", "Q", "--depth", "1.318\xfe"}), 0, "/inputs/depth", "1.318" + REPLACEMENT},
    {"ValidTextKept", trapezoid({"--Q", "10 立方米每秒"}), 0, "/inputs/Q", "10 立方米每秒"},
};

void PrintTo(const NotUtf8Case& c, std::ostream* os) { *os << c.name; }

class JsonNotUtf8 : public ::testing::TestWithParam<NotUtf8Case> {};

TEST_P(JsonNotUtf8, ComesOutAsReplacementCharacters)
{
    const auto& c = GetParam();
    Args args = c.args;
    if (args.back() != "--json") args.push_back("--json");
    const auto r = runCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    ASSERT_TRUE(nlohmann::json::accept(r.out)) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out).at(nlohmann::json::json_pointer(c.key)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, JsonNotUtf8, ::testing::ValuesIn(notUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    {"NotComputed", trapezoid({"--n", "0"}), "", 1, ErrorKind::ZeroRoughness, ""},
    // a value that holds no number is refused as the window refuses it, where
    // the section reads it
    {"NoNumber", trapezoid({"--n", "-"}), "", 1, ErrorKind::UnreadableRoughness, ""},
    {"NoNumberInSideSlope", trapezoid({"--m", "one"}), "", 1, ErrorKind::UnreadableSideSlope, ""},
    {"NoNumberWhereNotRead", trapezoid({"--theta0", "n/a"}), "", 0, ErrorKind::None, ""},
    {"BadAlpha", trapezoid({"--alpha", "-1.1"}), "", 1, ErrorKind::InvalidAlpha, "-1.1"},
    // a flat or adverse bed has no normal depth, but refuses these as a positive slope does
    {"NegativeDischargeOnAFlatBed", trapezoid({"--Q", "-10", "--i", "0"}), "", 1, ErrorKind::NegativeDischarge, ""},
    {"NegativeRoughnessOnAnAdverseBed", trapezoid({"--n", "-0.014", "--i", "-0.001"}), "", 1,
     ErrorKind::NegativeRoughness, ""},
    {"UnknownSection", {"--section", "oval", "--Q", "1"}, "", 2, ErrorKind::UnknownSection, "oval"},
    {"SectionCodeOutOfRange", {"--section", "7", "--Q", "1"}, "", 2, ErrorKind::UnknownSection, "7"},
    {"NothingAsked", {}, "", 2, ErrorKind::UsageError, "--section or --batch is required"},
    {"StrayArgument", trapezoid({"extra"}), "", 2, ErrorKind::UsageError,
     "The following argument was not expected: extra"},
    // one subcommand a run: a second is a word the first does not take
    {"TwoSubcommands", {"reach", "r.json", "table"}, "", 2, ErrorKind::UsageError,
     "The following argument was not expected: table"},
    {"BatchWithCaseOption", {"--batch", "-", "--Q", "1"}, goodTable, 2, ErrorKind::UsageError,
     "--Q excludes --batch"},
    {"BatchWithErrorRows", {"--batch", "-"}, goodTable, 0, ErrorKind::None, ""},
    {"BatchMalformed", {"--batch", "-"}, "section,Q\n1,2\n\n1\n", 2, ErrorKind::CsvFieldCount, "4"},
    {"EmptySection", {"--section", " ", "--Q", "1"}, "", 2, ErrorKind::MissingSection, ""},
    {"BatchWithoutHeader", {"--batch", "-"}, "2,10,0.014,2,0.001,1.5\n2,10,0,2,0.001,1.5\n", 2,
     ErrorKind::CsvNoKnownColumn, "1"},
    {"BatchOnThreeThreads", {"--batch", "-", "--jobs", "3"}, goodTable, 0, ErrorKind::None, ""},
    {"NoThreads", {"--batch", "-", "--jobs", "0"}, goodTable, 2, ErrorKind::UsageError,
     "--jobs: Value 0 not in range 1 to 64"},
    {"ThreadsWithoutBatch", trapezoid({"--jobs", "2"}), "", 2, ErrorKind::UsageError, "--jobs requires --batch"},
    {"BatchWithSvg", {"--batch", "-", "--svg", "x.svg"}, goodTable, 2, ErrorKind::UsageError,
     "--svg excludes --batch"},
    {"SvgIntoMissingDirectory", trapezoid({"--svg", "/nonexistent/s.svg"}), "", 2, ErrorKind::OutputUnwritable,
     "/nonexistent/s.svg"},
    {"BatchUnreadable", {"--batch", "/nonexistent/in.csv"}, "", 2, ErrorKind::InputUnreadable,
     "/nonexistent/in.csv"},
    {"BatchIntoMissingDirectory", {"--batch", "-", "--output", "/nonexistent/out.csv"}, goodTable, 2,
     ErrorKind::OutputUnwritable, "/nonexistent/out.csv"},
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

void expectStatus(const StatusCase& c)
{
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const auto r = runCli(c.args, c.input, lang);
        EXPECT_EQ(r.status, c.status) << lang;
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        EXPECT_EQ(r.err, c.kind == ErrorKind::None ? "" : errorText(c.kind, l, c.detail) + "\n") << lang;
    }
}

class ExitStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, AndMessageFromTheCatalogue)
{
    expectStatus(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ExitStatus, ::testing::ValuesIn(statusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A megabyte of commas, made here rather than in the table above.
TEST(ExitStatus, BatchFieldsBeyondBound)
{
    expectStatus({"BatchFieldsBeyondBound", {"--batch", "-"}, "section\n1\n" + std::string(1000000, ','), 2,
                  ErrorKind::CsvTooManyFields, "3"});
}

// Every name and number on the command line is trimmed by one rule: a line
// end or a blank around it (as a script's variable may carry) changes nothing.
TEST(TypedText, NamesAndNumbersTrimmedAlike)
{
    TempDir dir;
    testing::writeFile(dir / "p.csv", "station,elevation\n-7,4\n-1,0\n1,0\n7,4\n");
    // names and strict numbers are trimmed; the inputs' leading-number rule
    // skips blanks of its own (not the ideographic space: "\u300010" is no
    // number in a box either)
    const std::vector<std::string> trimmed{"--section", "--geometry", "--units", "--solve-for",       "--banks",
                                           "--length",  "--step",     "--steps", "--downstream-depth"};
    const auto wrapped = [&](const std::string& option, const std::string& t) {
        return std::find(trimmed.begin(), trimmed.end(), option) != trimmed.end() ? "\u3000" + t + "\u3000\r\n"
                                                                                    : " \n" + t + " \r\n";
    };
    const std::vector<Args> runs{
        trapezoid({"--section", "trapezoid", "--geometry", "exact", "--units", "si", "--solve-for", "Q", "--depth", "1"}),
        {"--section", "surveyed", "--points", dir / "p.csv", "--n", "0.014", "--Q", "10", "--i", "0.001",
         "--banks", "-1,1"},
        {"profile", "--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.001", "--length", "400",
         "--step", "50", "--downstream-depth", "2"},
        {"table", "--section", "rect", "--n", "0.014", "--F", "2", "--i", "0.001", "--Q-from", "1", "--Q-to", "2",
         "--steps", "2"},
    };
    for (const Args& plain : runs) {
        Args blanks = plain;
        for (std::size_t k = 1; k < blanks.size(); ++k)
            if (blanks[k - 1].starts_with("--") && blanks[k - 1] != "--points")
                blanks[k] = wrapped(blanks[k - 1], blanks[k]);
        const auto a = runCli(plain), b = runCli(blanks);
        EXPECT_EQ(a.status, 0) << plain[1] << a.err;
        EXPECT_EQ(b.status, 0) << plain[1] << b.err;
        EXPECT_EQ(a.out, b.out) << plain[1];
    }
}

// The option is not a column: outside a batch the message must not speak of one.
TEST(ExitStatus, EmptySectionOptionIsNotCalledAColumn)
{
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const auto r = runCli({"--section", "", "--Q", "1"}, {}, lang);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.find("column"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("列"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("rect"), std::string::npos) << r.err;
    }
}

// Q^2 B beyond the range of a double, the Froude number itself small: a
// number in the text, not a blank.
TEST(SingleCase, FroudeNumberOfAHugeDischargeIsPrinted)
{
    const auto r = runCli({"--section", "rect", "--Q", "1e154", "--n", "0.014", "--F", "1e10", "--i", "0.001"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = lines(r.out);
    for (std::size_t k : {3u, 4u}) {
        const auto at = all.at(k).find("Froude number Fr = ");
        ASSERT_NE(at, std::string::npos) << all.at(k);
        const std::string value = all.at(k).substr(at + 19, all.at(k).find(',', at) - at - 19);
        EXPECT_FALSE(value.empty()) << all.at(k);
        EXPECT_TRUE(std::isfinite(std::stod(value))) << all.at(k);
    }
    EXPECT_NE(all.at(4).find("Fr = 1.0000,"), std::string::npos) << all.at(4);
}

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
    EXPECT_EQ(r.out, "section,Q,n,F,i,m,hk,ik,h0,V0,Fr0,E0,Vk,Ek,slope_regime,flow_regime,status,message\n"
                     "2,10,0.014,2,0.001,1.5,1.0620,0.0024,1.3180,1.9079,0.6656,1.5130,2.6206,1.4299,mild,subcritical,"
                     "ok,\n"
                     "2,10,0,2,0.001,1.5,,,,,,,,,,,error," +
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
    EXPECT_EQ(r.err, errorText(ErrorKind::CsvFieldCount, Language::English, "20002") + "\n");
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
