// What a reach refuses, and how the refusal names the section or profile
// and the field.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/reach/reach.h"
#include "analysis/profiles/control_values.h"
#include "engine/text_number.h"
#include "tests/analysis/reach_fixtures.h"

namespace velmora {
namespace {

using testing::rectangle;

// Three sections A, B, C 50 m apart and one profile, subcritical.
ReachInput valid()
{
    ReachInput in;
    const char* names[] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        in.sections.push_back(rectangle(50 * k, 0.1 * (2 - k), 10, 0.03));
        in.sections.back().name = names[k];
    }
    in.profiles.push_back({"Q100", 20, {}, std::nullopt, std::nullopt});
    in.downstream = ReachBoundary::known(1.5);
    return in;
}

// A broad-crested weir 1 m high below section `after`, its crest at `crest`.
ReachStructureInput weirBelow(std::size_t after, double crest)
{
    analysis::StructureContext reach;
    reach.extraKeys.clear();
    ReachStructureInput s;
    s.after = after;
    s.crestElevation = crest;
    s.control = analysis::buildStructureControl({"weir", {{"crest", "broad"}, {"width", "10"}, {"height", "1"}}}, reach);
    return s;
}

TEST(ReachInput, ValidReachPasses)
{
    EXPECT_FALSE(checkReach(valid()).has_value());
    // positions from the lengths alone, x from 0
    ReachInput in = valid();
    for (ReachSectionInput& s : in.sections) s.x.reset();
    in.sections[0].lengths = in.sections[1].lengths = std::array<double, 3>{40, 50, 60};
    const RiverReach reach(in);
    EXPECT_EQ(reach.x(2), 100);
    EXPECT_EQ(reach.lengths(0), (std::array<double, 3>{40, 50, 60}));
}

TEST(ReachInput, Refusals)
{
    struct Case {
        const char* what;
        std::function<void(ReachInput&)> change;
        ErrorKind kind;
        std::vector<std::string> details;
    };
    const auto point = [](ReachInput& in, std::size_t k) -> SurveyPoint& { return in.sections[1].geometry.points[k]; };
    const Case cases[] = {
        {"g", [](ReachInput& in) { in.g = 0; }, ErrorKind::InvalidGravity, {"0.0000"}},
        {"one section", [](ReachInput& in) { in.sections.resize(1); }, ErrorKind::ReachTooFewSections, {"1"}},
        {"no name", [](ReachInput& in) { in.sections[1].name.clear(); }, ErrorKind::ReachSectionNameMissing, {"2"}},
        {"name twice", [](ReachInput& in) { in.sections[2].name = in.sections[0].name; }, ErrorKind::ReachSectionNameRepeated, {"A"}},
        {"two points", [](ReachInput& in) { in.sections[1].geometry.points.resize(2); }, ErrorKind::ReachPointsTooFew,
         {"B", "2"}},
        {"overhang", [&](ReachInput& in) { point(in, 2).station = -1; }, ErrorKind::ReachPointOverhang, {"B", "3"}},
        {"no n", [&](ReachInput& in) { point(in, 1).n = NAN; }, ErrorKind::ReachRoughnessMissing, {"B", "2"}},
        {"n zero", [&](ReachInput& in) { point(in, 0).n = 0; }, ErrorKind::ReachRoughnessInvalid, {"B", "1"}},
        {"no elevation", [&](ReachInput& in) { point(in, 3).elevation = NAN; }, ErrorKind::ReachPointNotFinite,
         {"B", "4"}},
        {"flat", [&](ReachInput& in) { for (int k = 0; k < 4; ++k) point(in, k).elevation = 1; },
         ErrorKind::ReachNoLowPoint, {"B"}},
        {"banks", [](ReachInput& in) { in.sections[1].geometry.banks = BankStations{5, 11}; },
         ErrorKind::ReachBanksOutside, {"B"}},
        {"alpha", [](ReachInput& in) { in.sections[1].geometry.alpha = 0; }, ErrorKind::ReachAlphaInvalid, {"B"}},
        {"levee", [](ReachInput& in) { in.sections[1].geometry.levees.right = ReachLimit{12, 3}; },
         ErrorKind::ReachLimitInvalid, {"B", "levees.right"}},
        {"no flow left", [](ReachInput& in) { in.sections[1].geometry.ineffective.left = ReachLimit{10, 3}; },
         ErrorKind::ReachLimitsLeaveNoChannel, {"B"}},
        {"contraction", [](ReachInput& in) { in.sections[1].contraction = 1.5; }, ErrorKind::ReachCoefficientInvalid,
         {"B", "contraction"}},
        {"expansion", [](ReachInput& in) { in.sections[1].expansion = -0.1; }, ErrorKind::ReachCoefficientInvalid,
         {"B", "expansion"}},
        {"order", [](ReachInput& in) { in.sections[2].x = 50; }, ErrorKind::ReachOutOfOrder,
         {"C", "50.0000", "50.0000"}},
        {"position", [](ReachInput& in) { in.sections[1].x.reset(); }, ErrorKind::ReachPositionMissing, {"A"}},
        {"lengths", [](ReachInput& in) { in.sections[0].lengths = std::array<double, 3>{10, 0, 10}; },
         ErrorKind::ReachLengthsInvalid, {"A"}},
        {"no profiles", [](ReachInput& in) { in.profiles.clear(); }, ErrorKind::ReachNoProfiles, {}},
        {"profile name", [](ReachInput& in) { in.profiles.push_back(in.profiles[0]); },
         ErrorKind::ReachProfileNameRepeated, {"Q100"}},
        {"Q", [](ReachInput& in) { in.profiles[0].Q = 0; }, ErrorKind::ReachDischargeInvalid, {"Q100", "Q"}},
        {"change at the top", [](ReachInput& in) { in.profiles[0].changes = {{0, 30}}; },
         ErrorKind::ReachFlowChangeInvalid, {"Q100", "changes[0].at"}},
        {"two changes", [](ReachInput& in) { in.profiles[0].changes = {{2, 30}, {2, 40}}; },
         ErrorKind::ReachFlowChangeInvalid, {"Q100", "changes[1].at"}},
        {"change Q", [](ReachInput& in) { in.profiles[0].changes = {{1, -3}}; }, ErrorKind::ReachDischargeInvalid,
         {"Q100", "changes[0].Q"}},
        {"no downstream", [](ReachInput& in) { in.downstream.reset(); }, ErrorKind::ReachDownstreamMissing, {"Q100"}},
        {"no upstream", [](ReachInput& in) { in.regime = ReachRegime::Mixed; }, ErrorKind::ReachUpstreamMissing,
         {"Q100"}},
        {"level below the bed", [](ReachInput& in) { in.downstream->level = -0.5; },
         ErrorKind::ReachBoundaryLevelInvalid, {"Q100", "downstream.level", "-0.5000", "0.0000"}},
        {"profile's own boundary",
         [](ReachInput& in) {
             in.regime = ReachRegime::Supercritical;
             in.upstream = ReachBoundary::critical();
             in.profiles[0].upstream = ReachBoundary::known(0.1);
         },
         ErrorKind::ReachBoundaryLevelInvalid, {"Q100", "upstream.level", "0.1000", "0.2000"}},
        {"slope", [](ReachInput& in) { in.downstream = ReachBoundary::normal(0); },
         ErrorKind::ReachBoundarySlopeInvalid, {"Q100", "downstream.slope"}},
        {"rating order",
         [](ReachInput& in) { in.downstream = ReachBoundary::rating({{10, 1}, {10, 2}}); },
         ErrorKind::ReachRatingInvalid, {"Q100", "downstream.table"}},
        {"rating level",
         [](ReachInput& in) { in.downstream = ReachBoundary::rating({{10, 1}, {30, 0}}); },
         ErrorKind::ReachBoundaryLevelInvalid, {"Q100", "downstream.table[1]", "0.0000", "0.0000"}},
        // above the section's walls (10.2) the water would pass round it
        {"crest above the banks", [](ReachInput& in) { in.structures.push_back(weirBelow(0, 10.3)); },
         ErrorKind::ReachStructureCrestOutside, {"1", "10.3000", "A", "10.2000"}},
        {"crest at 1e300", [](ReachInput& in) { in.structures = {weirBelow(0, 1.2), weirBelow(1, 1e300)}; },
         ErrorKind::ReachStructureCrestOutside, {"2", formatResult(1e300), "B", "10.1000"}},
        {"rating level falling as the discharge rises",
         [](ReachInput& in) { in.downstream = ReachBoundary::rating({{10, 2}, {30, 3}, {50, 2.9}}); },
         ErrorKind::ReachRatingLevelFalls, {"Q100", "downstream.table[2]"}},
        {"outside the rating",
         [](ReachInput& in) {
             in.profiles[0].changes = {{2, 40}};
             in.downstream = ReachBoundary::rating({{10, 1}, {30, 2}});
         },
         ErrorKind::ReachDischargeOutsideRating, {"Q100", "downstream.table", "40.0000", "10.0000", "30.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReachInput in = valid();
        c.change(in);
        const std::optional<ReachProblem> problem = checkReach(in);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(problem->details, c.details);
        for (Language lang : {Language::English, Language::Chinese})
            EXPECT_EQ(problem->message(lang).find("{}"), std::string::npos) << problem->message(lang);
        EXPECT_THROW(RiverReach{in}, ReachInputError);
    }
}

}  // namespace
}  // namespace velmora
