#include "cli/reach_command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/app.h"
#include "io/csv.h"
#include "io/failure.h"
#include "io/output_file.h"
#include "analysis/reach/reach.h"
#include "io/reach_file.h"
#include "render/reach_svg.h"
#include "cli/drawing.h"
#include "cli/flow_report.h"
#include "engine/text_number.h"
#include "analysis/core/number_text.h"
#include "analysis/core/units.h"

namespace velmora::cli {
namespace {

constexpr const char* FOOTER =
    "FILE is the reach as JSON (- for standard input): its sections from upstream to\n"
    "downstream, its profiles (discharges) and boundaries; see the README. The CSV has\n"
    "one row per profile and section: profile,section,x,bed,level,depth,critical_level,\n"
    "energy_level,V,Fr,area,top_width,Q_left,Q_channel,Q_right,Sf,friction_loss,\n"
    "eddy_loss,regime,note (m, m/s, m2, m3/s; ft with --units us). The losses are\n"
    "those down to the next section; regime is subcritical, supercritical or critical;\n"
    "note lists the keys of the notices at the section and jump-below / jump-above\n"
    "where a hydraulic jump lies between it and its neighbour. --sections-svg writes\n"
    "DIR/NN-name.svg for each section, NN its number from upstream. A profile that\n"
    "cannot be computed has one row: its name, the section where it stopped, its x,\n"
    "regime error and the error's key as note; the other profiles are written whole.\n"
    "Exit status: 0 done, 1 a profile not computed, 2 bad command line, file or output.";

constexpr std::string_view COLUMNS =
    "profile,section,x,bed,level,depth,critical_level,energy_level,V,Fr,area,top_width,Q_left,Q_channel,Q_right,Sf,"
    "friction_loss,eddy_loss,regime,note";

// Larger than any reach of sections of 100,000 points needs.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;

// How messages name standard input.
constexpr const char* STDIN_NAME = "<stdin>";

std::string readAll(std::istream& in, const std::string& name)
{
    std::string text;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_FILE_BYTES) throw Failure(ErrorKind::ReachFileTooLarge, name);
    }
    if (in.bad()) throw Failure(ErrorKind::InputUnreadable, name);
    return text;
}

std::string readReachText(const std::string& path, std::istream& in)
{
    if (path == "-") return readAll(in, STDIN_NAME);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw Failure(ErrorKind::InputUnreadable, path);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Failure(ErrorKind::InputUnreadable, path);
    return readAll(file, path);
}

nlohmann::ordered_json number(double v)
{
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

// The file of section k's drawing: its number, so that the files sort in
// the reach's order and no two names meet, then its name with anything but
// letters, digits, '-', '_' and '.' made '_'.
std::string sectionFileName(const RiverReach& reach, std::size_t k)
{
    std::string number = std::to_string(k + 1);
    const std::string width = std::to_string(reach.size());
    number.insert(0, width.size() - std::min(width.size(), number.size()), '0');
    std::string name;
    for (char c : reach.name(k)) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    return number + "-" + name + ".svg";
}

// The notices at section k and the jumps beside it, as keys.
std::vector<std::string> noteKeys(const ReachProfile& p, std::size_t k)
{
    std::vector<std::string> keys;
    for (const ReachNote& n : p.notes)
        if (n.section == k) keys.emplace_back(errorKey(n.kind));
    for (const ReachJump& j : p.jumps) {
        if (j.upstream == k) keys.emplace_back("jump-below");
        if (j.downstream == k) keys.emplace_back("jump-above");
    }
    // the structure below that set the level, and how the water passes it: "weir:free"
    for (const ReachStructureFlow& f : p.structures)
        if (f.section == k) keys.push_back(f.structure + ":" + f.flow.regime);
    return keys;
}

void writeCsv(const RiverReach& reach, const std::vector<ReachProfile>& profiles, std::ostream& os)
{
    std::string text;
    text.append(COLUMNS).push_back('\n');
    for (const ReachProfile& p : profiles) {
        // what a failed profile reached is no answer: one row names it, where it stopped and why
        if (!p.ok()) {
            appendCsvField(text, p.name);
            text += ',';
            appendCsvField(text, reach.name(p.errorSection));
            text += ',';
            appendCsvNumber(text, reach.x(p.errorSection));
            text.append(15, ',');
            text += ",error,";
            text += errorKey(p.error);
            text += '\n';
            continue;
        }
        for (std::size_t k = 0; k < p.points.size(); ++k) {
            const ReachPoint& pt = p.points[k];
            appendCsvField(text, p.name);
            text += ',';
            appendCsvField(text, reach.name(k));
            for (double v : {pt.x, pt.bed, pt.level, pt.depth, pt.criticalLevel, pt.energyLevel, pt.V, pt.Fr, pt.area,
                             pt.topWidth, pt.Qleft, pt.Qchannel, pt.Qright, pt.Sf, pt.frictionLoss, pt.eddyLoss}) {
                text += ',';
                appendCsvNumber(text, v);
            }
            text += ',';
            text += flowKindKey(pt.flow);
            text += ',';
            std::string note;
            for (const std::string& key : noteKeys(p, k)) note += (note.empty() ? "" : ";") + key;
            appendCsvField(text, note);
            text += '\n';
        }
        os.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

nlohmann::ordered_json profileJson(const RiverReach& reach, const ReachProfile& p, Language lang, std::string_view unit)
{
    if (!p.ok())
        return {{"name", p.name},
                {"Q", number(p.Q)},
                {"error", std::string(errorKey(p.error))},
                {"section", reach.name(p.errorSection)},
                {"message", reach.errorText(p, lang, unit)},
                {"sections", nlohmann::ordered_json::array()},
                {"jumps", nlohmann::ordered_json::array()},
                {"warnings", nlohmann::ordered_json::array()},
                {"structures", nlohmann::ordered_json::array()}};
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < p.points.size(); ++k) {
        const ReachPoint& pt = p.points[k];
        sections.push_back({{"name", reach.name(k)},
                            {"x", number(pt.x)},
                            {"bed", number(pt.bed)},
                            {"level", number(pt.level)},
                            {"depth", number(pt.depth)},
                            {"criticalLevel", number(pt.criticalLevel)},
                            {"energyLevel", number(pt.energyLevel)},
                            {"V", number(pt.V)},
                            {"Fr", number(pt.Fr)},
                            {"alpha", number(pt.alpha)},
                            {"area", number(pt.area)},
                            {"topWidth", number(pt.topWidth)},
                            {"Q", number(pt.Q)},
                            {"Qleft", number(pt.Qleft)},
                            {"Qchannel", number(pt.Qchannel)},
                            {"Qright", number(pt.Qright)},
                            {"Sf", number(pt.Sf)},
                            {"frictionLoss", number(pt.frictionLoss)},
                            {"eddyLoss", number(pt.eddyLoss)},
                            {"specificForce", number(pt.specificForce)},
                            {"regime", std::string(flowKindKey(pt.flow))},
                            {"notes", noteKeys(p, k)}});
    }
    nlohmann::ordered_json jumps = nlohmann::ordered_json::array();
    for (const ReachJump& j : p.jumps)
        jumps.push_back({{"upstream", reach.name(j.upstream)},
                         {"downstream", reach.name(j.downstream)},
                         {"x", number(j.x)},
                         {"upstreamLevel", number(j.upstreamLevel)},
                         {"downstreamLevel", number(j.downstreamLevel)},
                         {"Fr", number(j.froude)}});
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const ReachNote& n : p.notes)
        warnings.push_back({{"key", std::string(errorKey(n.kind))},
                            {"section", reach.name(n.section)},
                            {"message", reach.noteText(n, lang, unit)}});
    nlohmann::ordered_json structures = nlohmann::ordered_json::array();
    for (const ReachStructureFlow& f : p.structures) {
        warnings.push_back({{"key", std::string(errorKey(ErrorKind::ReachStructureLevelSet))},
                            {"section", reach.name(f.section)},
                            {"message", reach.structureText(f, lang, unit)}});
        nlohmann::ordered_json coefficients = nlohmann::ordered_json::object();
        for (const analysis::NamedValue& v : f.flow.coefficients) coefficients[v.name] = number(v.value);
        structures.push_back({{"section", reach.name(f.section)},
                              {"structure", f.structure},
                              {"regime", f.flow.regime},
                              {"crestElevation", number(f.crestElevation)},
                              {"tailwaterLevel", number(f.tailwaterLevel)},
                              {"head", number(f.flow.head)},
                              {"level", number(f.level)},
                              {"extrapolated", f.flow.extrapolated},
                              {"coefficients", coefficients}});
    }
    return {{"name", p.name},         {"Q", number(p.Q)},           {"sections", sections},
            {"jumps", jumps},         {"warnings", warnings},       {"structures", structures}};
}

void writeJson(const RiverReach& reach, const std::vector<ReachProfile>& profiles, std::ostream& os, Language lang,
               const Units& units)
{
    nlohmann::ordered_json j;
    j["units"] = {{"length", std::string(units.length)}, {"discharge", std::string(units.discharge)}};
    j["g"] = reach.input().g;
    j["regime"] = std::string(reachRegimeKey(reach.input().regime));
    j["friction"] = std::string(frictionAverageKey(reach.input().friction));
    j["profiles"] = nlohmann::ordered_json::array();
    for (const ReachProfile& p : profiles) j["profiles"].push_back(profileJson(reach, p, lang, units.length));
    os << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// The readable account on standard error.
std::string summaryText(const RiverReach& reach, const std::vector<ReachProfile>& profiles, Language lang,
                        const Units& units)
{
    const bool zh = lang == Language::Chinese;
    const std::string m = " " + std::string(units.length);
    std::string s;
    for (const ReachProfile& p : profiles) {
        if (!p.ok()) continue;  // told on its own line
        int counts[3] = {0, 0, 0};
        for (const ReachPoint& pt : p.points) ++counts[static_cast<int>(pt.flow)];
        s += zh ? "水面线 " : "profile ";
        s += p.name + " (Q = " + formatResult(p.Q) + " " + std::string(units.discharge) + ")";
        s += zh ? "：" : ": ";
        s += zh ? std::to_string(p.points.size()) + " 个断面，缓流 " + std::to_string(counts[0]) + "，急流 " +
                      std::to_string(counts[1]) + "，临界 " + std::to_string(counts[2])
                : std::to_string(p.points.size()) + " sections, " + std::to_string(counts[0]) + " subcritical, " +
                      std::to_string(counts[1]) + " supercritical, " + std::to_string(counts[2]) + " critical";
        if (!p.points.empty()) {
            s += zh ? "；水位 " : "; level ";
            s += formatResult(p.points.front().level) + " -> " + formatResult(p.points.back().level) + m;
        }
        s += '\n';
        for (const ReachJump& j : p.jumps) {
            s += zh ? "  水跃位于断面 " + reach.name(j.upstream) + " 与 " + reach.name(j.downstream) + " 之间，约 x = "
                    : "  hydraulic jump between " + reach.name(j.upstream) + " and " + reach.name(j.downstream) +
                          ", about x = ";
            s += formatResult(j.x) + m + (zh ? "：水位 " : ": level ") + formatResult(j.upstreamLevel) + " -> " +
                 formatResult(j.downstreamLevel) + m + '\n';
        }
        for (const ReachNote& n : p.notes) s += "  " + reach.noteText(n, lang, units.length) + '\n';
        for (const ReachStructureFlow& f : p.structures) s += "  " + reach.structureText(f, lang, units.length) + '\n';
    }
    return s;
}

}  // namespace

ReachCommand::ReachCommand(CLI::App& app)
{
    sub_ = app.add_subcommand("reach", "water levels along a river reach of surveyed sections (standard step)");
    sub_->footer(FOOTER);
    sub_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub_->add_option("FILE", file_, "the reach file, JSON (- for standard input)")->required();
    sub_->add_flag("--json", json_, "print JSON instead of CSV");
    outputOption_ = sub_->add_option("--output", output_, "write the results to this file instead (- for standard output)");
    svgOption_ = sub_->add_option("--svg", svg_,
                                  "also draw the longitudinal profile of every discharge to this SVG file (- for "
                                  "standard output)");
    sectionsSvgOption_ = sub_->add_option("--sections-svg", sectionsSvg_,
                                          "also draw every cross-section with its levels, one SVG file per section "
                                          "in this directory (made if missing)");
    sub_->add_option("--units", units_, "si (default): m, m3/s, g = 9.8 m/s2; us: ft, ft3/s, g = 32.174 ft/s2, Manning's 1.486")
        ->check(CLI::IsMember({"si", "us"}, CLI::ignore_case));
}

int ReachCommand::run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const
{
    const bool toFile = outputOption_->count() != 0, drawn = svgOption_->count() != 0,
               sectionsDrawn = sectionsSvgOption_->count() != 0;
    for (const CLI::Option* option : {outputOption_, svgOption_, sectionsSvgOption_})
        if (option->count() != 0 && (option == outputOption_ ? output_ : option == svgOption_ ? svg_ : sectionsSvg_).empty())
            throw Failure(ErrorKind::EmptyFileName, option->get_name());
    // the drawing may take standard output only when the table goes to a file
    if (drawn && svg_ == "-" && (!toFile || output_ == "-")) throw Failure(ErrorKind::StandardOutputShared, "--svg -");
    // no output over the reach file or over another output, before the file is even read
    std::vector<NamedFile> files;
    if (toFile) files.push_back({"--output", output_, false});
    else files.push_back({STDOUT_NAME, "-", false});
    if (drawn) files.push_back({"--svg", svg_, false});
    if (sectionsDrawn) files.push_back({"--sections-svg", sectionsSvg_, false});
    files.push_back({"FILE", file_, true});
    checkFilesDistinct(files);

    std::string key = units_;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Units& units = key == "us" ? US_UNITS : SI_UNITS;
    const std::string text = readReachText(file_, in);
    std::variant<ReachInput, ReachProblem> read = readReachJson(text, units);
    if (const ReachProblem* problem = std::get_if<ReachProblem>(&read)) {
        err << problem->message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    ReachInput& input = std::get<ReachInput>(read);
    if (const std::optional<ReachProblem> problem = checkReach(input)) {
        err << problem->message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    const RiverReach reach(std::move(input));
    // and no drawing of a section over any of them
    if (sectionsDrawn) {
        const std::string dir = sectionsSvg_ + (sectionsSvg_.ends_with('/') ? "" : "/");
        for (std::size_t k = 0; k < reach.size(); ++k)
            files.push_back({"--sections-svg", dir + sectionFileName(reach, k), false});
        checkFilesDistinct(files);
    }
    const std::vector<ReachProfile> profiles = reach.solveAll();

    // the drawings made and every target opened first, so that nothing is
    // written unless all of it can be
    ReachSvgOptions options;
    options.lang = lang;
    options.lengthUnit = std::string(units.length);
    std::string profileDrawing;
    if (drawn) profileDrawing = drawing([&] { return reachProfileSvg(reach, profiles, options); });
    std::vector<std::string> sectionDrawings;
    if (sectionsDrawn)
        for (std::size_t k = 0; k < reach.size(); ++k)
            sectionDrawings.push_back(drawing([&] { return reachSectionSvg(reach, k, profiles, options); }));
    RunOutputs outputs(out);
    OutputDirectory* sectionsTarget = sectionsDrawn ? &outputs.addDirectory(sectionsSvg_) : nullptr;
    Output* drawingTarget = drawn ? &outputs.add(svg_) : nullptr;
    Output& target = outputs.add(toFile ? output_ : "-");
    // the table last, so that a reader of a stream sees it only when the rest is written
    for (std::size_t k = 0; k < sectionDrawings.size(); ++k)
        sectionsTarget->write(sectionFileName(reach, k), sectionDrawings[k]);
    if (drawingTarget) drawingTarget->stream() << profileDrawing;
    if (json_) writeJson(reach, profiles, target.stream(), lang, units);
    else writeCsv(reach, profiles, target.stream());

    // a profile that failed is named with its discharge as typed (1e-20, not 0.0000); the
    // others are written all the same
    bool failed = false;
    for (const ReachProfile& p : profiles) {
        if (p.ok()) continue;
        err << errorText(ErrorKind::ReachProfileNotComputed, lang,
                         {p.name, sixDigits(p.Q) + " " + std::string(units.discharge),
                          reach.errorText(p, lang, units.length)})
            << '\n';
        failed = true;
    }
    err << summaryText(reach, profiles, lang, units);
    outputs.commit();
    return failed ? EXIT_NOT_COMPUTED : EXIT_DONE;
}

}  // namespace velmora::cli
