#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <ostream>
#include <string>

#include "analysis/core/input_texts.h"

namespace velmora {
namespace {

struct TextsCase {
    const char* name;
    double code;  // 0: no section chosen yet
    std::array<const char*, INPUT_FIELDS> texts;  // Q, n, F, i, m, theta0
    ErrorKind error;
};

const TextsCase cases[] = {
    {"AllRead", 2, {"10", "0.014", "2", "0.001", "1.5", ""}, ErrorKind::None},
    {"UnitsAndOldForms", 1, {"10m3/s", " 0.014", "&H2", "1D-3", "", ""}, ErrorKind::None},
    {"BlankIsLeftToTheCalculator", 5, {"", " ", "\t", "\u3000", "", ""}, ErrorKind::None},
    {"ZeroIsANumber", 1, {"0", "0.000", "0", "-0", "", ""}, ErrorKind::None},
    {"Letters", 1, {"ten", "0.014", "2", "0.001", "", ""}, ErrorKind::UnreadableDischarge},
    {"FullWidthDigits", 1, {"10", "０.014", "2", "0.001", "", ""}, ErrorKind::UnreadableRoughness},
    {"SignWithoutDigits", 4, {"10", "0.014", "-", "0.001", "", ""}, ErrorKind::UnreadableSectionParameter},
    {"Slope", 1, {"10", "0.014", "2", "i", "", ""}, ErrorKind::UnreadableSlope},
    {"SideSlopeOfATrapezoid", 2, {"10", "0.014", "2", "0.001", "m", ""}, ErrorKind::UnreadableSideSlope},
    {"ArcAngleOfAU", 5, {"1", "0.014", "1", "0.001", "", "一百八十"}, ErrorKind::UnreadableArcAngle},
    {"FirstInTheOrderOfTheBoxes", 5, {"1", "", "x", "y", "", "z"}, ErrorKind::UnreadableSectionParameter},
    // what the section does not read is not looked at
    {"RectangleIgnoresMAndTheta0", 1, {"10", "0.014", "2", "0.001", "m", "none"}, ErrorKind::None},
    {"TriangleIgnoresF", 3, {"10", "0.014", "none", "0.001", "1.5", "none"}, ErrorKind::None},
    {"CircleIgnoresMAndTheta0", 6, {"1", "0.013", "0.5", "0.001", "-", "-"}, ErrorKind::None},
    // the computation says first that no section is chosen
    {"NoSectionYet", 0, {"ten", "x", "x", "x", "x", "x"}, ErrorKind::None},
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class UnreadableInput : public ::testing::TestWithParam<TextsCase> {};

TEST_P(UnreadableInput, NamesTheFirstInputWithoutANumber)
{
    const TextsCase& c = GetParam();
    CalcState s;
    if (c.code != 0) selectSection(s, c.code);
    std::array<std::string_view, INPUT_FIELDS> texts;
    for (std::size_t k = 0; k < INPUT_FIELDS; ++k) texts[k] = c.texts[k];
    EXPECT_EQ(errorKey(unreadableInput(s, texts)), errorKey(c.error));
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableInput, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadableInput, EveryKindHasItsOwnMessageInBothLanguages)
{
    const ErrorKind kinds[] = {ErrorKind::UnreadableDischarge, ErrorKind::UnreadableRoughness,
                               ErrorKind::UnreadableSectionParameter, ErrorKind::UnreadableSlope,
                               ErrorKind::UnreadableSideSlope, ErrorKind::UnreadableArcAngle};
    const char* const symbols[] = {"Q", "n", "F", "i", "m", "theta0"};
    const char* const chineseNames[] = {"明渠流量Q", "明渠糙率n", "断面参数F", "明渠底坡i", "边坡系数m", "U型底部园心角"};
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const std::string english = errorText(kinds[k], Language::English);
        const std::string chinese = errorText(kinds[k], Language::Chinese);
        EXPECT_NE(english.find(std::string(" ") + symbols[k]), std::string::npos) << english;
        EXPECT_NE(english.find("No number"), std::string::npos) << english;
        EXPECT_EQ(chinese.rfind(chineseNames[k], 0), 0u) << chinese;  // named as its box is captioned
        EXPECT_NE(chinese.find("读不出数值"), std::string::npos) << chinese;
    }
}

// One trimming rule for every name and number typed anywhere.
TEST(TypedText, TrimmedOfBlanksAndLineEndsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"surveyed\n", "surveyed"},
        {" \t rect \r\n", "rect"},
        {"\u3000exact\u3000", "exact"},
        {"a b", "a b"},
        {"\u3000 \u3000", ""},
        {"x\v", "x\v"},  // not a blank the boxes skip either
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimmedText(text), trimmed) << text;
    EXPECT_TRUE(isBlankText(" \r\n\t\u3000"));
    EXPECT_FALSE(isBlankText(" 0 "));
}

// The one strict reader: the whole text a number, or nothing.
TEST(TypedText, StrictNumber)
{
    const std::pair<const char*, double> read[] = {
        {"1.5", 1.5}, {"+1.5", 1.5}, {"-2e3", -2000}, {" 4\r\n", 4}, {"\u30007", 7}, {"1e-310", 1e-310},
    };
    for (const auto& [text, value] : read) EXPECT_EQ(strictNumber(text), value) << text;
    EXPECT_TRUE(std::isinf(*strictNumber("-inf")));
    EXPECT_TRUE(std::isnan(*strictNumber("nan")));
    for (const char* text : {"", " ", "1 m", "10m3/s", "1D2", "&H10", "+-1", "++1", "1,5", "0x10", "1e999", "."})
        EXPECT_EQ(strictNumber(text), std::nullopt) << text;
}

// A number typed outside the boxes is read as the boxes read it.
TEST(TypedText, TypedNumberAsTheBoxes)
{
    EXPECT_EQ(typedNumber("10m3/s"), 10);
    EXPECT_EQ(typedNumber("1D2"), 100);
    EXPECT_EQ(typedNumber(" "), 0);
    for (const char* text : {"abc", "-", "１０"}) EXPECT_EQ(typedNumber(text), std::nullopt) << text;
}

}  // namespace
}  // namespace velmora
