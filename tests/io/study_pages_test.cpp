// The pages' inputs in a study: each page's keys read into its plain type and
// written back as they were, and a damaged key refused, named by its path.
#include <gtest/gtest.h>

#include <functional>

#include "io/study_file.h"

namespace velmora::io {
namespace {

using nlohmann::json;

// Every key of a page as the workbench writes it, none at its default, so
// that a key dropped or taken from the wrong field shows.
const json SURVEYED = json::parse(R"({
    "points": [["0", "103.2", "0.06"], ["", " 41 ", ""], ["95", "103.0", "x"]],
    "Q": "180", "i": "0.0006", "n": "0.03", "bankLeft": "38", "bankRight": "62",
    "g": "9.81", "alpha": "1.1", "alphaFromParts": false, "units": "us"})");

const json RATING = json::parse(R"({
    "source": "surveyed", "by": "depth", "from": " 0.5", "to": "4", "steps": "", "curve": "froude"})");

json structureKeys(const char* kind)
{
    json s = json::parse(R"({
        "crest": "vnotch", "entrance": "rounded", "gateKind": "radial", "pier": "pointed",
        "abutment": "streamlined", "barrel": "box", "material": "cmp", "inlet": "headwall"})");
    s["kind"] = kind;
    int k = 0;
    // each box a text of its own
    for (std::string_view key : STRUCTURE_BOX_KEYS) s[std::string(key)] = std::to_string(++k) + ".5";
    return s;
}

json structuresPage()
{
    json s = structureKeys("culvert");
    s.update(json::parse(R"({"solve": "head", "units": "us", "allowExtrapolation": true,
                             "head": "2", "Q": "3", "tailwater": "0.9", "from": "0.5", "to": "4", "steps": "14"})"));
    return s;
}

json profilePage()
{
    json p = json::parse(R"({
        "useChannel": true, "section": "u", "Q": "30", "n": "0.025", "F": "5", "i": "0.0004", "m": "1.5",
        "theta0": "120", "alpha": "1.1", "geometry": "exact", "units": "us", "method": "converged",
        "length": "2000", "step": "20", "downstreamDepth": "3", "upstreamDepth": "0.4",
        "downstreamEnd": "weir", "downstreamTailwater": "1.2", "upstreamEnd": "gate", "upstreamHead": ""})");
    p["downstreamStructure"] = structureKeys("weir");
    p["upstreamStructure"] = structureKeys("gate");
    return p;
}

TEST(StudyPages, EachPageReadsBackAsItWasWritten)
{
    EXPECT_EQ(surveyedToJson(surveyedFromJson(SURVEYED)), SURVEYED);
    EXPECT_EQ(ratingToJson(ratingFromJson(RATING)), RATING);
    EXPECT_EQ(structuresToJson(structuresFromJson(structuresPage())), structuresPage());
    EXPECT_EQ(profileToJson(profileFromJson(profilePage())), profilePage());
    EXPECT_FALSE(checkSurveyed(SURVEYED));
    EXPECT_FALSE(checkRating(RATING));
    EXPECT_FALSE(checkStructures(structuresPage()));
    EXPECT_FALSE(checkProfile(profilePage()));
}

// The fields hold what the keys said: a table row keeps its blanks and
// spaces, a box its own text.
TEST(StudyPages, TheFieldsHoldTheKeysTexts)
{
    const SurveyedInputs s = surveyedFromJson(SURVEYED);
    ASSERT_EQ(s.points.size(), 3u);
    EXPECT_EQ(s.points[1], (std::array<std::string, 3>{"", " 41 ", ""}));
    EXPECT_EQ(s.bankRight, "62");
    EXPECT_FALSE(s.alphaFromParts);
    const StructuresInputs st = structuresFromJson(structuresPage());
    EXPECT_EQ(st.structure.box("notchAngle"), "7.5");
    EXPECT_EQ(st.structure.box("g"), "28.5");
    EXPECT_EQ(st.boxes[2], "0.9");  // tailwater
    const ProfileInputs p = profileFromJson(profilePage());
    EXPECT_EQ(p.channel.values[5], "120");  // theta0
    EXPECT_EQ(p.reach[3], "0.4");           // upstreamDepth
    ASSERT_TRUE(p.ends[1].structure);
    EXPECT_EQ(p.ends[1].structure->kind, "gate");
}

// A fresh page: every key absent takes the page's default, and writing the
// defaults gives a page that reads back to them. A profile held by depths
// says nothing of its ends.
TEST(StudyPages, AbsentKeysTakeThePagesDefaults)
{
    const json empty = json::object();
    EXPECT_EQ(surveyedToJson(surveyedFromJson(empty)), surveyedToJson(SurveyedInputs{}));
    EXPECT_TRUE(surveyedFromJson(empty).alphaFromParts);
    EXPECT_EQ(ratingFromJson(empty).steps, "10");
    EXPECT_EQ(structuresFromJson(empty).structure.crest, "broad");
    EXPECT_EQ(structuresFromJson(empty).structure.kind, "");
    const json profile = profileToJson(profileFromJson(empty));
    EXPECT_EQ(profile["section"], "trapezoid");
    EXPECT_EQ(profile["alpha"], "1.05");
    for (const char* key : {"downstreamEnd", "downstreamStructure", "upstreamEnd", "upstreamHead", "solveFor", "depth"})
        EXPECT_FALSE(profile.contains(key)) << key;
    // an end a structure holds keeps it whole, from its defaults where the file gave none
    ProfileInputs gate;
    gate.ends[1].kind = "gate";
    const json held = profileToJson(gate);
    EXPECT_EQ(held["upstreamStructure"]["crest"], "broad");
    EXPECT_EQ(profileToJson(profileFromJson(held)), held);
}

struct Damaged {
    const char* page;
    std::function<void(json&)> damage;
    ErrorKind kind;
    std::vector<std::string> details;
};

class StudyPageRefusal : public ::testing::TestWithParam<Damaged> {};

TEST_P(StudyPageRefusal, NamesTheDamagedKey)
{
    const Damaged& c = GetParam();
    const std::string page = c.page;
    json in = page == "surveyed"     ? SURVEYED
              : page == "rating"     ? RATING
              : page == "structures" ? structuresPage()
                                     : profilePage();
    c.damage(in);
    const StudyProblem problem = page == "surveyed"     ? checkSurveyed(in)
                                 : page == "rating"     ? checkRating(in)
                                 : page == "structures" ? checkStructures(in)
                                                        : checkProfile(in);
    EXPECT_EQ(problem.kind, c.kind) << in.dump();
    EXPECT_EQ(problem.details, c.details) << in.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StudyPageRefusal,
    ::testing::Values(
        Damaged{"surveyed", [](json& j) { j["Q"] = 180; }, ErrorKind::StudyNotText, {"pages.surveyed.Q"}},
        Damaged{"surveyed", [](json& j) { j["points"][2][1] = 103.0; }, ErrorKind::StudyNotText,
                {"pages.surveyed.points[2][1]"}},
        Damaged{"surveyed", [](json& j) { j["points"] = "0 103"; }, ErrorKind::StudyNotList, {"pages.surveyed.points"}},
        Damaged{"surveyed", [](json& j) { j["alphaFromParts"] = "yes"; }, ErrorKind::StudyNotText,
                {"pages.surveyed.alphaFromParts"}},
        Damaged{"surveyed", [](json& j) { j["units"] = "imperial"; }, ErrorKind::StudyUnknownValue,
                {"pages.surveyed.units", "imperial", "si, us"}},
        Damaged{"rating", [](json& j) { j["source"] = "reach"; }, ErrorKind::StudyUnknownValue,
                {"pages.rating.source", "reach", "channel, surveyed"}},
        Damaged{"rating", [](json& j) { j["steps"] = 10; }, ErrorKind::StudyNotText, {"pages.rating.steps"}},
        Damaged{"rating", [](json& j) { j["curve"] = nullptr; }, ErrorKind::StudyNotText, {"pages.rating.curve"}},
        Damaged{"structures", [](json& j) { j["kind"] = "dam"; }, ErrorKind::StudyUnknownValue,
                {"pages.structures.kind", "dam", "weir, gate, orifice, culvert"}},
        Damaged{"structures", [](json& j) { j["notchAngle"] = 90; }, ErrorKind::StudyNotText,
                {"pages.structures.notchAngle"}},
        Damaged{"structures", [](json& j) { j["tailwater"] = json::array(); }, ErrorKind::StudyNotText,
                {"pages.structures.tailwater"}},
        Damaged{"structures", [](json& j) { j["allowExtrapolation"] = 1; }, ErrorKind::StudyNotText,
                {"pages.structures.allowExtrapolation"}},
        // an inlet the barrel does not have would be read as another
        Damaged{"structures", [](json& j) { j.update({{"barrel", "circular"}, {"material", "concrete"}, {"inlet", "mitered"}}); },
                ErrorKind::StudyUnknownValue,
                {"pages.structures.inlet", "mitered",
                 "square-edge-headwall, groove-end-headwall, groove-end-projecting, beveled-45, beveled-33.7"}},
        Damaged{"profile", [](json& j) { j["Q"] = 30; }, ErrorKind::StudyNotText, {"pages.profile.Q"}},
        Damaged{"profile", [](json& j) { j["length"] = 2000; }, ErrorKind::StudyNotText, {"pages.profile.length"}},
        Damaged{"profile", [](json& j) { j["useChannel"] = "true"; }, ErrorKind::StudyNotText,
                {"pages.profile.useChannel"}},
        Damaged{"profile", [](json& j) { j["upstreamEnd"] = "weir"; }, ErrorKind::StudyUnknownValue,
                {"pages.profile.upstreamEnd", "weir", "depth, gate"}},
        Damaged{"profile", [](json& j) { j["downstreamStructure"] = "weir"; }, ErrorKind::StudyNotObject,
                {"pages.profile.downstreamStructure"}},
        Damaged{"profile", [](json& j) { j["upstreamStructure"]["opening"] = 0.8; }, ErrorKind::StudyNotText,
                {"pages.profile.upstreamStructure.opening"}}));

}  // namespace
}  // namespace velmora::io
