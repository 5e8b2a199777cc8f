#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "io/csv.h"
#include "io/failure.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::Rows;

struct BatchRun {
    BatchSummary summary;
    Rows rows;  // output rows, header first
};

BatchRun batch(const std::string& input, Language lang = Language::English, unsigned jobs = 1)
{
    std::istringstream in(input);
    std::ostringstream out;
    BatchRun r;
    r.summary = runBatch(in, "in.csv", out, "out.csv", lang, {}, jobs);
    r.rows = parseCsv(out.str());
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
    {{"", "", "10", "0.014", "2", "0.001", "", ""}, "", "", "", ErrorKind::MissingSection, ""},
    {{" ", "", "10", "0.014", "2", "0.001", "", ""}, "", "", "", ErrorKind::MissingSection, ""},
    {{"5", "", "1", "0.014", "1", "0.001", "", ""}, "", "", "", ErrorKind::MissingArcAngle, ""},
    {{" 2 ", "", "10", "0.014", "2", "0", "1.5", ""}, "1.0620", "0.0024", "-1.0001", ErrorKind::None, ""},
    // a field without a number in an input the section reads; a placeholder
    // in one it does not read is left alone
    {{"1", "", "10", "0.014", "2", "n/a", "", ""}, "", "", "", ErrorKind::UnreadableSlope, ""},
    {{"1", "", "10", "0.014", "2", "0.001", "-", "-"}, "1.3888", "0.0052", "2.7263", ErrorKind::None, ""},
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

// The columns between h0 and status.
constexpr std::size_t FLOW_FIELDS = 7;

TEST(Batch, RowsKeepTheirOrderAndCarryTextsOrMessages)
{
    for (Language lang : {Language::English, Language::Chinese}) {
        std::string input = "section,alpha,Q,n,F,i,m,theta0\n";
        for (const RowCase& c : rowCases) input += csvLine(c.input);
        const BatchRun run = batch(input, lang);

        ASSERT_EQ(run.rows.size(), rowCases.size() + 1);
        EXPECT_EQ(run.rows[0], (std::vector<std::string>{"section", "alpha", "Q", "n", "F", "i", "m", "theta0", "hk",
                                                         "ik", "h0", "V0", "Fr0", "E0", "Vk", "Ek", "slope_regime",
                                                         "flow_regime", "status", "message"}));
        std::size_t failed = 0;
        for (std::size_t k = 0; k < rowCases.size(); ++k) {
            const RowCase& c = rowCases[k];
            std::vector<std::string> want = c.input;
            const bool ok = c.error == ErrorKind::None;
            failed += !ok;
            for (const std::string& f : {c.hk, c.ik, c.h0, std::string(ok ? "ok" : "error"),
                                         ok ? std::string() : errorText(c.error, lang, c.detail)})
                want.push_back(f);
            // the flow columns on their own: empty on an error row
            std::vector<std::string> got = run.rows[k + 1];
            ASSERT_EQ(got.size(), want.size() + FLOW_FIELDS) << "row " << k + 1;
            const auto flowAt = got.begin() + static_cast<std::ptrdiff_t>(c.input.size() + 3);
            const std::vector<std::string> flow(flowAt, flowAt + FLOW_FIELDS);
            got.erase(flowAt, flowAt + FLOW_FIELDS);
            EXPECT_EQ(got, want) << "row " << k + 1;
            if (ok) {
                EXPECT_FALSE(flow[3].empty()) << "row " << k + 1;
            } else {
                EXPECT_EQ(flow, std::vector<std::string>(FLOW_FIELDS)) << "row " << k + 1;
            }
        }
        EXPECT_EQ(run.summary.rows, rowCases.size());
        EXPECT_EQ(run.summary.failed, failed);
    }
}

// V0,Fr0,E0,Vk,Ek,slope_regime,flow_regime: a rectangle 2 m wide carrying
// 10 m3/s, where A = 2 h and E = h + 1.05 V^2 / 19.6; on a mild, a steep and a
// flat bed.
TEST(Batch, FlowColumnsFollowTheDepths)
{
    const BatchRun run = batch(
        "section,Q,n,F,i\n"
        "rect,10,0.014,2,0.001\n"
        "rect,10,0.014,2,0.02\n"
        "rect,10,0.014,2,0\n");
    ASSERT_EQ(run.rows.size(), 4u);
    const auto at = [&](std::size_t row, std::size_t k) { return run.rows[row][5 + 3 + k]; };
    const auto number = [&](std::size_t row, std::size_t k) { return std::stod(at(row, k)); };

    EXPECT_EQ(at(1, 0), "1.8340");  // h0 = 2.72627, A = 5.45253
    for (std::size_t row : {1u, 2u, 3u}) {
        const double hk = std::stod(run.rows[row][5]);
        EXPECT_NEAR(number(row, 3), 10 / (2 * hk), 2e-4) << "row " << row;
        EXPECT_NEAR(number(row, 4), hk + 1.05 * number(row, 3) * number(row, 3) / 19.6, 2e-4) << "row " << row;
    }
    for (std::size_t row : {1u, 2u}) {
        const double h0 = std::stod(run.rows[row][7]);
        const double A = 2 * h0;
        EXPECT_NEAR(number(row, 0), 10 / A, 2e-4) << "row " << row;
        EXPECT_NEAR(number(row, 1), std::sqrt(1.05 * 100 * 2 / (9.8 * A * A * A)), 2e-4) << "row " << row;
        EXPECT_NEAR(number(row, 2), h0 + 1.05 * number(row, 0) * number(row, 0) / 19.6, 2e-4) << "row " << row;
    }
    const std::vector<std::vector<std::string>> regimes{
        {"mild", "subcritical"}, {"steep", "supercritical"}, {"none", ""}};
    for (std::size_t row : {1u, 2u, 3u}) {
        EXPECT_EQ(at(row, 5), regimes[row - 1][0]) << "row " << row;
        EXPECT_EQ(at(row, 6), regimes[row - 1][1]) << "row " << row;
    }
    for (std::size_t k : {0u, 1u, 2u}) EXPECT_EQ(at(3, k), "") << "column " << k;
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
        EXPECT_EQ(run.rows[k][17], "ok") << "row " << k;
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
        EXPECT_EQ(run.rows[k][17], "error");
        EXPECT_EQ(run.rows[k][18], errorText(ErrorKind::InvalidAlpha, Language::English, run.rows[k][0]));
    }
}

TEST(Batch, HeaderInAnyOrderWithOtherColumnsPassedThrough)
{
    const BatchRun run = batch(
        "note, theta0 ,Q,SECTION,N,f,I,id\n"
        "\"pipe, old\",180,1,u,0.014,1,0.001,7\n");
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_EQ(run.rows[0], (std::vector<std::string>{"note", " theta0 ", "Q", "SECTION", "N", "f", "I", "id", "hk",
                                                     "ik", "h0", "V0", "Fr0", "E0", "Vk", "Ek", "slope_regime",
                                                     "flow_regime", "status", "message"}));
    ASSERT_EQ(run.rows[1].size(), 20u);
    EXPECT_EQ(std::vector<std::string>(run.rows[1].begin(), run.rows[1].begin() + 11),
              (std::vector<std::string>{"pipe, old", "180", "1", "u", "0.014", "1", "0.001", "7", "0.4723", "0.0033",
                                        "0.6429"}));
    EXPECT_EQ(run.rows[1][18], "ok");
    EXPECT_EQ(run.rows[1][19], "");
}

// Columns without a name are not named twice; one known column is enough.
TEST(Batch, UnnamedColumnsAndOneKnownColumnAreAccepted)
{
    const BatchRun run = batch("id,,section,\n7,,rect,\n");
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_EQ(run.rows[1][14], "error");
    EXPECT_EQ(run.rows[1][15], errorText(ErrorKind::ZeroDischarge, Language::English));
}

// Old spreadsheets end their lines with CR alone.
TEST(Batch, CarriageReturnLineEnds)
{
    const BatchRun run = batch("section,Q,n,F,i\r1,10,0.014,2,0.001\r2,10,0,2,0.001\r");
    ASSERT_EQ(run.rows.size(), 3u);
    EXPECT_EQ(run.rows[1][7], "2.7263");
    EXPECT_EQ(run.rows[2][15], "error");
    EXPECT_EQ(run.summary.rows, 2u);
}

// Many chunks' worth of rows, the table above over and over with a note that
// needs quoting now and then and each row's own geometry, known or not.
std::string manyRows(std::size_t count)
{
    static const char* const geometries[] = {"", "exact", "classic", "oval"};
    std::string input = "id,note,geometry,section,alpha,Q,n,F,i,m,theta0\n";
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<std::string> fields{std::to_string(k + 1), k % 5 ? "" : "say \"hi\", twice", geometries[k % 4]};
        for (const std::string& f : rowCases[k % rowCases.size()].input) fields.push_back(f);
        input += csvLine(fields);
    }
    return input;
}

struct ThreadedRun {
    std::string out;
    BatchSummary summary;
    std::optional<Failure> failure;
};

ThreadedRun threaded(const std::string& input, unsigned jobs, Language lang, const Model& model)
{
    std::istringstream in(input);
    std::ostringstream out;
    ThreadedRun r;
    try {
        r.summary = runBatch(in, "in.csv", out, "out.csv", lang, model, jobs);
    } catch (const Failure& f) {
        r.failure = f;
    }
    r.out = out.str();
    return r;
}

// The threads share the rows out but the output is the one thread's, byte for
// byte, also when the input breaks off part way with rows still in flight.
TEST(Batch, OutputIsTheSameOnAnyNumberOfThreads)
{
    const std::string whole = manyRows(5000);
    const std::string broken = whole + "1,2\n" + manyRows(3000).substr(whole.find('\n') + 1);
    // rows name a geometry of their own, an unknown one, or none and take the run's
    Model exact;
    exact.geometry = Geometry::Exact;
    for (Language lang : {Language::English, Language::Chinese})
        for (const std::string* input : {&whole, &broken}) {
            const ThreadedRun one = threaded(*input, 1, lang, exact);
            ASSERT_EQ(one.failure.has_value(), input == &broken);
            if (one.failure) {
                EXPECT_EQ(one.failure->kind(), ErrorKind::CsvFieldCount);
                EXPECT_EQ(one.failure->detail(), "5002");
                EXPECT_EQ(parseCsv(one.out).size(), 5001u);
            } else {
                EXPECT_EQ(one.summary.rows, 5000u);
            }
            for (unsigned jobs : {2u, 7u}) {
                const ThreadedRun many = threaded(*input, jobs, lang, exact);
                EXPECT_TRUE(many.out == one.out) << jobs << " threads";
                EXPECT_EQ(many.summary.rows, one.summary.rows) << jobs << " threads";
                EXPECT_EQ(many.summary.failed, one.summary.failed) << jobs << " threads";
                ASSERT_EQ(many.failure.has_value(), one.failure.has_value()) << jobs << " threads";
                if (many.failure) {
                    EXPECT_EQ(many.failure->detail(), one.failure->detail()) << jobs << " threads";
                }
            }
        }
}

struct MalformedCase {
    const char* name;
    std::string input;
    ErrorKind kind;
    std::string detail;
};

const MalformedCase malformedCases[] = {
    {"NoHeader", "", ErrorKind::CsvNoHeader, ""},
    {"OnlyBlankLines", "\r\n\n", ErrorKind::CsvNoHeader, ""},
    {"ColumnTwice", "section,Q, q \n", ErrorKind::CsvDuplicateColumn, "q"},
    {"UnreadColumnTwice", "section,note,Q,NOTE\n", ErrorKind::CsvDuplicateColumn, "NOTE"},
    {"LeftmostRepeatNamed", "id,section,b,a,B,A,ID\n", ErrorKind::CsvDuplicateColumn, "B"},
    // a table without its header: its first row would be taken for one and lost
    {"NoKnownColumn", "1,10,0.014,2,0.001\n2,10,0.014,2,0.001\n", ErrorKind::CsvNoKnownColumn, "1"},
    {"NoKnownColumnAfterBlankLines", "\n\nid,note\n7,x\n", ErrorKind::CsvNoKnownColumn, "3"},
    {"TooFewFields", "section,Q,n\n1,10,0.014\n\n1,10\n", ErrorKind::CsvFieldCount, "4"},
    {"TooManyFields", "section,Q\r\n\"1\r\n\",10,0\r\n", ErrorKind::CsvFieldCount, "2"},
    {"BrokenQuote", "section,Q\n1,10\n1,\"10\n", ErrorKind::CsvUnterminatedQuote, "3"},
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class BatchMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BatchMalformed, StopsNamingTheLine)
{
    try {
        batch(GetParam().input);
        FAIL() << "no error";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), GetParam().kind);
        EXPECT_EQ(f.detail(), GetParam().detail);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BatchMalformed, ::testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
