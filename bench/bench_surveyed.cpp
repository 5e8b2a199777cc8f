// Normal and critical depths of a surveyed river section of 200 points with
// floodplains of higher roughness, over a spread of discharges. The goal: at
// most 50 us per case.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/sections/section_solver.h"
#include "analysis/sections/specific_energy.h"
#include "analysis/sections/surveyed_section.h"

namespace {

using velmora::SurveyPoint;

// A main channel some 40 m wide and 3 m deep between floodplains, the ground
// roughened by random bumps; n 0.03 in the channel, 0.07 on the plains.
std::vector<SurveyPoint> river(int count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> bump(-0.15, 0.15);
    std::vector<SurveyPoint> pts;
    for (int k = 0; k < count; ++k) {
        const double x = 300.0 * k / (count - 1) - 150;
        const bool channel = std::fabs(x) < 20;
        const double z = channel ? 97 + 3 * (x / 20) * (x / 20) : 100 + 0.02 * (std::fabs(x) - 20);
        pts.push_back({x, z + bump(random), channel ? 0.03 : 0.07});
    }
    return pts;
}

const std::vector<double>& discharges()
{
    static const std::vector<double> q = [] {
        std::vector<double> v;
        for (int k = 0; k < 64; ++k) v.push_back(5 * std::pow(1.1, k));  // 5 to 2000 m3/s
        return v;
    }();
    return q;
}

void solve(const velmora::SurveyedSection& section, double Q, benchmark::State& state)
{
    const auto h0 = velmora::normalDepths(section, Q, 0.0005);
    const auto hk = velmora::energyMinima(section, Q, 9.8, 1.05);
    benchmark::DoNotOptimize(h0);
    benchmark::DoNotOptimize(hk);
    if (h0.empty() || hk.empty()) state.SkipWithError("no depth");
}

// The section built once, each case one discharge.
void BM_SurveyedDepths(benchmark::State& state)
{
    const velmora::SurveyedSection section(river(static_cast<int>(state.range(0))), velmora::BankStations{-20, 20},
                                           true);
    std::size_t k = 0;
    for (auto _ : state) {
        solve(section, discharges()[k], state);
        if (++k == discharges().size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SurveyedDepths)->Arg(200)->Arg(2000);

// The section built afresh for every case, as a run of the command line does.
void BM_SurveyedBuildAndDepths(benchmark::State& state)
{
    const std::vector<SurveyPoint> pts = river(static_cast<int>(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state) {
        const velmora::SurveyedSection section(pts, velmora::BankStations{-20, 20}, true);
        solve(section, discharges()[k], state);
        if (++k == discharges().size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SurveyedBuildAndDepths)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
