#include "cli/table_command.h"

#include <optional>
#include <vector>

#include "analysis/core/input_texts.h"
#include "cli/app.h"
#include "cli/model_options.h"
#include "cli/path_options.h"
#include "cli/rating_table.h"
#include "cli/surveyed_case.h"
#include "engine/text_number.h"
#include "io/failure.h"
#include "io/typed_names.h"

namespace velmora::cli {
namespace {

constexpr const char* TABLE_FOOTER =
    "Prints the CSV columns Q,h0,hk,V,Fr,status,message: discharge m3/s, normal and\n"
    "critical depth m, velocity m/s and Froude number at h0. A row the engine cannot\n"
    "compute has status error and the message; the table goes on.";

}  // namespace

TableCommand::TableCommand(CLI::App& app)
{
    Options& t = t_;
    sub_ = app.add_subcommand("table", "a rating table over a range of discharges or normal depths");
    sub_->footer(TABLE_FOOTER);
    sub_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    addCaseOptions(*sub_, t, {Input::Q})[0]->required();
    qFrom_ = sub_->add_option("--Q-from", t.qFrom, "first discharge, m3/s");
    auto* qTo = sub_->add_option("--Q-to", t.qTo, "last discharge, m3/s");
    depthFrom_ = sub_->add_option("--depth-from", t.depthFrom, "first normal depth, m (instead of discharges)");
    auto* depthTo = sub_->add_option("--depth-to", t.depthTo, "last normal depth, m");
    qFrom_->needs(qTo);
    qTo->needs(qFrom_);
    depthFrom_->needs(depthTo);
    depthTo->needs(depthFrom_);
    sub_->add_option("--steps", t.steps, "equal steps from first to last; the table has steps + 1 rows")
        ->transform(trimmedName)
        ->check(CLI::Range(0, MAX_RATING_STEPS))
        ->capture_default_str();
    output_ = sub_->add_option("--output", t.output, "write the table to this file instead (- for standard output)");
    svg_ = sub_->add_option("--svg", t.svg, "also draw the rating curves to this SVG file (- for standard output)");
    addModelOptions(*sub_, t.model);
}

void TableCommand::check() const
{
    if (qFrom_->count() == 0 && depthFrom_->count() == 0) throw CLI::RequiredError("--Q-from or --depth-from");
    if (qFrom_->count() != 0 && depthFrom_->count() != 0)
        throw CLI::ExcludesError("--depth-from excludes --Q-from", CLI::ExitCodes::ExcludesError);
}

int TableCommand::run(std::istream&, std::ostream& out, std::ostream& err, Language lang) const
{
    const Options& t = t_;
    Model model;
    std::string detail;
    if (ErrorKind e = readModel(t.model, model, detail); e != ErrorKind::None) {
        err << errorText(e, lang, detail) << '\n';
        return statusFor(e);
    }
    const PathOption drawing{svg_, t.svg}, csv{output_, t.output};
    checkPaths({drawing, csv}, !csv.given() || csv.standard(), &drawing);
    checkDistinct({csv, drawing}, !csv.given(), {{sub_->get_option("--points"), t.points}});
    // A surveyed section takes --points and --banks and not the dimensions
    // of the six shapes.
    const bool surveyed = isSurveyed(t.section);
    checkSectionOptions(*sub_, surveyed);
    if (surveyed)
        return runSurveyedTable({t.points, t.values[Input::I], t.values[Input::N], t.alpha, t.banks, t.qFrom, t.qTo,
                                 t.depthFrom, t.depthTo, t.steps, t.output, t.svg, model.g, model.units},
                                out, err, lang);
    return runTable(model, out, err, lang);
}

int TableCommand::runTable(const Model& model, std::ostream& out, std::ostream& err, Language lang) const
{
    const Options& t = t_;
    CaseResult r;
    readCase(t.input(), r);
    if (!r.ok()) {
        err << r.message(lang) << '\n';
        return statusFor(r.error);
    }
    const bool byDepth = !t.depthFrom.empty();
    const std::optional<double> from = typedNumber(byDepth ? t.depthFrom : t.qFrom);
    const std::optional<double> to = typedNumber(byDepth ? t.depthTo : t.qTo);
    if (!from || !to) {
        const ErrorKind e = byDepth ? ErrorKind::UnreadableDepth : ErrorKind::UnreadableDischarge;
        err << errorText(e, lang) << '\n';
        return statusFor(e);
    }
    const std::vector<RatingRow> rows = ratingTable(r.state, model, byDepth, *from, *to, t.steps);
    // the command line has refused an empty file name given on purpose
    writeRatingOutputs(rows, t.output, t.svg, out, lang, *model.units);
    return EXIT_DONE;
}

}  // namespace velmora::cli
