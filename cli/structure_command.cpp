#include "cli/structure_command.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/app.h"
#include "analysis/core/number_text.h"
#include "cli/case_options.h"
#include "io/csv.h"
#include "io/failure.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "io/model.h"
#include "cli/output_file.h"
#include "analysis/channel/rating.h"
#include "io/typed_names.h"
#include "analysis/core/units.h"
#include "analysis/structures/structure_words.h"
#include "analysis/structures/weir.h"

namespace velmora::cli {
namespace {

using analysis::StructureFlow;

constexpr const char* WEIR_FOOTER =
    "Q = sigma epsilon m n b sqrt(2g) H0^1.5, H0 = H + alpha v0^2/2g, v0 = Q / (approach width (P + H)).\n"
    "Heads: H over the crest, P the crest above the approach bed, --tailwater the tailwater\n"
    "depth over the crest (negative below it). sharp: m by Rehbock (no end contractions)\n"
    "or Bazin (approach wider than the weir), with the approach velocity in m; broad: m\n"
    "from --entrance and P/H; practical: --m, or --design-head (WES, md = 0.502); vnotch:\n"
    "Thomson Q = 1.4 tan(theta/2) H^2.5, King Q = 1.343 H^2.47 for a 90-degree notch above\n"
    "0.25 m. A given --m, --epsilon, --sigma or --mu overrides the formula.\n"
    "Exit status: 0 done, 1 not computed, 2 bad command line, input or output.";
constexpr const char* GATE_FOOTER =
    "Q = sigma_s mu n b e sqrt(2g H0) on a flat bed; gate flow up to e/H = 0.65, weir flow\n"
    "above (broad-crested, P = 0). Sluice: mu = 0.60 - 0.176 e/H, Cc from Zhukovsky's table;\n"
    "radial: mu = (0.97 - 0.81 theta/180) - (0.56 - 0.81 theta/180) e/H, Cc from the lip\n"
    "angle. Submerged where the tailwater depth over the sill is above the sequent depth\n"
    "of Cc e. --solve-for opening gives the opening that passes --Q at --head.\n"
    "Exit status: 0 done, 1 not computed, 2 bad command line, input or output.";
constexpr const char* ORIFICE_FOOTER =
    "Free Q = mu A sqrt(2g H), submerged (tailwater over the top of the opening)\n"
    "Q = mu A sqrt(2g z), z = H - tailwater; heads over the orifice's centre; mu = 0.62\n"
    "(thin plate) unless given. Small where H/d >= 10.\n"
    "Exit status: 0 done, 1 not computed, 2 bad command line, input or output.";

enum class Kind { Weir, Gate, Orifice };

// A number typed for an option; NaN when the option is not given.
double number(const CLI::App& sub, const char* name, const std::string& text)
{
    const CLI::Option* opt = sub.get_option_no_throw(name);
    if (!opt || opt->count() == 0) return std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> v = strictNumber(text);
    if (!v || !std::isfinite(*v)) throw Failure(ErrorKind::StructureDimensionInvalid, std::string(name) + " " + text);
    return *v;
}

bool counted(const CLI::App& sub, const char* name)
{
    const CLI::Option* opt = sub.get_option_no_throw(name);
    return opt && opt->count() != 0;
}

// A coefficient's unit in the command line's plain letters ("m2").
std::string unitOf(std::string_view key, const Units& units)
{
    switch (analysis::coefficientUnit(key)) {
    case analysis::CoefficientUnit::Length: return std::string(units.length);
    case analysis::CoefficientUnit::Velocity: return std::string(units.velocity);
    case analysis::CoefficientUnit::Area: return std::string(units.length) + "2";
    case analysis::CoefficientUnit::None: break;
    }
    return {};
}

nlohmann::json jsonNumber(double v)
{
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

// The orifice's class, where its height is known.
std::optional<bool> smallOrifice(const StructureFlow& f)
{
    if (const auto r = f.coefficient("H_over_d")) return *r >= 10;
    return std::nullopt;
}

struct Built {
    std::unique_ptr<analysis::Structure> structure;
    const analysis::Gate* gate = nullptr;
    std::optional<StructureFlow> problem;
};

}  // namespace

StructureCommand::StructureCommand(CLI::App& app)
{
    Options& o = o_;
    const auto common = [&](CLI::App* sub, const char* headHelp) {
        sub->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        sub->add_option("--head", o.head, headHelp);
        sub->add_option("--Q", o.Q, "discharge, m3/s: the head that passes it is found");
        sub->add_option("--tailwater", o.tailwater,
                        "tailwater depth over the crest, sill or orifice centre, m (negative below it; "
                        "not given: a free outfall)");
        sub->add_option("--g", o.g, "gravitational acceleration (default 9.8 m/s2, 32.174 ft/s2)");
        sub->add_option("--alpha", o.alpha, "kinetic-energy coefficient of the approach velocity head (default 1; 0 neglects it)");
        sub->add_option("--units", o.units, "si (default): m, m3/s; us: ft, ft3/s, g = 32.174 ft/s2")
            ->check(CLI::IsMember({"si", "us"}, trimmedName, CLI::ignore_case));
        sub->add_flag("--allow-extrapolation", o.allowExtrapolation,
                      "compute a head or ratio outside the formula's range anyway (the result is marked)");
        sub->add_flag("--json", o.json, "print the result as JSON");
        sub->add_flag("--table", o.table, "a CSV table over --head-from/--head-to or --Q-from/--Q-to");
        sub->add_option("--head-from", o.headFrom, "first head of the table, m");
        sub->add_option("--head-to", o.headTo, "last head of the table, m");
        sub->add_option("--Q-from", o.qFrom, "first discharge of the table, m3/s");
        sub->add_option("--Q-to", o.qTo, "last discharge of the table, m3/s");
        sub->add_option("--steps", o.steps, "equal steps from first to last; the table has steps + 1 rows")
            ->transform(trimmedName)
            ->check(CLI::Range(0, MAX_RATING_STEPS))
            ->capture_default_str();
        sub->add_option("--output", o.output, "write the table to this file instead (- for standard output)");
    };
    const auto bayOptions = [&](CLI::App* sub) {
        sub->add_option("--width", o.width, "width b of one bay, m");
        sub->add_option("--bays", o.bays, "number of bays n (default 1)");
        sub->add_option("--approach-width", o.approachWidth, "width of the approach channel, m (default n b)");
        sub->add_option("--pier", o.pier, "nose of the piers between bays: square, semicircular, pointed")
            ->check(CLI::IsMember({"square", "semicircular", "pointed"}, trimmedName));
        sub->add_option("--abutment", o.abutment, "abutments: square, rounded (or 45-degree wing walls), streamlined")
            ->check(CLI::IsMember({"square", "rounded", "streamlined"}, trimmedName));
        sub->add_option("--epsilon", o.epsilon, "side-contraction coefficient epsilon (instead of the formula)");
        sub->add_option("--sigma", o.sigma, "submergence coefficient sigma (instead of the criteria and table)");
        sub->add_option("--m", o.m, "discharge coefficient m (instead of the formula)");
    };

    weir_ = app.add_subcommand("weir", "discharge and head of a sharp-crested, broad-crested, practical (WES) or V-notch weir");
    weir_->footer(WEIR_FOOTER);
    common(weir_, "head H over the crest (the notch's vertex), m: the discharge is found");
    bayOptions(weir_);
    weir_->add_option("--crest", o.crest, "sharp, broad, practical (WES ogee) or vnotch")
        ->required()
        ->check(CLI::IsMember({"sharp", "broad", "practical", "vnotch"}, trimmedName));
    weir_->add_option("--entrance", o.entrance, "broad crest's upstream edge: square (default) or rounded")
        ->check(CLI::IsMember({"square", "rounded"}, trimmedName));
    weir_->add_option("--height", o.height, "weir height P of the crest above the approach bed, m");
    weir_->add_option("--downstream-height", o.downstreamHeight, "crest above the bed below the weir P2, m (default P)");
    weir_->add_option("--design-head", o.designHead, "practical crest: design head Hd, m (m from the WES curve)");
    weir_->add_option("--notch-angle", o.notchAngle, "V-notch angle theta, degrees (default 90)");
    weir_->add_option("--mu", o.mu, "V-notch discharge coefficient Cd: Q = 8/15 Cd sqrt(2g) tan(theta/2) H^2.5");

    gate_ = app.add_subcommand("gate", "discharge and head of a sluice or radial gate on a flat bed");
    gate_->footer(GATE_FOOTER);
    common(gate_, "upstream depth H over the sill, m: the discharge is found");
    bayOptions(gate_);
    gate_->add_option("--gate", o.gate, "sluice (vertical leaf, default) or radial")
        ->check(CLI::IsMember({"sluice", "radial"}, trimmedName));
    gate_->add_option("--opening", o.opening, "gate opening e, m");
    gate_->add_option("--lip-angle", o.lipAngle, "radial gate: angle theta of the leaf's tangent at the lip to the sill, degrees");
    gate_->add_option("--radius", o.radius, "radial gate: radius R, m (with --pivot-height for theta)");
    gate_->add_option("--pivot-height", o.pivotHeight, "radial gate: pivot above the sill, m");
    gate_->add_option("--mu", o.mu, "discharge coefficient mu (instead of the formula)");
    gate_->add_option("--cc", o.cc, "vertical contraction coefficient Cc (epsilon') instead of the table");
    gate_->add_option("--solve-for", o.solveFor, "opening: the opening that passes --Q at --head")
        ->check(CLI::IsMember({"opening"}, trimmedName));

    orifice_ = app.add_subcommand("orifice", "discharge and head of an orifice, free or submerged");
    orifice_->footer(ORIFICE_FOOTER);
    common(orifice_, "head H over the orifice's centre, m: the discharge is found");
    orifice_->add_option("--area", o.area, "area A of the opening, m2");
    orifice_->add_option("--diameter", o.diameter, "diameter d of a circular opening, m");
    orifice_->add_option("--mu", o.mu, "discharge coefficient mu (default 0.62, thin plate)");
}

bool StructureCommand::parsed() const
{
    return weir_->parsed() || gate_->parsed() || orifice_->parsed();
}

void StructureCommand::check() const
{
    const CLI::App& sub = weir_->parsed() ? *weir_ : gate_->parsed() ? *gate_ : *orifice_;
    const bool byHead = counted(sub, "--head-from") || counted(sub, "--head-to");
    const bool byQ = counted(sub, "--Q-from") || counted(sub, "--Q-to");
    if (byHead && byQ) throw CLI::ExcludesError("--head-from excludes --Q-from", CLI::ExitCodes::ExcludesError);
    if (byHead && !(counted(sub, "--head-from") && counted(sub, "--head-to")))
        throw CLI::RequiredError("--head-from and --head-to");
    if (byQ && !(counted(sub, "--Q-from") && counted(sub, "--Q-to"))) throw CLI::RequiredError("--Q-from and --Q-to");
    const bool range = byHead || byQ;
    if (o_.table && !range) throw CLI::RequiredError("--head-from/--head-to or --Q-from/--Q-to");
    if (range && o_.json) throw CLI::ExcludesError("--json excludes --table", CLI::ExitCodes::ExcludesError);
    if (counted(sub, "--output") && !range) throw CLI::RequiredError("--head-from/--head-to or --Q-from/--Q-to");
    const bool solving = !o_.solveFor.empty();
    if (solving) {
        if (!counted(sub, "--Q") || !counted(sub, "--head")) throw CLI::RequiredError("--solve-for opening: --Q and --head");
        if (counted(sub, "--opening")) throw CLI::ExcludesError("--solve-for excludes --opening", CLI::ExitCodes::ExcludesError);
        if (range) throw CLI::ExcludesError("--solve-for excludes --table", CLI::ExitCodes::ExcludesError);
        return;
    }
    if (range) {
        if (counted(sub, "--head") || counted(sub, "--Q"))
            throw CLI::ExcludesError(std::string(counted(sub, "--head") ? "--head" : "--Q") + " excludes --table",
                                     CLI::ExitCodes::ExcludesError);
        return;
    }
    if (counted(sub, "--head") == counted(sub, "--Q")) {
        if (counted(sub, "--head")) throw CLI::ExcludesError("--head excludes --Q", CLI::ExitCodes::ExcludesError);
        throw CLI::RequiredError("--head or --Q");
    }
}

int StructureCommand::run(std::ostream& out, std::ostream& err, Language lang) const
{
    const Options& o = o_;
    const CLI::App& sub = weir_->parsed() ? *weir_ : gate_->parsed() ? *gate_ : *orifice_;
    const Kind kind = weir_->parsed() ? Kind::Weir : gate_->parsed() ? Kind::Gate : Kind::Orifice;
    const Units& units = *io::unitsNamed(o.units);
    const auto num = [&](const char* name, const std::string& text) { return number(sub, name, text); };

    analysis::LawCommon common;
    common.g = units.gravity;
    if (counted(sub, "--g")) common.g = num("--g", o.g);
    if (counted(sub, "--alpha")) common.alpha = num("--alpha", o.alpha);
    common.metresPerUnit = units.system == UnitSystem::US ? 0.3048 : 1.0;
    common.allowExtrapolation = o.allowExtrapolation;

    // options a structure does not take are refused, not silently ignored
    const auto refuseGiven = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (counted(sub, n)) throw Failure(ErrorKind::StructureOptionNotApplicable, n);
    };
    int bays = 1;
    if (counted(sub, "--bays")) {
        const double n = num("--bays", o.bays);
        if (!(n >= 1 && n <= 1000 && n == std::floor(n))) throw Failure(ErrorKind::StructureDimensionInvalid, "--bays " + o.bays);
        bays = static_cast<int>(n);
    }

    Built built;
    std::string crestKey;
    if (kind == Kind::Weir) {
        analysis::WeirInput in;
        in.crest = *analysis::weirCrestNamed(o.crest);
        crestKey = std::string(trimmedText(o.crest));
        switch (in.crest) {
        case analysis::WeirCrest::Sharp:
            refuseGiven({"--entrance", "--design-head", "--notch-angle", "--pier", "--abutment", "--epsilon", "--mu"});
            break;
        case analysis::WeirCrest::Broad: refuseGiven({"--design-head", "--notch-angle", "--mu", "--downstream-height"}); break;
        case analysis::WeirCrest::Practical: refuseGiven({"--entrance", "--notch-angle", "--mu"}); break;
        case analysis::WeirCrest::VNotch:
            refuseGiven({"--entrance", "--height", "--downstream-height", "--design-head", "--pier", "--abutment", "--m",
                         "--epsilon", "--sigma", "--bays", "--width", "--approach-width", "--alpha"});
            break;
        }
        if (!o.entrance.empty()) in.entrance = *analysis::broadEntranceNamed(o.entrance);
        in.width = num("--width", o.width);
        in.bays = bays;
        in.height = num("--height", o.height);
        in.downstreamHeight = num("--downstream-height", o.downstreamHeight);
        in.approachWidth = num("--approach-width", o.approachWidth);
        in.designHead = num("--design-head", o.designHead);
        if (counted(sub, "--notch-angle")) in.notchAngle = num("--notch-angle", o.notchAngle);
        if (!o.pier.empty()) in.pier = analysis::pierShapeNamed(o.pier);
        if (!o.abutment.empty()) in.abutment = analysis::abutmentShapeNamed(o.abutment);
        in.m = num("--m", o.m);
        in.epsilon = num("--epsilon", o.epsilon);
        in.sigma = num("--sigma", o.sigma);
        in.mu = num("--mu", o.mu);
        in.common = common;
        built.problem = analysis::checkWeir(in);
        built.structure = std::make_unique<analysis::Weir>(in);
    } else if (kind == Kind::Gate) {
        analysis::GateInput in;
        in.kind = o.gate == "radial" ? analysis::GateKind::Radial : analysis::GateKind::Sluice;
        crestKey = in.kind == analysis::GateKind::Radial ? "radial" : "sluice";
        if (in.kind == analysis::GateKind::Sluice) refuseGiven({"--lip-angle", "--radius", "--pivot-height"});
        if (counted(sub, "--lip-angle")) refuseGiven({"--radius", "--pivot-height"});
        in.opening = num("--opening", o.opening);
        in.width = num("--width", o.width);
        in.bays = bays;
        in.approachWidth = num("--approach-width", o.approachWidth);
        in.lipAngle = num("--lip-angle", o.lipAngle);
        in.radius = num("--radius", o.radius);
        in.pivotHeight = num("--pivot-height", o.pivotHeight);
        if (!o.pier.empty()) in.pier = analysis::pierShapeNamed(o.pier);
        if (!o.abutment.empty()) in.abutment = analysis::abutmentShapeNamed(o.abutment);
        in.mu = num("--mu", o.mu);
        in.cc = num("--cc", o.cc);
        in.sigma = num("--sigma", o.sigma);
        in.epsilon = num("--epsilon", o.epsilon);
        in.m = num("--m", o.m);
        in.common = common;
        analysis::GateInput probe = in;
        if (!o.solveFor.empty()) probe.opening = std::numeric_limits<double>::quiet_NaN();
        built.problem = analysis::checkGate(probe);
        auto gate = std::make_unique<analysis::Gate>(in);
        built.gate = gate.get();
        built.structure = std::move(gate);
    } else {
        analysis::OrificeInput in;
        in.area = num("--area", o.area);
        in.diameter = num("--diameter", o.diameter);
        if (counted(sub, "--area") && counted(sub, "--diameter"))
            throw Failure(ErrorKind::StructureOptionNotApplicable, "--area with --diameter");
        in.mu = num("--mu", o.mu);
        in.common = common;
        built.problem = analysis::checkOrifice(in);
        built.structure = std::make_unique<analysis::Orifice>(in);
    }
    const auto message = [&](const StructureFlow& f) {
        return analysis::structureMessage(f, lang, units.length, units.discharge);
    };
    if (built.problem) {
        err << message(*built.problem) << '\n';
        return built.problem->error == ErrorKind::StructureInputMissing ||
                       built.problem->error == ErrorKind::StructureDimensionInvalid ||
                       built.problem->error == ErrorKind::PierShapeNeeded
                   ? EXIT_BAD_INPUT
                   : EXIT_NOT_COMPUTED;
    }
    const double tailwater = num("--tailwater", o.tailwater);
    const std::string kindKey = kind == Kind::Weir ? "weir" : kind == Kind::Gate ? "gate" : "orifice";

    // ---- a table over a range ----
    const bool byHead = counted(sub, "--head-from");
    if (byHead || counted(sub, "--Q-from")) {
        const double from = byHead ? num("--head-from", o.headFrom) : num("--Q-from", o.qFrom);
        const double to = byHead ? num("--head-to", o.headTo) : num("--Q-to", o.qTo);
        std::vector<StructureFlow> rows;
        for (int k = 0; k <= o.steps; ++k) {
            const double x = o.steps == 0 ? from : from + (to - from) * k / o.steps;
            rows.push_back(byHead ? built.structure->atHead(x, tailwater) : built.structure->atDischarge(x, tailwater));
            if (rows.back().error) (byHead ? rows.back().head : rows.back().Q) = x;
        }
        std::vector<std::string> names;
        for (const StructureFlow& r : rows)
            for (const analysis::NamedValue& c : r.coefficients)
                if (std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
        RunOutputs outputs(out);
        Output& target = outputs.add(o.output.empty() ? "-" : o.output);
        CsvWriter csv(target.stream(), target.name());
        for (const char* h : {"Q", "head", "tailwater", "regime", "extrapolated"}) csv.field(h);
        for (const std::string& n : names) csv.field(n);
        csv.field("status");
        csv.field("message");
        csv.endRecord();
        const auto numberField = [&](double v) {
            std::string s;
            if (std::isfinite(v)) appendCsvNumber(s, v);
            csv.field(s);
        };
        for (const StructureFlow& r : rows) {
            numberField(r.Q);
            numberField(r.head);
            numberField(r.tailwater);
            csv.field(r.error ? "" : r.regime);
            csv.field(r.error ? "" : r.extrapolated ? "true" : "false");
            for (const std::string& n : names) numberField(r.error ? NAN : r.coefficient(n).value_or(NAN));
            csv.field(r.error ? "error" : "ok");
            csv.field(r.error ? message(r) : "");
            csv.endRecord();
        }
        csv.flush();
        outputs.commit();
        return EXIT_DONE;
    }

    // ---- one case ----
    StructureFlow f;
    double opening = std::numeric_limits<double>::quiet_NaN();
    if (!o.solveFor.empty()) {
        f = built.gate->openingFor(num("--Q", o.Q), num("--head", o.head), tailwater, opening);
    } else if (counted(sub, "--head")) {
        f = built.structure->atHead(num("--head", o.head), tailwater);
    } else {
        f = built.structure->atDischarge(num("--Q", o.Q), tailwater);
    }
    if (kind == Kind::Gate && o.solveFor.empty()) opening = num("--opening", o.opening);

    if (o.json) {
        nlohmann::json j;
        j["structure"] = kindKey;
        j["type"] = crestKey.empty() ? nlohmann::json(nullptr) : nlohmann::json(crestKey);
        j["status"] = f.error ? "error" : "ok";
        j["Q"] = jsonNumber(f.Q);
        j["head"] = jsonNumber(f.head);
        j["tailwater"] = jsonNumber(f.tailwater);
        if (kind == Kind::Gate) j["opening"] = jsonNumber(opening);
        j["regime"] = f.error ? nlohmann::json(nullptr) : nlohmann::json(f.regime);
        if (kind == Kind::Orifice && !f.error)
            if (const auto small = smallOrifice(f)) j["orificeClass"] = *small ? "small" : "large";
        j["extrapolated"] = f.extrapolated;
        nlohmann::json c = nlohmann::json::object();
        for (const analysis::NamedValue& v : f.coefficients) c[v.name] = jsonNumber(v.value);
        j["coefficients"] = c;
        j["units"] = {{"length", std::string(units.length)}, {"discharge", std::string(units.discharge)}, {"g", common.g}};
        if (f.error) {
            j["error"] = std::string(errorKey(*f.error));
            j["message"] = message(f);
        }
        out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    if (f.error) {
        out.flush();
        err << message(f) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    if (!o.json) {
        const auto n = [](double v) { return fiveDigits(v); };
        const std::string L = " " + std::string(units.length);
        out << label(Label::StructureDischarge, lang) << n(f.Q) << ' ' << units.discharge << '\n';
        const Label head = kind == Kind::Weir   ? Label::StructureHeadWeir
                           : kind == Kind::Gate ? Label::StructureHeadGate
                                                : Label::StructureHeadOrifice;
        out << label(head, lang) << n(f.head) << L << '\n';
        if (kind == Kind::Gate) out << label(Label::StructureOpening, lang) << n(opening) << L << '\n';
        if (std::isfinite(f.tailwater)) out << label(Label::StructureTailwater, lang) << n(f.tailwater) << L << '\n';
        out << label(Label::StructureRegime, lang) << analysis::regimeWords(f.regime, lang);
        if (kind == Kind::Orifice)
            if (const auto small = smallOrifice(f)) out << label(*small ? Label::OrificeSmall : Label::OrificeLarge, lang);
        out << '\n';
        for (const analysis::NamedValue& v : f.coefficients) {
            if (v.name == "e") continue;
            const std::optional<Label> l = analysis::coefficientLabel(v.name);
            const std::string unit = unitOf(v.name, units);
            out << "  " << (l ? std::string(label(*l, lang)) : v.name) << " = " << n(v.value)
                << (unit.empty() ? "" : " " + unit) << '\n';
        }
        if (f.extrapolated) out << label(Label::StructureExtrapolated, lang) << '\n';
    }
    out.flush();
    if (!out) throw Failure(ErrorKind::OutputUnwritable, STDOUT_NAME);
    return EXIT_DONE;
}

}  // namespace velmora::cli
