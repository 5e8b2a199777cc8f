#include "cli/app.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "analysis/core/number_text.h"
#include "analysis/sections/series_note.h"
#include "cli/batch.h"
#include "cli/case_json.h"
#include "cli/case_options.h"
#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/flow_report.h"
#include "cli/model_options.h"
#include "cli/output_file.h"
#include "cli/path_options.h"
#include "cli/surveyed_case.h"
#include "engine/errors.h"
#include "engine/text_number.h"
#include "io/calc_case.h"
#include "io/failure.h"
#include "io/model.h"
#include "io/typed_names.h"
#include "render/svg.h"
#include "version.h"

namespace velmora::cli {
namespace {

// How messages name standard input.
constexpr const char* STDIN_NAME = "<stdin>";

struct Options : CaseOptions {
    bool json = false;
    std::string batch;
    std::string output;
    unsigned jobs = defaultJobs();
    std::string svg;
    std::string solveFor;  // "Q", "i", "n" or "F"; empty: the depths are solved for
    std::string depth;
};

// The unknowns --solve-for takes, with the labels of the solved value.
struct UnknownInfo {
    std::string_view name;
    Unknown unknown;
    Input input;
    Label label;
    std::string_view unit;
};

// unit: 'Q' a discharge, 'L' a length, none for a ratio
constexpr std::array<UnknownInfo, 4> UNKNOWNS{{
    {"Q", Unknown::Discharge, Input::Q, Label::ResultDischarge, "Q"},
    {"i", Unknown::Slope, Input::I, Label::ResultSlope, ""},
    {"n", Unknown::Roughness, Input::N, Label::ResultRoughness, ""},
    {"F", Unknown::SectionParameter, Input::F, Label::ResultSectionParameter, "L"},
}};

std::string_view unitOf(const UnknownInfo& u, const Units& units)
{
    return u.unit == "Q" ? units.discharge : u.unit == "L" ? units.length : std::string_view();
}

const UnknownInfo& unknownNamed(std::string_view name)
{
    for (const UnknownInfo& u : UNKNOWNS)
        if (u.name == name) return u;
    return UNKNOWNS[0];  // the option's check admits nothing else
}

struct Labels {
    std::string_view hk, ik, h0;
};

Labels labelsFor(Language lang)
{
    return {label(Label::ResultCriticalDepth, lang), label(Label::ResultCriticalSlope, lang),
            label(Label::ResultNormalDepth, lang)};
}

// Standard output flushed; throws Failure(OutputUnwritable) when writing to it
// has failed (a full disk, a closed descriptor).
void flushStandardOutput(std::ostream& out)
{
    out.flush();
    if (!out) throw Failure(ErrorKind::OutputUnwritable, STDOUT_NAME);
}

// One case: the three depths, or with --solve-for the unknown that gives the
// depth and the three depths recomputed with it. With --svg - the drawing is
// printed in place of the text.
int runSingle(const Options& o, const Model& model, const PathOption& svg, std::ostream& out, std::ostream& err, Language lang)
{
    CaseResult r;
    std::optional<double> solved;
    if (o.solveFor.empty()) {
        solveCase(o.input(), model, r);
    } else {
        // the unknown's own option is ignored, even where its text reads as no usable number
        CaseInput input = o.input();
        input.values[unknownNamed(o.solveFor).input] = {};
        if (const std::optional<double> depth = typedNumber(o.depth)) {
            solved = solveForCase(input, model, unknownNamed(o.solveFor).unknown, *depth, r);
        } else {
            readCase(input, r);  // what was typed for the case is named first
            if (r.ok()) r.error = ErrorKind::UnreadableDepth;
        }
    }
    const Units& units = *model.units;

    // made and opened first, so that a drawing that cannot be made or an
    // unwritable target stops the run before any output
    std::string picture;
    RunOutputs outputs(out);
    Output* target = nullptr;
    if (r.ok() && svg.given()) {
        picture = drawing([&] { return sectionSvg(r.state, {}, units); });
        target = &outputs.add(o.svg);
    }
    if (o.json) out << caseJson({o.input(), o.solveFor, o.depth}, model, r, solved, lang) << '\n';
    if (!r.ok()) {
        flushStandardOutput(out);
        err << r.message(lang) << '\n';
        return statusFor(r.error);
    }

    if (!o.json && !svg.standard()) {
        if (solved) {
            const UnknownInfo& u = unknownNamed(o.solveFor);
            const std::string_view unit = unitOf(u, units);
            out << label(u.label, lang) << sixDigitsOrBlank(*solved);
            if (!unit.empty()) out << ' ' << unit;
            out << '\n';
        }
        const Labels l = labelsFor(lang);
        out << l.hk << r.texts.hk << ' ' << units.length << '\n' << l.ik << r.texts.ik << '\n' << l.h0 << r.texts.h0
            << ' ' << units.length << '\n';
        out << flowBlock(caseFlow(r.state, r.geometry.get()), lang, units);
        if (!r.geometry)
            if (const auto note = seriesNote(r.state)) out << seriesNoteText(*note, lang, units.length) << '\n';
    }
    if (target) target->stream() << picture;
    outputs.commit();
    return EXIT_DONE;
}

void runBatchFiles(const Options& o, const Model& model, std::istream& stdIn, std::ostream& stdOut, Language lang)
{
    std::ifstream file;
    std::istream* in = &stdIn;
    std::string inName = STDIN_NAME;
    if (o.batch != "-") {
        inName = o.batch;
        std::error_code ec;
        if (std::filesystem::is_directory(o.batch, ec)) throw Failure(ErrorKind::InputUnreadable, inName);
        file.open(o.batch, std::ios::binary);
        if (!file) throw Failure(ErrorKind::InputUnreadable, inName);
        in = &file;
    }

    RunOutputs outputs(stdOut);
    Output& target = outputs.add(o.output.empty() ? "-" : o.output);
    runBatch(*in, inName, target.stream(), target.name(), lang, model, o.jobs);
    outputs.commit();
}

constexpr const char* DESCRIPTION =
    "Open-channel hydraulics. Without a subcommand: the critical depth, critical slope and\n"
    "normal depth of steady uniform flow in one channel (or every row of a CSV batch), its\n"
    "flow at those depths, or the discharge, slope, roughness or size that gives a normal\n"
    "depth. The subcommands compute rating tables, water-surface profiles between controls,\n"
    "river reaches of surveyed sections, culverts, weirs, gates and orifices.";

constexpr const char* FOOTER =
    "Values are read by their leading number: \"10m3/s\" is 10, \"1D2\" is 100.\n"
    "Batch output: the input's columns, then hk, ik, h0; V0, Fr0, E0 (velocity m/s,\n"
    "Froude number, specific energy m at h0); Vk, Ek (the same at hk);\n"
    "slope_regime (none, mild, critical, steep); flow_regime at h0 (subcritical,\n"
    "critical, supercritical); status (ok or error) and message.\n"
    "Rating table: velmora-calc table --help. Exit status: 0 done, 1 not computed,\n"
    "2 bad command line, input or output. With --units us every m above is ft (m3/s\n"
    "ft3/s) and the result columns carry their unit (hk_ft, V0_ft/s, ...).";

// The status of a run that printed its help or version, unless standard
// output could not take it.
int helpPrinted(int status, std::ostream& out, std::ostream& err, Language lang)
{
    out.flush();
    if (out) return status;
    err << errorText(ErrorKind::OutputUnwritable, lang, STDOUT_NAME) << '\n';
    return EXIT_BAD_INPUT;
}

// A surveyed section takes --points and --banks and not the dimensions of
// the six shapes. Returns the status of its run, or -1 for any other section.
int runIfSurveyed(const CLI::App& app, const Options& o, const Model& model, std::ostream& out, std::ostream& err,
                  Language lang)
{
    const bool surveyed = isSurveyed(o.section);
    checkSectionOptions(app, surveyed);
    if (!surveyed) return -1;
    if (o.solveFor == "F") throw Failure(ErrorKind::SurveyOptionNotApplicable, "--solve-for F");
    return runSurveyed({o.points, o.values[Input::Q], o.values[Input::I], o.values[Input::N], o.alpha, o.banks, o.json,
                        o.svg, o.solveFor, o.depth, model.g, model.units},
                       out, err, lang);
}

int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err, Language lang)
{
    Options o;
    CLI::App app{DESCRIPTION, "velmora-calc"};
    app.set_version_flag("--version", "velmora-calc " + std::string(VERSION));
    app.footer(FOOTER);
    // an option given twice takes its last value, so scripts can override
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    std::vector<CLI::Option*> caseOptions = addCaseOptions(app, o, {});
    CLI::Option* const section = caseOptions.front();
    auto* json = app.add_flag("--json", o.json, "print the result as JSON");
    auto* svg = app.add_option("--svg", o.svg, "also draw the cross-section with its water levels to this SVG file (- for standard "
                                "output, in place of the text)");
    auto* solveFor = app.add_option("--solve-for", o.solveFor,
                                    "solve for Q, i, n or F so that --depth is the normal depth; the value of "
                                    "the unknown's own option, if given, is ignored")
                         ->check(CLI::IsMember({"Q", "i", "n", "F"}, trimmedName));
    auto* depth = app.add_option("--depth", o.depth, "the normal depth, m, for --solve-for");
    solveFor->needs(depth);
    depth->needs(solveFor);
    auto* batch = app.add_option("--batch", o.batch, "compute every row of a CSV file (- for standard input)");
    auto* output = app.add_option("--output", o.output, "write the batch results to this file instead (- for standard output)");
    output->needs(batch);
    addModelOptions(app, o.model);  // for batches too
    // whole numbers trimmed by the rule every typed text is, before CLI11 reads them
    app.add_option("--jobs", o.jobs, "solve the batch on this many threads (default: one per core)")
        ->transform(trimmedName)
        ->check(CLI::Range(1u, MAX_BATCH_JOBS))
        ->needs(batch);
    // Checked here rather than with CLI11's excludes(), whose report names
    // the pair in an order that varies from build to build.
    for (CLI::Option* opt : {json, svg, solveFor, depth}) caseOptions.push_back(opt);

    const std::vector<std::unique_ptr<Command>> commands = addCommands(app);
    // one subcommand a run: the words after it are its own
    app.require_subcommand(0, 1);

    const Command* command = nullptr;
    try {
        app.parse(argc, argv);
        for (const std::unique_ptr<Command>& c : commands)
            if (c->parsed()) command = c.get();
        if (command) {
            // the top-level options describe the case the subcommand replaces
            for (const CLI::Option* opt : app.get_options())
                if (opt->count() != 0)
                    throw CLI::ExcludesError(opt->get_name() + " excludes " + command->excludedBy(),
                                             CLI::ExitCodes::ExcludesError);
            command->check();
        } else {
            if (batch->count() == 0 && section->count() == 0) throw CLI::RequiredError("--section or --batch");
            if (o.solveFor == "F" && geometryNamed(o.model.geometry) == Geometry::Exact)
                throw CLI::ExcludesError("--solve-for F excludes --geometry exact", CLI::ExitCodes::ExcludesError);
            if (batch->count() != 0)
                for (const CLI::Option* opt : caseOptions)
                    if (opt->count() != 0)
                        throw CLI::ExcludesError(opt->get_name() + " excludes --batch", CLI::ExitCodes::ExcludesError);
        }
    } catch (const CLI::CallForHelp& e) {
        return helpPrinted(app.exit(e, out, err), out, err, lang);
    } catch (const CLI::CallForVersion& e) {
        return helpPrinted(app.exit(e, out, err), out, err, lang);
    } catch (const CLI::ParseError& e) {
        err << errorText(ErrorKind::UsageError, lang, e.what()) << '\n';
        return EXIT_BAD_INPUT;
    }

    try {
        if (command) return command->run(in, out, err, lang);
        Model model;
        std::string detail;
        if (ErrorKind e = readModel(o.model, model, detail); e != ErrorKind::None) {
            err << errorText(e, lang, detail) << '\n';
            return statusFor(e);
        }
        const PathOption drawing{svg, o.svg};
        if (batch->count() == 0) {
            checkPaths({drawing}, o.json, &drawing);
            checkDistinct({drawing}, !drawing.standard(), {{app.get_option("--points"), o.points}});
        }
        if (const int status = runIfSurveyed(app, o, model, out, err, lang); status >= 0) return status;
        if (batch->count() == 0) return runSingle(o, model, drawing, out, err, lang);
        const PathOption batchInput{batch, o.batch}, batchOutput{output, o.output};
        checkPaths({batchInput, batchOutput}, false, nullptr);
        checkDistinct({batchOutput}, !batchOutput.given(), {batchInput});
        runBatchFiles(o, model, in, out, lang);
    } catch (const Failure& f) {
        out.flush();
        err << f.message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    return EXIT_DONE;
}

}  // namespace

int runApp(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err)
{
    const Language lang = languageFromEnvironment();
    try {
        return run(argc, argv, in, out, err, lang);
    } catch (...) {
        // Whatever else was thrown is a fault of the program's own: a message
        // that asks for a report and the status of a case not computed, never
        // an abort. The outputs' temporary files are gone with the unwinding.
        out.flush();
        err << errorText(ErrorKind::InternalFault, lang) << '\n';
        return EXIT_NOT_COMPUTED;
    }
}

}  // namespace velmora::cli
