// The 洪水演进 page: driven through its boxes it gives `velmora-calc
// unsteady`'s summary to the digit for the same run; its inputs go through a
// study; a damaged key is refused before any page loads; a pasted garbage row
// is refused by its number; a refused input greys the results; the stop
// button ends a long run.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "io/study_file.h"
#include "workbench/flood_page.h"
#include "workbench/fields.h"
#include "tests/workbench/workbench_fixture.h"

#ifndef VELMORA_SOURCE_DIR
#error "VELMORA_SOURCE_DIR names the source tree"
#endif
#ifndef VELMORA_CALC
#error "VELMORA_CALC names the command line's program"
#endif

namespace velmora::workbench::testing {
namespace {

const QString FIXTURES = QStringLiteral(VELMORA_SOURCE_DIR "/tests/workbench/flood/");

class FloodPageTest : public WorkbenchFixture {
protected:
    FloodPage* page() const { return static_cast<FloodPage*>(window->page("flood")); }
    QLineEdit* floodBox(const char* name) const
    {
        return find<QLineEdit>(QStringLiteral("flood.") + QLatin1String(name), page());
    }
    void typeIn(const char* name, const char* text) { type(floodBox(name), QString::fromUtf8(text)); }
    void pickIn(const char* name, int index)
    {
        find<QComboBox>(QStringLiteral("flood.") + QLatin1String(name), page())->setCurrentIndex(index);
    }
    // A cell typed as a user types it: the item's text set, which the undo binding records.
    void cell(const char* table, int row, int column, const char* text)
    {
        auto* t = find<QTableWidget>(QStringLiteral("flood.") + QLatin1String(table), page());
        if (row >= t->rowCount()) t->setRowCount(row + 1);
        QTableWidgetItem* item = t->item(row, column);
        if (!item) t->setItem(row, column, item = new QTableWidgetItem);
        item->setText(QString::fromUtf8(text));
    }
    bool run()
    {
        QSignalSpy done(page(), &FloodPage::computed);
        if (!page()->compute()) return false;
        return done.wait(120000);
    }
};

// What `velmora-calc unsteady` prints for the file, in Chinese as the page speaks.
QString commandLine(const QString& file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_CALC), {QStringLiteral("unsteady"), file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct FloodRun {
    const char* file;
    std::vector<std::pair<const char*, int>> picks;
    std::vector<std::pair<const char*, const char*>> boxes;
    std::vector<std::tuple<const char*, int, int, const char*>> cells;
};

// combo indices: shape rect 0, trapezoid 1; initial dam break 0, uniform 1,
// steady 2; ends wall 0, free 1, discharge 4, normal 5, rating 6
const std::vector<FloodRun> RUNS{
    {"flood-lateral.json",
     {{"shape", 0}, {"initial", 1}, {"upstream.kind", 4}, {"downstream.kind", 5}},
     {{"F", "5"}, {"n", "0.03"}, {"slope", "0.001"}, {"length", "2000"}, {"dx", "50"}, {"duration", "1200"},
      {"outputTimes", "300, 600 1200"}, {"stations", "500, 1500"}, {"outputEvery", "30"}, {"depth", "1.0"},
      {"discharge", "5"}, {"downstream.value", "0.001"}},
     {{"upstream.table", 0, 0, "0"}, {"upstream.table", 0, 1, "5"}, {"upstream.table", 1, 0, "300"},
      {"upstream.table", 1, 1, "20"}, {"upstream.table", 2, 0, "900"}, {"upstream.table", 2, 1, "5"},
      {"lateral", 0, 0, "1000"}, {"lateral", 0, 1, "0"}, {"lateral", 0, 2, "0"}, {"lateral", 1, 1, "200"},
      {"lateral", 1, 2, "2"}, {"lateral", 2, 1, "600"}, {"lateral", 2, 2, "0"}}},
    {"dam-break.json",
     {{"shape", 0}, {"initial", 0}, {"upstream.kind", 0}, {"downstream.kind", 1}},
     {{"F", "2"}, {"n", "0"}, {"slope", "0"}, {"length", "100"}, {"dx", "1"}, {"duration", "6"},
      {"outputTimes", "3 6"}, {"stations", "50 80"}, {"outputEvery", ""}, {"x0", "50"}, {"hUp", "2"}, {"hDown", "0"}},
     {}},
    {"trapezoid-rating.json",
     {{"shape", 1}, {"initial", 2}, {"upstream.kind", 4}, {"downstream.kind", 6}},
     {{"F", "3"}, {"m", "1.5"}, {"n", "0.025"}, {"slope", "0.0005"}, {"length", "1000"}, {"dx", "25"},
      {"duration", "900"}, {"outputTimes", "450, 900"}, {"stations", "0, 500, 1000"}, {"outputEvery", "15"},
      {"steadyQ", "4"}},
     {{"upstream.table", 0, 0, "0"}, {"upstream.table", 0, 1, "4"}, {"upstream.table", 1, 0, "200"},
      {"upstream.table", 1, 1, "10"}, {"upstream.table", 2, 0, "600"}, {"upstream.table", 2, 1, "4"},
      {"downstream.table", 0, 0, "0"}, {"downstream.table", 0, 1, "-0.5"}, {"downstream.table", 1, 0, "4"},
      {"downstream.table", 1, 1, "0.3"}, {"downstream.table", 2, 0, "10"}, {"downstream.table", 2, 1, "0.7"},
      {"downstream.table", 3, 0, "30"}, {"downstream.table", 3, 1, "1.5"}}},
};

TEST_F(FloodPageTest, TheBoxesGiveTheCommandLinesNumbers)
{
    for (const FloodRun& r : RUNS) {
        SCOPED_TRACE(r.file);
        page()->load(nlohmann::json::object());
        for (const auto& [name, index] : r.picks) pickIn(name, index);
        for (const auto& [name, text] : r.boxes) typeIn(name, text);
        for (const auto& [table, row, column, text] : r.cells) cell(table, row, column, text);
        ASSERT_TRUE(run()) << find<QLabel>(QStringLiteral("flood.message"), page())->text().toStdString();
        // the same numbers; the page sets the discharge unit as people write it
        QString expected = commandLine(FIXTURES + QLatin1String(r.file));
        ASSERT_FALSE(expected.isEmpty());
        expected.replace(QStringLiteral("m3/s"), QStringLiteral("m³/s")).replace(QStringLiteral("ft3/s"), QStringLiteral("ft³/s"));
        EXPECT_EQ(page()->summaryText().trimmed().toStdString(), expected.trimmed().toStdString());
    }
}

TEST_F(FloodPageTest, TheDamBreakIsSetBesideRitter)
{
    const FloodRun& r = RUNS[1];
    for (const auto& [name, index] : r.picks) pickIn(name, index);
    for (const auto& [name, text] : r.boxes) typeIn(name, text);
    typeIn("breachWidth", "2");
    typeIn("breachDepth", "2");
    // before the run: the formula alone, 8/27 sqrt(9.8) 2 2^1.5 = 5.2470 m³/s and 2 sqrt(9.8 x 2) = 8.8544 m/s
    const QString before = find<QLabel>(QStringLiteral("flood.breachResult"), page())->text();
    EXPECT_TRUE(before.contains(QStringLiteral("5.2470"))) << before.toStdString();
    EXPECT_TRUE(before.contains(QStringLiteral("8.8544"))) << before.toStdString();
    ASSERT_TRUE(run());
    // the run's discharge at the dam within the scheme's 3 % of Ritter's (docs/unsteady.md)
    const QString after = find<QLabel>(QStringLiteral("flood.breachResult"), page())->text();
    const QRegularExpression pct(QStringLiteral("([+-][0-9.]+) %"));
    const auto m = pct.match(after);
    ASSERT_TRUE(m.hasMatch()) << after.toStdString();
    EXPECT_LT(std::abs(m.captured(1).toDouble()), 3.0) << after.toStdString();
    EXPECT_TRUE(page()->summaryText().contains(QStringLiteral("Ritter")));
}

TEST_F(FloodPageTest, AStudyGivesBackThePage)
{
    const FloodRun& r = RUNS[0];
    for (const auto& [name, index] : r.picks) pickIn(name, index);
    for (const auto& [name, text] : r.boxes) typeIn(name, text);
    for (const auto& [table, row, column, text] : r.cells) cell(table, row, column, text);
    const nlohmann::json typed = page()->save();
    const QString path = dir.filePath(QStringLiteral("flood.velmora"));
    ASSERT_TRUE(window->saveStudy(path));
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path));
    auto* again = static_cast<FloodPage*>(other->page("flood"));
    EXPECT_EQ(again->save(), typed);
    // and the data type reads and writes the same keys
    EXPECT_EQ(io::floodToJson(io::floodFromJson(typed)), typed);
    EXPECT_EQ(io::floodFromJson(typed).lateral.size(), 1u);
    EXPECT_EQ(io::floodFromJson(typed).lateral[0].table.size(), 3u);
}

TEST_F(FloodPageTest, ADamagedKeyIsRefusedBeforeAnyPageLoads)
{
    const nlohmann::json before = channel()->save();
    struct Damage {
        const char* page;
        const char* named;
    };
    const std::vector<Damage> damages{
        {R"({"upstream": {"kind": "weir"}})", "pages.flood.upstream.kind"},
        {R"({"length": 12})", "pages.flood.length"},
        {R"({"lateral": [{"x": "1", "table": [["0", 3]]}]})", "pages.flood.lateral[0].table[0][1]"},
        {R"({"initial": "flood"})", "pages.flood.initial"},
        {R"({"downstream": "free"})", "pages.flood.downstream"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.named);
        Study s;
        s.pages["channel"] = {{"Q", "99"}};
        s.pages["flood"] = nlohmann::json::parse(d.page);
        const StudyProblem p = window->loadStudy(s);
        ASSERT_TRUE(p);
        EXPECT_NE(p.message(Language::English).find(d.named), std::string::npos) << p.message(Language::English);
        EXPECT_EQ(channel()->save(), before);
    }
}

TEST_F(FloodPageTest, AGarbageRowPastedIsRefusedByItsNumber)
{
    pickIn("upstream.kind", 4);
    auto* t = find<QTableWidget>(QStringLiteral("flood.upstream.table"), page());
    t->setCurrentCell(0, 0);
    const nlohmann::json before = page()->save();
    // the table's paste, as Ctrl+V gives it
    QApplication::clipboard()->setText(QStringLiteral("0\t5\n300\t20\n900\tabc\n"));
    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    const QString m = find<QLabel>(QStringLiteral("flood.message"), page())->text();
    EXPECT_TRUE(m.contains(QStringLiteral("第3行"))) << m.toStdString();
    EXPECT_EQ(page()->save(), before);
    QApplication::clipboard()->setText(QStringLiteral("0\t5\n300\t20\n900\t5\n"));
    QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(io::floodFromJson(page()->save()).upstream.table.size(), 3u);
    // a cell typed with no number is named by its table and row
    cell("upstream.table", 1, 1, "2O");
    EXPECT_FALSE(page()->compute());
    const QString typed = find<QLabel>(QStringLiteral("flood.message"), page())->text();
    EXPECT_TRUE(typed.contains(QStringLiteral("第2行"))) << typed.toStdString();
    EXPECT_TRUE(typed.contains(QStringLiteral("2O"))) << typed.toStdString();
}

TEST_F(FloodPageTest, ARefusedInputGreysTheResultsWithTheLibrarysMessage)
{
    const FloodRun& r = RUNS[1];
    for (const auto& [name, index] : r.picks) pickIn(name, index);
    for (const auto& [name, text] : r.boxes) typeIn(name, text);
    ASSERT_TRUE(run());
    ASSERT_TRUE(page()->results());
    auto* results = find<QWidget>(QStringLiteral("flood.summary"), page())->parentWidget();
    EXPECT_TRUE(results->isEnabled());
    typeIn("length", "-100");
    const QString m = find<QLabel>(QStringLiteral("flood.message"), page())->text();
    EXPECT_EQ(m.toStdString(), errorText(ErrorKind::UnsteadyFileNotPositive, Language::Chinese, std::string_view("channel.length")));
    EXPECT_TRUE(fieldMarked(floodBox("length")));
    EXPECT_FALSE(results->isEnabled());
    EXPECT_TRUE(page()->results());  // kept, greyed
    EXPECT_FALSE(page()->compute());
    typeIn("length", "100");
    EXPECT_TRUE(results->isEnabled());
}

TEST_F(FloodPageTest, TheStopButtonStopsALongRun)
{
    // a hundred thousand cells for an hour of flow: many minutes of work, were it not stopped
    const FloodRun& r = RUNS[1];
    for (const auto& [name, index] : r.picks) pickIn(name, index);
    for (const auto& [name, text] : r.boxes) typeIn(name, text);
    typeIn("length", "100000");
    typeIn("x0", "50000");
    typeIn("duration", "3600");
    typeIn("outputTimes", "3600");
    typeIn("stations", "60000");
    QSignalSpy done(page(), &FloodPage::computed);
    ASSERT_TRUE(page()->compute());
    EXPECT_TRUE(page()->running());
    EXPECT_FALSE(page()->compute());  // one run at a time
    auto* stop = find<QPushButton>(QStringLiteral("flood.stop"), page());
    ASSERT_TRUE(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(done.wait(60000));
    EXPECT_FALSE(page()->running());
    EXPECT_FALSE(page()->results());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("flood.message"), page())->text().contains(QStringLiteral("已停止")));
    // and the page computes again
    typeIn("length", "100");
    typeIn("x0", "50");
    typeIn("duration", "6");
    typeIn("outputTimes", "3 6");
    typeIn("stations", "50 80");
    ASSERT_TRUE(run());
    EXPECT_TRUE(page()->results());
}

}  // namespace
}  // namespace velmora::workbench::testing
