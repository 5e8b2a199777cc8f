// The 天然断面 page driven through its table, keys and boxes, its depths
// against the library's for the same points.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QTableWidget>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

#include <QPushButton>

#include "analysis/channel/all_depths.h"
#include "analysis/core/quantity_text.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "workbench/report.h"
#include "workbench/language.h"
#include "workbench/surveyed_page.h"
#include "engine/text_number.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

// A river: a main channel between floodplains of rougher ground.
const char* const RIVER = "0\t103.2\t0.06\n15\t101.6\t0.06\n30\t101.1\t0.06\n38\t100.9\t0.035\n41\t98.4\t0.035\n"
                          "45\t97.3\t0.035\n50\t97.0\t0.035\n55\t97.4\t0.035\n59\t98.6\t0.06\n62\t100.8\t0.06\n"
                          "80\t101.3\t0.06\n95\t103.0\t\n";

// The same twelve points as RIVER, in the library's form, so the page's pasted table and the
// direct library call describe one section; the last point's blank roughness column in RIVER
// appears here as NAN.
std::vector<SurveyPoint> riverPoints()
{
    return {{0, 103.2, 0.06},   {15, 101.6, 0.06}, {30, 101.1, 0.06},  {38, 100.9, 0.035},
            {41, 98.4, 0.035},  {45, 97.3, 0.035}, {50, 97.0, 0.035},  {55, 97.4, 0.035},
            {59, 98.6, 0.06},   {62, 100.8, 0.06}, {80, 101.3, 0.06},  {95, 103.0, NAN}};
}

class SurveyedPageTest : public WorkbenchFixture {
protected:
    // The window hands back its page by key; the static_cast holds only while the page registered
    // under "surveyed" is a SurveyedPage.
    SurveyedPage* page() const { return static_cast<SurveyedPage*>(window->page("surveyed")); }
    // Reads one cell of the points table; a cell with no item comes back as an empty QString, so a
    // blank cell can be compared with QString() without a null check.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = page()->pointsTable()->item(row, column);
        return item ? item->text() : QString();
    }
    // The same read for the "depths" results table, which is looked up by object name on each call
    // rather than kept.
    QString depthCell(int row, int column) const
    {
        const QTableWidgetItem* item = find<QTableWidget>(QStringLiteral("depths"), page())->item(row, column);
        return item ? item->text() : QString();
    }
    // The river pasted as a user does: copied, then Ctrl+V on the table.
    void pasteRiver()
    {
        // The page is shown first so that its table exists on screen and can take focus before the
        // key arrives.
        window->showPage("surveyed");
        // Goes through the clipboard and Ctrl+V rather than pasteRows(), so the key binding on the
        // table is exercised as well as the parser.
        QApplication::clipboard()->setText(QString::fromLatin1(RIVER));
        page()->pointsTable()->setFocus();
        QTest::keyClick(page()->pointsTable(), Qt::Key_V, Qt::ControlModifier);
    }
};

// One row of typed input: every field is the text put into a box, and an empty string leaves that
// box blank. units is the combo index, with 0 meaning SI and any other value US.
struct RiverCase {
    const char *Q, *i, *left, *right, *alpha;
    bool fromParts;
    int units;
};

// Runs ListsEveryDepthTheLibraryFinds once for each RiverCase listed in INSTANTIATE_TEST_SUITE_P
// below.
class SurveyedCases : public SurveyedPageTest, public ::testing::WithParamInterface<RiverCase> {};

TEST_P(SurveyedCases, ListsEveryDepthTheLibraryFinds)
{
    const RiverCase& c = GetParam();
    pasteRiver();
    // The unit system is chosen before any number is typed, so each value is read in that system.
    find<QComboBox>(QStringLiteral("units"), page())->setCurrentIndex(c.units);
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QString::fromLatin1(c.Q));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QString::fromLatin1(c.i));
    type(find<QLineEdit>(QStringLiteral("bankLeft"), page()), QString::fromLatin1(c.left));
    type(find<QLineEdit>(QStringLiteral("bankRight"), page()), QString::fromLatin1(c.right));
    type(find<QLineEdit>(QStringLiteral("alpha"), page()), QString::fromLatin1(c.alpha));
    find<QCheckBox>(QStringLiteral("alphaFromParts"), page())->setChecked(c.fromParts);

    // the same section straight through the library
    const Units& u = c.units ? US_UNITS : SI_UNITS;
    // Banks are passed to the library only when the left bank text is not blank; std::stod then
    // needs the right bank to be set as well, which holds in every listed case.
    std::optional<BankStations> banks;
    if (*c.left) banks = BankStations{std::stod(c.left), std::stod(c.right)};
    std::vector<SurveyPoint> pts = riverPoints();
    const SurveyedSection section(pts, banks, c.fromParts, u);
    // A blank alpha box is matched here by 1.05, and gravity comes from the chosen unit set, so
    // the library sees the same numbers the page should use.
    SectionCase sc{std::stod(c.Q), std::stod(c.i), u.gravity, *c.alpha ? std::stod(c.alpha) : 1.05};
    const SectionSolution s = solveSection(section, sc);
    ASSERT_TRUE(s.ok());
    // The length unit as text, appended after a space to the depth labels, e.g. the formatted hk
    // followed by " " and the unit.
    const QString len = QString::fromUtf8(u.length.data(), static_cast<int>(u.length.size()));

    ASSERT_TRUE(page()->results());
    EXPECT_EQ(find<QLabel>(QStringLiteral("result_hk"), page())->text(), QString::fromStdString(formatResult(s.hk())) + QLatin1Char(' ') + len);
    EXPECT_EQ(find<QLabel>(QStringLiteral("result_ik"), page())->text(), QString::fromStdString(quantityText(Quantity::Slope, s.ik)));
    EXPECT_EQ(find<QLabel>(QStringLiteral("result_h0"), page())->text(), QString::fromStdString(formatResult(s.h0())) + QLatin1Char(' ') + len);
    // Fr0 is not kept in the solution, so it is recomputed from the flow state at the normal
    // depth, with the same case.
    const FlowState normal = flowAt(section, s.h0(), sc);
    EXPECT_EQ(find<QLabel>(QStringLiteral("result_Fr0"), page())->text(), QString::fromStdString(formatResult(normal.Fr)));
    const auto* depths = find<QTableWidget>(QStringLiteral("depths"), page());
    // One table row per depth: all critical depths first, then all normal depths.
    ASSERT_EQ(depths->rowCount(), static_cast<int>(s.criticals.size() + s.normals.size()));
    for (std::size_t k = 0; k < s.criticals.size(); ++k) {
        // Column 1 is the depth, column 2 the water level (datum plus depth), column 3 the
        // specific energy E; column 0 is not checked.
        EXPECT_EQ(depthCell(static_cast<int>(k), 1).toStdString(), formatResult(s.criticals[k].depth));
        EXPECT_EQ(depthCell(static_cast<int>(k), 2).toStdString(), formatResult(section.datum() + s.criticals[k].depth));
        EXPECT_EQ(depthCell(static_cast<int>(k), 3).toStdString(), formatResult(s.criticals[k].E));
    }
    // Normal depths follow the criticals and have only their depth checked, in column 1.
    for (std::size_t k = 0; k < s.normals.size(); ++k)
        EXPECT_EQ(depthCell(static_cast<int>(s.criticals.size() + k), 1).toStdString(), formatResult(s.normals[k]));
    // the curve's minima are the critical depths
    const auto* energy = find<ChartView>(QStringLiteral("energyView"), page());
    ASSERT_TRUE(energy->hasChart());
    // Series 1 of the energy chart carries the minima. The exact equality means the chart plots
    // the solver's own doubles, not rounded text.
    const ChartSeries& minima = energy->chart()->series.at(1);
    ASSERT_EQ(minima.points.size(), s.criticals.size());
    for (std::size_t k = 0; k < s.criticals.size(); ++k) EXPECT_EQ(minima.points[k].y, s.criticals[k].depth);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("message"), page())->isVisibleTo(window.get()));
}

INSTANTIATE_TEST_SUITE_P(River, SurveyedCases,
                         ::testing::Values(RiverCase{"180", "0.0006", "38", "62", "", true, 0},
                                           RiverCase{"40", "0.0006", "", "", "1.1", false, 0},
                                           RiverCase{"900", "0.0002", "38", "62", "", true, 0},
                                           RiverCase{"2500", "0.0006", "38", "62", "", true, 1}));

TEST_F(SurveyedPageTest, AWideFloodplainGivesSeveralCriticalDepthsAllListed)
{
    // a narrow deep channel beside a wide flat plain: E(h) has two minima
    window->showPage("surveyed");
    // The section is a 2.5-wide channel 3 deep beside a nearly flat plain running out to station
    // 200; the rows are comma separated, and the last point has no n.
    ASSERT_TRUE(page()->pasteRows(QStringLiteral("0,5,0.03\n0.5,0,0.03\n2.5,0,0.03\n3,3,0.03\n200,3.05,0.03\n200,6\n")));
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("12"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.001"));
    // Only the left bank is typed; the library call below is given 200, the last station, as the
    // right bank.
    type(find<QLineEdit>(QStringLiteral("bankLeft"), page()), QStringLiteral("3"));
    const SurveyedSection section({{0, 5, 0.03}, {0.5, 0, 0.03}, {2.5, 0, 0.03}, {3, 3, 0.03}, {200, 3.05, 0.03}, {200, 6, NAN}},
                                  BankStations{3, 200}, true);
    const SectionSolution s = solveSection(section, {12, 0.001, 9.8, 1.05});
    ASSERT_TRUE(s.ok());
    // This guards the premise: unless the section really yields more than one critical depth, the
    // count comparisons below would prove nothing.
    ASSERT_GT(s.criticals.size(), 1u);
    ASSERT_TRUE(page()->results());
    EXPECT_EQ(page()->results()->solution.criticals.size(), s.criticals.size());
    EXPECT_EQ(find<QTableWidget>(QStringLiteral("depths"), page())->rowCount(),
              static_cast<int>(s.criticals.size() + s.normals.size()));
}

TEST_F(SurveyedPageTest, PastedGarbageIsRefusedNamingTheRowAndChangesNothing)
{
    pasteRiver();
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.0006"));
    // A snapshot of the saved inputs, the current hk and the undo depth, so that every refused
    // paste below can be shown to leave all three untouched.
    const std::string before = page()->save().dump();
    const double hk = page()->results()->solution.hk();
    const int undoCount = window->undoStack()->count();
    // Each pair is pasted text and the 1-based row the message must name. In "0\t10\n\n7\n" the
    // blank second line is still counted, so the lone "7" is row 3. An overflowing 1e999, control
    // bytes and empty text are each refused at row 1.
    const std::array<std::pair<const char*, const char*>, 6> garbage{{
        {"0\t10\n5\tabc\n", "2"},
        {"1,2,3,4\n", "1"},
        {"0\t10\n\n7\n", "3"},
        {"1e999\t3\n", "1"},
        {"\x01\x02\x03 binary", "1"},
        {"", "1"},
    }};
    for (const auto& [text, row] : garbage) {
        // A refused paste returns false, and the problem label names the row through the
        // PastedRowUnreadable message.
        EXPECT_FALSE(page()->pasteRows(QString::fromLatin1(text))) << text;
        EXPECT_EQ(find<QLabel>(QStringLiteral("pointsProblem"), page())->text(),
                  errorMessage(ErrorKind::PastedRowUnreadable, QString::fromLatin1(row)))
            << text;
    }
    EXPECT_EQ(page()->save().dump(), before);
    EXPECT_EQ(page()->results()->solution.hk(), hk);
    // A refused paste pushes no undo step.
    EXPECT_EQ(window->undoStack()->count(), undoCount);
}

TEST_F(SurveyedPageTest, APastedHeaderIsPassedOverAndCommasServeAsTabs)
{
    window->showPage("surveyed");
    // A header row of Chinese column names, CRLF line ends, commas and spaces around " 3 ": the
    // header is skipped, so row 0 holds station 0 and its elevation is read as "3".
    ASSERT_TRUE(page()->pasteRows(QStringLiteral("起点距,高程,n\r\n0, 3 ,0.03\r\n2,0,0.03\r\n4,3,\r\n")));
    EXPECT_EQ(cell(0, 1), QStringLiteral("3"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("4"));
    // The third row's trailing comma leaves its n cell empty rather than refusing the row.
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("pointsProblem"), page())->isVisibleTo(window.get()));
}

TEST_F(SurveyedPageTest, RowsGoInAndOutByKeysAndButtonsAndComeBackByUndo)
{
    pasteRiver();
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.0006"));
    QTableWidget* t = page()->pointsTable();
    const int rows = t->rowCount();
    const double hk = page()->results()->solution.hk();

    // Insert at row 3 puts a blank row above it, pushing station 38 down to row 4; Ctrl+D then
    // removes the blank row where the cursor still stands.
    t->setCurrentCell(3, 0);
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(t->rowCount(), rows + 1);
    EXPECT_EQ(cell(3, 0), QString());
    EXPECT_EQ(cell(4, 0), QStringLiteral("38"));
    QTest::keyClick(t, Qt::Key_D, Qt::ControlModifier);  // the blank row again
    EXPECT_EQ(t->rowCount(), rows);
    EXPECT_EQ(cell(3, 0), QStringLiteral("38"));

    // the deepest point taken out changes the section; undo puts it back
    t->clearSelection();
    t->setCurrentCell(6, 0);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("deleteRow"), page()), Qt::LeftButton);
    EXPECT_EQ(t->rowCount(), rows - 1);
    EXPECT_NE(page()->results()->solution.hk(), hk);
    window->undoStack()->undo();
    EXPECT_EQ(t->rowCount(), rows);
    // Undo restores the text exactly as pasted ("97.0"), not a reformatted number, and the hk it
    // gave before.
    EXPECT_EQ(cell(6, 1), QStringLiteral("97.0"));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
    window->undoStack()->redo();
    EXPECT_EQ(t->rowCount(), rows - 1);

    // a cell typed is one step of undo too
    window->undoStack()->undo();
    // Setting the item's text, as typing would, is recorded as one undo step, so a single undo
    // below returns both the cell and hk.
    t->item(6, 1)->setText(QStringLiteral("96"));
    EXPECT_NE(page()->results()->solution.hk(), hk);
    window->undoStack()->undo();
    EXPECT_EQ(cell(6, 1), QStringLiteral("97.0"));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
}

TEST_F(SurveyedPageTest, PointsThatMakeNoSectionAreNamedByRowAndTheLastResultsStay)
{
    pasteRiver();
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.0006"));
    const double hk = page()->results()->solution.hk();
    QTableWidget* t = page()->pointsTable();
    // Each fault is put into row index 4, the fifth row (station 41), so every message names row
    // "5". Station 20 lies behind the 38 before it, "9x" is no number, a blank n finds the n box
    // empty, and -0.03 is not positive.
    const std::array<std::tuple<int, int, const char*, ErrorKind>, 4> faults{{
        {4, 0, "20", ErrorKind::SurveyOverhang},               // behind the point before
        {4, 1, "9x", ErrorKind::SurveyCoordinateNotFinite},
        {4, 2, "", ErrorKind::PointRoughnessMissing},          // no n and none in the box
        {4, 2, "-0.03", ErrorKind::SurveyRoughnessNotPositive},
    }};
    for (const auto& [row, column, text, kind] : faults) {
        const QString was = cell(row, column);
        t->item(row, column)->setText(QString::fromLatin1(text));
        EXPECT_EQ(find<QLabel>(QStringLiteral("pointsProblem"), page())->text(), errorMessage(kind, QStringLiteral("5"))) << text;
        // A bad point leaves the last good results in place rather than clearing them.
        EXPECT_EQ(page()->results()->solution.hk(), hk);
        // The cell is put back before the next fault, so only one fault is present at a time.
        t->item(row, column)->setText(was);
    }
    EXPECT_FALSE(find<QLabel>(QStringLiteral("pointsProblem"), page())->isVisibleTo(window.get()));

    // a blank n takes the box's n
    t->item(4, 2)->setText(QString());
    // Row 4 had n = 0.035, so a blank n taking 0.035 from the box gives the same section and the
    // same hk.
    type(find<QLineEdit>(QStringLiteral("n"), page()), QStringLiteral("0.035"));
    EXPECT_EQ(page()->results()->solution.hk(), hk);

    // a box that is not a number is marked and changes nothing
    QLineEdit* q = find<QLineEdit>(QStringLiteral("Q"), page());
    q->setFocus();
    // Moves the cursor to the end without selecting, so the "x" is appended and Q reads "180x".
    q->end(false);
    QTest::keyClicks(q, QStringLiteral("x"));
    EXPECT_TRUE(fieldMarked(find<QLineEdit>(QStringLiteral("Q"), page())));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
    // banks outside the stations are the catalogue's fault, not a crash
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    // The left bank of -5 lies left of the first station at 0. The message detail is "-5, "
    // because the right bank box is blank.
    type(find<QLineEdit>(QStringLiteral("bankLeft"), page()), QStringLiteral("-5"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("message"), page())->text(),
              errorMessage(ErrorKind::SurveyBanksOutside, QStringLiteral("-5, ")));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
}

TEST_F(SurveyedPageTest, ResultsOfARefusedInputAreGreyedAndAnOddRoughnessIsSaid)
{
    pasteRiver();
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.0006"));
    ASSERT_TRUE(page()->results());
    // the E(h) curve marks the normal depth beside the critical one
    const ChartView* energy = find<ChartView>(QStringLiteral("energyView"), page());
    ASSERT_TRUE(energy->hasChart());
    std::vector<std::string> marks;
    // Labels are gathered from every series, since hk and h0 may sit in different series of the
    // E(h) chart.
    for (const ChartSeries& series : energy->chart()->series) marks.insert(marks.end(), series.labels.begin(), series.labels.end());
    EXPECT_NE(std::find(marks.begin(), marks.end(), "hk"), marks.end());
    EXPECT_NE(std::find(marks.begin(), marks.end(), "h0"), marks.end());
    QLabel* hk = find<QLabel>(QStringLiteral("result_hk"), page());
    QLabel* stale = find<QLabel>(QStringLiteral("stale"), page());
    EXPECT_TRUE(hk->isEnabled());
    // An unreadable Q greys the result labels and shows the stale note; a valid Q enables them
    // again and hides the note.
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180x"));
    EXPECT_FALSE(hk->isEnabled());
    EXPECT_TRUE(stale->isVisibleTo(window.get()));
    EXPECT_EQ(stale->text().toStdString(), errorText(ErrorKind::ResultsOfLastGoodInput, Language::Chinese));
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    EXPECT_TRUE(hk->isEnabled());
    EXPECT_FALSE(stale->isVisibleTo(window.get()));
    // the box's n stands for the one blank point only; 40 is computed, and said to be odd
    type(find<QLineEdit>(QStringLiteral("n"), page()), QStringLiteral("40"));
    QLabel* beside = find<QLabel>(QStringLiteral("nProblem"), page());
    EXPECT_TRUE(beside->isVisibleTo(window.get()));
    EXPECT_EQ(beside->text().toStdString(), errorText(ErrorKind::RoughnessUnusual, Language::Chinese, {"40", "0.008", "0.2"}));
    EXPECT_TRUE(hk->isEnabled());
    type(find<QLineEdit>(QStringLiteral("n"), page()), QStringLiteral("0.035"));
    EXPECT_FALSE(beside->isVisibleTo(window.get()));
}

TEST_F(SurveyedPageTest, HugeAndEmptyInputsNeitherCrashNorHang)
{
    window->showPage("surveyed");
    for (const char* q : {"1e300", "1e-300", "0", "-5"}) {
        // Elevations of ±1e300 with flows that are huge, tiny, zero and negative; each load must
        // leave the page answering, whether it shows results or a message.
        page()->load(nlohmann::json{{"points", {{"0", "1e300", "0.03"}, {"1", "-1e300", "0.03"}, {"2", "1e300", ""}}},
                                    {"Q", q},
                                    {"i", "0.001"}});
        // a message or results, whichever: the page is still there and answers
        EXPECT_TRUE(page()->inUse());
    }
    // An empty object clears the page entirely: it is no longer in use and holds no results.
    page()->load(nlohmann::json::object());
    EXPECT_FALSE(page()->inUse());
    EXPECT_FALSE(page()->results());
}

TEST_F(SurveyedPageTest, PointsWrittenToCsvReadBackTheSame)
{
    pasteRiver();
    // Only Q is typed, yet hk is read below, so the critical depth is expected without a slope.
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    const QString path = dir.filePath(QStringLiteral("river.csv"));
    ASSERT_TRUE(page()->exportPoints(path));
    const double hk = page()->results()->solution.hk();
    const nlohmann::json before = page()->save();

    // Loading just Q empties the points, so the import alone must bring back the section and the
    // same hk.
    page()->load(nlohmann::json{{"Q", "180"}});
    ASSERT_TRUE(page()->importPoints(path));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
    // 97.0 reads back as 97: the numbers are the same
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(r, c).toDouble(), QString::fromStdString(before["points"][r][c].get<std::string>()).toDouble());

    // a file that is not points is refused naming its line; the table stays
    QFile bad(dir.filePath(QStringLiteral("bad.csv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("station,elevation\n0,5\n1,x\n");
    bad.close();
    EXPECT_FALSE(page()->importPoints(bad.fileName()));
    EXPECT_EQ(find<QLabel>(QStringLiteral("pointsProblem"), page())->text(),
              errorMessage(ErrorKind::SurveyCoordinateNotFinite, QStringLiteral("3")));
    EXPECT_EQ(page()->results()->solution.hk(), hk);
    // Writing into a directory that does not exist returns false.
    EXPECT_FALSE(page()->exportPoints(dir.filePath(QStringLiteral("no-such-dir/x.csv"))));
}

TEST_F(SurveyedPageTest, ASavedStudyReopensWithTheSameInputsAndResults)
{
    pasteRiver();
    type(find<QLineEdit>(QStringLiteral("Q"), page()), QStringLiteral("180"));
    type(find<QLineEdit>(QStringLiteral("i"), page()), QStringLiteral("0.0006"));
    type(find<QLineEdit>(QStringLiteral("bankLeft"), page()), QStringLiteral("38"));
    // A non-default g and alpha not from parts make sure these settings also survive the file.
    type(find<QLineEdit>(QStringLiteral("g"), page()), QStringLiteral("9.81"));
    find<QCheckBox>(QStringLiteral("alphaFromParts"), page())->setChecked(false);
    const QString path = dir.filePath(QStringLiteral("river.velmora"));
    ASSERT_TRUE(window->saveStudy(path));
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path));
    auto* reopened = static_cast<SurveyedPage*>(other->page("surveyed"));
    // The reopened page saves to the same JSON, which covers every box and point, before its
    // results are compared.
    EXPECT_EQ(reopened->save(), page()->save());
    ASSERT_TRUE(reopened->results());
    EXPECT_EQ(reopened->results()->solution.criticals.size(), page()->results()->solution.criticals.size());
    EXPECT_EQ(reopened->results()->solution.hk(), page()->results()->solution.hk());
    EXPECT_EQ(reopened->results()->solution.normals, page()->results()->solution.normals);

    ReportBuilder report(Language::Chinese);
    other->buildReport(report);
    const QString text = report.plainText();
    // The report of the reopened window carries the page's title and the hk as formatted on
    // screen.
    EXPECT_TRUE(text.contains(QStringLiteral("天然断面")));
    EXPECT_TRUE(text.contains(QString::fromStdString(formatResult(page()->results()->solution.hk()))));
}

}  // namespace
}  // namespace velmora::workbench::testing
