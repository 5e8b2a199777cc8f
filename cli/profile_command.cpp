#include "cli/profile_command.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/app.h"
#include "analysis/core/number_text.h"
#include "analysis/core/labels.h"
#include "cli/output_file.h"
#include "analysis/text/profile_text.h"
#include "io/calc_case.h"
#include "cli/drawing.h"
#include "analysis/sections/classic_section.h"
#include "io/csv.h"
#include "io/failure.h"
#include "analysis/core/input_texts.h"
#include "io/model.h"
#include "cli/model_options.h"
#include "analysis/profiles/profile.h"
#include "analysis/profiles/profile_case.h"
#include "render/profile_svg.h"
#include "cli/surveyed_case.h"
#include "render/svg.h"
#include "analysis/profiles/structure_control.h"
#include "io/structure_spec.h"
#include "engine/text_number.h"
#include "analysis/structures/weir.h"

namespace velmora::cli {
namespace {

constexpr const char* FOOTER =
    "Stations run from the upstream end (x = 0) to the downstream end (x = L); the bed\n"
    "lies at z = i (L - x). A downstream depth (weir, gate, reservoir) controls\n"
    "subcritical flow, computed upstream; an upstream depth (below a sluice gate)\n"
    "controls supercritical flow, computed downstream; with both, the hydraulic jump\n"
    "stands where the momentum functions meet. CSV columns: x,z,h,level,V,Fr,E,Sf,profile\n"
    "(m, m, m, m, m/s, -, m, -, class M1 ... A3 or N for uniform flow; ft with --units\n"
    "us); empty where no profile reaches.\n"
    "A weir or gate may stand for either depth: --downstream-control\n"
    "weir:crest=broad,width=5,height=1 holds the depth P + H at which the weir passes Q\n"
    "(H as `velmora-calc weir --Q` finds it; tailwater=... as its --tailwater);\n"
    "--upstream-control gate:opening=0.5,width=3[,head=2.4] starts the supercritical\n"
    "flow at the contracted depth Cc e below the gate (at the head given, or the one\n"
    "that passes Q). Keys: the options of `velmora-calc weir|gate` without dashes.\n"
    "Exit status: 0 done, 1 not computed, 2 bad command line, limits or output.";

constexpr std::string_view COLUMNS = "x,z,h,level,V,Fr,E,Sf,profile";

// A number typed for one of the profile's own options: the whole text (unlike
// the section inputs, no trailing text is ignored).
double positive(const std::string& text, ErrorKind kind)
{
    const std::optional<double> v = strictNumber(text);
    if (!v || !(*v > 0) || !std::isfinite(*v)) throw Failure(kind, text);
    return *v;
}

void appendJsonNumber(std::string& row, double v)
{
    if (!std::isfinite(v)) {
        row += "null";
        return;
    }
    appendCsvNumber(row, v);
}

// The stations, streamed: memory does not grow with their number.
void writeStations(const WaterProfile& p, const StationGrid& grid, std::ostream& os, bool json)
{
    std::string chunk;
    chunk.reserve(1 << 16);
    if (!json) chunk.append(COLUMNS).push_back('\n');
    else chunk += "{\"stations\":[";
    ProfileWalker walker(p);
    for (std::uint64_t k = 0; k < grid.count(); ++k) {
        const ProfilePoint pt = walker.at(grid.x(k));
        const double values[] = {pt.x, pt.z, pt.h, pt.level, pt.V, pt.Fr, pt.E, pt.Sf};
        if (json) {
            static constexpr const char* keys[] = {"{\"x\":", ",\"z\":", ",\"h\":", ",\"level\":",
                                                   ",\"V\":", ",\"Fr\":", ",\"E\":", ",\"Sf\":"};
            if (k > 0) chunk += ',';
            for (int c = 0; c < 8; ++c) {
                chunk += keys[c];
                appendJsonNumber(chunk, values[c]);
            }
            chunk += ",\"profile\":";
            if (pt.wet) chunk.append("\"").append(profileClassName(pt.kind)).append("\"}");
            else chunk += "null}";
        } else {
            for (int c = 0; c < 8; ++c) {
                appendCsvNumber(chunk, values[c]);
                chunk += ',';
            }
            if (pt.wet) chunk.append(profileClassName(pt.kind));
            chunk += '\n';
        }
        if (chunk.size() > (1 << 16) - 512) {
            os.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    if (json) chunk += "],";
    os.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
}

nlohmann::json number(double v)
{
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

// Everything of the JSON but the stations.
nlohmann::json summaryJson(const WaterProfile& p, Language lang, std::string_view unit)
{
    nlohmann::json j;
    j["branches"] = nlohmann::json::array();
    for (const ProfileBranch& b : p.branches) {
        j["branches"].push_back({{"class", std::string(profileClassName(b.kind))},
                                 {"from", b.from},
                                 {"to", b.to},
                                 {"fromDepth", number(b.fromDepth)},
                                 {"toDepth", number(b.toDepth)},
                                 {"computed", b.fromDownstream ? "upstream" : "downstream"},
                                 {"end", std::string(branchEndKey(b.end))},
                                 {"nearNormal", b.nearNormal ? number(*b.nearNormal) : nlohmann::json(nullptr)}});
    }
    if (p.jump) {
        const HydraulicJump& jump = *p.jump;
        j["jump"] = {{"place", std::string(jumpPlaceKey(jump.place))},
                     {"x", number(jump.x)},
                     {"y1", number(jump.y1)},
                     {"y2", number(jump.y2)},
                     {"Fr1", number(jump.froude1)},
                     {"headLoss", number(jump.headLoss)},
                     {"length", number(jump.length)},
                     {"lengthFormula", "6.1 y2"}};
    } else {
        j["jump"] = nullptr;
    }
    j["normalDepth"] = number(p.h0);
    j["criticalDepth"] = p.hk;
    j["criticalSlope"] = p.ik;
    j["slope"] = std::string(profileSlopeKey(p.slope));
    j["lengthUnit"] = std::string(unit);
    j["notes"] = nlohmann::json::array();
    for (const ProfileNote& n : p.notes)
        j["notes"].push_back({{"key", std::string(errorKey(n.kind))}, {"message", noteText(n, lang, unit)}});
    for (const analysis::ControlDepth& c : p.controls) {
        const bool down = c.end == analysis::ControlEnd::Downstream;
        j["notes"].push_back({{"key", std::string(errorKey(down ? ErrorKind::ProfileDownstreamControlSet
                                                                 : ErrorKind::ProfileUpstreamControlSet))},
                              {"message", analysis::controlText(c, lang, unit)}});
        nlohmann::json coefficients = nlohmann::json::object();
        for (const analysis::NamedValue& v : c.flow.coefficients) coefficients[v.name] = number(v.value);
        j[down ? "downstream_control" : "upstream_control"] = {{"structure", c.structure},
                                                               {"regime", c.flow.regime},
                                                               {"head", number(c.flow.head)},
                                                               {"reference", number(c.reference)},
                                                               {"depth", number(c.depth)},
                                                               {"extrapolated", c.flow.extrapolated},
                                                               {"coefficients", coefficients}};
    }
    return j;
}

// The destination of an output option, none when the option is not given.
Output* openTarget(const CLI::Option* option, const std::string& path, RunOutputs& outputs)
{
    if (option->count() == 0) return nullptr;
    if (path.empty()) throw Failure(ErrorKind::EmptyFileName, option->get_name());
    return &outputs.add(path);
}

}  // namespace

ProfileCommand::ProfileCommand(CLI::App& app)
{
    sub_ = app.add_subcommand("profile", "the water-surface profile of a reach between its controls");
    sub_->footer(FOOTER);
    sub_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    addCaseOptions(*sub_, case_, {})[0]->required();
    addModelOptions(*sub_, case_.model);
    sub_->add_option("--length", length_, "reach length L, m")->required();
    sub_->add_option("--step", step_, "distance between stations, m")->required();
    downstream_ = sub_->add_option("--downstream-depth", downstreamDepth_, "depth at the downstream end x = L, m");
    upstream_ = sub_->add_option("--upstream-depth", upstreamDepth_, "depth at the upstream end x = 0, m");
    downstreamControlOption_ =
        sub_->add_option("--downstream-control", downstreamControl_,
                         "a weir or gate at x = L that sets the depth there, e.g. weir:crest=broad,width=5,height=1")
            ->excludes(downstream_);
    upstreamControlOption_ =
        sub_->add_option("--upstream-control", upstreamControl_,
                         "a gate at x = 0 whose contracted jet Cc e starts the flow, e.g. gate:opening=0.5,width=3,head=2.4")
            ->excludes(upstream_);
    sub_->add_flag("--json", json_, "print JSON instead of CSV");
    outputOption_ = sub_->add_option("--output", output_, "write the table to this file instead (- for standard output)");
    svgOption_ = sub_->add_option("--svg", svg_, "also draw the longitudinal profile to this SVG file (- for standard output)");
}

void ProfileCommand::check() const
{
    if (downstream_->count() == 0 && upstream_->count() == 0 && downstreamControlOption_->count() == 0 &&
        upstreamControlOption_->count() == 0)
        // a control stands for a depth; the message (tested) names the depths alone
        throw CLI::RequiredError("--downstream-depth or --upstream-depth");
}

int ProfileCommand::run(std::istream&, std::ostream& out, std::ostream& err, Language lang) const
{
    Model model;
    std::string detail;
    if (ErrorKind e = readModel(case_.model, model, detail); e != ErrorKind::None) {
        err << errorText(e, lang, detail) << '\n';
        return statusFor(e);
    }
    return run(model, out, err, lang);
}

int ProfileCommand::run(const Model& model, std::ostream& out, std::ostream& err, Language lang) const
{
    // the drawing may take standard output only when the table goes to a file
    if (svgOption_->count() != 0 && svg_ == "-" && (outputOption_->count() == 0 || output_ == "-"))
        throw Failure(ErrorKind::StandardOutputShared, "--svg -");
    {
        std::vector<NamedFile> files;
        if (outputOption_->count() != 0) files.push_back({"--output", output_, false});
        else files.push_back({STDOUT_NAME, "-", false});
        if (svgOption_->count() != 0) files.push_back({"--svg", svg_, false});
        if (sub_->get_option("--points")->count() != 0 && !case_.points.empty())
            files.push_back({"--points", case_.points, true});
        checkFilesDistinct(files);
    }
    const double length = positive(length_, ErrorKind::ProfileLengthInvalid);
    const double step = positive(step_, ErrorKind::ProfileStepInvalid);
    const StationGrid grid(length, step);
    if (grid.count() > MAX_PROFILE_STATIONS)
        throw Failure(ErrorKind::ProfileTooManyStations,
                      grid.count() == UINT64_MAX ? std::string(">1000000") : std::to_string(grid.count()));
    Reach reach;
    reach.length = length;
    if (downstream_->count() != 0) reach.downstreamDepth = positive(downstreamDepth_, ErrorKind::ProfileControlNotPositive);
    if (upstream_->count() != 0) reach.upstreamDepth = positive(upstreamDepth_, ErrorKind::ProfileControlNotPositive);
    const auto control = [&](const std::string& text, bool upstream) {
        io::StructureContext context;
        context.units = model.units;
        context.g = model.g;
        if (upstream) context.extraKeys.push_back("head");
        return io::buildStructureControl(io::parseStructureSpec(text), context);
    };
    if (downstreamControlOption_->count() != 0) reach.downstreamControl = control(downstreamControl_, false);
    if (upstreamControlOption_->count() != 0) reach.upstreamControl = control(upstreamControl_, true);

    const std::string_view unit = model.units->length;
    // the section outlives the profile, whose stations are computed on it as they are written
    SurveyedChannel surveyed;
    std::optional<ClassicSection> classic;
    CaseResult r;
    WaterProfile p;
    const bool fromSurvey = isSurveyed(case_.section);
    checkSectionOptions(*sub_, fromSurvey);
    const auto refuse = [&](ErrorKind e, std::string_view detail) {
        err << errorText(e, lang, detail) << '\n';
        return statusFor(e);
    };
    // a structure that cannot pass the channel's Q is refused with the law's own words
    const auto refuseInput = [&](const SectionProfileInput& in) {
        if (!in.failedControl) return refuse(in.error, {});
        err << analysis::controlText(*in.failedControl, lang, unit) << '\n';
        return EXIT_NOT_COMPUTED;
    };
    if (fromSurvey) {
        surveyed = readSurveyedChannel({case_.points, case_.values[Input::Q], case_.values[Input::I],
                                        case_.values[Input::N], case_.banks, case_.alpha, model.units});
        if (surveyed.error != ErrorKind::None) return refuse(surveyed.error, surveyed.detail);
        const SectionProfileInput in =
            profileInput(*surveyed.section, surveyed.Q, surveyed.i, model.g, surveyed.alpha, reach);
        if (in.error != ErrorKind::None) return refuseInput(in);
        p = computeProfile(*surveyed.section, in.input);
    } else {
        solveCase(case_.input(), model, r);
        if (!r.ok()) {
            err << r.message(lang) << '\n';
            return statusFor(r.error);
        }
        // the engine's routines, or the exact geometry the case was solved on
        const SectionProfileInput in = profileInput(r.state, reach);
        if (in.error != ErrorKind::None) return refuseInput(in);
        classic.emplace(r.state);
        const Section& section = r.geometry ? *r.geometry : static_cast<const Section&>(*classic);
        p = computeProfile(section, in.input);
    }
    if (!p.ok()) {
        for (const ProfileNote& n : p.notes) err << noteText(n, lang, unit) << '\n';
        err << p.errorMessage(lang, unit) << '\n';
        return EXIT_NOT_COMPUTED;
    }

    // both opened first, so that an unwritable target stops the run before any output
    RunOutputs outputs(out);
    Output* const drawing = openTarget(svgOption_, svg_, outputs);
    Output* const table = openTarget(outputOption_, output_, outputs);
    std::ostream& os = table ? table->stream() : out;
    writeStations(p, grid, os, json_);
    if (json_) {
        const std::string rest = summaryJson(p, lang, unit).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        os.write(rest.data() + 1, static_cast<std::streamsize>(rest.size() - 1));  // after its "{"
        os << '\n';
    }
    os.flush();
    if (drawing) {
        ProfileSvgOptions options;
        options.lang = lang;
        options.lengthUnit = std::string(unit);
        drawing->stream() << velmora::cli::drawing([&] { return profileSvg(p, options); });
    }
    err << profileSummary(p, grid.count(), lang, unit);
    outputs.commit();
    return EXIT_DONE;
}

}  // namespace velmora::cli
