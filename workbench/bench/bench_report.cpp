// The report (计算书) of a study whose 河道 page holds a reach of N sections,
// written to a PDF as `velmora-workbench --report` writes it, against
// `velmora-calc reach` run on the same reach (as a reach file, its CSV
// written) in the same run: the command line is the peer the report's time
// is stated as a ratio to. The report sets out every section's inputs,
// survey points and results over many pages, so it is allowed to be slower
// than the bare computation, but it must grow linearly with N as the
// computation does.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>

#include "workbench/main_window.h"
#include "workbench/report.h"
#include "workbench/study.h"

namespace {

using velmora::workbench::MainWindow;
using velmora::workbench::ReportBuilder;

// A straight trapezoidal river falling 0.5 m a kilometre, sections 10 m apart,
// one flood held at the downstream end: the study's page and the reach file.
struct Reach {
    velmora::io::Study study;
    std::string file;
};

Reach makeReach(int n)
{
    Reach r;
    nlohmann::json sections = nlohmann::json::array(), fileSections = nlohmann::json::array();
    for (int k = 0; k < n; ++k) {
        const double x = 10.0 * k, z = 100 + 0.005 * (n - 1 - k);
        const std::vector<std::pair<double, double>> points{{0, z + 5}, {10, z}, {20, z}, {30, z + 5}};
        nlohmann::json typed = nlohmann::json::array(), numbers = nlohmann::json::array();
        for (const auto& [s, e] : points) {
            typed.push_back({std::to_string(s), std::to_string(e), ""});
            numbers.push_back({s, e});
        }
        const std::string name = "S" + std::to_string(k);
        sections.push_back({{"name", name}, {"x", std::to_string(x)}, {"n", "0.03"}, {"points", typed}});
        fileSections.push_back({{"name", name}, {"x", x}, {"n", 0.03}, {"points", numbers}});
    }
    r.study.title = "bench";
    r.study.pages["reach"] = {{"units", "si"}, {"regime", "subcritical"}, {"g", "9.81"}, {"sections", sections},
                              {"profiles", nlohmann::json::array({nlohmann::json::array({"Q50", "50", "known", "103.5", "", "", ""})})}};
    const nlohmann::json file = {{"g", 9.81}, {"regime", "subcritical"}, {"sections", fileSections},
                                 {"profiles", nlohmann::json::array({{{"name", "Q50"}, {"Q", 50}, {"downstream", {{"type", "known"}, {"level", 103.5}}}}})}};
    r.file = file.dump();
    return r;
}

void ReportOfReachStudy(benchmark::State& state)
{
    const Reach reach = makeReach(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        MainWindow window;
        window.setNotifier([](const QString&) {});
        ReportBuilder report(velmora::Language::Chinese);
        if (window.buildReport(report, reach.study)) {
            state.SkipWithError("the study was refused");
            return;
        }
        QString error;
        if (!report.writePdf(pdf, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReportOfReachStudy)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void CommandLineReach(benchmark::State& state)
{
    const Reach reach = makeReach(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("reach.json")), csv = dir.filePath(QStringLiteral("reach.csv"));
    std::ofstream(json.toStdString()) << reach.file;
    for (auto _ : state) {
        QProcess calc;
        calc.start(QStringLiteral(VELMORA_CALC), {QStringLiteral("reach"), json, QStringLiteral("--output"), csv});
        if (!calc.waitForFinished(-1) || calc.exitCode() != 0) {
            state.SkipWithError("velmora-calc reach failed");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CommandLineReach)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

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
