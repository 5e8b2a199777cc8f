// computeDepths over a realistic mix of channels of all six sections; each
// case on a fresh record, as the window and the command line compute it.
// Beside it, in the same run, the classic method written out literally
// (classic_literal.h) and the engine's solver on the same numbers.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "engine/calc_state.h"
#include "bench/channel_mix.h"
#include "bench/classic_literal.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace {

using velmora::CalcState;
using velmora::bench::ChannelCase;

struct Case {
    int section;
    std::array<std::string_view, 6> texts;
    CalcState record;  // section chosen and the six numbers read, solver not run
    bool classic;      // the literal classic method reaches the engine's answer
};

CalcState recordOf(const ChannelCase& c)
{
    CalcState s;
    velmora::selectSection(s, c.section);
    double* const fields[] = {&s.Q, &s.n, &s.F, &s.i, &s.m, &s.theta0};
    for (int k = 0; k < 6; ++k) *fields[k] = velmora::leadingNumber(c.texts[k]);
    return s;
}

// Where the literal method's three numbers show as the engine's texts, the
// classic iteration found the answer on its own; elsewhere it faults or runs
// away, and timing it there would time nonsense.
bool classicReaches(const CalcState& record, const velmora::DepthTexts& engine)
{
    CalcState s = record;
    velmora::bench::literal::mmx(s);
    return engine.ok() && velmora::formatResult(s.hk) == engine.hk && velmora::formatResult(s.ik) == engine.ik &&
           velmora::formatResult(s.h0) == engine.h0;
}

const std::vector<Case>& mix()
{
    static const std::vector<ChannelCase> channels = velmora::bench::channelMix(6 * 1024);
    static const std::vector<Case> cases = [] {
        std::vector<Case> out;
        for (const ChannelCase& c : channels) {
            Case k{c.section, {c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4], c.texts[5]}, recordOf(c),
                   false};
            CalcState s;
            velmora::selectSection(s, c.section);
            k.classic = classicReaches(k.record, velmora::computeDepths(s, k.texts));
            out.push_back(k);
        }
        return out;
    }();
    return cases;
}

// The cases of one section (0: all), or only those the classic method solves.
std::vector<const Case*> select(int onlySection, bool classicOnly)
{
    std::vector<const Case*> cases;
    for (const Case& c : mix())
        if ((onlySection == 0 || c.section == onlySection) && (!classicOnly || c.classic)) cases.push_back(&c);
    return cases;
}

void computeOver(benchmark::State& state, const std::vector<const Case*>& cases)
{
    std::size_t k = 0, failed = 0, done = 0;
    for (auto _ : state) {
        CalcState s;
        velmora::selectSection(s, cases[k]->section);
        const velmora::DepthTexts r = velmora::computeDepths(s, cases[k]->texts);
        benchmark::DoNotOptimize(r);
        failed += !r.ok();
        ++done;
        if (++k == cases.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["errors_pct"] = 100.0 * static_cast<double>(failed) / static_cast<double>(done ? done : 1);
}

// The goal: at most 1 us per case over the whole mix.
void BM_ComputeDepthsMix(benchmark::State& state) { computeOver(state, select(0, false)); }
BENCHMARK(BM_ComputeDepthsMix);

// The same by section code, to show where the time goes.
void BM_ComputeDepthsSection(benchmark::State& state)
{
    computeOver(state, select(static_cast<int>(state.range(0)), false));
}
BENCHMARK(BM_ComputeDepthsSection)->DenseRange(1, 6);

// The three on the cases the classic method solves by itself (a little over
// half the mix), numbers in, numbers out for the first two: the goal is the
// engine faster than the literal method.
void BM_ClassicLiteral(benchmark::State& state)
{
    const std::vector<const Case*> cases = select(0, true);
    std::size_t k = 0;
    for (auto _ : state) {
        CalcState s = cases[k]->record;
        velmora::bench::literal::mmx(s);
        benchmark::DoNotOptimize(s);
        if (++k == cases.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["share_of_mix_pct"] = 100.0 * static_cast<double>(cases.size()) / static_cast<double>(mix().size());
}
BENCHMARK(BM_ClassicLiteral);

void BM_EngineMmxOnClassicCases(benchmark::State& state)
{
    const std::vector<const Case*> cases = select(0, true);
    std::size_t k = 0;
    for (auto _ : state) {
        CalcState s = cases[k]->record;
        benchmark::DoNotOptimize(velmora::mmx(s));
        benchmark::DoNotOptimize(s);
        if (++k == cases.size()) k = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EngineMmxOnClassicCases);

// Texts in, texts out, on the same cases.
void BM_ComputeDepthsOnClassicCases(benchmark::State& state) { computeOver(state, select(0, true)); }
BENCHMARK(BM_ComputeDepthsOnClassicCases);

}  // namespace

BENCHMARK_MAIN();
