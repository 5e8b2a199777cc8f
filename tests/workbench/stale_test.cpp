// Every page keeps its last results after a refused input, greyed and said to
// be the last good input's, until the inputs give results of their own.
#include <QSignalSpy>
#include <QTableWidget>
#include <functional>

#include "workbench/rating_page.h"
#include "workbench/reach_page.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

const QString STUDIES = QStringLiteral(VELMORA_SOURCE_DIR "/tests/workbench/");

struct StaleCase {
    const char* page;
    const char* study;    // a study whose page gives results
    const char* box;      // the box spoiled
    std::vector<const char*> refused;  // a text that does not read, one the computation refuses
    const char* results;  // a widget of the results
    bool line;            // the page says whose results they are in a line of its own
};

class StaleResults : public WorkbenchFixture, public ::testing::WithParamInterface<StaleCase> {
protected:
    // Waits for a page that computes in the background to settle.
    void settle(WorkbenchPage* p)
    {
        if (auto* rating = qobject_cast<RatingPage*>(p)) QTRY_VERIFY_WITH_TIMEOUT(!rating->busy(), 20000);
        if (auto* reach = qobject_cast<ReachPage*>(p)) {
            QSignalSpy done(reach, &ReachPage::computed);
            ASSERT_TRUE(reach->compute());
            ASSERT_TRUE(done.wait(120000));
        }
    }
};

TEST_P(StaleResults, AreGreyedUntilAGoodInput)
{
    const StaleCase& c = GetParam();
    ASSERT_TRUE(window->openStudy(STUDIES + QString::fromLatin1(c.study))) << messages.join(u'\n').toStdString();
    window->showPage(c.page);
    WorkbenchPage* page = window->page(c.page);
    settle(page);
    QWidget* results = find<QWidget>(QString::fromLatin1(c.results), page);
    QLabel* stale = find<QLabel>(QString::fromLatin1(c.page) == QLatin1String("rating")
                                     ? QStringLiteral("stale")
                                     : QString::fromLatin1(c.page) + QStringLiteral(".stale"),
                                 page);
    QLineEdit* spoiled = find<QLineEdit>(QString::fromLatin1(c.box), page);
    ASSERT_TRUE(results && stale && spoiled);
    const QString lastGood = QString::fromStdString(errorText(ErrorKind::ResultsOfLastGoodInput, Language::Chinese));
    ASSERT_TRUE(results->isEnabled());
    if (c.line) EXPECT_FALSE(stale->isVisibleTo(page));
    const QString before = spoiled->text();
    for (const char* text : c.refused) {
        SCOPED_TRACE(text);
        type(spoiled, QString::fromUtf8(text));
        EXPECT_FALSE(results->isEnabled());
        if (c.line) {
            EXPECT_TRUE(stale->isVisibleTo(page));
            EXPECT_EQ(stale->text(), lastGood);
        }
        type(spoiled, before);
        if (QString::fromLatin1(c.page) != QLatin1String("reach")) settle(page);
        EXPECT_TRUE(results->isEnabled());
        if (c.line) EXPECT_FALSE(stale->isVisibleTo(page));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StaleResults,
    ::testing::Values(StaleCase{"rating", "river.velmora", "from", {"abc"}, "table", true},
                      StaleCase{"profile", "pages.velmora", "profile.length", {"abc", "-5000"}, "profile.summary", true},
                      StaleCase{"structures", "structures.velmora", "structures.Q", {"abc", "-300"}, "structures.regime", true},
                      // the 河道 page computes when asked: an edit marks its results stale in its own words
                      StaleCase{"reach", "pages.velmora", "reach.g", {"abc"}, "reach.reachView", false}),
    [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.page); });

}  // namespace
}  // namespace velmora::workbench::testing
