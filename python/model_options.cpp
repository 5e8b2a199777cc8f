#include <cmath>
#include <string>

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

std::size_t threadLimit(int threads)
{
    if (threads < 0 || threads > MAX_THREADS)
        invalid("threads must be 1 to " + std::to_string(MAX_THREADS) + ", or None for every core, not " +
                std::to_string(threads));
    return static_cast<std::size_t>(threads);
}

}  // namespace velmora::python
