// computeDepths over a realistic mix of channels of all six sections; each
// case on a fresh record, as the window and the command line compute it.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "calc_state.h"
#include "channel_mix.h"
#include "solver.h"

namespace {

using velmora::bench::ChannelCase;

const std::vector<ChannelCase>& mix()
{
    static const std::vector<ChannelCase> cases = velmora::bench::channelMix(6 * 1024);
    return cases;
}

void computeOver(benchmark::State& state, int onlySection)
{
    std::vector<const ChannelCase*> cases;
    for (const ChannelCase& c : mix())
        if (onlySection == 0 || c.section == onlySection) cases.push_back(&c);
    std::vector<std::array<std::string_view, 6>> texts;
    for (const ChannelCase* c : cases)
        texts.push_back({c->texts[0], c->texts[1], c->texts[2], c->texts[3], c->texts[4], c->texts[5]});

    std::size_t k = 0, failed = 0, done = 0;
    for (auto _ : state) {
        velmora::CalcState s;
        velmora::selectSection(s, cases[k]->section);
        const velmora::DepthTexts r = velmora::computeDepths(s, texts[k]);
        benchmark::DoNotOptimize(r);
        failed += !r.ok();
        ++done;
        if (++k == cases.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["errors_pct"] = 100.0 * static_cast<double>(failed) / static_cast<double>(done ? done : 1);
}

// The goal: at most 1 us per case over the whole mix.
void BM_ComputeDepthsMix(benchmark::State& state) { computeOver(state, 0); }
BENCHMARK(BM_ComputeDepthsMix);

// The same by section code, to show where the time goes.
void BM_ComputeDepthsSection(benchmark::State& state) { computeOver(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ComputeDepthsSection)->DenseRange(1, 6);

}  // namespace

BENCHMARK_MAIN();
