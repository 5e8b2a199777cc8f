#include <cmath>

#include "binding.h"
#include "input_texts.h"
#include "model.h"
#include "typed_names.h"

namespace velmora::python {

std::string numberText(double v)
{
    return py::str(py::float_(v));
}

Model modelFrom(const std::string& geometry, const std::string& units, std::optional<double> g,
                const std::string& method)
{
    Model m;
    const std::optional<Geometry> named = cli::geometryNamed(geometry);
    if (!named) refuse(ErrorKind::UnknownGeometry, geometry);
    m.geometry = *named;
    const std::optional<Method> how = cli::methodNamed(method);
    if (!how) refuse(ErrorKind::UnknownMethod, method);
    m.method = *how;
    const std::string_view key = trimmedText(units);
    if (cli::sameWord(key, "us")) m.units = &US_UNITS;
    else if (!cli::sameWord(key, "si")) invalid("units must be \"si\" or \"us\", not \"" + units + "\"");
    m.g = m.units->gravity;
    if (g) {
        if (!(*g > 0) || !std::isfinite(*g)) refuse(ErrorKind::InvalidGravity, numberText(*g));
        m.g = *g;
    }
    return m;
}

}  // namespace velmora::python
