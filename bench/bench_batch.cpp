// The batch path end to end (on one thread unless said otherwise): reading a 1,000,000-row CSV file,
// computing each row on a fresh record, formatting and writing the results.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "cli/batch.h"
#include "bench/channel_mix.h"
#include "io/csv.h"
#include "engine/errors.h"

namespace {

constexpr std::size_t ROWS = 1'000'000;

// The generated input, made once and removed at exit.
class InputFile {
public:
    InputFile()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!::mkdtemp(dir.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = dir;
        path_ = dir + "/cases.csv";

        static constexpr const char* names[] = {"rect", "trapezoid", "triangle", "parabola", "u", "circle"};
        const auto cases = velmora::bench::channelMix(64 * 1024);
        std::ofstream out(path_, std::ios::binary);
        velmora::io::CsvWriter w(out, path_);
        for (const char* h : {"id", "section", "Q", "n", "F", "i", "m", "theta0", "alpha"}) w.field(h);
        w.endRecord();
        for (std::size_t k = 0; k < ROWS; ++k) {
            const auto& c = cases[k % cases.size()];
            w.field(std::to_string(k + 1));
            w.field(k % 2 ? std::string(names[c.section - 1]) : std::to_string(c.section));
            for (const auto& t : c.texts) w.field(t);
            w.field(c.alpha);
            w.endRecord();
        }
        w.flush();
    }
    ~InputFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_, path_;
};

const InputFile& input()
{
    static const InputFile file;
    return file;
}

void reportRows(benchmark::State& state, std::size_t rows)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// The goal: at most 2 us per row, reading the file and writing the results.
void BM_BatchToDevNull(benchmark::State& state)
{
    const std::string& path = input().path();
    velmora::cli::BatchSummary summary;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out("/dev/null", std::ios::binary);
        summary = velmora::cli::runBatch(in, path, out, "/dev/null", velmora::Language::English);
    }
    reportRows(state, summary.rows);
    state.counters["errors_pct"] = 100.0 * static_cast<double>(summary.failed) / static_cast<double>(summary.rows);
}
BENCHMARK(BM_BatchToDevNull)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole path on state.range(0) threads, timed by the clock on the wall:
// the goal on two cores is at most 1 us per row.
void BM_BatchOnThreads(benchmark::State& state)
{
    const std::string& path = input().path();
    const auto jobs = static_cast<unsigned>(state.range(0));
    velmora::cli::BatchSummary summary;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out("/dev/null", std::ios::binary);
        summary = velmora::cli::runBatch(in, path, out, "/dev/null", velmora::Language::English, {}, jobs);
    }
    reportRows(state, summary.rows);
}
BENCHMARK(BM_BatchOnThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same writing a real file beside the input.
void BM_BatchToFile(benchmark::State& state)
{
    const std::string& path = input().path();
    const std::string target = input().dir() + "/results.csv";
    velmora::cli::BatchSummary summary;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        summary = velmora::cli::runBatch(in, path, out, target, velmora::Language::English);
    }
    reportRows(state, summary.rows);
}
BENCHMARK(BM_BatchToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading alone, to tell the CSV side's share of the time.
void BM_CsvReadOnly(benchmark::State& state)
{
    const std::string& path = input().path();
    std::size_t rows = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        velmora::io::CsvReader reader(in, path);
        velmora::io::Record r;
        rows = 0;
        while (reader.next(r)) ++rows;
        benchmark::DoNotOptimize(rows);
    }
    reportRows(state, rows);
}
BENCHMARK(BM_CsvReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
