#include "cli/unsteady_command.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "analysis/core/units.h"
#include "analysis/text/unsteady_text.h"
#include "analysis/unsteady/unsteady.h"
#include "cli/app.h"
#include "io/output_file.h"
#include "engine/text_number.h"
#include "io/failure.h"
#include "io/unsteady_file.h"
#include "io/unsteady_netcdf.h"
#include "render/unsteady_svg.h"
#include "cli/drawing.h"

namespace velmora::cli {
namespace {

constexpr const char* FOOTER =
    "FILE is the run as JSON (- for standard input): the channel or river, the initial\n"
    "state, the boundaries, the duration and what to keep; see the README. The summary\n"
    "gives the peak discharge and level at each station with their times, the front's\n"
    "arrival and the volume balance; --json prints the kept profiles, the station\n"
    "hydrographs, the envelope of maxima and the volume balance instead. --output\n"
    "FILE.nc writes NetCDF-4 (CF conventions: time, x, depth, level, discharge, the\n"
    "envelope and the station hydrographs); any other --output takes what standard\n"
    "output would. A file written is whole or not there: Ctrl-C leaves none.\n"
    "Exit status: 0 done, 2 bad command line, file or output.";

constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;

std::optional<std::string> slurp(std::istream& in)
{
    std::string text;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_FILE_BYTES) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return text;
}

std::optional<std::string> readPath(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    return slurp(f);
}

nlohmann::ordered_json number(double v)
{
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json numbers(const std::vector<double>& v)
{
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (double x : v) a.push_back(number(x));
    return a;
}

void writeJson(const UnsteadyCase& c, const UnsteadyResult& r, std::ostream& out)
{
    using J = nlohmann::ordered_json;
    J j;
    J times = J::array();
    for (const UnsteadyProfile& p : r.profiles)
        times.push_back(J{{"t", p.t}, {"x", numbers(r.x)}, {"h", numbers(p.h)}, {"level", numbers(p.level)}, {"Q", numbers(p.Q)}});
    j["times"] = std::move(times);
    J stations = J::array();
    for (const UnsteadyStation& s : r.stations)
        stations.push_back(J{{"x", s.x}, {"t", numbers(s.t)}, {"h", numbers(s.h)}, {"level", numbers(s.level)}, {"Q", numbers(s.Q)}});
    j["stations"] = std::move(stations);
    j["max"] = J{{"x", numbers(r.x)}, {"level", numbers(r.maxLevel)}, {"Q", numbers(r.maxQ)},
                 {"t_level", numbers(r.tMaxLevel)}, {"t_arrival", numbers(r.tArrival)}};
    j["volume"] = J{{"initial", r.volume.initial}, {"inflow", r.volume.inflow}, {"outflow", r.volume.outflow},
                    {"final", r.volume.final}, {"error", r.volume.error()}};
    j["bed"] = numbers(r.bed);
    if (const auto breach = ritterBreach(c)) j["dam_break"] = J{{"x0", c.damX}, {"ritter_peak_Q", breach->peakDischarge()}};
    out << j.dump(1) << '\n';
}

std::string summary(const UnsteadyCase& c, const UnsteadyResult& r, Language lang, const Units& units)
{
    return unsteadySummary(r, c.input.arrivalRise, ritterBreach(c), lang, units);
}

}  // namespace

UnsteadyCommand::UnsteadyCommand(CLI::App& app)
{
    sub_ = app.add_subcommand("unsteady", "a flood routed or a dam broken along a channel or river (unsteady flow)");
    sub_->footer(FOOTER);
    sub_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub_->add_option("FILE", file_, "the run, JSON (- for standard input)")->required();
    sub_->add_flag("--json", json_, "print the results as JSON instead of the summary");
    svgOption_ = sub_->add_option("--svg", svg_,
                                  "also draw the envelope of the highest levels with the bed and the hydrographs "
                                  "at the stations to this SVG file (- for standard output)");
    outputOption_ = sub_->add_option("--output", output_,
                                     "write the results to this file instead: NetCDF-4 when its name ends in .nc (- for "
                                     "standard output)");
    sub_->add_option("--units", units_, "si (default): m, m3/s, g = 9.8 m/s2; us: ft, ft3/s, g = 32.174 ft/s2, Manning's 1.486")
        ->check(CLI::IsMember({"si", "us"}, CLI::ignore_case));
}

int UnsteadyCommand::run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const
{
    if (outputOption_->count() != 0 && output_.empty()) throw Failure(ErrorKind::EmptyFileName, outputOption_->get_name());
    std::string key = units_;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Units& units = key == "us" ? US_UNITS : SI_UNITS;
    std::optional<std::string> text = file_ == "-" ? slurp(in) : readPath(file_);
    if (!text) throw Failure(ErrorKind::InputUnreadable, file_ == "-" ? std::string("<stdin>") : file_);
    // a river file is found beside the run's file
    const std::filesystem::path base = file_ == "-" ? std::filesystem::path() : std::filesystem::path(file_).parent_path();
    auto read = readUnsteadyJson(*text, units, [&](const std::string& p) {
        std::filesystem::path path(p);
        if (path.is_relative()) path = base / path;
        return readPath(path.string());
    });
    if (const auto* problem = std::get_if<UnsteadyProblem>(&read)) {
        err << problem->message(lang) << '\n';
        return EXIT_BAD_INPUT;
    }
    UnsteadyCase& c = std::get<UnsteadyCase>(read);
    if (c.steadyQ) settleSteady(c.input, *c.steadyQ);

    if (svgOption_->count() != 0 && svg_.empty()) throw Failure(ErrorKind::EmptyFileName, svgOption_->get_name());
    // the drawing may take standard output only when the results go to a file
    if (svgOption_->count() != 0 && svg_ == "-" && (outputOption_->count() == 0 || output_ == "-"))
        throw Failure(ErrorKind::StandardOutputShared, "--svg -");
    // the targets opened before the run, so that an unwritable one costs nothing
    Output target(outputOption_->count() != 0 ? output_ : "-", out, STDOUT_NAME);
    std::unique_ptr<Output> drawingTarget;
    if (svgOption_->count() != 0) drawingTarget = std::make_unique<Output>(svg_, out, STDOUT_NAME);

    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    int shown = -1;
    auto progress = [&](double f) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed < 1.0) return true;
        const int pct = static_cast<int>(f * 100);
        if (pct != shown) {
            shown = pct;
            const int bar = pct * 40 / 100;
            err << '\r' << '[' << std::string(static_cast<std::size_t>(bar), '#')
                << std::string(static_cast<std::size_t>(40 - bar), ' ') << "] " << pct << '%' << std::flush;
            drawn = true;
        }
        return true;
    };
    const UnsteadyResult r = runUnsteady(c.input, progress);
    if (drawn) err << '\r' << std::string(48, ' ') << '\r' << std::flush;

    const bool netcdf = outputOption_->count() != 0 && output_.size() > 3 &&
                        output_.compare(output_.size() - 3, 3, ".nc") == 0;
    if (netcdf) {
        std::string bytes;
        try {
            bytes = unsteadyNetcdf(r, units);
        } catch (const std::runtime_error&) {
            throw Failure(ErrorKind::OutputUnwritable, output_);
        }
        target.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (json_) writeJson(c, r, out);
        else out << summary(c, r, lang, units);
    } else if (json_) {
        writeJson(c, r, target.stream());
    } else {
        target.stream() << summary(c, r, lang, units);
    }
    if (drawingTarget)
        drawingTarget->stream() << drawing([&] { return unsteadySvg(r, lang, units.length, units.discharge); });
    target.finish();
    if (drawingTarget) drawingTarget->finish();
    target.publish();
    if (drawingTarget) drawingTarget->publish();
    return 0;
}

}  // namespace velmora::cli
