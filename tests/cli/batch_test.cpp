#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch.h"
#include "csv.h"
#include "failure.h"

namespace velmora::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows parse(const std::string& text)
{
    std::istringstream in(text);
    CsvReader reader(in, "out");
    Rows rows;
    Record r;
    while (reader.next(r)) {
        rows.emplace_back();
        for (std::size_t k = 0; k < r.size(); ++k) rows.back().emplace_back(r[k]);
    }
    return rows;
}

struct BatchRun {
    BatchSummary summary;
    Rows rows;  // output rows, header first
};

BatchRun batch(const std::string& input, Language lang = Language::English)
{
    std::istringstream in(input);
    std::ostringstream out;
    BatchRun r;
    r.summary = runBatch(in, "in.csv", out, "out.csv", lang);
    r.rows = parse(out.str());
    return r;
}

// One input row and what its output row must end with.
struct RowCase {
    std::vector<std::string> input;  // section,alpha,Q,n,F,i,m,theta0
    std::string hk, ik, h0;
    ErrorKind error;
    std::string detail;
};

const std::vector<RowCase> rowCases{
    {{"1", "", "10", "0.014", "2", "0.001", "", ""}, "1.3888", "0.0052", "2.7263", ErrorKind::None, ""},
    {{"hex", "", "10", "0.014", "2", "0.001", "1.5", ""}, "", "", "", ErrorKind::UnknownSection, "hex"},
    {{"trapezoid", "", "10", "0.014", "2", "0.001", "1.5", ""}, "1.0620", "0.0024", "1.3180", ErrorKind::None, ""},
    {{"2", "-1", "10", "0.014", "2", "0.001", "1.5", ""}, "", "", "", ErrorKind::InvalidAlpha, "-1"},
    {{"triangle", "", "10", "0.014", "", "0.001", "1.5", ""}, "1.5695", "0.0025", "1.8685", ErrorKind::None, ""},
    {{"2", "", "10", "0", "2", "0.001", "1.5", ""}, "", "", "", ErrorKind::ZeroRoughness, ""},
    {{"U", "", "1", "0.014", "1", "0.001", "", "180"}, "0.4723", "0.0033", "0.6429", ErrorKind::None, ""},
    {{"", "", "10", "0.014", "2", "0.001", "", ""}, "", "", "", ErrorKind::UnknownSection, ""},
    {{"5", "", "1", "0.014", "1", "0.001", "", ""}, "", "", "", ErrorKind::MissingArcAngle, ""},
    {{" 2 ", "", "10", "0.014", "2", "0", "1.5", ""}, "1.0620", "0.0024", "-1.0001", ErrorKind::None, ""},
};

std::string csvLine(const std::vector<std::string>& fields)
{
    std::ostringstream out;
    {
        CsvWriter w(out, "t");
        for (const auto& f : fields) w.field(f);
        w.endRecord();
    }
    return out.str();
}

TEST(Batch, RowsKeepTheirOrderAndCarryTextsOrMessages)
{
    for (Language lang : {Language::English, Language::Chinese}) {
        std::string input = "section,alpha,Q,n,F,i,m,theta0\n";
        for (const RowCase& c : rowCases) input += csvLine(c.input);
        const BatchRun run = batch(input, lang);

        ASSERT_EQ(run.rows.size(), rowCases.size() + 1);
        EXPECT_EQ(run.rows[0], (std::vector<std::string>{"section", "alpha", "Q", "n", "F", "i", "m", "theta0", "hk",
                                                         "ik", "h0", "status", "message"}));
        std::size_t failed = 0;
        for (std::size_t k = 0; k < rowCases.size(); ++k) {
            const RowCase& c = rowCases[k];
            std::vector<std::string> want = c.input;
            const bool ok = c.error == ErrorKind::None;
            failed += !ok;
            for (const std::string& f : {c.hk, c.ik, c.h0, std::string(ok ? "ok" : "error"),
                                         ok ? std::string() : errorText(c.error, lang, c.detail)})
                want.push_back(f);
            EXPECT_EQ(run.rows[k + 1], want) << "row " << k + 1;
        }
        EXPECT_EQ(run.summary.rows, rowCases.size());
        EXPECT_EQ(run.summary.failed, failed);
    }
}

// Every row starts from a fresh record: a coefficient or an error in one row
// does not carry over into the next.
TEST(Batch, RowsDoNotLeakIntoEachOther)
{
    const BatchRun run = batch(
        "section,alpha,Q,n,F,i,m\n"
        "2,1.1,10,0.014,2,0.001,1.5\n"
        "2,,10,0.014,2,0.001,1.5\n"
        "2,1.3,10,0.014,2,0.001,1.5\n"
        "2,,10,0.014,2,0.001,1.5\n"
        "2,,10,0,2,0.001,1.5\n"
        "2,,10,0.014,2,0.001,1.5\n");
    ASSERT_EQ(run.rows.size(), 7u);
    EXPECT_NE(run.rows[1][7], "1.0620");
    for (std::size_t k : {2u, 4u, 6u}) {
        EXPECT_EQ(run.rows[k][7], "1.0620") << "row " << k;
        EXPECT_EQ(run.rows[k][10], "ok") << "row " << k;
    }
}

// The critical depth grows with the kinetic-energy coefficient, whether it is
// one of the menu's values or any other positive number.
TEST(Batch, CoefficientRaisesCriticalDepth)
{
    const BatchRun run = batch(
        "alpha,section,Q,n,F,i,m\n"
        "1,2,10,0.014,2,0.001,1.5\n"
        ",2,10,0.014,2,0.001,1.5\n"
        "1.05,2,10,0.014,2,0.001,1.5\n"
        "1.1,2,10,0.014,2,0.001,1.5\n"
        "1.3,2,10,0.014,2,0.001,1.5\n"
        "0,2,10,0.014,2,0.001,1.5\n"
        "abc,2,10,0.014,2,0.001,1.5\n");
    ASSERT_EQ(run.rows.size(), 8u);
    const auto hk = [&](std::size_t k) { return std::stod(run.rows[k][7]); };
    EXPECT_LT(hk(1), hk(2));
    EXPECT_EQ(run.rows[2][7], run.rows[3][7]);
    EXPECT_LT(hk(3), hk(4));
    EXPECT_LT(hk(4), hk(5));
    for (std::size_t k : {6u, 7u}) {
        EXPECT_EQ(run.rows[k][10], "error");
        EXPECT_EQ(run.rows[k][11], errorText(ErrorKind::InvalidAlpha, Language::English, run.rows[k][0]));
    }
}

TEST(Batch, HeaderInAnyOrderWithOtherColumnsPassedThrough)
{
    const BatchRun run = batch(
        "note, theta0 ,Q,SECTION,N,f,I,id\n"
        "\"pipe, old\",180,1,u,0.014,1,0.001,7\n");
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_EQ(run.rows[0], (std::vector<std::string>{"note", " theta0 ", "Q", "SECTION", "N", "f", "I", "id", "hk",
                                                     "ik", "h0", "status", "message"}));
    EXPECT_EQ(run.rows[1], (std::vector<std::string>{"pipe, old", "180", "1", "u", "0.014", "1", "0.001", "7",
                                                     "0.4723", "0.0033", "0.6429", "ok", ""}));
}

struct MalformedCase {
    const char* name;
    std::string input;
    std::string detail;
};

const MalformedCase malformedCases[] = {
    {"NoHeader", "", "in.csv:1: no header row"},
    {"ColumnTwice", "section,Q,q\n", "in.csv:1: q: column named twice"},
    {"TooFewFields", "section,Q,n\n1,10,0.014\n\n1,10\n", "in.csv:4: 2 fields where the header has 3"},
    {"TooManyFields", "section,Q\r\n\"1\r\n\",10,0\r\n", "in.csv:2: 3 fields where the header has 2"},
    {"BrokenQuote", "section,Q\n1,10\n1,\"10\n", "in.csv:3: unterminated quoted field"},
};

class BatchMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BatchMalformed, StopsNamingTheLine)
{
    try {
        batch(GetParam().input);
        FAIL() << "no error";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), ErrorKind::MalformedInput);
        EXPECT_EQ(f.detail(), GetParam().detail);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BatchMalformed, ::testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
