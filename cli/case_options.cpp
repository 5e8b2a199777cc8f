#include "case_options.h"

#include "app.h"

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
                                   "surveyed section: CSV file with columns station,elevation[,n], left to right"));
    added.push_back(app.add_option("--banks", o.banks, "surveyed section: bank stations L,R that divide it, m"));
    return added;
}

int statusFor(ErrorKind kind)
{
    return kind == ErrorKind::UnknownSection || kind == ErrorKind::MissingSection ? EXIT_BAD_INPUT
                                                                                  : EXIT_NOT_COMPUTED;
}

}  // namespace velmora::cli
