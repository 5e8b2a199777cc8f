#include "cli/culvert_command.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/app.h"
#include "io/csv.h"
#include "analysis/structures/culvert.h"
#include "analysis/structures/structure_values.h"
#include "cli/flow_report.h"
#include "analysis/core/number_text.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "io/failure.h"
#include "io/output_file.h"
#include "io/typed_names.h"
#include "analysis/core/units.h"

namespace velmora::cli {
namespace {

using analysis::Barrel;
using analysis::BarrelMaterial;
using analysis::Culvert;
using analysis::CulvertSpec;
using analysis::StructureFlow;

constexpr int MAX_TABLE_STEPS = 10000;

std::string inletHelp()
{
    std::string text = "inlet type; ";
    for (Barrel b : {Barrel::Circular, Barrel::Box})
        for (BarrelMaterial m : {BarrelMaterial::Concrete, BarrelMaterial::CorrugatedMetal}) {
            text += analysis::barrelName(b, m) + ": " + analysis::inletKeys(b, m);
            text += b == Barrel::Box && m == BarrelMaterial::CorrugatedMetal ? "" : "; ";
        }
    return text;
}

constexpr const char* FOOTER =
    "Heads are measured from the inlet invert, the tailwater from the outlet invert\n"
    "(none given: a free outfall). Inlet control by the FHWA HDS-5 equations and\n"
    "constants (Ku = 1.811 in SI, 1 in US units); outlet control by the energy\n"
    "balance HW = H + ho - L S, ho = max(TW, (dc + D)/2), and by a backwater\n"
    "computation through the barrel where that falls below 0.75 D. --table prints the\n"
    "CSV columns Q,head,regime,HWi,HWo,HW_D,X,V,extrapolated,status,message.\n"
    "Exit status: 0 done, 1 not computed, 2 bad command line.";

// A typed number, or a usage error naming the option.
double numberOf(const std::string& text, const char* option)
{
    if (const std::optional<double> v = typedNumber(text)) return *v;
    throw CLI::ValidationError(option, "no number can be read from \"" + text + "\"");
}

std::optional<double> optionalNumber(const std::string& text, const char* option)
{
    if (text.empty()) return std::nullopt;
    return numberOf(text, option);
}

std::string flowErrorText(const StructureFlow& f, Language lang)
{
    std::vector<std::string> values;
    for (double v : f.errorValues) values.push_back(sixDigitsOrBlank(v));
    return errorText(*f.error, lang, values);
}

nlohmann::json numberOrNull(double v)
{
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

Label inletFlowLabel(double X)
{
    const std::string_view key = analysis::inletFlowKey(X);
    return key == "unsubmerged" ? Label::CulvertUnsubmerged
           : key == "transition" ? Label::CulvertTransition
                                 : Label::CulvertSubmerged;
}

}  // namespace

CulvertCommand::CulvertCommand(CLI::App& app)
{
    sub_ = app.add_subcommand("culvert", "the headwater of a culvert for a discharge, or its discharge at a headwater");
    sub_->footer(FOOTER);
    sub_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub_->add_option("--barrel", barrel_, "circular (default) or box")
        ->check(CLI::IsMember({"circular", "box"}, trimmedName, CLI::ignore_case));
    sub_->add_option("--material", material_, "concrete (default) or cmp (corrugated metal)")
        ->check(CLI::IsMember({"concrete", "cmp"}, trimmedName, CLI::ignore_case));
    sub_->add_option("--inlet", inlet_, inletHelp())->required();
    sub_->add_option("--diameter", diameter_, "diameter D of a circular barrel, m");
    sub_->add_option("--span", span_, "span (width) B of a box barrel, m");
    sub_->add_option("--rise", rise_, "rise (height) D of a box barrel, m");
    sub_->add_option("--barrels", barrels_, "number of identical barrels (default 1)");
    sub_->add_option("--length", length_, "barrel length L, m")->required();
    sub_->add_option("--slope", slope_, "barrel slope S (fall per length; default 0)");
    sub_->add_option("--n", n_, "Manning's n of the barrel (default 0.012 concrete, 0.024 corrugated metal)");
    sub_->add_option("--ke", ke_, "entrance loss coefficient, in place of the inlet type's");
    sub_->add_option("--tailwater", tailwater_, "tailwater depth TW over the outlet invert, m (default: free outfall)");
    sub_->add_option("--downstream-velocity", vd_,
                     "velocity in the channel below the outlet, m/s: exit loss (V^2 - Vd^2)/2g (default 0)");
    sub_->add_option("--Q", Q_, "discharge, m3/s: find the headwater");
    sub_->add_option("--head", head_, "headwater HW over the inlet invert, m: find the discharge");
    sub_->add_flag("--allow-extrapolation", allowExtrapolation_,
                   "give the result even where the inlet-control equations extrapolate (HW/D above 3)");
    sub_->add_option("--g", g_, "gravitational acceleration (default 9.8 m/s2 or 32.174 ft/s2)");
    sub_->add_option("--units", units_, "si (default): m, m3/s; us: ft, ft3/s")
        ->check(CLI::IsMember({"si", "us"}, trimmedName, CLI::ignore_case));
    sub_->add_flag("--json", json_, "print the result as JSON");
    sub_->add_flag("--table", table_, "a performance table (CSV) over --Q-from to --Q-to");
    sub_->add_option("--Q-from", qFrom_, "first discharge of the table");
    sub_->add_option("--Q-to", qTo_, "last discharge of the table");
    sub_->add_option("--steps", steps_, "equal steps from first to last; the table has steps + 1 rows")
        ->transform(trimmedName)
        ->check(CLI::Range(0, MAX_TABLE_STEPS))
        ->capture_default_str();
}

void CulvertCommand::check() const
{
    const auto given = [this](const char* name) { return sub_->get_option(name)->count() != 0; };
    if (table_) {
        if (!given("--Q-from") || !given("--Q-to")) throw CLI::RequiredError("--table needs --Q-from and --Q-to");
        for (const char* o : {"--Q", "--head", "--json"})
            if (given(o)) throw CLI::ExcludesError(std::string(o) + " excludes --table", CLI::ExitCodes::ExcludesError);
    } else {
        for (const char* o : {"--Q-from", "--Q-to", "--steps"})
            if (given(o)) throw CLI::ExcludesError(std::string(o) + " needs --table", CLI::ExitCodes::ExcludesError);
        if (given("--Q") == given("--head")) throw CLI::RequiredError("one of --Q and --head");
    }
    const bool box = trimmedName(barrel_) == "box";
    if (box) {
        if (given("--diameter")) throw CLI::ExcludesError("--diameter excludes --barrel box", CLI::ExitCodes::ExcludesError);
        if (!given("--span") || !given("--rise")) throw CLI::RequiredError("--span and --rise for --barrel box");
    } else {
        for (const char* o : {"--span", "--rise"})
            if (given(o))
                throw CLI::ExcludesError(std::string(o) + " excludes --barrel circular", CLI::ExitCodes::ExcludesError);
        if (!given("--diameter")) throw CLI::RequiredError("--diameter for --barrel circular");
    }
}

int CulvertCommand::run(std::ostream& out, std::ostream& err, Language lang) const
{
    RunOutputs outputs(out);
    const int status = print(out, err, lang);
    try {
        outputs.commit();
    } catch (const Failure& f) {
        err << f.message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    return status;
}

int CulvertCommand::print(std::ostream& out, std::ostream& err, Language lang) const
{
    // the culvert by the library's one builder, its numbers read as every option's are
    analysis::StructureSpec structure{"culvert", {}};
    std::optional<double> Q, head, tailwater, from, to;
    try {
        const auto given = [this](const char* name) { return sub_->get_option(name)->count() != 0; };
        structure.values.emplace_back("barrel", trimmedName(barrel_) == "box" ? "box" : "circular");
        structure.values.emplace_back("material", trimmedName(material_) == "cmp" ? "cmp" : "concrete");
        structure.values.emplace_back("inlet", trimmedName(inlet_));
        const std::pair<const char*, const std::string*> numbers[] = {
            {"diameter", &diameter_}, {"span", &span_}, {"rise", &rise_}, {"barrels", &barrels_},
            {"length", &length_},     {"slope", &slope_}, {"n", &n_},     {"ke", &ke_},
            {"downstream-velocity", &vd_}, {"g", &g_}};
        for (const auto& [key, text] : numbers) {
            const std::string option = "--" + std::string(key);
            if (given(option.c_str())) structure.values.emplace_back(key, shortestText(numberOf(*text, option.c_str())));
        }
        if (allowExtrapolation_) structure.values.emplace_back("allow-extrapolation", "true");
        tailwater = optionalNumber(tailwater_, "--tailwater");
        Q = optionalNumber(Q_, "--Q");
        head = optionalNumber(head_, "--head");
        from = optionalNumber(qFrom_, "--Q-from");
        to = optionalNumber(qTo_, "--Q-to");
    } catch (const CLI::ParseError& e) {
        err << errorText(ErrorKind::UsageError, lang, e.what()) << '\n';
        return EXIT_BAD_INPUT;
    }
    if (tailwater && !std::isfinite(*tailwater)) {
        err << errorText(ErrorKind::CulvertValueNotFinite, lang, {"TW", sixDigitsOrBlank(*tailwater)}) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    analysis::StructureContext context;
    context.units = &unitsOf(trimmedName(units_) == "us" ? UnitSystem::US : UnitSystem::SI);
    context.extraKeys = {"g"};
    context.spelling = analysis::KeySpelling::Option;
    analysis::BuiltStructure built;
    try {
        built = analysis::buildStructure(structure, context);
    } catch (const analysis::StructureSpecError& e) {
        err << errorText(e.kind(), lang, e.details()) << '\n';
        return e.kind() == ErrorKind::CulvertUnknownInlet ? EXIT_BAD_INPUT : EXIT_NOT_COMPUTED;
    }
    const CulvertSpec& spec = built.culvertSpec;
    const Culvert& culvert = *built.culvert;
    const Units& units = unitsOf(spec.units);
    const double tw = tailwater.value_or(std::nan(""));

    if (table_) {
        std::string text = "Q,head,regime,HWi,HWo,HW_D,X,V,extrapolated,status,message\n";
        for (int k = 0; k <= steps_; ++k) {
            const double q = steps_ == 0 ? *from : *from + (*to - *from) * k / steps_;
            const StructureFlow f = culvert.headwaterFor(q, tw);
            appendCsvNumber(text, q);
            const auto number = [&](double v) {
                text += ',';
                if (std::isfinite(v)) appendCsvNumber(text, v);
            };
            if (f.error) {
                text += ",,,,,,,,,error,";
                appendCsvField(text, flowErrorText(f, lang));
            } else {
                number(f.head);
                text += ',' + f.regime;
                for (const char* name : {"HWi", "HWo", "HW/D", "X", "V"}) number(f.coefficient(name).value_or(NAN));
                text += f.extrapolated ? ",true,ok," : ",false,ok,";
            }
            text += '\n';
        }
        out << text;
        return EXIT_DONE;
    }

    const StructureFlow f = Q ? culvert.headwaterFor(*Q, tw) : culvert.dischargeFor(*head, tw);
    if (json_) {
        nlohmann::json j;
        j["barrel"] = spec.barrel == Barrel::Box ? "box" : "circular";
        j["material"] = spec.material == BarrelMaterial::Concrete ? "concrete" : "cmp";
        j["inlet"] = spec.inlet;
        j["units"] = std::string(units.key);
        j["Q"] = numberOrNull(f.Q);
        j["head"] = numberOrNull(f.head);
        j["tailwater"] = numberOrNull(tw);
        if (f.error) {
            j["status"] = "error";
            j["error"] = std::string(errorKey(*f.error));
            j["message"] = flowErrorText(f, lang);
        } else {
            j["status"] = "ok";
            j["regime"] = f.regime;
            j["HWi"] = numberOrNull(f.coefficient("HWi").value_or(NAN));
            j["HWo"] = numberOrNull(f.coefficient("HWo").value_or(NAN));
            j["inlet_flow"] = std::string(analysis::inletFlowKey(f.coefficient("X").value_or(0)));
            j["barrel_full"] = f.coefficient("full").value_or(1) == 1;
            j["extrapolated"] = f.extrapolated;
            nlohmann::json c = nlohmann::json::object();
            for (const analysis::NamedValue& v : f.coefficients) c[v.name] = numberOrNull(v.value);
            j["coefficients"] = c;
        }
        out << j.dump(2) << '\n';
    }
    if (f.error) {
        out.flush();
        err << flowErrorText(f, lang) << '\n';
        return EXIT_NOT_COMPUTED;
    }
    if (json_) return EXIT_DONE;

    const std::string len(units.length);
    const double HWo = f.coefficient("HWo").value_or(NAN);
    const double X = f.coefficient("X").value_or(NAN);
    const bool inletControl = f.regime == "inlet-control";
    const std::string_view extrapolated = f.extrapolated ? label(Label::CulvertExtrapolated, lang) : "";
    out << label(Label::CulvertDischarge, lang) << sixDigitsOrBlank(f.Q) << ' ' << units.discharge << '\n';
    out << label(Label::CulvertHeadwater, lang) << sixDigitsOrBlank(f.head) << ' ' << len << "  ("
        << label(inletControl ? Label::CulvertInletControl : Label::CulvertOutletControl, lang) << ")" << extrapolated
        << '\n';
    out << label(Label::CulvertInletHeadwater, lang) << sixDigitsOrBlank(f.coefficient("HWi").value_or(NAN)) << ' ' << len
        << "  (HWi/D = " << sixDigitsOrBlank(f.coefficient("HWi/D").value_or(NAN)) << ", X = " << sixDigitsOrBlank(X) << ", "
        << label(inletFlowLabel(X), lang) << ")\n";
    out << label(Label::CulvertOutletHeadwater, lang);
    if (std::isfinite(HWo)) {
        out << sixDigitsOrBlank(HWo) << ' ' << len;
        if (f.coefficient("full").value_or(1) == 0) out << label(Label::CulvertPartlyFull, lang);
        out << '\n';
    } else {
        out << label(Label::CulvertNoOutletControl, lang) << '\n';
    }
    out << label(Label::CulvertEntranceLoss, lang) << sixDigitsOrBlank(culvert.ke()) << ", n = " << sixDigitsOrBlank(culvert.n())
        << '\n';
    return EXIT_DONE;
}

}  // namespace velmora::cli
