#include <cmath>

#include "python/binding.h"
#include "io/model.h"

namespace velmora::python {

std::string numberText(double v)
{
    return py::str(py::float_(v));
}

Model modelFrom(const std::string& geometry, const std::string& units, std::optional<double> g,
                const std::string& method)
{
    Model m;
    const std::optional<Geometry> named = io::geometryNamed(geometry);
    if (!named) refuse(ErrorKind::UnknownGeometry, geometry);
    m.geometry = *named;
    const std::optional<Method> how = io::methodNamed(method);
    if (!how) refuse(ErrorKind::UnknownMethod, method);
    m.method = *how;
    m.units = io::unitsNamed(units);
    if (!m.units) invalid("units must be \"si\" or \"us\", not \"" + units + "\"");
    m.g = m.units->gravity;
    if (g) {
        if (!(*g > 0) || !std::isfinite(*g)) refuse(ErrorKind::InvalidGravity, numberText(*g));
        m.g = *g;
    }
    return m;
}

}  // namespace velmora::python
