// The study file: what a damaged, foreign or newer file is refused with, and
// that a study's text reads back as it was.
#include <gtest/gtest.h>

#include "workbench/study.h"

namespace velmora::workbench {
namespace {

struct Refused {
    const char* text;
    ErrorKind kind;
    std::vector<std::string> details;
};

class StudyRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(StudyRefusal, NamesWhatIsWrong)
{
    const Refused& c = GetParam();
    const StudyRead r = readStudyText(c.text);
    EXPECT_EQ(r.problem.kind, c.kind) << c.text;
    EXPECT_EQ(r.problem.details, c.details) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StudyRefusal,
    ::testing::Values(
        Refused{"", ErrorKind::StudyNotJson, {"1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {", ErrorKind::StudyNotJson, {"53"}},
        Refused{"\xff\xfe{}", ErrorKind::StudyNotJson, {"1"}},
        Refused{"[1, 2]", ErrorKind::StudyForeign, {"format"}},
        Refused{"{\"sections\": []}", ErrorKind::StudyForeign, {"format"}},
        Refused{"{\"format\": \"velmora-reach\", \"version\": 1}", ErrorKind::StudyForeign, {"format"}},
        Refused{"{\"format\": \"velmora-study\"}", ErrorKind::StudyMissingKey, {"version"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": \"1\"}", ErrorKind::StudyNotNumber, {"version"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 2}", ErrorKind::StudyTooNew, {"2", "1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 0}", ErrorKind::StudyUnknownValue, {"version", "0", "1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"title\": 5}", ErrorKind::StudyNotText, {"title"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": []}", ErrorKind::StudyNotObject, {"pages"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {\"channel\": 3}}", ErrorKind::StudyNotObject,
                {"pages.channel"}}));

TEST(Study, ANewerMinorVersionsKeysArePassedOver)
{
    const StudyRead r = readStudyText(
        R"({"format": "velmora-study", "version": 1.3, "colour": "red", "title": "t", "pages": {"channel": {"Q": "5", "later": [1]}}})");
    ASSERT_FALSE(r.problem) << r.problem.message(Language::English);
    EXPECT_EQ(r.study.title, "t");
    EXPECT_EQ(r.study.pages["channel"]["Q"], "5");
}

TEST(Study, ItsTextReadsBackAsItWas)
{
    Study s;
    s.title = "渠道 \"A\"\n第二行";
    s.pages["channel"] = {{"Q", "1e-3"}, {"n", " 0.014 "}, {"section", "u"}};
    s.pages["rating"] = {{"rows", {{"1", "2"}, {"3", ""}}}};
    const std::string text = studyText(s);
    EXPECT_EQ(text.rfind("{\n  \"format\": \"velmora-study\",\n  \"version\": 1,", 0), 0u) << text;
    const StudyRead r = readStudyText(text);
    ASSERT_FALSE(r.problem);
    EXPECT_EQ(r.study.title, s.title);
    EXPECT_EQ(r.study.pages, s.pages);
}

TEST(Study, APagesKeysAreCheckedByType)
{
    const nlohmann::json page = nlohmann::json::parse(R"({"Q": 5, "section": "hexagon", "rows": [["1", 2]]})");
    StudyReader number(page, "pages.channel");
    number.text("Q");
    EXPECT_EQ(number.problem().kind, ErrorKind::StudyNotText);
    EXPECT_EQ(number.problem().message(Language::English), "Study file, pages.channel.Q: expected a text in double quotes.");
    StudyReader choice(page, "pages.channel");
    choice.choice("section", {"rect", "u"});
    EXPECT_EQ(choice.problem().details, (std::vector<std::string>{"pages.channel.section", "hexagon", "rect, u"}));
    StudyReader table(page, "pages.rating");
    table.textTable("rows");
    EXPECT_EQ(table.problem().details, std::vector<std::string>{"pages.rating.rows[0][1]"});
}

}  // namespace
}  // namespace velmora::workbench
