// A river reach of natural sections of 200 points, mixed regime, several
// discharges: the time per section and profile, which must not grow with
// the number of sections or of profiles. The baseline, timed in the same
// run, is one section's own normal and critical depths (the surveyed
// section's depth searches): a reach step costs a few of those.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/reach/reach.h"
#include "analysis/sections/section_solver.h"
#include "analysis/sections/specific_energy.h"

namespace {

using namespace velmora;

constexpr int POINTS = 200;

// A main channel some 40 m wide between floodplains 130 m wide each, the
// ground roughened by random bumps; n 0.03 in the channel, 0.07 on the
// plains; the channel's width and depth wander from section to section.
std::vector<SurveyPoint> river(std::mt19937& random, double bed)
{
    std::uniform_real_distribution<double> bump(-0.15, 0.15), wander(0.8, 1.2);
    const double half = 20 * wander(random), depth = 3 * wander(random);
    std::vector<SurveyPoint> pts;
    for (int k = 0; k < POINTS; ++k) {
        const double x = 300.0 * k / (POINTS - 1) - 150;
        const bool channel = std::fabs(x) < half;
        const double z = channel ? bed + depth * (x / half) * (x / half) : bed + depth + 0.02 * (std::fabs(x) - half);
        pts.push_back({x, z + bump(random), channel ? 0.03 : 0.07});
    }
    return pts;
}

// Sections 200 m apart on a slope of 1/2000, a drop of 2 m every 100
// sections; discharges from 50 to 1500 m3/s.
ReachInput reachOf(int sections, int profiles)
{
    std::mt19937 random(7);
    ReachInput in;
    in.regime = ReachRegime::Mixed;
    double bed = 100;
    for (int k = 0; k < sections; ++k) {
        ReachSectionInput s;
        s.name = "XS";
            s.name += std::to_string(k);
        s.x = 200.0 * k;
        s.geometry.points = river(random, bed);
        s.geometry.banks = BankStations{-25, 25};
        in.sections.push_back(std::move(s));
        bed -= 0.1 + (k % 100 == 50 ? 2 : 0);
    }
    for (int p = 0; p < profiles; ++p) {
        std::string name = "Q";
        name += std::to_string(p);
        const double Q = 50 * std::pow(1500.0 / 50, p / std::max(1.0, profiles - 1.0));
        in.profiles.push_back({name, Q, {}, std::nullopt, std::nullopt});
    }
    in.upstream = ReachBoundary::critical();
    in.downstream = ReachBoundary::normal(0.0005);
    return in;
}

// The reach built once; each iteration solves every profile. Items are
// sections times profiles.
void BM_ReachMixed(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0)), profiles = static_cast<int>(state.range(1));
    const RiverReach reach(reachOf(sections, profiles));
    for (auto _ : state) {
        const std::vector<ReachProfile> out = reach.solveAll();
        benchmark::DoNotOptimize(out);
        for (const ReachProfile& p : out)
            if (!p.ok()) state.SkipWithError("profile failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * sections * profiles);
}
BENCHMARK(BM_ReachMixed)->Args({250, 10})->Args({1000, 10})->Args({1000, 3})->Unit(benchmark::kMillisecond);

// Building the sections (their tables) from the points.
void BM_ReachBuild(benchmark::State& state)
{
    const ReachInput in = reachOf(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        const RiverReach reach(in);
        benchmark::DoNotOptimize(&reach);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReachBuild)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline: the normal and the critical depth of one such section.
void BM_SectionDepths(benchmark::State& state)
{
    std::mt19937 random(7);
    const SurveyedSection section(river(random, 100), BankStations{-25, 25}, true);
    const double discharges[] = {50, 150, 500, 1500};
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(normalDepths(section, discharges[k], 0.0005));
        benchmark::DoNotOptimize(energyMinima(section, discharges[k], 9.8, 1));
        k = (k + 1) % 4;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SectionDepths);

}  // namespace

BENCHMARK_MAIN();
