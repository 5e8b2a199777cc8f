// The one builder of weirs, gates, orifices and culverts from named values: what each
// structure takes, the bound each value is refused by, and that what it
// builds is the law given the same values directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/profiles/control_values.h"

namespace velmora::analysis {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

struct Refusal {
    const char* what;
    std::string kind;
    Values values;
    ErrorKind error;
    std::vector<std::string> details;  // as the command line spells the keys
};

TEST(StructureBuilder, RefusesWithTheBoundItHolds)
{
    const std::vector<Refusal> cases{
        {"unknown kind", "dam", {}, ErrorKind::StructureSpecUnknownKind, {"dam"}},
        {"unknown key", "weir", {{"crest", "broad"}, {"widht", "5"}}, ErrorKind::StructureSpecUnknownKey, {"--widht"}},
        {"key twice", "gate", {{"opening", "1"}, {"opening", "2"}}, ErrorKind::StructureSpecRepeatedKey, {"--opening"}},
        {"crest missing", "weir", {{"width", "5"}}, ErrorKind::StructureSpecKeyMissing, {"weir", "--crest"}},
        {"opening missing", "gate", {{"width", "5"}}, ErrorKind::StructureSpecKeyMissing, {"gate", "--opening"}},
        {"not a number", "weir", {{"crest", "broad"}, {"width", "5 m"}}, ErrorKind::StructureSpecNotNumber,
         {"--width", "5 m"}},
        {"infinite", "weir", {{"crest", "broad"}, {"height", "inf"}}, ErrorKind::StructureSpecNotNumber,
         {"--height", "inf"}},
        {"width of 0", "weir", {{"crest", "broad"}, {"width", "0"}}, ErrorKind::StructureSpecNotPositive, {"--width", "0"}},
        {"weir below the bed", "weir", {{"crest", "broad"}, {"height", "-0.1"}}, ErrorKind::StructureSpecNegative,
         {"--height", "-0.1"}},
        {"bays 2.5", "weir", {{"crest", "broad"}, {"bays", "2.5"}}, ErrorKind::StructureSpecBaysInvalid, {"--bays", "2.5"}},
        {"bays 1001", "gate", {{"opening", "1"}, {"bays", "1001"}}, ErrorKind::StructureSpecBaysInvalid,
         {"--bays", "1001"}},
        {"epsilon 2", "weir", {{"crest", "practical"}, {"epsilon", "2"}}, ErrorKind::StructureSpecNotFraction,
         {"--epsilon", "2"}},
        {"sigma 0", "gate", {{"opening", "1"}, {"sigma", "0"}}, ErrorKind::StructureSpecNotFraction, {"--sigma", "0"}},
        {"cc 1.2", "gate", {{"opening", "1"}, {"cc", "1.2"}}, ErrorKind::StructureSpecNotFraction, {"--cc", "1.2"}},
        {"notch of 180", "weir", {{"crest", "vnotch"}, {"notch-angle", "180"}}, ErrorKind::StructureSpecNotchAngleInvalid,
         {"--notch-angle", "180"}},
        {"lip of 91", "gate", {{"gate", "radial"}, {"opening", "1"}, {"lip-angle", "91"}},
         ErrorKind::StructureSpecLipAngleInvalid, {"--lip-angle", "91"}},
        {"width of 1e300 m", "weir", {{"crest", "broad"}, {"width", "1e300"}}, ErrorKind::StructureSpecTooLarge,
         {"--width", "1e300", "10000 m"}},
        {"tailwater of -2e4 m", "weir", {{"crest", "broad"}, {"tailwater", "-2e4"}}, ErrorKind::StructureSpecTooLarge,
         {"--tailwater", "-2e4", "10000 m"}},
        {"flag neither true nor false", "weir", {{"crest", "broad"}, {"allow-extrapolation", "maybe"}},
         ErrorKind::StructureSpecBadValue, {"--allow-extrapolation", "maybe", "true, false"}},
        {"unknown pier", "weir", {{"crest", "broad"}, {"pier", "round-ish"}}, ErrorKind::StructureSpecBadValue,
         {"--pier", "round-ish", "square, semicircular, pointed"}},
        {"V-notch given m", "weir", {{"crest", "vnotch"}, {"m", "0.4"}}, ErrorKind::StructureOptionNotApplicable, {"--m"}},
        {"sharp crest given piers", "weir", {{"crest", "sharp"}, {"pier", "square"}},
         ErrorKind::StructureOptionNotApplicable, {"--pier"}},
        {"broad crest given a design head", "weir", {{"crest", "broad"}, {"design-head", "2"}},
         ErrorKind::StructureOptionNotApplicable, {"--design-head"}},
        {"sluice gate given a lip angle", "gate", {{"opening", "1"}, {"lip-angle", "60"}},
         ErrorKind::StructureOptionNotApplicable, {"--lip-angle"}},
        {"lip angle and radius", "gate", {{"gate", "radial"}, {"opening", "1"}, {"lip-angle", "60"}, {"radius", "5"}},
         ErrorKind::StructureOptionNotApplicable, {"--radius"}},
        {"orifice given alpha", "orifice", {{"diameter", "0.3"}, {"alpha", "1"}}, ErrorKind::StructureSpecUnknownKey,
         {"--alpha"}},
        {"orifice by area and diameter", "orifice", {{"area", "0.1"}, {"diameter", "0.3"}},
         ErrorKind::StructureOptionNotApplicable, {"--area with --diameter"}},
        {"culvert without its inlet", "culvert", {{"diameter", "0.6"}, {"length", "25"}},
         ErrorKind::StructureSpecKeyMissing, {"culvert", "--inlet"}},
        {"culvert without its length", "culvert", {{"inlet", "projecting"}, {"diameter", "0.6"}},
         ErrorKind::StructureSpecKeyMissing, {"culvert", "--length"}},
        {"box culvert without its rise", "culvert", {{"barrel", "box"}, {"inlet", "wingwall-0"}, {"span", "2"}},
         ErrorKind::StructureSpecKeyMissing, {"culvert", "--rise"}},
        {"box culvert given a diameter", "culvert", {{"barrel", "box"}, {"diameter", "1"}},
         ErrorKind::StructureOptionNotApplicable, {"--diameter"}},
        {"pipe given a span", "culvert", {{"span", "1"}}, ErrorKind::StructureOptionNotApplicable, {"--span"}},
        {"culvert of negative diameter", "culvert", {{"diameter", "-0.6"}}, ErrorKind::StructureSpecNotPositive,
         {"--diameter", "-0.6"}},
        {"culvert of 2.5 barrels", "culvert", {{"barrels", "2.5"}}, ErrorKind::StructureSpecBaysInvalid,
         {"--barrels", "2.5"}},
        {"culvert of a negative ke", "culvert", {{"ke", "-0.1"}}, ErrorKind::StructureSpecNegative, {"--ke", "-0.1"}},
        {"culvert of a slope that is no number", "culvert", {{"slope", "nan"}}, ErrorKind::StructureSpecNotNumber,
         {"--slope", "nan"}},
        {"culvert of an upstream velocity", "culvert", {{"downstream-velocity", "-1"}}, ErrorKind::StructureSpecNegative,
         {"--downstream-velocity", "-1"}},
        {"culvert wider than any", "culvert", {{"diameter", "2e4"}}, ErrorKind::StructureSpecTooLarge,
         {"--diameter", "2e4", "10000 m"}},
        {"oval barrel", "culvert", {{"barrel", "oval"}}, ErrorKind::StructureSpecBadValue,
         {"--barrel", "oval", "circular, box"}},
        {"culvert given a crest", "culvert", {{"crest", "broad"}}, ErrorKind::StructureSpecUnknownKey, {"--crest"}},
        {"inlet of another barrel", "culvert", {{"inlet", "wingwall-0"}, {"diameter", "0.6"}, {"length", "25"}},
         ErrorKind::CulvertUnknownInlet,
         {"wingwall-0", barrelName(Barrel::Circular, BarrelMaterial::Concrete),
          inletKeys(Barrel::Circular, BarrelMaterial::Concrete)}},
    };
    StructureContext context;
    context.spelling = KeySpelling::Option;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            buildStructure(StructureSpec{c.kind, c.values}, context);
            ADD_FAILURE() << "built";
        } catch (const StructureSpecError& e) {
            EXPECT_EQ(e.kind(), c.error) << e.what();
            ASSERT_GE(e.details().size(), c.details.size());
            for (std::size_t k = 0; k < c.details.size(); ++k) EXPECT_EQ(e.details()[k], c.details[k]);
        }
    }
}

// A refusal says the key as the front-end it was typed in spells it, in both languages.
TEST(StructureBuilder, NamesTheKeyAsTheFrontEndSpellsIt)
{
    const StructureSpec spec{"weir", {{"crest", "practical"}, {"design-head", "-1"}}};
    const std::pair<KeySpelling, const char*> spellings[] = {
        {KeySpelling::Spec, "Key \"design-head\": \"-1\" must be a positive number."},
        {KeySpelling::Option, "Key \"--design-head\": \"-1\" must be a positive number."},
        {KeySpelling::Python, "Key \"design_head\": \"-1\" must be a positive number."},
    };
    for (const auto& [spelling, text] : spellings) {
        StructureContext context;
        context.spelling = spelling;
        try {
            buildStructure(spec, context);
            ADD_FAILURE() << "built";
        } catch (const StructureSpecError& e) {
            EXPECT_EQ(std::string(e.what()), text);
            EXPECT_EQ(errorText(e.kind(), Language::Chinese, e.details()),
                      std::string("键“") + spelledKey("design-head", spelling) + "”的值“-1”须为正数。");
        }
    }
}

// A reach's levels give the tailwater and the head: a structure in a reach
// file that names either is refused, where a profile's control takes them.
TEST(StructureBuilder, ContextDecidesTheQuestionsKeys)
{
    const StructureSpec spec{"weir", {{"crest", "broad"}, {"width", "5"}, {"height", "1"}, {"tailwater", "5"}}};
    StructureContext profile;
    EXPECT_EQ(buildStructureControl(spec, profile).tailwater, 5);
    StructureContext reach;
    reach.extraKeys.clear();
    EXPECT_THROW(buildStructureControl(spec, reach), StructureSpecError);
    try {
        buildStructureControl(spec, reach);
    } catch (const StructureSpecError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::StructureSpecUnknownKey);
        EXPECT_EQ(e.details().front(), "tailwater");
    }
    // an orifice sets no level
    EXPECT_THROW(buildStructureControl(StructureSpec{"orifice", {{"diameter", "1"}}}, profile), StructureSpecError);
    // the command line's --solve-for opening builds a gate without its opening
    StructureContext solving;
    solving.openingSolved = true;
    const BuiltStructure gate = buildStructure(StructureSpec{"gate", {{"width", "3"}}}, solving);
    ASSERT_NE(gate.gate, nullptr);
    EXPECT_TRUE(std::isnan(gate.gate->input().opening));
}

// What the builder builds is the law given the same values: the same
// discharge to the last bit, the law's own verdict kept for the caller.
TEST(StructureBuilder, BuildsTheLawOfTheValues)
{
    StructureContext us;
    us.units = &US_UNITS;
    us.g = US_UNITS.gravity;
    const BuiltStructure built = buildStructure(
        StructureSpec{"weir",
                      {{"crest", "Practical"}, {"width", "30"}, {"bays", "3"}, {"height", "25"}, {"design-head", "9"},
                       {"pier", "pointed"}, {"abutment", "rounded"}, {"allow-extrapolation", "yes"}}},
        us);
    EXPECT_EQ(built.kind, "weir");
    EXPECT_EQ(built.form, "practical");
    EXPECT_FALSE(built.problem);
    WeirInput in;
    in.crest = WeirCrest::Practical;
    in.width = 30;
    in.bays = 3;
    in.height = 25;
    in.designHead = 9;
    in.pier = PierShape::Pointed;
    in.abutment = AbutmentShape::Rounded;
    in.common.g = US_UNITS.gravity;
    in.common.metresPerUnit = 0.3048;
    in.common.allowExtrapolation = true;
    const Weir direct(in);
    for (double H : {3.0, 6.0, 9.0, 12.0}) EXPECT_EQ(built.structure->atHead(H, NAN).Q, direct.atHead(H, NAN).Q) << H;

    // a culvert is the culvert of the same description
    const BuiltStructure pipe =
        buildStructure(StructureSpec{"culvert",
                                     {{"barrel", "box"}, {"material", "concrete"}, {"inlet", "wingwall-30-75"},
                                      {"span", "0.75"}, {"rise", "0.6"}, {"barrels", "2"}, {"length", "25"},
                                      {"slope", "0.0084"}, {"ke", "0.5"}, {"g", "9.81"}, {"downstream-velocity", "0.3"}}},
                       StructureContext{&SI_UNITS, 9.8, {"g"}});
    EXPECT_EQ(pipe.kind, "culvert");
    EXPECT_EQ(pipe.form, "box");
    ASSERT_NE(pipe.culvert, nullptr);
    const Culvert culvert(CulvertSpec{.barrel = Barrel::Box, .inlet = "wingwall-30-75", .span = 0.75, .rise = 0.6,
                                      .barrels = 2, .length = 25, .slope = 0.0084, .ke = 0.5, .downstreamVelocity = 0.3,
                                      .g = 9.81});
    for (double Q : {0.5, 1.8, 3.0}) EXPECT_EQ(pipe.culvert->headwaterFor(Q, 1.5).head, culvert.headwaterFor(Q, 1.5).head) << Q;
    EXPECT_EQ(pipe.culvert->ke(), 0.5);

    // the law's verdict on the whole: three bays need the piers' shape
    const BuiltStructure piers =
        buildStructure(StructureSpec{"weir", {{"crest", "broad"}, {"width", "3"}, {"bays", "3"}, {"height", "1"}}}, {});
    ASSERT_TRUE(piers.problem);
    EXPECT_EQ(piers.problem->error, ErrorKind::PierShapeNeeded);
}

}  // namespace
}  // namespace velmora::analysis
