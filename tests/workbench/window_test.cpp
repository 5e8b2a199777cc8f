// The window around the pages: a study saved and opened again, files it
// refuses, the question before unsaved changes are dropped, the keys.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>
#include <thread>

#include <sys/stat.h>

#include "workbench/application.h"
#include "workbench/study.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

class WindowTest : public WorkbenchFixture {
protected:
    // Fills the channel page through the fixture's helpers. n is typed as " 0.014" with a leading
    // space to show that the study keeps a box's text as typed, and the title holds quotes and
    // Chinese.
    void fillChannel()
    {
        pick(QStringLiteral("section"), 4);
        type(QStringLiteral("Q"), QStringLiteral("1.2"));
        type(QStringLiteral("n"), QStringLiteral(" 0.014"));
        type(QStringLiteral("F"), QStringLiteral("0.6"));
        type(QStringLiteral("i"), QStringLiteral("3e-3"));
        type(QStringLiteral("theta0"), QStringLiteral("150"));
        pick(QStringLiteral("geometry"), 1);
        pick(QStringLiteral("unknown"), 2);
        type(QStringLiteral("depth"), QStringLiteral("0.5"));
        type(window->titleBox(), QStringLiteral("试验渠 \"甲\""));
    }

    bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // True only when the file opens and every byte is written.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

TEST_F(WindowTest, AStudySavedAndOpenedAgainGivesTheSameInputsAndResults)
{
    fillChannel();
    ASSERT_TRUE(window->isWindowModified());
    const QString path = dir.filePath(QStringLiteral("渠道.velmora"));
    ASSERT_TRUE(window->saveStudy(path)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(window->isWindowModified());
    // A saved study goes to the front of the recent-files list.
    EXPECT_EQ(window->recentFiles().value(0), path);

    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(other->study().title, window->study().title);
    EXPECT_EQ(other->study().pages, window->study().pages);
    // The stored value keeps its leading space, so boxes are saved as text, not as parsed numbers.
    EXPECT_EQ(other->study().pages["channel"]["n"], " 0.014");
    // Each result label must match the first window's and be non-empty, so matching empty labels
    // cannot pass.
    for (const char* name : {"hk", "ik", "h0", "V0", "Fr0", "E0", "Vk", "Ek", "slope", "regime"}) {
        const QString key = QStringLiteral("result_") + QLatin1String(name);
        EXPECT_EQ(find<QLabel>(key, other.get())->text(), find<QLabel>(key)->text()) << name;
        EXPECT_FALSE(find<QLabel>(key, other.get())->text().isEmpty()) << name;
    }
    EXPECT_EQ(find<QLabel>(QStringLiteral("solvedValue"), other.get())->text(),
              find<QLabel>(QStringLiteral("solvedValue"))->text());
    EXPECT_FALSE(other->isWindowModified());
    // Opening a study starts a fresh history and leaves the window unmodified.
    EXPECT_EQ(other->undoStack()->count(), 0);
}

// The bytes written as the study file, and the error kind and details its single message must be
// built from.
struct BadFile {
    const char* bytes;
    ErrorKind kind;
    std::vector<std::string> details;
};

class WindowRefusal : public WindowTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(WindowRefusal, AFileItCannotReadChangesNothing)
{
    fillChannel();
    const Study before = window->study();
    const QString path = dir.filePath(QStringLiteral("bad.velmora"));
    ASSERT_TRUE(writeFile(path, QByteArray(GetParam().bytes)));
    // A refused file must produce exactly one message and leave the pages, the title and the study
    // path as they were.
    EXPECT_FALSE(window->openStudy(path));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front().toStdString(), errorText(GetParam().kind, Language::Chinese, GetParam().details));
    EXPECT_EQ(window->study().pages, before.pages);
    EXPECT_EQ(window->study().title, before.title);
    EXPECT_NE(window->studyPath(), path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowRefusal,
    ::testing::Values(
        BadFile{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {\"channel\": {\"Q\": \"8\"", ErrorKind::StudyNotJson, {"73"}},
        BadFile{"station,elevation\n0,10\n", ErrorKind::StudyNotJson, {"1"}},
        BadFile{"{\"format\": \"velmora-study\", \"version\": 7}", ErrorKind::StudyTooNew, {"7", "1"}},
        BadFile{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {\"channel\": {\"section\": \"oval\"}}}",
                ErrorKind::StudyUnknownValue,
                {"pages.channel.section", "oval", "rect, trapezoid, triangle, parabola, u, circle"}},
        BadFile{"{\"format\": \"velmora-study\", \"version\": 1, \"pages\": {\"channel\": {\"depth\": [1]}}}",
                ErrorKind::StudyNotText, {"pages.channel.depth"}}));

TEST_F(WindowTest, AnUnreadableFileIsNamed)
{
    const QString path = dir.filePath(QStringLiteral("absent.velmora"));
    EXPECT_FALSE(window->openStudy(path));
    ASSERT_EQ(messages.size(), 1);
    // A missing file is named by its full path in the StudyNotFound message.
    EXPECT_EQ(messages.front().toStdString(), errorText(ErrorKind::StudyNotFound, Language::Chinese, path.toStdString()));
}

TEST_F(WindowTest, UnsavedChangesAreNotDroppedUnasked)
{
    // With nothing entered, the window may switch away without asking.
    EXPECT_TRUE(window->maySwitchAway());  // nothing to lose
    fillChannel();
    // The fixture's answer stands in for the user's choice in the unsaved-changes question: Cancel
    // keeps the study and refuses close(); Discard lets newStudy() clear it.
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(window->maySwitchAway());
    EXPECT_FALSE(window->close());
    answer = QMessageBox::Discard;
    EXPECT_TRUE(window->maySwitchAway());
    window->newStudy();
    EXPECT_FALSE(window->page("channel")->inUse());
    EXPECT_TRUE(window->study().pages.empty());
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(WindowTest, EveryActionHasItsStandardKey)
{
    const std::vector<std::pair<const char*, QKeySequence>> keys{
        {"actionNew", QKeySequence::New},   {"actionOpen", QKeySequence::Open},
        {"actionSave", QKeySequence::Save}, {"actionSaveAs", QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        {"actionExportReport", QKeySequence(QStringLiteral("Ctrl+E"))}, {"actionPrint", QKeySequence::Print},
        {"actionQuit", QKeySequence(QStringLiteral("Ctrl+Q"))}, {"actionUndo", QKeySequence::Undo},
        {"actionRedo", QKeySequence(QStringLiteral("Ctrl+Y"))}};
    for (const auto& [name, key] : keys) {
        const QAction* a = find<QAction>(QLatin1String(name));
        ASSERT_NE(a, nullptr);
        // An action passes if any of its shortcuts matches the key or its primary shortcut equals
        // it.
        EXPECT_TRUE(a->shortcuts().contains(key.isEmpty() ? QKeySequence() : QKeySequence(key)) ||
                    a->shortcut() == QKeySequence(key))
            << name;
        // Every action must also carry a status tip.
        EXPECT_FALSE(a->statusTip().isEmpty()) << name;
    }
}

TEST_F(WindowTest, TheReportHoldsEveryPageInUse)
{
    fillChannel();
    ReportBuilder report(Language::Chinese);
    window->buildReport(report);
    const QString text = report.plainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("试验渠 \"甲\""))) << text.toStdString();
    for (WorkbenchPage* p : window->pages())
        if (p->inUse()) EXPECT_TRUE(text.contains(p->title())) << p->key();
    // Only the number before the first space of h0's text is looked for, so the unit need not
    // match.
    EXPECT_TRUE(text.contains(value("h0").section(QLatin1Char(' '), 0, 0)));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    EXPECT_TRUE(window->exportReport(pdf));
    // A PDF over 1000 bytes is taken to hold the report rather than an empty page.
    EXPECT_TRUE(QFile(pdf).size() > 1000);
}


// The file's bytes, or an empty array when it cannot be opened.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --report never replaces the study it reads, however the two are spelled,
// nor a device or a FIFO: the study is refused before anything is written
// (status 2), a device is written as a stream and its failure is status 1.
TEST_F(WindowTest, ReportNeitherOverTheStudyNorOverADevice)
{
    const QString study = dir.filePath(QStringLiteral("s.velmora"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/docs/examples/canal.velmora"), study));
    const QByteArray bytes = contents(study);
    // A symlink to the study and one to /dev/full, so that refusals can be checked through link
    // names too.
    ASSERT_TRUE(QFile::link(study, dir.filePath(QStringLiteral("link.velmora"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("full"))));
    const QString saved = QDir::currentPath();
    // The working directory is moved into the temp dir so that relative names such as
    // "./s.velmora" and "link.velmora" resolve to the study.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString& out : {study, QStringLiteral("./s.velmora"), dir.path() + QStringLiteral("/./s.velmora"),
                               QStringLiteral("link.velmora")})
        EXPECT_EQ(writeReportFile(QStringLiteral("s.velmora"), out), 2) << out.toStdString();
    // /dev/full fails on write, which gives status 1 rather than a refused target.
    EXPECT_EQ(writeReportFile(study, QStringLiteral("full")), 1);
    // The directory is restored before any check can stop the test.
    QDir::setCurrent(saved);
    EXPECT_EQ(contents(study), bytes);
    // Both links must still be links to their targets, not replaced by regular files.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("link.velmora"))).symLinkTarget(), study);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("full"))).symLinkTarget(), QStringLiteral("/dev/full"));

    // a FIFO gets the report as it would be written to a file
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray read;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader runs on its own
    // thread; otherwise writeReportFile would block on its open.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) read = f.readAll();
    });
    EXPECT_EQ(writeReportFile(study, fifo), 0);
    reader.join();
    EXPECT_TRUE(read.startsWith("%PDF")) << read.left(20).toStdString();
    struct stat st {};
    // The FIFO must still be a FIFO afterwards, written through rather than replaced by a file.
    EXPECT_TRUE(::stat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    // Exactly the four entries made here remain, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("fifo"), QStringLiteral("full"), QStringLiteral("link.velmora"),
                           QStringLiteral("s.velmora")}));
}

// Both redo keys reach the study's history while the cursor is still in the
// box just typed into, and Ctrl+Z there undoes the study's edit, not the box's own.
class RedoKey : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RedoKey, WorksWithTheCursorInABox)
{
    // The window must be shown and active for its shortcuts to reach a focused box.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* q = box(QStringLiteral("Q"));
    type(q, QStringLiteral("1.2"));
    type(box(QStringLiteral("n")), QStringLiteral("0.014"));
    q->setFocus();
    const int done = window->undoStack()->index();
    // With focus still in Q, the two Ctrl+Z presses undo the study's last two edits (n, then Q),
    // leaving the index two steps back and Q empty.
    QTest::keyClick(q, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(q, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->undoStack()->index(), done - 2);
    EXPECT_TRUE(q->text().isEmpty()) << q->text().toStdString();
    const QKeySequence redo(QString::fromLatin1(GetParam()));
    // The first redo brings back Q's 1.2; the second brings back n and returns to the index from
    // before the undos.
    QTest::keySequence(q, redo);
    EXPECT_EQ(q->text(), QStringLiteral("1.2"));
    QTest::keySequence(q, redo);
    EXPECT_EQ(window->undoStack()->index(), done);
    EXPECT_EQ(box(QStringLiteral("n"))->text(), QStringLiteral("0.014"));
}

INSTANTIATE_TEST_SUITE_P(Keys, RedoKey, ::testing::Values("Ctrl+Y", "Ctrl+Shift+Z"));

TEST_F(WindowTest, QtsOwnDialogsSpeakChinese)
{
    // the file dialogs' words and the standard buttons, from Qt's own translation
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("保存"));
    // Only that the text is translated is checked, not what it says.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

// A page is built when first shown or needed; what the study and the report
// hold does not depend on which pages were built before.
TEST_F(WindowTest, PagesBuiltLateGiveTheSameStudyAndReport)
{
    const QString example = QStringLiteral(VELMORA_SOURCE_DIR "/docs/examples/study.velmora");
    // At start only the channel page is built, and opening a study does not build the reach page.
    EXPECT_TRUE(window->pageBuilt("channel"));
    for (const char* key : {"surveyed", "rating", "profile", "structures", "reach", "flood"}) EXPECT_FALSE(window->pageBuilt(key)) << key;
    ASSERT_TRUE(window->openStudy(example)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(window->pageBuilt("reach"));

    auto early = makeWindow();
    // pages() returns all seven, and the checks below treat this window as having every page built
    // before it opens the study.
    ASSERT_EQ(early->pages().size(), 7U);
    ASSERT_TRUE(early->openStudy(example));
    // The study text and the report are the same whether pages were built early or late.
    EXPECT_EQ(studyText(window->study()), studyText(early->study()));
    ReportBuilder late(Language::Chinese), built(Language::Chinese);
    window->buildReport(late);
    early->buildReport(built);
    EXPECT_EQ(late.plainText(), built.plainText());
    EXPECT_TRUE(window->pageBuilt("reach"));  // the report needed it
}

TEST_F(WindowTest, StartsQuietlyAndFitsA1366x768Desktop)
{
    // Calling pages() here builds every page before the status bar is read.
    window->pages();
    // no page but the one shown speaks in the status bar
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("就绪"));
    // every page fits beside the list within a 1366x768 screen less its task bar and the window's frame
    const QSize need = window->minimumSizeHint().expandedTo(window->minimumSize());
    // Minimum width 1366 - 16 = 1350 for the frame.
    EXPECT_LE(need.width(), 1366 - 16);
    // Minimum height 768 - 40 - 32 = 696, for the task bar and the frame.
    EXPECT_LE(need.height(), 768 - 40 - 32);
}

}  // namespace
}  // namespace velmora::workbench::testing
