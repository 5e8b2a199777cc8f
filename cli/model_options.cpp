#include "cli/model_options.h"

#include "io/typed_names.h"

namespace velmora::cli {

std::vector<CLI::Option*> addModelOptions(CLI::App& app, ModelOptions& o)
{
    return {
        app.add_option("--geometry", o.geometry,
                       "classic (default): the calculator's formulas, the parabola's perimeter by its series; "
                       "exact: the parabola's exact arc length and pi to full precision in circle and U sections")
            ->check(CLI::IsMember({"classic", "exact"}, trimmedName, CLI::ignore_case)),
        app.add_option("--units", o.units,
                       "si (default): m, m3/s, g = 9.8 m/s2; us: ft, ft3/s, g = 32.174 ft/s2, Manning's 1.486")
            ->check(CLI::IsMember({"si", "us"}, trimmedName, CLI::ignore_case)),
        app.add_option("--g", o.g, "gravitational acceleration in the units' length per s2 (default 9.8 or 32.174)"),
        app.add_option("--method", o.method,
                       "classic (default): the calculator's iterations, which stop once a step is below 1e-5; "
                       "converged: every depth the root of its equation to the last few binary digits")
            ->check(CLI::IsMember({"classic", "converged"}, trimmedName, CLI::ignore_case)),
    };
}

}  // namespace velmora::cli
