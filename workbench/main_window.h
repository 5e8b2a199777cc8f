// The workbench's window: a side list of pages over a stack of them, the
// study's title, menus with the standard keys, one undo stack for every
// page, the study file (open, save, save as, recent files) and the report.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

#include "workbench/background.h"
#include "workbench/page.h"
#include "workbench/page_registry.h"
#include "workbench/report.h"
#include "workbench/study.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;
class QUndoStack;

namespace velmora::workbench {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every page, each built now if it was not yet (a page is built when
    // first shown, needed by the study or the report, or when the window is idle).
    const std::vector<WorkbenchPage*>& pages() const;
    WorkbenchPage* page(const std::string& key) const;
    // Whether the page was built yet.
    bool pageBuilt(const std::string& key) const;
    void showPage(const std::string& key);
    QUndoStack* undoStack() const { return undo_; }
    QLineEdit* titleBox() const { return title_; }
    const QString& studyPath() const { return path_; }

    // The study as the widgets hold it, and back. loadStudy checks every
    // page first and changes nothing on a fault.
    Study study() const;
    StudyProblem loadStudy(const Study& study);

    // File operations without dialogs (the menus' dialogs call these);
    // false with the message shown (or given to the notifier).
    bool openStudy(const QString& path);
    bool saveStudy(const QString& path);
    bool exportReport(const QString& path);
    void newStudy();

    // The report of every page the study uses (the page shown where none is).
    void buildReport(ReportBuilder& report) const;
    // The report of a study read from a file, without a window: the pages
    // that write their section from their inputs are not loaded at all.
    // Refuses a study a page cannot load, as loadStudy does.
    StudyProblem buildReport(ReportBuilder& report, const Study& study);
    // The project block of the study (the report's cover and criteria).
    const ProjectInfo& project() const { return project_; }

    // Tests answer the questions and take the messages instead of dialogs.
    using Asker = std::function<QMessageBox::StandardButton(const QString&)>;
    using Notifier = std::function<void(const QString&)>;
    void setAsker(Asker a) { ask_ = std::move(a); }
    void setNotifier(Notifier n) { notify_ = std::move(n); }

    // Whether unsaved changes may be dropped (asks to save them first).
    bool maySwitchAway();

    QStringList recentFiles() const;

    // Shows a running job in the status bar, with a progress bar and a
    // button (and Esc) to cancel it, until it finishes.
    void watch(BackgroundJob* job, const QString& what);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void editProjectDialog();
    static void writeFromWidgets(ReportBuilder& report, const WorkbenchPage& page);
    void buildMenus();
    QSize defaultSize() const;
    void updateTitle();
    void updateRecentMenu();
    void rememberRecent(const QString& path);
    void notify(const QString& text);
    bool saveOrAsk();
    bool saveAsDialog();
    void openDialog();
    void exportDialog();
    void printDialog();

    // A page of the side list, and the inputs the study gave it while it was not built.
    struct PageSlot {
        PageKind kind;
        WorkbenchPage* page = nullptr;
        nlohmann::json pending = nlohmann::json::object();
    };
    WorkbenchPage* built(std::size_t k) const;
    void buildOneIdlePage();

    mutable std::vector<PageSlot> slots_;
    mutable std::vector<WorkbenchPage*> pages_;
    bool idleBuildStarted_ = false;
    QListWidget* list_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLineEdit* title_ = nullptr;
    // the cover, front matter and criteria, kept as the study has them
    ProjectInfo project_;
    QUndoStack* undo_ = nullptr;
    UndoBinder* binder_ = nullptr;  // the window's own boxes (the title)
    QMenu* recentMenu_ = nullptr;
    QString path_;
    Asker ask_;
    Notifier notify_;
};

}  // namespace velmora::workbench
