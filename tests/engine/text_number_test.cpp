#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>

#include "engine/text_number.h"

namespace velmora {
namespace {

struct ReadCase {
    const char* text;
    double value;
    bool number = true;  // a number was found, not 0 for want of one
};

const ReadCase readCases[] = {
    {"2.5m", 2.5},
    {"1 000", 1000},
    {"abc", 0, false},
    {"", 0, false},
    {",5", 0, false},
    {"-.5", -0.5},
    {"2E-1", 0.2},
    {"1D2", 100},
    {"1d2", 100},
    {"&H10", 16},
    {"&h1f", 31},
    {"&O17", 15},
    {"&X1", 0, false},
    {"\t 1\n2 .5", 12.5},
    {"+7", 7},
    {"- 3", -3},
    {"--3", 0, false},
    {"1.2.3", 1.2},
    {"2E", 2},
    {"2E+", 2},
    {"3e 2", 300},
    {"10m3/s", 10},
    {"0.014", 0.014},
    {"1e-400", 0},
    {"１０", 0, false},  // full-width digits are not digits
    {"0", 0},
    {" 0.000 m", 0},
    {"- .5", -0.5},
    {".", 0, false},
    {"+", 0, false},
    {"-m", 0, false},
    {"e5", 0, false},
    {".e5", 0, false},
    {"  \t", 0, false},
    {"&H", 0, false},
    {"&Hzz", 0, false},
    {"& h 1f", 31},
    {"&O8", 0, false},
};

class LeadingNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ(leadingNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
    EXPECT_EQ(hasLeadingNumber(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << "\" -> " << c.value; }

INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumber, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return "text" + std::to_string(info.index); });

TEST(LeadingNumber, OutOfRangeBecomesInfinityNotAWrongNumber)
{
    EXPECT_EQ(leadingNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber("-1D400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber("1e99999999999999999999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingNumber("0.0000000000000000000000001e-300"), 0);
}

TEST(LeadingNumber, IgnoresTheLocale)
{
    // from_chars never looks at LC_NUMERIC, so a comma locale changes nothing
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(leadingNumber("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, "C");
}

struct FormatCase {
    double value;
    const char* text;
};

const FormatCase formatCases[] = {
    {0.5, "0.5000"},
    {12, "12.0000"},
    {-1.00005, "-1.0001"},
    {2.00025, "2.0003"},  // the binary value is just below the half
    {-0.00004, "0.0000"},
    {0.00004, "0.0000"},
    {0.00005, "0.0001"},
    {-0.00005, "-0.0001"},
    {9.99995, "10.0000"},
    {0, "0.0000"},
    {1.38883, "1.3888"},
    {123456.789, "123456.7890"},
    {1e20, "100000000000000000000.0000"},
    {0.123456789012345678, "0.1235"},
    {1e-300, "0.0000"},
};

class FormatResult : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatResult, FourDecimalsHalfAwayFromZero)
{
    EXPECT_EQ(formatResult(GetParam().value), GetParam().text);
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " -> " << c.text; }

INSTANTIATE_TEST_SUITE_P(Values, FormatResult, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return "value" + std::to_string(info.index); });

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The rule spelled out the slow way: the value's 15-significant-digit text
// (glibc's printf rounds it correctly), then half away from zero at the
// fourth decimal of that text.
std::string referenceLayout(double value)
{
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.14e", std::fabs(value));
    std::string mantissa;
    for (const char* p = sci; *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int exp10 = std::atoi(std::strchr(sci, 'e') + 1);
    // digits with weight down to 10^-20, as an exact decimal string
    std::string digits = std::string(static_cast<std::size_t>(std::max(0, -exp10 + 25)), '0') + mantissa;
    const int pointAfter = static_cast<int>(digits.size()) - 15 + exp10 + 1;  // index of first fractional digit
    std::string kept = digits.substr(0, static_cast<std::size_t>(pointAfter + 4));
    if (digits[static_cast<std::size_t>(pointAfter + 4)] >= '5') {
        int k = static_cast<int>(kept.size()) - 1;
        for (; k >= 0 && kept[k] == '9'; --k) kept[k] = '0';
        if (k >= 0) ++kept[k];
        else kept.insert(kept.begin(), '1');
    }
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size() - 5));
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + kept.substr(0, kept.size() - 4) + "." + kept.substr(kept.size() - 4);
}

TEST(FormatResult, AgreesWithTheRuleSpelledOut)
{
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> exponent(-8, 8);
    std::uniform_int_distribution<long long> units(0, 9'999'999'999);
    std::uniform_int_distribution<int> nudge(-3, 3);
    for (int k = 0; k < 200000; ++k) {
        double v;
        if (k % 2) {
            v = std::pow(10.0, exponent(rng));  // anywhere
        } else {
            // a few ulps from a half at the fifth decimal, where the 15-digit
            // text decides
            v = (static_cast<double>(units(rng) % 100000000) + 0.5) / 1e4;
            for (int n = nudge(rng); n != 0; n += n > 0 ? -1 : 1)
                v = std::nextafter(v, n > 0 ? 1e300 : 0.0);
        }
        if (k % 3 == 0) v = -v;
        ASSERT_EQ(formatResult(v), referenceLayout(v)) << std::setprecision(17) << v;
    }
}

}  // namespace
}  // namespace velmora
