#include "cli/surveyed_case.h"

#include <cmath>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/exit_status.h"
#include "cli/case_json.h"
#include "analysis/core/labels.h"
#include "io/output_file.h"
#include "cli/drawing.h"
#include "io/failure.h"
#include "cli/flow_report.h"
#include "analysis/core/number_text.h"
#include "analysis/core/input_texts.h"
#include "io/points_file.h"
#include "cli/rating_table.h"
#include "analysis/channel/all_depths.h"
#include "io/surveyed_input.h"
#include "analysis/sections/surveyed_section.h"
#include "render/surveyed_svg.h"
#include "render/svg.h"
#include "engine/text_number.h"
#include "io/typed_names.h"

namespace velmora::cli {
namespace {

constexpr double DEFAULT_ALPHA = 1.05;

bool given(const std::string& text)
{
    return !isBlankText(text);
}

// The energy coefficient: the default (and a divided section derives its own)
// or the one given, which holds for the whole section.
struct Alpha {
    double value = DEFAULT_ALPHA;
    bool given = false;
};

std::optional<Alpha> readAlpha(const std::string& text)
{
    Alpha a;
    if (!given(text)) return a;
    a.value = leadingNumber(text);
    a.given = true;
    if (!(a.value > 0) || !std::isfinite(a.value)) return std::nullopt;
    return a;
}

// An option that stands for one of the inputs, with the kind that refuses a
// text without a number in it; the unknown solved for is not read.
struct TypedOption {
    const std::string* text;  // null: not read
    ErrorKind unreadable;
    double* value;
};

// Reads each option in turn by the rule of the six boxes: the kind of the
// first that holds something but no number, or None.
ErrorKind readTyped(std::initializer_list<TypedOption> options)
{
    for (const TypedOption& o : options) {
        if (!o.text) continue;
        const std::optional<double> v = typedNumber(*o.text);
        if (!v) return o.unreadable;
        *o.value = *v;
    }
    return ErrorKind::None;
}

// The whole section's n where --n gives one.
std::optional<double> givenRoughness(const std::string& text, double n)
{
    return given(text) ? std::optional<double>(n) : std::nullopt;
}

// The ground the options describe. Throws Failure for everything in the
// points file, --n and --banks that does not make a section (see
// surveyedGround). With anyN (solving for n) a file without an n column takes
// n = 1 whatever --n says, and one with it is refused. Lengths and n are
// read in `units`.
SurveyedGround readSection(const std::string& pointsPath, std::optional<double> givenN, const std::string& banksText,
                           const Units& units, bool anyN = false)
{
    if (!given(pointsPath)) throw Failure(ErrorKind::SurveyPointsNotGiven, {});
    SurveyedGround ground = surveyedGround(readPointsFile(pointsPath), givenN, anyN, units);
    if (given(banksText)) divideAtBanks(ground, banksFromText(banksText), trimmedText(banksText));
    return ground;
}

// ------------------------------------------------------------------ labels

struct Labels {
    std::string_view section, points, parts, alphaParts, alphaGiven, alphaDefault;
    std::string_view hk, ik, h0, level, allCritical, allNormal, energy, noNormal, solved[3];
};

const Labels& labels(Language lang)
{
    const auto of = [](Language l) {
        const auto w = [l](Label which) { return label(which, l); };
        return Labels{w(Label::SurveyHeading),
                      w(Label::SurveyPointsLowest),
                      w(Label::SurveyPartsRoughness),
                      w(Label::SurveyAlphaFromParts),
                      w(Label::SurveyAlpha),
                      w(Label::SurveyAlpha),
                      w(Label::ResultCriticalDepth),
                      w(Label::ResultCriticalSlope),
                      w(Label::ResultNormalDepth),
                      w(Label::SurveyWaterLevel),
                      w(Label::SurveyAllCritical),
                      w(Label::SurveyAllNormal),
                      "E = ",
                      w(Label::SurveyNoNormal),
                      {w(Label::ResultDischarge), w(Label::ResultSlope), w(Label::ResultRoughness)}};
    };
    static const Labels en = of(Language::English), zh = of(Language::Chinese);
    return lang == Language::Chinese ? zh : en;
}

// A depth or level in the engine's four-decimal text, with its unit.
std::string lengthText(double v, const Units& units)
{
    return formatResult(v) + " " + std::string(units.length);
}

// ------------------------------------------------------------------ one case

struct Solved {
    SectionCase c;
    SectionSolution s;
};

std::string partsText(const SurveyedSection& section)
{
    std::string out;
    for (const SurveyedSection::Part& p : section.parts()) {
        if (!out.empty()) out += " | ";
        out += sixDigitsOrBlank(p.n);
    }
    return out;
}

void printText(const SurveyedSection& section, const Solved& x, std::ostream& out, Language lang)
{
    const Labels& l = labels(lang);
    const Units& units = section.units();
    const auto length = [&](double v) { return lengthText(v, units); };
    const double datum = section.datum();
    out << l.section << section.points().size() << l.points << sixDigitsOrBlank(datum) << ' ' << units.length << ", "
        << section.parts().size() << l.parts << partsText(section) << ", "
        << (section.derivesAlpha() ? std::string(l.alphaParts) : std::string(l.alphaGiven) + sixDigitsOrBlank(x.c.alpha))
        << '\n';
    out << l.hk << length(x.s.hk()) << l.level << length(datum + x.s.hk()) << '\n';
    out << l.ik << formatResult(x.s.ik) << '\n';
    if (x.s.hasNormal()) out << l.h0 << length(x.s.h0()) << l.level << length(datum + x.s.h0()) << '\n';
    else out << l.h0 << l.noNormal << '\n';
    if (x.s.criticals.size() > 1) {
        out << l.allCritical;
        for (std::size_t k = 0; k < x.s.criticals.size(); ++k)
            out << (k ? ", " : "") << length(x.s.criticals[k].depth) << " (" << l.energy
                << length(x.s.criticals[k].E) << ", ik = " << formatResult(x.s.slopes[k]) << ")";
        out << '\n';
    }
    if (x.s.normals.size() > 1) {
        out << l.allNormal;
        for (std::size_t k = 0; k < x.s.normals.size(); ++k) out << (k ? ", " : "") << length(x.s.normals[k]);
        out << '\n';
    }
    out << flowBlock(sectionFlow(section, x.c, x.s), lang, units);
    for (const std::string& n : wallNotices(section, x.s, lang)) out << n << '\n';
}

nlohmann::json inputsJson(const SurveyedOptions& o)
{
    nlohmann::json in{{"points", o.points}, {"Q", o.Q}, {"i", o.i}, {"n", o.n}, {"alpha", o.alpha}, {"banks", o.banks}};
    if (!o.solveFor.empty()) in["depth"] = o.depth;
    return in;
}

nlohmann::json resultJson(const SurveyedSection& section, const Solved& x, const SurveyedOptions& o, Language lang)
{
    const double datum = section.datum();
    nlohmann::json j;
    j["status"] = "ok";
    j["section"] = "surveyed";
    j["units"] = unitsJson(*o.units, o.g);
    j["inputs"] = inputsJson(o);
    j["points"] = section.points().size();
    j["datum"] = datum;
    nlohmann::json parts = nlohmann::json::array();
    for (const SurveyedSection::Part& p : section.parts()) parts.push_back({{"from", p.from}, {"to", p.to}, {"n", p.n}});
    j["parts"] = parts;
    j["alphaFromParts"] = section.derivesAlpha();
    j["alpha"] = section.derivesAlpha() ? nlohmann::json(nullptr) : nlohmann::json(x.c.alpha);
    j["Q"] = x.c.Q;
    j["i"] = x.c.i;
    j["hk"] = x.s.hk();
    j["hkLevel"] = datum + x.s.hk();
    j["ik"] = x.s.ik;
    j["h0"] = x.s.hasNormal() ? nlohmann::json(x.s.h0()) : nlohmann::json(nullptr);
    j["h0Level"] = x.s.hasNormal() ? nlohmann::json(datum + x.s.h0()) : nlohmann::json(nullptr);
    nlohmann::json depths = nlohmann::json::array(), levels = nlohmann::json::array(),
                   energies = nlohmann::json::array(), alphas = nlohmann::json::array();
    for (const EnergyMinimum& m : x.s.criticals) {
        depths.push_back(m.depth);
        levels.push_back(datum + m.depth);
        energies.push_back(m.E);
        alphas.push_back(m.alpha);
    }
    j["criticalDepths"] = depths;
    j["criticalLevels"] = levels;
    j["criticalEnergies"] = energies;
    j["criticalAlphas"] = alphas;
    j["criticalSlopes"] = x.s.slopes;
    j["criticalIndex"] = x.s.critical;
    nlohmann::json normals = nlohmann::json::array(), normalLevels = nlohmann::json::array();
    for (double h : x.s.normals) {
        normals.push_back(h);
        normalLevels.push_back(datum + h);
    }
    j["normalDepths"] = normals;
    j["normalLevels"] = normalLevels;
    j["texts"] = {{"hk", formatResult(x.s.hk())},
                  {"ik", formatResult(x.s.ik)},
                  {"h0", x.s.hasNormal() ? formatResult(x.s.h0()) : std::string()}};

    j["flow"] = flowJson(sectionFlow(section, x.c, x.s), lang);
    const double top = highestDepth(x.s);
    j["walls"] = {{"left", section.leftWallWet(top)}, {"right", section.rightWallWet(top)}};
    j["notices"] = wallNotices(section, x.s, lang);
    return j;
}

SurveyedLevels levelsOf(const Solved& x)
{
    SurveyedLevels l;
    for (const EnergyMinimum& m : x.s.criticals) l.criticals.push_back(m.depth);
    l.critical = x.s.critical;
    l.normals = x.s.normals;
    l.Q = x.c.Q;
    l.i = x.c.i;
    return l;
}

// JSON text; bytes of the inputs that are not UTF-8 become U+FFFD.
std::string jsonText(const nlohmann::json& j)
{
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}


int refuse(ErrorKind kind, const SurveyedOptions& o, std::ostream& out, std::ostream& err, Language lang)
{
    if (o.json) {
        nlohmann::json j{{"status", "error"},
                         {"error", std::string(errorKey(kind))},
                         {"message", errorText(kind, lang)},
                         {"section", "surveyed"},
                         {"units", unitsJson(*o.units, o.g)},
                         {"inputs", inputsJson(o)}};
        out << jsonText(j) << '\n';
        out.flush();
    }
    err << errorText(kind, lang) << '\n';
    return EXIT_NOT_COMPUTED;
}

}  // namespace

bool isSurveyed(std::string_view section)
{
    return sameWord(trimmedText(section), "surveyed");
}

int runSurveyed(const SurveyedOptions& o, std::ostream& out, std::ostream& err, Language lang)
{
    const std::optional<Alpha> alpha = readAlpha(o.alpha);
    if (!alpha) {
        err << errorText(ErrorKind::InvalidAlpha, lang, o.alpha) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    Solved x;
    double n = 0, depth = 0;
    const auto unlessSolved = [&](const std::string& text, const char* unknown) {
        return o.solveFor == unknown ? nullptr : &text;
    };
    if (const ErrorKind e = readTyped({{unlessSolved(o.Q, "Q"), ErrorKind::UnreadableDischarge, &x.c.Q},
                                       {unlessSolved(o.n, "n"), ErrorKind::UnreadableRoughness, &n},
                                       {unlessSolved(o.i, "i"), ErrorKind::UnreadableSlope, &x.c.i},
                                       {o.solveFor.empty() ? nullptr : &o.depth, ErrorKind::UnreadableDepth, &depth}});
        e != ErrorKind::None)
        return refuse(e, o, out, err, lang);
    const SurveyedGround ground = readSection(o.points, givenRoughness(o.n, n), o.banks, *o.units, o.solveFor == "n");
    std::shared_ptr<const SurveyedSection> section;
    x.c.g = o.g;
    x.c.alpha = alpha->value;

    std::optional<double> solved;
    if (!o.solveFor.empty()) {
        const Unknown what = o.solveFor == "Q"   ? Unknown::Discharge
                             : o.solveFor == "i" ? Unknown::Slope
                                                 : Unknown::Roughness;
        SurveyedInverse inv = solveSurveyedFor(ground, !alpha->given, what, depth, x.c);
        if (inv.error != ErrorKind::None) return refuse(inv.error, o, out, err, lang);
        solved = inv.value;
        section = std::move(inv.section);
        x.c = inv.c;
        x.s = std::move(inv.solution);
    } else {
        section = sectionOf(ground, !alpha->given);
        x.s = solveSection(*section, x.c);
        if (!x.s.ok()) return refuse(x.s.error, o, out, err, lang);
    }

    // the command line has refused an empty name given on purpose
    RunOutputs outputs(out);
    Output* const picture = o.svg.empty() ? nullptr : &outputs.add(o.svg);
    if (o.json) {
        nlohmann::json j = resultJson(*section, x, o, lang);
        if (solved) j["solveFor"] = {{"unknown", o.solveFor}, {"depth", depth}, {"value", *solved},
                                     {"text", sixDigitsOrBlank(*solved)}};
        out << jsonText(j) << '\n';
    } else if (o.svg != "-") {  // a drawing to standard output takes the text's place
        if (solved) {
            const Labels& l = labels(lang);
            const int k = o.solveFor == "Q" ? 0 : o.solveFor == "i" ? 1 : 2;
            out << l.solved[k] << sixDigitsOrBlank(*solved);
            if (k == 0) out << ' ' << o.units->discharge;
            out << '\n';
        }
        printText(*section, x, out, lang);
    }
    if (picture) picture->stream() << drawing([&] { return surveyedSvg(*section, levelsOf(x), lang); });
    outputs.commit();
    return EXIT_DONE;
}

SurveyedChannel readSurveyedChannel(const SurveyedChannelOptions& o)
{
    SurveyedChannel c;
    const std::optional<Alpha> alpha = readAlpha(o.alpha);
    if (!alpha) {
        c.error = ErrorKind::InvalidAlpha;
        c.detail = o.alpha;
        return c;
    }
    double n = 0;
    c.error = readTyped({{&o.Q, ErrorKind::UnreadableDischarge, &c.Q},
                         {&o.n, ErrorKind::UnreadableRoughness, &n},
                         {&o.i, ErrorKind::UnreadableSlope, &c.i}});
    if (c.error != ErrorKind::None) return c;
    const SurveyedGround ground = readSection(o.points, givenRoughness(o.n, n), o.banks, *o.units);
    c.section.emplace(ground.points, ground.banks, !alpha->given, *ground.units);
    c.alpha = alpha->value;
    return c;
}

int runSurveyedTable(const SurveyedTableOptions& o, std::ostream& out, std::ostream& err, Language lang)
{
    const std::optional<Alpha> alpha = readAlpha(o.alpha);
    if (!alpha) {
        err << errorText(ErrorKind::InvalidAlpha, lang, o.alpha) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    SectionCase c;
    double n = 0, from = 0, to = 0;
    const bool byDepth = !o.depthFrom.empty();
    const ErrorKind rangeKind = byDepth ? ErrorKind::UnreadableDepth : ErrorKind::UnreadableDischarge;
    if (const ErrorKind e = readTyped({{&o.n, ErrorKind::UnreadableRoughness, &n},
                                       {&o.i, ErrorKind::UnreadableSlope, &c.i},
                                       {byDepth ? &o.depthFrom : &o.qFrom, rangeKind, &from},
                                       {byDepth ? &o.depthTo : &o.qTo, rangeKind, &to}});
        e != ErrorKind::None) {
        err << errorText(e, lang) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    const SurveyedGround ground = readSection(o.points, givenRoughness(o.n, n), o.banks, *o.units);
    const SurveyedSection section(ground.points, ground.banks, !alpha->given, *ground.units);
    c.g = o.g;
    c.alpha = alpha->value;
    const std::vector<RatingRow> rows = byDepth ? sectionRatingByDepth(section, c, from, to, o.steps)
                                                : sectionRatingByDischarge(section, c, from, to, o.steps);
    writeRatingOutputs(rows, o.output, o.svg, out, lang, *o.units);
    return EXIT_DONE;
}

}  // namespace velmora::cli
