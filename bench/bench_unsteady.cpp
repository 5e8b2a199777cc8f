// The unsteady solver's cost per cell and step on Sobey's H11 flood (a
// 100 ft rectangle 150,000 ft long) at 240 and 2,400 cells, and on a river
// whose every cell has its own section table (the tables blended between
// surveyed sections), against the prismatic run timed beside it: the
// tables' look-ups should cost little more than the rectangle's.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/unsteady/unsteady.h"

namespace {

using namespace velmora;

UnsteadyInput flood(std::size_t cells, bool ownTables)
{
    UnsteadyInput in;
    in.g = 32.174;
    const double n = 0.045 / 1.486, S = 0.001;
    in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(100, n), 150000, S, cells);
    if (ownTables) {
        // the same rectangle, once per cell, as a river's cells hold theirs
        UnsteadyGeometry& g = in.geometry;
        g.tables.assign(cells, g.tables[0]);
        for (std::size_t i = 0; i < cells; ++i) g.cellTable[i] = i;
    }
    in.upstream.kind = UnsteadyBoundaryKind::Discharge;
    for (double t = 0; t <= 9000; t += 75)
        in.upstream.series.points.emplace_back(t, 250 + 750 / M_PI * (1 - std::cos(M_PI * t / 4500)));
    in.downstream.kind = UnsteadyBoundaryKind::Normal;
    in.downstream.slope = S;
    settleSteady(in, 250);
    in.duration = 36000;
    in.stations = {50000};
    in.outputEvery = 60;
    return in;
}

void run(benchmark::State& state, bool ownTables)
{
    const UnsteadyInput in = flood(static_cast<std::size_t>(state.range(0)), ownTables);
    double cellSteps = 0;
    for (auto _ : state) {
        UnsteadyResult r = runUnsteady(in);
        cellSteps += static_cast<double>(r.steps) * static_cast<double>(in.geometry.cells());
        benchmark::DoNotOptimize(r.volume.final);
    }
    state.counters["per_cell_step"] =
        benchmark::Counter(cellSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PrismaticFlood(benchmark::State& state) { run(state, false); }
void BM_TabledFlood(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_PrismaticFlood)->Arg(240)->Arg(2400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabledFlood)->Arg(240)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
