// The window around the pages: a study saved and opened again, files it
// refuses, the question before unsaved changes are dropped, the keys.
#include <QAction>
#include <QFile>
#include <QUndoStack>

#include "workbench/study.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

class WindowTest : public WorkbenchFixture {
protected:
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
    EXPECT_EQ(window->recentFiles().value(0), path);

    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path)) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(other->study().title, window->study().title);
    EXPECT_EQ(other->study().pages, window->study().pages);
    EXPECT_EQ(other->study().pages["channel"]["n"], " 0.014");
    for (const char* name : {"hk", "ik", "h0", "V0", "Fr0", "E0", "Vk", "Ek", "slope", "regime"}) {
        const QString key = QStringLiteral("result_") + QLatin1String(name);
        EXPECT_EQ(find<QLabel>(key, other.get())->text(), find<QLabel>(key)->text()) << name;
        EXPECT_FALSE(find<QLabel>(key, other.get())->text().isEmpty()) << name;
    }
    EXPECT_EQ(find<QLabel>(QStringLiteral("solvedValue"), other.get())->text(),
              find<QLabel>(QStringLiteral("solvedValue"))->text());
    EXPECT_FALSE(other->isWindowModified());
    EXPECT_EQ(other->undoStack()->count(), 0);
}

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
    EXPECT_EQ(messages.front().toStdString(), errorText(ErrorKind::StudyNotFound, Language::Chinese, path.toStdString()));
}

TEST_F(WindowTest, UnsavedChangesAreNotDroppedUnasked)
{
    EXPECT_TRUE(window->maySwitchAway());  // nothing to lose
    fillChannel();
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
        EXPECT_TRUE(a->shortcuts().contains(key.isEmpty() ? QKeySequence() : QKeySequence(key)) ||
                    a->shortcut() == QKeySequence(key))
            << name;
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
    EXPECT_TRUE(text.contains(value("h0").section(QLatin1Char(' '), 0, 0)));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    EXPECT_TRUE(window->exportReport(pdf));
    EXPECT_TRUE(QFile(pdf).size() > 1000);
}

}  // namespace
}  // namespace velmora::workbench::testing
