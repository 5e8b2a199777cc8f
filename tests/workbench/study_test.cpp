// The study file: what a damaged, foreign or newer file is refused with, and
// that a study's text reads back as it was.
#include <gtest/gtest.h>

#include <functional>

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
        Refused{"{\"format\": \"velmora-study\", \"version\": 1.5}", ErrorKind::StudyVersionNotWhole, {"1.5", "1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1.3}", ErrorKind::StudyVersionNotWhole, {"1.3", "1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1e300}", ErrorKind::StudyTooNew, {"1e+300", "1"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"project\": []}", ErrorKind::StudyNotObject, {"project"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"project\": {\"freeboard\": 0.5}}",
                ErrorKind::StudyNotText, {"project.freeboard"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"project\": {\"checked\": {\"name\": 3}}}",
                ErrorKind::StudyNotText, {"project.checked.name"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"title\": 5}", ErrorKind::StudyNotText, {"title"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": []}", ErrorKind::StudyNotObject, {"pages"}},
        Refused{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {\"channel\": 3}}", ErrorKind::StudyNotObject,
                {"pages.channel"}}));

// A version that is not a whole number is refused (above); keys this release
// does not know, at the top or in a page, are passed over.
TEST(Study, KeysALaterReleaseAddsArePassedOver)
{
    const StudyRead r = readStudyText(
        R"({"format": "velmora-study", "version": 1, "colour": "red", "title": "t", "pages": {"channel": {"Q": "5", "later": [1]}}})");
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

TEST(Study, ItsProjectReadsBackAsItWas)
{
    Study s;
    s.title = "t";
    s.project.name = "东干渠";
    s.project.stage = "初步设计";
    s.project.checked = {"王工", "2026-12-01"};
    s.project.overview = "第一行\n第二行";
    s.project.freeboard = " 0.5 ";
    const StudyRead r = readStudyText(studyText(s));
    ASSERT_FALSE(r.problem) << r.problem.message(Language::English);
    EXPECT_EQ(io::projectToJson(r.study.project), io::projectToJson(s.project));
    EXPECT_EQ(r.study.project.checked.name, "王工");
    EXPECT_TRUE(r.study.project.calculated.name.empty());
    // a study without one writes none
    EXPECT_EQ(studyText(Study{}).find("project"), std::string::npos);
}

// Why a file cannot be read is said, with its path.
TEST(Study, AFileThatCannotBeReadSaysWhy)
{
    const std::string folder = ::testing::TempDir();
    EXPECT_EQ(readStudyFile(folder).problem.kind, ErrorKind::StudyIsFolder);
    EXPECT_EQ(readStudyFile(folder + "/absent.velmora").problem.kind, ErrorKind::StudyNotFound);
    EXPECT_EQ(readStudyFile(folder + "/absent/x.velmora").problem.details, std::vector<std::string>{folder + "/absent/x.velmora"});
}

// The 河道 page's boxes as typed make the reach file the command line reads;
// the first box that holds no finite number is named, not read as blank.
struct BoxCase {
    const char* what;
    std::function<void(io::ReachInputs&)> edit;
    io::ReachBoxFault::Box box;
    int section, row;
    std::string text;
};

TEST(Study, TheReachBoxHoldingNoNumberIsNamed)
{
    io::ReachInputs base;
    base.g = "9.81";
    for (int k = 0; k < 2; ++k) {
        io::ReachSectionInputs s;
        s.name = k == 0 ? "A" : "B";
        s.x = k == 0 ? "0" : "500";
        s.n = "0.03";
        s.points = {{"0", "106", ""}, {"10", "101", ""}, {"20", "101", ""}, {"30", "106", ""}};
        base.sections.push_back(s);
    }
    base.profiles.push_back({"Q50", "50", "known", "103.5", "", "", ""});
    using Box = io::ReachBoxFault::Box;
    const std::vector<BoxCase> cases{
        {"g", [](io::ReachInputs& r) { r.g = " NaN "; }, Box::G, -1, -1, "NaN"},
        {"station", [](io::ReachInputs& r) { r.sections[1].x = "nan"; }, Box::X, 1, -1, "nan"},
        {"length", [](io::ReachInputs& r) { r.sections[0].lengthChannel = "1e999"; }, Box::LengthChannel, 0, -1, "1e999"},
        {"point", [](io::ReachInputs& r) { r.sections[1].points[2][1] = "101m"; }, Box::Point, 1, 2, "101m"},
        {"discharge", [](io::ReachInputs& r) { r.profiles[0][1] = "inf"; }, Box::ProfileQ, -1, 0, "inf"},
        {"rating", [](io::ReachInputs& r) { r.profiles[0][2] = "rating"; r.profiles[0][3] = "10 100; 20 x"; },
         Box::DownstreamValue, -1, 0, "x"},
    };
    const io::ReachFileOf good = io::reachFileOf(base);
    ASSERT_FALSE(good.fault);
    EXPECT_EQ(good.file["g"], 9.81);
    EXPECT_EQ(good.file["sections"][1]["points"][3], nlohmann::json::parse("[30.0, 106.0]"));
    EXPECT_FALSE(good.file["sections"][0].contains("lengths"));  // blank: the stations' difference
    for (const BoxCase& c : cases) {
        io::ReachInputs in = base;
        c.edit(in);
        const io::ReachFileOf out = io::reachFileOf(in);
        ASSERT_TRUE(out.fault) << c.what;
        EXPECT_EQ(out.fault->box, c.box) << c.what;
        EXPECT_EQ(out.fault->section, c.section) << c.what;
        EXPECT_EQ(out.fault->row, c.row) << c.what;
        EXPECT_EQ(out.fault->text, c.text) << c.what;
    }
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
