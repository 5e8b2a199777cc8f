// A water-surface profile end to end: the command line parsed, the channel
// solved, both branches integrated, the jump placed and every station
// written as CSV, here to a stream that discards it. A 10 km reach printed
// every metre (10,001 stations), a gate upstream and a weir downstream, for
// each of the six sections; and the same reach at 500,001 stations, to show
// that memory grows with the output only.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/app.h"

namespace {

// Counts what is written and keeps nothing.
class NullBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int overflow(int c) override
    {
        ++bytes;
        return c;
    }
};

struct Reach {
    const char* name;
    std::vector<std::string> section;
    const char* upstream;
    const char* downstream;
};

// Mild channels of similar size; the gate opening and the weir depth set
// below and above their critical and normal depths.
const Reach reaches[] = {
    {"rect", {"--section", "rect", "--Q", "10", "--n", "0.014", "--F", "3", "--i", "0.001"}, "0.3", "2.5"},
    {"trapezoid", {"--section", "trapezoid", "--Q", "10", "--n", "0.014", "--F", "2", "--m", "1.5", "--i", "0.001"},
     "0.3", "2"},
    {"triangle", {"--section", "triangle", "--Q", "2", "--n", "0.014", "--m", "1", "--i", "0.001"}, "0.4", "1.8"},
    {"parabola", {"--section", "parabola", "--Q", "2", "--n", "0.014", "--F", "0.5", "--i", "0.001"}, "0.3", "1.8"},
    {"u", {"--section", "u", "--Q", "2", "--n", "0.014", "--F", "1", "--theta0", "180", "--i", "0.001"}, "0.2",
     "1.5"},
    {"circle", {"--section", "circle", "--Q", "1", "--n", "0.013", "--F", "1", "--i", "0.001"}, "0.2", "1.6"},
};

int runProfile(const Reach& r, const char* step, NullBuffer& sink)
{
    std::vector<std::string> args{"velmora-calc", "profile"};
    args.insert(args.end(), r.section.begin(), r.section.end());
    for (const char* a : {"--length", "10000", "--step", step, "--upstream-depth", r.upstream,
                          "--downstream-depth", r.downstream})
        args.emplace_back(a);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ostream out(&sink);
    std::ostringstream err;
    return velmora::cli::runApp(static_cast<int>(argv.size()), argv.data(), in, out, err);
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The goal: at most 5 ms.
void BM_Profile10kmEveryMetre(benchmark::State& state)
{
    const Reach& r = reaches[state.range(0)];
    state.SetLabel(r.name);
    NullBuffer sink;
    for (auto _ : state) {
        sink.bytes = 0;
        if (runProfile(r, "1", sink) != 0) state.SkipWithError("profile failed");
    }
    state.counters["bytes"] = static_cast<double>(sink.bytes);
}
BENCHMARK(BM_Profile10kmEveryMetre)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Fifty times the stations: time grows with the rows written, the peak
// memory of the process does not.
void BM_Profile10kmEveryTwoCentimetres(benchmark::State& state)
{
    const Reach& r = reaches[1];
    NullBuffer sink;
    const long before = peakKilobytes();
    for (auto _ : state) {
        sink.bytes = 0;
        if (runProfile(r, "0.02", sink) != 0) state.SkipWithError("profile failed");
    }
    state.counters["bytes"] = static_cast<double>(sink.bytes);
    state.counters["peak_rss_kB"] = static_cast<double>(peakKilobytes());
    state.counters["peak_growth_kB"] = static_cast<double>(peakKilobytes() - before);
}
BENCHMARK(BM_Profile10kmEveryTwoCentimetres)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
