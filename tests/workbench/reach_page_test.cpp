// The 河道 page: a reach file opened into it and computed on its worker
// thread gives the library's levels; its inputs go through a study; what a
// spreadsheet pastes is read, and garbage refused.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProgressBar>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUndoStack>
#include <functional>

#include "io/reach_file.h"
#include "workbench/reach_page.h"
#include "engine/text_number.h"
#include "workbench/report.h"
#include "analysis/core/units.h"
#include "tests/workbench/workbench_fixture.h"

#ifndef VELMORA_SOURCE_DIR
#error "VELMORA_SOURCE_DIR names the source tree"
#endif

namespace velmora::workbench::testing {
namespace {

const QString EXAMPLE = QStringLiteral(VELMORA_SOURCE_DIR "/docs/examples/reach.json");

class ReachPageTest : public WorkbenchFixture {
protected:
    ReachPage* page(MainWindow* w = nullptr) const { return static_cast<ReachPage*>((w ? w : window.get())->page("reach")); }
    // Runs the page's computation and waits for its worker.
    bool run(ReachPage* p)
    {
        QSignalSpy done(p, &ReachPage::computed);
        if (!p->compute()) return false;
        return done.wait(120000);
    }
};

std::vector<ReachProfile> libraryLevels(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const auto read = readReachJson(f.readAll().toStdString(), SI_UNITS);
    EXPECT_TRUE(std::holds_alternative<ReachInput>(read));
    return RiverReach(std::get<ReachInput>(read)).solveAll();
}

void expectSameLevels(const std::vector<ReachProfile>& a, const std::vector<ReachProfile>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].error, b[k].error);
        ASSERT_EQ(a[k].points.size(), b[k].points.size());
        for (std::size_t s = 0; s < a[k].points.size(); ++s) {
            EXPECT_EQ(a[k].points[s].level, b[k].points[s].level) << a[k].name << " " << s;
            EXPECT_EQ(a[k].points[s].V, b[k].points[s].V);
        }
        EXPECT_EQ(a[k].jumps.size(), b[k].jumps.size());
    }
}

TEST_F(ReachPageTest, AReachFileComputesAsTheLibraryDoes)
{
    window->showPage("reach");
    ASSERT_TRUE(page()->openReachFile(EXAMPLE)) << find<QLabel>(QStringLiteral("reach.message"), page())->text().toStdString();
    EXPECT_EQ(find<QListWidget>(QStringLiteral("reach.sectionList"), page())->count(), 12);
    ASSERT_TRUE(run(page()));
    ASSERT_TRUE(page()->results());
    const std::vector<ReachProfile> lib = libraryLevels(EXAMPLE);
    expectSameLevels(page()->results()->profiles, lib);

    // the table lists the chosen profile section by section, in the library's digits
    auto* table = find<QTableWidget>(QStringLiteral("reach.results"), page());
    ASSERT_EQ(table->rowCount(), 12);
    EXPECT_EQ(table->item(4, 3)->text().toStdString(), formatResult(lib[0].points[4].level));
    find<QComboBox>(QStringLiteral("reach.shownProfile"), page())->setCurrentIndex(1);
    EXPECT_EQ(table->item(4, 3)->text().toStdString(), formatResult(lib[1].points[4].level));
    EXPECT_EQ(find<QProgressBar>(QStringLiteral("reach.progress"), page())->value(), 1000);
    EXPECT_FALSE(find<QLabel>(QStringLiteral("reach.stale"), page())->isVisibleTo(page()));
}

TEST_F(ReachPageTest, AStudyGivesBackTheInputsAndTheLevels)
{
    ASSERT_TRUE(page()->openReachFile(EXAMPLE));
    const QString path = dir.filePath(QStringLiteral("r.velmora"));
    ASSERT_TRUE(window->saveStudy(path)) << messages.join(QLatin1Char('\n')).toStdString();
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page(other.get())->save(), page()->save());
    ASSERT_TRUE(run(page(other.get())));
    expectSameLevels(page(other.get())->results()->profiles, libraryLevels(EXAMPLE));

    ReportBuilder report(Language::Chinese);
    page(other.get())->writeReport(report);
    const QString text = report.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("河道")));
    EXPECT_TRUE(text.contains(QString::fromStdString(formatResult(libraryLevels(EXAMPLE)[0].points[0].level))));
}

TEST_F(ReachPageTest, PastedRowsAreReadAndGarbageRefused)
{
    ASSERT_TRUE(page()->openReachFile(EXAMPLE));
    ASSERT_TRUE(run(page()));
    const std::vector<ReachProfile> before = page()->results()->profiles;
    const nlohmann::json inputs = page()->save();
    find<QListWidget>(QStringLiteral("reach.sectionList"), page())->setCurrentRow(0);
    auto* points = page()->findChild<QStackedWidget*>()->currentWidget()->findChild<QTableWidget*>(QStringLiteral("reach.points"));
    ASSERT_NE(points, nullptr);
    const int rows = points->rowCount();

    // rows as a spreadsheet copies them, pasted over the first two points
    points->setCurrentCell(0, 0);
    QApplication::clipboard()->setText(QStringLiteral("0\t116.3\t0.07\r\n40\t114.07\t0.07\r\n"));
    QTest::keySequence(points, QKeySequence::Paste);
    EXPECT_EQ(points->rowCount(), rows);
    EXPECT_EQ(points->item(1, 1)->text(), QStringLiteral("114.07"));

    for (const QString& garbage : {QStringLiteral("abc"), QStringLiteral("1e999"), QStringLiteral("１１４")}) {
        points->setCurrentCell(1, 1);
        QApplication::clipboard()->setText(garbage);
        QTest::keySequence(points, QKeySequence::Paste);
        EXPECT_FALSE(page()->compute()) << garbage.toStdString();
        const QString message = find<QLabel>(QStringLiteral("reach.message"), page())->text();
        EXPECT_TRUE(message.contains(QStringLiteral("第 2 行"))) << message.toStdString();
        EXPECT_FALSE(points->item(1, 1)->toolTip().isEmpty());
        expectSameLevels(page()->results()->profiles, before);  // the last good results stay
    }
    EXPECT_TRUE(find<QLabel>(QStringLiteral("reach.stale"), page())->isVisibleTo(page()));
    window->undoStack()->undo();  // the last paste
    window->undoStack()->undo();
    window->undoStack()->undo();
    EXPECT_EQ(points->item(1, 1)->text(), QStringLiteral("114.07"));
    EXPECT_EQ(page()->save(), inputs);
    ASSERT_TRUE(run(page()));
    expectSameLevels(page()->results()->profiles, before);

    // a paste far past the table's end, and an empty one, do no harm
    points->setCurrentCell(rows - 1, 2);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\t5\n\n\n"));
    QTest::keySequence(points, QKeySequence::Paste);
    QApplication::clipboard()->setText(QString());
    QTest::keySequence(points, QKeySequence::Paste);
    EXPECT_EQ(points->rowCount(), rows);
}

TEST_F(ReachPageTest, SectionsRowsAndOpenedFilesAreStepsOfUndo)
{
    window->showPage("reach");
    QUndoStack* stack = window->undoStack();
    const nlohmann::json empty = page()->save();
    ASSERT_TRUE(page()->openReachFile(EXAMPLE));
    // a box typed in a section: its own command must survive the sections coming and going
    find<QListWidget>(QStringLiteral("reach.sectionList"), page())->setCurrentRow(3);
    type(find<QLineEdit>(QStringLiteral("reach.sectionName"), page()), QStringLiteral("XS4b"));
    const auto click = [this](const char* name) { find<QPushButton>(QString::fromLatin1(name), page())->click(); };
    const auto pickSection = [this](int k) { find<QListWidget>(QStringLiteral("reach.sectionList"), page())->setCurrentRow(k); };
    const auto points = [this] { return page()->findChild<QStackedWidget*>()->currentWidget()->findChild<QTableWidget*>(QStringLiteral("reach.points")); };
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"remove a section", [&] { pickSection(3); click("reach.removeSection"); }},
        {"add a profile", [&] { click("reach.addProfile"); }},
        {"remove a profile", [&] { find<QTableWidget>(QStringLiteral("reach.profiles"), page())->setCurrentCell(0, 0); click("reach.removeProfile"); }},
        {"add a point", [&] { pickSection(2); click("reach.addPoint"); }},
        {"remove a point", [&] { pickSection(2); points()->setCurrentCell(1, 0); click("reach.removePoint"); }},
        {"add a section", [&] { click("reach.addSection"); }},
        {"open a file", [&] { ASSERT_TRUE(page()->openReachFile(EXAMPLE)); }},
    };
    const auto stale = [this] { return find<QLabel>(QStringLiteral("reach.stale"), page())->isVisibleTo(page()); };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        // a reach with a blank section has no results, and the last ones stay, marked stale
        const bool computed = run(page());
        EXPECT_EQ(computed, std::string(what) != "open a file");
        ASSERT_TRUE(page()->results());
        const std::vector<ReachProfile> levels = page()->results()->profiles;
        stack->setClean();
        EXPECT_FALSE(window->isWindowModified());
        const nlohmann::json before = page()->save();
        const int at = stack->index();
        edit();
        const nlohmann::json after = page()->save();
        EXPECT_NE(after, before);
        EXPECT_EQ(stack->index(), at + 1);  // one step
        EXPECT_TRUE(window->isWindowModified());

        stack->undo();
        EXPECT_EQ(page()->save(), before);
        EXPECT_FALSE(window->isWindowModified());
        ASSERT_TRUE(page()->results());
        expectSameLevels(page()->results()->profiles, levels);
        EXPECT_EQ(stale(), !computed);

        stack->redo();
        EXPECT_EQ(page()->save(), after);
        EXPECT_TRUE(window->isWindowModified());
        // the results shown are the last computed, marked as such, or none after a file is read
        if (std::string(what) == "open a file") EXPECT_FALSE(page()->results());
        else EXPECT_TRUE(stale());
    }

    // all the way back, through every step and the typing among them, and forth again
    const nlohmann::json last = page()->save();
    stack->setIndex(1);
    EXPECT_EQ(page()->save()["sections"][3]["name"], "XS4");
    stack->setIndex(0);
    EXPECT_EQ(page()->save(), empty);
    stack->setIndex(2);
    EXPECT_EQ(page()->save()["sections"][3]["name"], "XS4b");
    stack->setIndex(stack->count());
    EXPECT_EQ(page()->save(), last);
    ASSERT_TRUE(run(page()));
    expectSameLevels(page()->results()->profiles, libraryLevels(EXAMPLE));
}

TEST_F(ReachPageTest, ACancelledRunLeavesThePageWorking)
{
    ASSERT_TRUE(page()->openReachFile(EXAMPLE));
    QSignalSpy done(page(), &ReachPage::computed);
    ASSERT_TRUE(page()->compute());
    EXPECT_TRUE(page()->running());
    EXPECT_FALSE(page()->compute());  // one run at a time
    page()->cancel();
    ASSERT_TRUE(done.wait(120000));
    EXPECT_FALSE(page()->running());
    // it may have finished before the cancel came; either way the page computes again
    ASSERT_TRUE(run(page()));
    expectSameLevels(page()->results()->profiles, libraryLevels(EXAMPLE));
}

TEST_F(ReachPageTest, ADamagedFileChangesNothing)
{
    ASSERT_TRUE(page()->openReachFile(EXAMPLE));
    const nlohmann::json before = page()->save();
    const QString path = dir.filePath(QStringLiteral("bad.json"));
    for (const char* text : {"{\"sections\": [", "[1,2]", "{\"sections\": [], \"colour\": 1}", ""}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        EXPECT_FALSE(page()->openReachFile(path)) << text;
        EXPECT_FALSE(find<QLabel>(QStringLiteral("reach.message"), page())->text().isEmpty());
        EXPECT_EQ(page()->save(), before);
    }
    EXPECT_FALSE(page()->openReachFile(dir.filePath(QStringLiteral("none.json"))));
}

}  // namespace
}  // namespace velmora::workbench::testing
