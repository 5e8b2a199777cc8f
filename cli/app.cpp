#include "app.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "atomic_file.h"
#include "batch.h"
#include "calc_case.h"
#include "errors.h"
#include "failure.h"

namespace velmora::cli {
namespace {

// How messages name standard input and output.
constexpr const char* STDIN_NAME = "<stdin>";
constexpr const char* STDOUT_NAME = "<stdout>";

struct Options {
    std::string section;
    std::string alpha;
    std::array<std::string, INPUT_COUNT> values;
    bool json = false;
    std::string batch;
    std::string output;
};

struct Labels {
    std::string_view hk, ik, h0;
};

Labels labelsFor(Language lang)
{
    if (lang == Language::Chinese) return {"临界水深 hk = ", "临界底坡 ik = ", "正常水深 h0 = "};
    return {"critical depth hk = ", "critical slope ik = ", "normal depth   h0 = "};
}

nlohmann::json caseJson(const Options& o, const CaseResult& r, Language lang)
{
    nlohmann::json j;
    j["status"] = r.ok() ? "ok" : "error";
    if (!r.ok()) {
        j["error"] = std::string(errorKey(r.error));
        j["message"] = r.message(lang);
    }
    if (r.section > 0) {
        j["section"] = std::string(SECTION_NAMES[r.section - 1]);
        j["sectionCode"] = r.section;
    } else {
        j["section"] = o.section;
        j["sectionCode"] = nullptr;
    }
    nlohmann::json inputs;
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) inputs[std::string(INPUT_NAMES[v])] = o.values[v];
    inputs["alpha"] = o.alpha;
    j["inputs"] = inputs;
    if (r.ok()) {
        j["alpha"] = r.state.alpha;
        j["texts"] = {{"hk", r.texts.hk}, {"ik", r.texts.ik}, {"h0", r.texts.h0}};
        j["values"] = {{"hk", r.state.hk}, {"ik", r.state.ik}, {"h0", r.state.h0}};
    }
    return j;
}

int runSingle(const Options& o, std::ostream& out, std::ostream& err, Language lang)
{
    CaseInput input;
    input.section = o.section;
    input.alpha = o.alpha;
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) input.values[v] = o.values[v];
    const CaseResult r = solveCase(input);

    if (o.json) out << caseJson(o, r, lang).dump() << '\n';
    if (!r.ok()) {
        err << r.message(lang) << '\n';
        return r.error == ErrorKind::UnknownSection ? EXIT_BAD_INPUT : EXIT_NOT_COMPUTED;
    }
    if (!o.json) {
        const Labels l = labelsFor(lang);
        out << l.hk << r.texts.hk << " m\n" << l.ik << r.texts.ik << '\n' << l.h0 << r.texts.h0 << " m\n";
    }
    out.flush();
    return EXIT_DONE;
}

void runBatchFiles(const Options& o, std::istream& stdIn, std::ostream& stdOut, Language lang)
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

    if (o.output.empty()) {
        runBatch(*in, inName, stdOut, STDOUT_NAME, lang);
        return;
    }
    AtomicFile target(o.output);
    runBatch(*in, inName, target.stream(), o.output, lang);
    target.commit();
}

}  // namespace

int runApp(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err)
{
    const Language lang = languageFromEnvironment();
    Options o;
    CLI::App app{"Critical depth, critical slope and normal depth of steady uniform flow in an open channel.",
                 "velmora-calc"};
    app.set_version_flag("--version", "velmora-calc 1.0.0");
    // an option given twice takes its last value, so scripts can override
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* section = app.add_option("--section", o.section,
                                   "rect, trapezoid, triangle, parabola, u, circle, or code 1 to 6");
    const std::array<const char*, INPUT_COUNT> help{
        "discharge Q, m3/s",
        "roughness n",
        "bottom width, parabola coefficient or radius F, m",
        "bed slope i",
        "side-slope coefficient m",
        "U section: central angle theta0 of the bottom arc, degrees",
    };
    std::vector<CLI::Option*> caseOptions{section};
    for (std::size_t v = 0; v < INPUT_COUNT; ++v)
        caseOptions.push_back(app.add_option("--" + std::string(INPUT_NAMES[v]), o.values[v], help[v]));
    auto* alpha = app.add_option("--alpha", o.alpha, "kinetic-energy coefficient: 1, 1.05 (default) or 1.1");
    auto* json = app.add_flag("--json", o.json, "print the result as JSON");
    auto* batch = app.add_option("--batch", o.batch, "compute every row of a CSV file (- for standard input)");
    auto* output = app.add_option("--output", o.output, "write the batch results to this file instead");
    output->needs(batch);
    // Checked here rather than with CLI11's excludes(), whose report names
    // the pair in an order that varies from build to build.
    caseOptions.push_back(json);
    caseOptions.push_back(alpha);

    try {
        app.parse(argc, argv);
        if (batch->count() == 0 && section->count() == 0)
            throw CLI::RequiredError("--section or --batch");
        if (batch->count() != 0)
            for (const CLI::Option* opt : caseOptions)
                if (opt->count() != 0)
                    throw CLI::ExcludesError(opt->get_name() + " excludes --batch", CLI::ExitCodes::ExcludesError);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << errorText(ErrorKind::UsageError, lang, e.what()) << '\n';
        return EXIT_BAD_INPUT;
    }

    if (batch->count() == 0) return runSingle(o, out, err, lang);
    try {
        runBatchFiles(o, in, out, lang);
    } catch (const Failure& f) {
        out.flush();
        err << f.message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    return EXIT_DONE;
}

}  // namespace velmora::cli
