// An edit of one point of a 200-point surveyed section on the 天然断面 page:
// the cell typed, the section and its depths computed again and the page
// painted (offscreen), against the classic window built and painted in the
// same run, the baseline its ratio is stated to.
#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

#include "ui/main_form.h"
#include "workbench/main_window.h"
#include "workbench/page_registry.h"
#include "workbench/study.h"
#include "workbench/surveyed_page.h"

namespace {

using velmora::workbench::MainWindow;

// A river section of n points: a main channel between two flood plains.
nlohmann::json riverPoints(int n)
{
    nlohmann::json rows = nlohmann::json::array();
    for (int k = 0; k < n; ++k) {
        const double x = 100.0 * k / (n - 1);
        const double bed = 100 + 0.02 * std::abs(x - 50) * std::abs(x - 50) / 10 + 0.1 * std::sin(k);
        const char* n = x > 35 && x < 65 ? "0.035" : "0.06";
        rows.push_back({std::to_string(x), std::to_string(bed), n});
    }
    return rows;
}

void ClassicWindowStartup(benchmark::State& state)
{
    for (auto _ : state) {
        velmora::ui::MainForm window;
        window.show();
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(ClassicWindowStartup)->Unit(benchmark::kMillisecond);

void SurveyedPointEdit(benchmark::State& state)
{
    MainWindow window;
    velmora::workbench::Study study;
    study.title = "bench";
    study.pages["surveyed"] = {{"points", riverPoints(200)}, {"Q", "180"}, {"i", "0.0006"}, {"units", "si"},
                               {"bankLeft", "35"}, {"bankRight", "65"}};
    if (window.loadStudy(study)) {
        state.SkipWithError("the study was refused");
        return;
    }
    window.showPage("surveyed");
    window.resize(1280, 800);
    window.show();
    auto* page = static_cast<velmora::workbench::SurveyedPage*>(window.page("surveyed"));
    QTableWidget* table = page->pointsTable();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        // the elevation of the deepest point typed, alternating so that every edit changes the section
        table->item(100, 1)->setText(++k % 2 ? QStringLiteral("99.5") : QStringLiteral("99.6"));
        const QPixmap painted = page->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    if (!page->results()) state.SkipWithError("the section was not computed");
}
BENCHMARK(SurveyedPointEdit)->Unit(benchmark::kMillisecond);

// A switch to another page of a study that uses them all, up to the window
// painted: each page already built (the window builds them when idle), the
// example study loaded. Within one frame (16 ms) is the goal.
void PageSwitch(benchmark::State& state)
{
    MainWindow window;
    window.resize(1180, 700);
    window.show();
    if (!window.openStudy(QStringLiteral(VELMORA_SOURCE_DIR "/docs/examples/study.velmora"))) {
        state.SkipWithError("the example study was refused");
        return;
    }
    const std::vector<std::string> keys{"channel", "surveyed", "rating", "profile", "structures", "reach"};
    for (const std::string& key : keys) {
        window.showPage(key);
        (void)window.grab();
    }
    std::size_t k = 0;
    for (auto _ : state) {
        window.showPage(keys[++k % keys.size()]);
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(PageSwitch)->Unit(benchmark::kMillisecond);

// Each page built (and laid out) alone, to tell what the workbench's start-up spends on which.
void PageConstruction(benchmark::State& state)
{
    const auto factory = velmora::workbench::pageFactories().at(static_cast<std::size_t>(state.range(0)));
    std::string name;
    for (auto _ : state) {
        const auto page = factory();
        page->resize(1000, 700);
        page->ensurePolished();
        name = page->key();
        benchmark::DoNotOptimize(page.get());
    }
    state.SetLabel(name);
}
BENCHMARK(PageConstruction)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
