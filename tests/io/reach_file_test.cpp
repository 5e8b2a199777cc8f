// The reach file: what it reads into, and every fault it refuses with the
// place of the fault.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "io/reach_file.h"

namespace velmora {
namespace {

const std::string GOOD = R"({
  "comment": "two sections, two floods",
  "g": 9.81, "regime": "mixed", "friction": "harmonic-mean",
  "sections": [
    {"name": "XS1", "x": 0, "lengths": [120, 100, 80],
     "points": [[0, 104, 0.06], [20, 101, 0.03], [30, 100, 0.03], [40, 101, 0.05], [60, 104]],
     "banks": [20, 40], "contraction": 0.2, "expansion": 0.5, "alpha": 1.2,
     "levees": {"left": [10, 103]}, "ineffective": {"right": [50, 102.5]}},
    {"name": "XS2", "x": 100, "n": 0.035, "points": [[0, 104], [30, 99.8], [60, 104]]}
  ],
  "profiles": [
    {"name": "Q10", "Q": 50, "changes": [{"at": "XS2", "Q": 60}]},
    {"name": "Q100", "Q": 150, "downstream": {"type": "rating", "table": [[100, 101], [200, 102]]}}
  ],
  "downstream": {"type": "known", "level": 101.2},
  "upstream": {"type": "normal", "slope": 0.001, "comment": "steep above"}
})";

ReachInput read(const std::string& text, const Units& units = SI_UNITS)
{
    auto r = readReachJson(text, units);
    if (const ReachProblem* p = std::get_if<ReachProblem>(&r)) ADD_FAILURE() << p->message(Language::English);
    return std::get<ReachInput>(r);
}

TEST(ReachFile, ReadsEveryKey)
{
    const ReachInput in = read(GOOD);
    EXPECT_EQ(in.g, 9.81);
    EXPECT_EQ(in.regime, ReachRegime::Mixed);
    EXPECT_EQ(in.friction, FrictionAverage::Harmonic);
    ASSERT_EQ(in.sections.size(), 2u);
    const ReachSectionInput& a = in.sections[0];
    EXPECT_EQ(a.name, "XS1");
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.lengths, (std::array<double, 3>{120, 100, 80}));
    ASSERT_EQ(a.geometry.points.size(), 5u);
    EXPECT_EQ(a.geometry.points[1].station, 20);
    EXPECT_EQ(a.geometry.points[1].elevation, 101);
    EXPECT_EQ(a.geometry.points[3].n, 0.05);
    EXPECT_TRUE(std::isnan(a.geometry.points[4].n));  // the last point's n is never used
    EXPECT_EQ(a.geometry.banks->left, 20);
    EXPECT_EQ(a.contraction, 0.2);
    EXPECT_EQ(a.expansion, 0.5);
    EXPECT_EQ(a.geometry.alpha, 1.2);
    EXPECT_EQ(a.geometry.levees.left->elevation, 103);
    EXPECT_FALSE(a.geometry.levees.right);
    EXPECT_EQ(a.geometry.ineffective.right->station, 50);
    const ReachSectionInput& b = in.sections[1];
    for (const SurveyPoint& p : b.geometry.points) EXPECT_EQ(p.n, 0.035);
    EXPECT_FALSE(b.lengths);
    EXPECT_EQ(b.contraction, DEFAULT_CONTRACTION);
    EXPECT_FALSE(b.geometry.alpha);
    ASSERT_EQ(in.profiles.size(), 2u);
    EXPECT_EQ(in.profiles[0].changes.size(), 1u);
    EXPECT_EQ(in.profiles[0].changes[0].section, 1u);
    EXPECT_EQ(in.profiles[0].changes[0].Q, 60);
    EXPECT_EQ(in.profiles[1].downstream->kind, BoundaryKind::Rating);
    EXPECT_EQ(in.profiles[1].downstream->table[1].level, 102);
    EXPECT_EQ(in.downstream->level, 101.2);
    EXPECT_EQ(in.upstream->slope, 0.001);
    EXPECT_FALSE(checkReach(in).has_value());
}

// In US units g defaults to 32.174 ft/s2 and n carries Manning's 1.486.
TEST(ReachFile, UsUnits)
{
    const std::string file = R"({"sections": [{"name": "A", "n": 0.03, "points": [[0, 5], [10, 0], [20, 5]]}],
                                 "profiles": []})";
    const ReachInput si = read(file), us = read(file, US_UNITS);
    EXPECT_EQ(si.g, 9.8);
    EXPECT_EQ(us.g, 32.174);
    EXPECT_EQ(si.sections[0].geometry.points[0].n, 0.03);
    EXPECT_EQ(us.sections[0].geometry.points[0].n, 0.03 / 1.486);
    EXPECT_EQ(si.regime, ReachRegime::Subcritical);
}

TEST(ReachFile, Refusals)
{
    // the good file with one text replaced
    const auto edited = [](const std::string& from, const std::string& to) {
        std::string text = GOOD;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        ErrorKind kind;
        std::vector<std::string> details;
    };
    const Case cases[] = {
        {"{\"sections\": [1, 2,]}", ErrorKind::ReachFileNotJson, {"20"}},
        {"\xEF\xBB\xBF[1]", ErrorKind::ReachFileNotObject, {"$"}},
        {"{\"sections\": [], \"profiles\": [], \"name\": \"\xC3\x28\"}", ErrorKind::ReachFileNotJson, {"44"}},
        {edited("\"g\": 9.81", "\"gravity\": 9.81"), ErrorKind::ReachFileUnknownKey, {"gravity"}},
        {edited("\"lengths\"", "\"lenghts\""), ErrorKind::ReachFileUnknownKey, {"sections[0] (XS1).lenghts"}},
        {edited("\"x\": 100,", "\"x\": 100, \"x\": 110,"), ErrorKind::ReachFileDuplicateKey, {"sections[1].x"}},
        {edited("\"Q\": 50,", "\"Q\": 50, \"Q\": 55,"), ErrorKind::ReachFileDuplicateKey, {"profiles[0].Q"}},
        {edited("\"name\": \"XS2\", ", ""), ErrorKind::ReachFileMissingKey, {"sections[1].name"}},
        {edited("\"Q\": 150", "\"Q\": \"150\""), ErrorKind::ReachFileNotNumber, {"profiles[1] (Q100).Q"}},
        {edited("\"name\": \"XS2\"", "\"name\": 2"), ErrorKind::ReachFileNotText, {"sections[1].name"}},
        {edited("[60, 104]]", "[60, 104, 0.03, 1]]"), ErrorKind::ReachFilePointRow, {"sections[0] (XS1).points[4]"}},
        {edited("[30, 99.8]", "[30, null]"), ErrorKind::ReachFileNotNumber, {"sections[1] (XS2).points[1][1]"}},
        {edited("\"n\": 0.035, \"points\": [[0, 104]", "\"n\": 0.035, \"points\": [[0, 104, 0.04]"),
         ErrorKind::ReachRoughnessTwice, {"XS2", "1"}},
        {edited("\"banks\": [20, 40]", "\"banks\": [20, 40, 60]"), ErrorKind::ReachFileListLength,
         {"sections[0] (XS1).banks", "2"}},
        {edited("\"levees\": {\"left\": [10, 103]}", "\"levees\": {\"middle\": [10, 103]}"),
         ErrorKind::ReachFileUnknownKey, {"sections[0] (XS1).levees.middle"}},
        {edited("\"regime\": \"mixed\"", "\"regime\": \"Mixed\""), ErrorKind::ReachFileUnknownValue,
         {"regime", "Mixed", "subcritical, supercritical, mixed"}},
        {edited("\"type\": \"known\", \"level\"", "\"type\": \"critical\", \"level\""), ErrorKind::ReachFileUnknownKey,
         {"downstream.level"}},
        {edited("\"type\": \"rating\", \"table\"", "\"type\": \"rating\", \"tables\""), ErrorKind::ReachFileUnknownKey,
         {"profiles[1] (Q100).downstream.tables"}},
        {edited("[[100, 101], [200, 102]]", "[[100, 101], [200]]"), ErrorKind::ReachFileListLength,
         {"profiles[1] (Q100).downstream.table[1]", "2"}},
        {edited("\"at\": \"XS2\"", "\"at\": \"XS3\""), ErrorKind::ReachFlowChangeInvalid, {"Q10", "changes[0].at"}},
        {std::string(40, '[') + std::string(40, ']'), ErrorKind::ReachFileTooDeep, {"32"}},
        {"{\"sections\": {}, \"profiles\": []}", ErrorKind::ReachFileNotList, {"sections"}},
        {edited("\"Q\": 150", "\"Q\": 1.5e400"), ErrorKind::ReachFileNumberTooLarge, {"1.5e400"}},
        {"{\"profiles\": []}", ErrorKind::ReachFileMissingKey, {"sections"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 300));
        const auto r = readReachJson(c.text, SI_UNITS);
        const ReachProblem* p = std::get_if<ReachProblem>(&r);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind) << p->message(Language::English);
        EXPECT_EQ(p->details, c.details);
        for (Language lang : {Language::English, Language::Chinese})
            EXPECT_EQ(p->message(lang).find("{}"), std::string::npos) << p->message(lang);
    }
}

}  // namespace
}  // namespace velmora
