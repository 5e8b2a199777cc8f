#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "io/csv.h"
#include "io/failure.h"

namespace velmora::io {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Parsed {
    Rows rows;
    std::vector<std::size_t> lines;  // starting line of each record
};

Parsed parse(const std::string& text)
{
    std::istringstream in(text);
    CsvReader reader(in, "t.csv");
    Parsed p;
    Record r;
    while (reader.next(r)) {
        std::vector<std::string> row;
        for (std::size_t k = 0; k < r.size(); ++k) row.emplace_back(r[k]);
        p.rows.push_back(row);
        p.lines.push_back(reader.line());
    }
    return p;
}

struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
    std::vector<std::size_t> lines;
};

const ParseCase parseCases[] = {
    {"Plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"NoFinalLineEnd", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"Crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"ByteOrderMark", "\xEF\xBB\xBF" "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"ByteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF" "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF\xEF\xBB\xBF", {}, {}},
    {"BlankLinesSkipped", "\na,b\n\n\r\n1,2\n\n", {{"a", "b"}, {"1", "2"}}, {2, 5}},
    {"EmptyFields", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}, {1, 2}},
    {"QuotedComma", "\"x,y\",2\n", {{"x,y", "2"}}, {1}},
    {"DoubledQuotes", "\"say \"\"hi\"\"\",2\n", {{"say \"hi\"", "2"}}, {1}},
    {"QuotedEmpty", "\"\",\"\"\n", {{"", ""}}, {1}},
    {"QuotedLineBreaksCountLines", "\"one\ntwo\r\nthree\",x\n1,2\n", {{"one\ntwo\r\nthree", "x"}, {"1", "2"}}, {1, 4}},
    {"QuotedThenCrlf", "\"a\"\r\n\"b\"\r\n", {{"a"}, {"b"}}, {1, 2}},
    {"QuoteInsideUnquotedKept", "ab\"c,2\n", {{"ab\"c", "2"}}, {1}},
    {"LoneCarriageReturnEndsTheRecord", "a\rb,2\n", {{"a"}, {"b", "2"}}, {1, 2}},
    {"CarriageReturnsOnly", "a,b\r1,2\r\r3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 4}},
    {"QuotedThenLoneCarriageReturn", "\"a\"\r\"b\"\r", {{"a"}, {"b"}}, {1, 2}},
    {"QuotedCarriageReturnsCountLines", "\"one\rtwo\r\nthree\",x\r1,2\r", {{"one\rtwo\r\nthree", "x"}, {"1", "2"}},
     {1, 4}},
    {"MarkOnlyAtStart", "a\n\xEF\xBB\xBF" "b\n", {{"a"}, {"\xEF\xBB\xBF" "b"}}, {1, 2}},
    {"Empty", "", {}, {}},
    {"OnlyBlankLines", "\n\r\n\n", {}, {}},
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, GivesRecordsAndTheirLines)
{
    const Parsed p = parse(GetParam().text);
    EXPECT_EQ(p.rows, GetParam().rows);
    EXPECT_EQ(p.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Table, CsvParse, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string text;
    ErrorKind kind;
    std::string line;  // the detail: where the record starts
};

std::string commas(std::size_t count)
{
    return std::string(count, ',');
}

const BadCase badCases[] = {
    {"UnterminatedQuote", "a,b\n1,\"2\n3\n", ErrorKind::CsvUnterminatedQuote, "2"},
    {"TextAfterClosingQuote", "a,b\n\"q\"\n\"1\"x,2\n", ErrorKind::CsvTextAfterQuote, "3"},
    {"LineCountedAcrossQuotedBreaks", "\"a\nb\",c\n1,\"2\"3\n", ErrorKind::CsvTextAfterQuote, "3"},
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

void expectRefused(const char* name, const std::string& text, ErrorKind kind, const std::string& line)
{
    SCOPED_TRACE(name);
    try {
        parse(text);
        FAIL() << "no error";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), kind);
        EXPECT_EQ(f.detail(), line);
    }
}

class CsvMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(CsvMalformed, NamesTheLine)
{
    expectRefused(GetParam().name, GetParam().text, GetParam().kind, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, CsvMalformed, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records beyond the bounds, named by the line they start on. The inputs run
// to many MiB, so they are made here and not in a table every test process
// would build at start-up.
TEST(CsvMalformed, RecordsBeyondTheBoundsNameTheirLine)
{
    const std::string mebibyte(MAX_FIELD_BYTES, 'x');
    std::string longRecord;
    for (std::size_t k = 0; k <= MAX_RECORD_BYTES / MAX_FIELD_BYTES; ++k) longRecord += mebibyte + ",";
    expectRefused("TooManyFields", "a\n\n" + commas(MAX_FIELDS) + "\n", ErrorKind::CsvTooManyFields, "3");
    expectRefused("MillionsOfEmptyFields", "a\n" + commas(3000000), ErrorKind::CsvTooManyFields, "2");
    expectRefused("FieldTooLong", "a,b\n1," + mebibyte + "x\n", ErrorKind::CsvFieldTooLong, "2");
    expectRefused("QuotedFieldTooLong", "a,b\n\"\n\",\"" + mebibyte + "\"\"\"\n", ErrorKind::CsvFieldTooLong, "2");
    expectRefused("RecordTooLong", "a\n" + longRecord, ErrorKind::CsvRecordTooLong, "2");
}

// Fields far longer than the reader's buffer, with quotes, commas and line
// breaks falling across its refills.
TEST(CsvParse, FieldsLongerThanTheBuffer)
{
    std::string quoted, plain;
    for (int k = 0; k < 30000; ++k) quoted += k % 7 == 0 ? "\"" : k % 11 == 0 ? "," : k % 13 == 0 ? "\n" : "x";
    for (int k = 0; k < 200000; ++k) plain += static_cast<char>('a' + k % 26);
    std::string escaped;
    for (char c : quoted) escaped += c == '"' ? std::string("\"\"") : std::string(1, c);
    const std::string text = "\"" + escaped + "\"," + plain + "\r\nend,1\r\n";

    const Parsed p = parse(text);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0], (std::vector<std::string>{quoted, plain}));
    EXPECT_EQ(p.rows[1], (std::vector<std::string>{"end", "1"}));
    const auto breaks = static_cast<std::size_t>(std::count(quoted.begin(), quoted.end(), '\n'));
    EXPECT_EQ(p.lines[1], 2 + breaks);
}

// Right at the bounds a record is still read.
TEST(CsvParse, RecordsAtTheBoundsAreRead)
{
    const std::string widest = commas(MAX_FIELDS - 1);
    const std::string longest = std::string(MAX_FIELD_BYTES - 1, 'y');
    const Parsed p = parse(widest + "\n\"" + longest + "\"\"\",z\n");
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].size(), MAX_FIELDS);
    EXPECT_EQ(p.rows[1], (std::vector<std::string>{longest + "\"", "z"}));
}

TEST(CsvWrite, QuotesOnlyWhatNeedsIt)
{
    std::ostringstream out;
    {
        CsvWriter w(out, "out");
        for (const char* f : {"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r"}) w.field(f);
        w.endRecord();
        w.field("x");
        w.endRecord();
        w.flush();
    }
    EXPECT_EQ(out.str(), "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\"\nx\n");
}

TEST(CsvWrite, ReadsBackWhatWasWritten)
{
    const Rows rows{{"a", "b,c", "\"", "\r\n", " d "}, {"", "", "", "", ","}};
    std::ostringstream out;
    {
        CsvWriter w(out, "out");
        for (const auto& row : rows) {
            for (const auto& f : row) w.field(f);
            w.endRecord();
        }
        w.flush();
    }
    EXPECT_EQ(parse(out.str()).rows, rows);
}

TEST(CsvWrite, FailedStreamIsReported)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    CsvWriter w(out, "out.csv");
    w.field("x");
    w.endRecord();
    try {
        w.flush();
        FAIL() << "no error";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), ErrorKind::OutputUnwritable);
        EXPECT_EQ(f.detail(), "out.csv");
    }
}

}  // namespace
}  // namespace velmora::io
