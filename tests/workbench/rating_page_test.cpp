// The 流量曲线 page on either page's section, its rows against the library's
// whole table for the same inputs.
#include <QProgressBar>
#include <QTableWidget>
#include <QUndoStack>
#include <cmath>

#include <QPushButton>

#include "analysis/channel/all_depths.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "workbench/report.h"
#include "io/calc_case.h"
#include "analysis/channel/channel_model.h"
#include "workbench/language.h"
#include "io/model.h"
#include "workbench/rating_page.h"
#include "workbench/surveyed_page.h"
#include "engine/text_number.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

class RatingPageTest : public WorkbenchFixture {
protected:
    RatingPage* page() const { return static_cast<RatingPage*>(window->page("rating")); }
    void waitForTable() { QTRY_VERIFY_WITH_TIMEOUT(!page()->busy(), 20000); }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = find<QTableWidget>(QStringLiteral("table"), page())->item(row, column);
        return item ? item->text() : QString();
    }
    // The rows shown against the library's, digit for digit.
    void expectRows(const std::vector<RatingRow>& rows)
    {
        ASSERT_TRUE(page()->results()) << find<QLabel>(QStringLiteral("message"), page())->text().toStdString()
                                       << find<QLabel>(QStringLiteral("stepsProblem"), page())->text().toStdString()
                                       << page()->save().dump();
        ASSERT_EQ(find<QTableWidget>(QStringLiteral("table"), page())->rowCount(), static_cast<int>(rows.size()));
        const auto text = [](double v) { return std::isfinite(v) ? QString::fromStdString(formatResult(v)) : QString(); };
        // the column stepped through is written as typed: 0.6, not 0.6000 nor 0.6000000000000001
        const bool byDepth = page()->results()->byDepth;
        const auto stepped = [](double v, Quantity kind) {
            return std::isfinite(v) ? QString::fromStdString(typedQuantityText(kind, v)) : QString();
        };
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const int r = static_cast<int>(k);
            EXPECT_EQ(cell(r, 0), byDepth ? text(rows[k].Q) : stepped(rows[k].Q, Quantity::Discharge)) << k;
            EXPECT_EQ(cell(r, 1), byDepth ? stepped(rows[k].h0, Quantity::Length) : text(rows[k].h0)) << k;
            EXPECT_EQ(cell(r, 2), text(rows[k].hk)) << k;
            EXPECT_EQ(cell(r, 3), text(rows[k].V)) << k;
            EXPECT_EQ(cell(r, 4), text(rows[k].Fr)) << k;
            EXPECT_EQ(cell(r, 5).toStdString(), rows[k].ok() ? "" : errorText(rows[k].error, Language::Chinese)) << k;
        }
    }
    void fillChannel(const char* n)
    {
        window->showPage("channel");
        QWidget* c = window->page("channel");
        find<QComboBox>(QStringLiteral("section"), c)->setCurrentIndex(1);
        const std::array<std::pair<const char*, const char*>, 5> boxes{
            {{"Q", "30"}, {"n", n}, {"F", "5"}, {"i", "0.0004"}, {"m", "1.5"}}};
        for (const auto& [name, text] : boxes)
            type(find<QLineEdit>(QString::fromLatin1(name), c), QString::fromLatin1(text));
    }
    void fillRating(int source, int by, const char* from, const char* to, const char* steps)
    {
        window->showPage("rating");
        QWidget* r = page();
        find<QComboBox>(QStringLiteral("source"), r)->setCurrentIndex(source);
        find<QComboBox>(QStringLiteral("by"), r)->setCurrentIndex(by);
        type(find<QLineEdit>(QStringLiteral("from"), r), QString::fromLatin1(from));
        type(find<QLineEdit>(QStringLiteral("to"), r), QString::fromLatin1(to));
        type(find<QLineEdit>(QStringLiteral("steps"), r), QString::fromLatin1(steps));
        waitForTable();
    }
    static std::vector<RatingRow> channelTable(const char* n, bool byDepth, double from, double to, int steps,
                                               const char* method = "classic")
    {
        io::CaseInput in;
        in.section = "2";
        in.alpha = "1.05";
        in.values = {"30", n, "5", "0.0004", "1.5", ""};
        io::CaseResult read;
        io::readCase(in, read);
        io::ModelOptions o;
        o.method = method;
        Model model;
        std::string detail;
        io::readModel(o, model, detail);
        return ratingTable(read.state, model, byDepth, from, to, steps);
    }
};

TEST_F(RatingPageTest, TheChannelsTableIsTheLibrarysAndFollowsItsEdits)
{
    fillChannel("0.025");
    fillRating(0, 0, "5", "80", "15");
    expectRows(channelTable("0.025", false, 5, 80, 15));

    // the channel changed on its own page: this page follows
    window->showPage("channel");
    type(find<QLineEdit>(QStringLiteral("n"), window->page("channel")), QStringLiteral("0.03"));
    waitForTable();
    expectRows(channelTable("0.03", false, 5, 80, 15));

    // over depths, and a range running downwards
    window->showPage("rating");
    find<QComboBox>(QStringLiteral("by"), page())->setCurrentIndex(1);
    type(find<QLineEdit>(QStringLiteral("from"), page()), QStringLiteral("4"));
    type(find<QLineEdit>(QStringLiteral("to"), page()), QStringLiteral("0"));
    waitForTable();
    expectRows(channelTable("0.03", true, 4, 0, 15));
    EXPECT_FALSE(page()->results()->rows.back().ok());  // depth 0: the row says why

    // the converged method of the channel page is the table's too
    window->showPage("channel");
    find<QComboBox>(QStringLiteral("method"), window->page("channel"))->setCurrentIndex(1);
    waitForTable();
    expectRows(channelTable("0.03", true, 4, 0, 15, "converged"));
}

TEST_F(RatingPageTest, TheSurveyedSectionsTableIsTheLibrarys)
{
    auto* surveyed = static_cast<SurveyedPage*>(window->page("surveyed"));
    window->showPage("surveyed");
    ASSERT_TRUE(surveyed->pasteRows(QStringLiteral("0\t103\t0.06\n30\t101\t0.06\n40\t98\t0.035\n50\t97\t0.035\n"
                                                   "60\t98\t0.035\n70\t101\t0.06\n100\t103\n")));
    type(find<QLineEdit>(QStringLiteral("i"), surveyed), QStringLiteral("0.0006"));
    type(find<QLineEdit>(QStringLiteral("bankLeft"), surveyed), QStringLiteral("40"));
    type(find<QLineEdit>(QStringLiteral("bankRight"), surveyed), QStringLiteral("60"));
    fillRating(1, 0, "0", "600", "12");

    const SurveyedSection section({{0, 103, 0.06}, {30, 101, 0.06}, {40, 98, 0.035}, {50, 97, 0.035}, {60, 98, 0.035},
                                   {70, 101, 0.06}, {100, 103, NAN}},
                                  BankStations{40, 60}, true);
    const SectionCase c{0, 0.0006, 9.8, 1.05};
    expectRows(sectionRatingByDischarge(section, c, 0, 600, 12));
    EXPECT_FALSE(page()->results()->rows.front().ok());  // Q = 0
    find<QComboBox>(QStringLiteral("by"), page())->setCurrentIndex(1);
    type(find<QLineEdit>(QStringLiteral("from"), page()), QStringLiteral("0.5"));
    type(find<QLineEdit>(QStringLiteral("to"), page()), QStringLiteral("7"));
    waitForTable();
    expectRows(sectionRatingByDepth(section, c, 0.5, 7, 12));

    // each of the three curves is drawn from the rows
    auto* chart = find<ChartView>(QStringLiteral("ratingChart"), page());
    for (int k = 0; k < 3; ++k) {
        find<QComboBox>(QStringLiteral("curve"), page())->setCurrentIndex(k);
        ASSERT_TRUE(chart->hasChart());
        EXPECT_EQ(chart->chart()->series.front().points.size(), 13u);
    }
    EXPECT_EQ(chart->chart()->series.front().points[4].y, page()->results()->rows[4].Fr);

    // a section the surveyed page cannot make is its message here, the last table stays
    surveyed->pointsTable()->item(2, 0)->setText(QStringLiteral("10"));
    waitForTable();
    EXPECT_EQ(find<QLabel>(QStringLiteral("message"), page())->text(),
              errorMessage(ErrorKind::SurveyOverhang, QStringLiteral("3")));
    EXPECT_EQ(page()->results()->rows.size(), 13u);
}

TEST_F(RatingPageTest, StepsThatAreNoWholeNumberInRangeAreRefused)
{
    fillChannel("0.025");
    fillRating(0, 0, "5", "80", "4");
    ASSERT_EQ(page()->results()->rows.size(), 5u);
    for (const char* steps : {"-1", "2.5", "abc", "10001", "", "1e9"}) {
        // set whole: typed key by key, "2" of "2.5" would be a good table of its own
        find<QLineEdit>(QStringLiteral("steps"), page())->setText(QString::fromLatin1(steps));
        page()->recompute();
        EXPECT_FALSE(page()->busy());
        EXPECT_TRUE(fieldMarked(find<QLineEdit>(QStringLiteral("steps"), page()))) << steps;
        EXPECT_EQ(find<QLabel>(QStringLiteral("stepsProblem"), page())->text(),
                  errorMessage(ErrorKind::RatingStepsInvalid, QString::fromLatin1(steps)));
        EXPECT_EQ(page()->results()->rows.size(), 5u);
    }
    type(find<QLineEdit>(QStringLiteral("from"), page()), QStringLiteral("5 m3/s"));
    EXPECT_TRUE(fieldMarked(find<QLineEdit>(QStringLiteral("from"), page())));
}

TEST_F(RatingPageTest, ALongTableCanBeStoppedAndTheLastOneStays)
{
    fillChannel("0.025");
    fillRating(0, 0, "5", "80", "4");
    find<QLineEdit>(QStringLiteral("steps"), page())->setText(QStringLiteral("10000"));
    page()->recompute();
    ASSERT_TRUE(page()->busy());
    page()->cancel();
    waitForTable();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page()->results());
    EXPECT_FALSE(find<QProgressBar>(QStringLiteral("progress"), page())->isVisibleTo(window.get()));
    // stopped, the last table stays; had it finished first, it is whole: never a part
    const std::size_t n = page()->results()->rows.size();
    EXPECT_TRUE(n == 5u || n == 10001u) << n;
}

TEST_F(RatingPageTest, ASavedStudyReopensWithTheSameInputsAndTable)
{
    fillChannel("0.025");
    fillRating(0, 1, "0.5", "3", "5");
    find<QComboBox>(QStringLiteral("curve"), page())->setCurrentIndex(2);
    const QString path = dir.filePath(QStringLiteral("rating.velmora"));
    ASSERT_TRUE(window->saveStudy(path));
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path));
    auto* reopened = static_cast<RatingPage*>(other->page("rating"));
    reopened->settle();
    EXPECT_EQ(reopened->save(), page()->save());
    ASSERT_TRUE(reopened->results());
    ASSERT_EQ(reopened->results()->rows.size(), page()->results()->rows.size());
    for (std::size_t k = 0; k < page()->results()->rows.size(); ++k)
        EXPECT_EQ(reopened->results()->rows[k].Q, page()->results()->rows[k].Q);

    ReportBuilder report(Language::Chinese);
    other->buildReport(report);
    const QString text = report.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("流量曲线")));
    EXPECT_TRUE(text.contains(QString::fromStdString(formatResult(page()->results()->rows[2].Q))));
}

// Every box says its unit, as on the other pages: a discharge's or a
// depth's, in the source page's system.
TEST_F(RatingPageTest, EveryBoxCarriesItsUnit)
{
    fillChannel("0.025");
    struct Case {
        int by;
        int units;
        const char* unit;
    };
    for (const Case c : {Case{0, 0, "m³/s"}, Case{1, 0, "m"}, Case{0, 1, "ft³/s"}, Case{1, 1, "ft"}}) {
        find<QComboBox>(QStringLiteral("units"), window->page("channel"))->setCurrentIndex(c.units);
        fillRating(0, c.by, "1", "4", "3");
        for (const char* box : {"fromUnit", "toUnit"})
            EXPECT_EQ(find<QLabel>(QString::fromLatin1(box), page())->text(), QString::fromUtf8(c.unit)) << box << c.by << c.units;
    }
    // and the stepped column reads as the steps were typed
    fillRating(0, 0, "0.2", "0.8", "3");
    EXPECT_EQ(cell(2, 0), QStringLiteral("0.6"));
}

}  // namespace
}  // namespace velmora::workbench::testing
