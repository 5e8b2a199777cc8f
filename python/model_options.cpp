#include <cmath>
#include <string>

#include "python/binding.h"
#include "io/model.h"
#include "version.h"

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

py::object pickledState(const py::tuple& items)
{
    py::list all;
    all.append(std::string(VERSION));
    for (const py::handle item : items) all.append(item);
    return py::tuple(all);
}

py::tuple stateItems(const py::object& state, std::size_t count, const char* what)
{
    const std::string notOne = std::string("this is not the pickled state of a ") + what;
    if (!py::isinstance<py::tuple>(state)) invalid(notOne);
    const auto all = state.cast<py::tuple>();
    if (all.size() == 0 || !py::isinstance<py::str>(all[0])) invalid(notOne);
    const auto version = all[0].cast<std::string>();
    if (version != VERSION)
        invalid("the " + std::string(what) + " was pickled by velmora " + version + " and this is velmora " +
                std::string(VERSION) + ": install the same version on the client and every worker, so that "
                "the answers are the same to the bit");
    if (all.size() != count + 1) invalid(notOne);
    py::list items;
    for (std::size_t k = 1; k < all.size(); ++k) items.append(all[k]);
    return py::tuple(items);
}

std::size_t threadLimit(int threads)
{
    if (threads < 0 || threads > MAX_THREADS)
        invalid("threads must be 1 to " + std::to_string(MAX_THREADS) + ", or None for every core, not " +
                std::to_string(threads));
    return static_cast<std::size_t>(threads);
}

}  // namespace velmora::python
