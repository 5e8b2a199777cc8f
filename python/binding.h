// What the compiled files of the Python module share: argument errors as
// ValueError with the catalogue's text, columns of channels, the threaded
// loop and the model options.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/channel/channel_model.h"
#include "engine/errors.h"
#include "analysis/channel/rating.h"

namespace velmora::python {

namespace py = pybind11;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Codes = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;

// ValueError with the catalogue's message for kind.
[[noreturn]] inline void refuse(ErrorKind kind, const std::string& detail = {})
{
    throw py::value_error(errorText(kind, Language::English, detail));
}

[[noreturn]] inline void invalid(const std::string& detail)
{
    refuse(ErrorKind::InvalidArgument, detail);
}

// A number as Python's repr shows it, for the details of messages.
std::string numberText(double v);

// The model of --geometry, --units, --g and --method: geometry "classic" or
// "exact", units "si" or "us" (any case), g a positive number or none for the
// units', method "classic" or "converged" (any case).
Model modelFrom(const std::string& geometry, const std::string& units, std::optional<double> g,
                const std::string& method = "classic");

// One argument over the channels: a single value for all, or one each.
template <typename T>
class Column {
public:
    Column(const py::array_t<T, py::array::c_style | py::array::forcecast>& a, std::size_t count, const char* name)
        : data_(a.data()), single_(a.size() == 1)
    {
        if (!single_ && static_cast<std::size_t>(a.size()) != count)
            invalid(std::string(name) + " has " + std::to_string(a.size()) + " values for " + std::to_string(count) +
                    " channels");
    }
    T operator[](std::size_t k) const { return single_ ? data_[0] : data_[k]; }

private:
    const T* data_;
    bool single_;
};

// The most threads a loop may take: 0 (the caller gave none) for one per
// core; a count below 1 or above MAX_THREADS raises ValueError.
inline constexpr int MAX_THREADS = 1024;
std::size_t threadLimit(int threads);

// A pickled object's state: this module's version, then the object's own
// items. stateItems gives those items of a state written by this version,
// and raises ValueError (InvalidArgument, naming the cause) for another
// version's, whose answers could differ, and for anything that is not such
// a state of `what`.
py::object pickledState(const py::tuple& items);
py::tuple stateItems(const py::object& state, std::size_t count, const char* what);

// Runs body(begin, end) over [0, count) on up to `threads` threads (0: one
// per core), the calling one among them; small counts stay on the calling
// thread. The work is handed out in chunks of whole PARALLEL_CHUNKs, each to the
// first thread free, since the elements of one array can cost very unequal
// times (a root search that ends at once beside one that does not), and a
// fixed split would leave a thread idle while another still has work. Each
// element is computed on its own, so results do not depend on which thread
// took it or how many threads there were. What body throws on any thread is
// thrown again on the calling one, and the threads take no further chunk.
inline constexpr std::size_t PARALLEL_CHUNK = 1024;  // a whole number of the converged searches' blocks

template <typename Body>
void parallelFor(std::size_t count, std::size_t threads, Body body)
{
    constexpr std::size_t MIN_PER_THREAD = 4096;
    const std::size_t cores = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    threads = std::clamp<std::size_t>(count / MIN_PER_THREAD, 1, cores);
    if (threads == 1) {
        body(std::size_t{0}, count);
        return;
    }
    // About sixteen chunks a thread: enough to even out unequal rows, and
    // each long enough that the threads write far apart in the outputs
    // (neighbouring small chunks fault in and share the same pages and
    // cache lines, which made a cheap row dearer on two threads than on one)
    const std::size_t chunk = PARALLEL_CHUNK * std::max<std::size_t>(1, count / (threads * 16 * PARALLEL_CHUNK));
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> errors(threads);
    const auto run = [&](std::size_t t) {
        try {
            for (;;) {
                const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
                if (begin >= count) return;
                body(begin, std::min(begin + chunk, count));
            }
        } catch (...) {
            errors[t] = std::current_exception();
            next.store(count, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> helpers;
    // where the system gives no more threads, those started and the calling
    // one share the work (left to unwind, the threads already started would
    // end the process)
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run, t);
    } catch (const std::system_error&) {
    }
    run(0);
    for (std::thread& h : helpers) h.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

// On one thread per core.
template <typename Body>
void parallelFor(std::size_t count, Body body)
{
    parallelFor(count, 0, std::move(body));
}

template <typename T>
py::array_t<T> output(std::size_t count)
{
    return py::array_t<T>(static_cast<py::ssize_t>(count));
}

// N arrays of count doubles, each with its name: made with the interpreter
// lock held, filled a row at a time without it (rows on different threads
// touch different elements), then put into a dict by name.
template <std::size_t N>
class NamedArrays {
public:
    NamedArrays(const std::array<const char*, N>& names, std::size_t count) : names_(names)
    {
        for (std::size_t f = 0; f < N; ++f) {
            arrays_.push_back(output<double>(count));
            data_[f] = arrays_.back().mutable_data();
        }
    }
    void set(std::size_t row, const std::array<double, N>& values)
    {
        for (std::size_t f = 0; f < N; ++f) data_[f][row] = values[f];
    }
    void setNone(std::size_t row)
    {
        for (double* d : data_) d[row] = NaN;
    }
    void addTo(py::dict& d) const
    {
        for (std::size_t f = 0; f < N; ++f) d[names_[f]] = arrays_[f];
    }

private:
    std::array<const char*, N> names_;
    std::vector<py::array_t<double>> arrays_;
    std::array<double*, N> data_{};
};

// A rating table's columns Q, h0, hk, V, Fr and error: made with the
// interpreter lock held, filled a row at a time without it, then a dict.
class RatingColumns {
public:
    explicit RatingColumns(std::size_t count);
    void set(std::size_t row, const RatingRow& r);
    py::dict dict() const;

private:
    NamedArrays<5> values_;
    py::array_t<std::int32_t> error_;
    std::int32_t* errorData_;
};

// A rating table's rows as a dict of arrays: Q, h0, hk, V, Fr and error.
py::dict ratingArrays(const std::vector<RatingRow>& rows);

// The texts of many rows as Python strings, each distinct text made once:
// the rows of an array mostly share a few (a regime, no message), and the
// strings are made with the interpreter lock held, on one thread.
class TextObjects {
public:
    py::object operator()(const std::string& text);

private:
    std::unordered_map<std::string, py::object> made_;
};

// A list of count texts, text(k) the k-th.
template <typename Text>
py::list textList(std::size_t count, Text text)
{
    TextObjects objects;
    py::list list(count);
    for (std::size_t k = 0; k < count; ++k) list[k] = objects(text(k));
    return list;
}

// The module's parts defined in their own files.
void defineSurveyed(py::module_& mod);
void defineProfile(py::module_& mod);
void defineReach(py::module_& mod);
void defineUnsteady(py::module_& mod);
void defineCulvert(py::module_& mod);
void defineStructures(py::module_& mod);

}  // namespace velmora::python
