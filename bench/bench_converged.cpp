// The converged depths against the classic method (mmx) per channel, on the
// realistic mix of all six sections and on each section alone, numbers in,
// numbers out, each case on a fresh copy of its record; beside them the
// array form, which searches runs of one section side by side.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "engine/calc_state.h"
#include "bench/channel_mix.h"
#include "analysis/channel/converged.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace {

using velmora::CalcState;

CalcState recordOf(const velmora::bench::ChannelCase& c)
{
    CalcState s;
    const double alpha = c.alpha.empty() ? 0 : velmora::leadingNumber(c.alpha);
    if (alpha > 0) velmora::chooseAlpha(s, alpha);
    velmora::selectSection(s, c.section);
    if (alpha > 0) s.alpha = alpha;
    double* const fields[] = {&s.Q, &s.n, &s.F, &s.i, &s.m, &s.theta0};
    for (int k = 0; k < 6; ++k) *fields[k] = velmora::leadingNumber(c.texts[k]);
    return s;
}

// The records of one section (0: the whole mix), in the mix's order.
std::vector<CalcState> records(int onlySection)
{
    static const std::vector<velmora::bench::ChannelCase> mix = velmora::bench::channelMix(6 * 1024);
    std::vector<CalcState> out;
    for (const auto& c : mix)
        if (onlySection == 0 || c.section == onlySection) out.push_back(recordOf(c));
    return out;
}

template <class Solve>
void perChannel(benchmark::State& state, Solve solve)
{
    const std::vector<CalcState> cases = records(static_cast<int>(state.range(0)));
    std::size_t k = 0, failed = 0;
    for (auto _ : state) {
        CalcState s = cases[k];
        failed += solve(s) != velmora::ErrorKind::None;
        benchmark::DoNotOptimize(s);
        if (++k == cases.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["errors_pct"] =
        100.0 * static_cast<double>(failed) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

// The baseline: the classic method, section 0 being the whole mix.
void BM_ClassicMmx(benchmark::State& state)
{
    perChannel(state, [](CalcState& s) { return velmora::mmx(s); });
}
BENCHMARK(BM_ClassicMmx)->DenseRange(0, 6);

void BM_Converged(benchmark::State& state)
{
    perChannel(state, [](CalcState& s) { return velmora::solveConverged(s, velmora::Geometry::Classic); });
}
BENCHMARK(BM_Converged)->DenseRange(0, 6);

void BM_ConvergedExact(benchmark::State& state)
{
    perChannel(state, [](CalcState& s) { return velmora::solveConverged(s, velmora::Geometry::Exact); });
}
BENCHMARK(BM_ConvergedExact)->Arg(0);

// Blocks of 64 records, as the Python module passes them; a block's records
// are copied afresh each time (the copy is timed too).
void BM_ConvergedArray(benchmark::State& state)
{
    const std::vector<CalcState> cases = records(static_cast<int>(state.range(0)));
    constexpr std::size_t BLOCK = 64;
    std::vector<CalcState> block(BLOCK);
    std::vector<velmora::ErrorKind> errors(BLOCK);
    std::size_t k = 0;
    for (auto _ : state) {
        if (k + BLOCK > cases.size()) k = 0;
        std::copy(cases.begin() + static_cast<std::ptrdiff_t>(k), cases.begin() + static_cast<std::ptrdiff_t>(k + BLOCK),
                  block.begin());
        velmora::solveConverged(std::span(block), std::span(errors), velmora::Geometry::Classic);
        benchmark::DoNotOptimize(block.data());
        k += BLOCK;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * BLOCK));
}
BENCHMARK(BM_ConvergedArray)->DenseRange(0, 6);

}  // namespace

BENCHMARK_MAIN();
