#include "cli/case_options.h"

#include "cli/exit_status.h"
#include "io/failure.h"

namespace velmora::cli {
namespace {

const std::array<const char*, INPUT_COUNT> INPUT_HELP{
    "discharge Q, m3/s",
    "roughness n",
    "bottom width, parabola coefficient or radius F, m",
    "bed slope i",
    "side-slope coefficient m",
    "U section: central angle theta0 of the bottom arc, degrees",
};
constexpr const char* SECTION_HELP =
    "rect, trapezoid, triangle, parabola, u, circle, or code 1 to 6; surveyed (with --points)";
constexpr const char* ALPHA_HELP = "kinetic-energy coefficient: 1, 1.05 (default) or 1.1";

}  // namespace

std::vector<CLI::Option*> addCaseOptions(CLI::App& app, CaseOptions& o, std::initializer_list<Input> leftOut)
{
    std::vector<CLI::Option*> added{app.add_option("--section", o.section, SECTION_HELP)};
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) {
        bool skip = false;
        for (Input l : leftOut) skip = skip || l == static_cast<Input>(v);
        if (!skip) added.push_back(app.add_option("--" + std::string(INPUT_NAMES[v]), o.values[v], INPUT_HELP[v]));
    }
    added.push_back(app.add_option("--alpha", o.alpha, ALPHA_HELP));
    added.push_back(app.add_option("--points", o.points,
                                   "surveyed section: CSV file with columns station,elevation[,n], left to right, "
                                   "m (ft with --units us)"));
    added.push_back(app.add_option("--banks", o.banks, "surveyed section: bank stations L,R that divide it, m"));
    return added;
}

void checkSectionOptions(const CLI::App& app, bool surveyed)
{
    const auto counted = [&](const char* name) {
        const CLI::Option* opt = app.get_option_no_throw(name);
        return opt && opt->count() != 0;
    };
    static constexpr std::array<const char*, 3> SHAPE_ONLY{"--F", "--m", "--theta0"};
    static constexpr std::array<const char*, 2> SURVEY_ONLY{"--points", "--banks"};
    for (const char* name : SHAPE_ONLY)
        if (surveyed && counted(name)) throw Failure(ErrorKind::SurveyOptionNotApplicable, name);
    for (const char* name : SURVEY_ONLY)
        if (!surveyed && counted(name)) throw Failure(ErrorKind::SurveyOptionNotApplicable, name);
}

int statusFor(ErrorKind kind)
{
    return kind == ErrorKind::UnknownSection || kind == ErrorKind::MissingSection ? EXIT_BAD_INPUT
                                                                                  : EXIT_NOT_COMPUTED;
}

}  // namespace velmora::cli
