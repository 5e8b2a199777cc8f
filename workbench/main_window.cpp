#include "workbench/main_window.h"

#include <QUndoCommand>

#include "workbench/fields.h"
#include "workbench/project_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "workbench/language.h"
#include "workbench/page_registry.h"
#include "version.h"

namespace velmora::workbench {
namespace {

constexpr int MAX_RECENT = 8;
const QString STUDY_FILTER = QStringLiteral("Velmora (*.velmora)");

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WorkbenchWindow"));
    undo_ = new QUndoStack(this);
    binder_ = new UndoBinder(this);
    binder_->setStack(undo_);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(tr("项目名称(&T)："), central);
    title_ = new QLineEdit(central);
    title_->setObjectName(QStringLiteral("studyTitle"));
    title_->setToolTip(tr("项目名称，印在计算书的首页"));
    titleLabel->setBuddy(title_);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(title_, 1);
    outer->addLayout(titleRow);
    binder_->bind(title_, QStringLiteral("title"));

    auto* splitter = new QSplitter(central);
    list_ = new QListWidget(splitter);
    list_->setObjectName(QStringLiteral("pageList"));
    list_->setToolTip(tr("选择计算页面（Ctrl+PgUp / Ctrl+PgDown 切换）"));
    list_->setMaximumWidth(170);
    stack_ = new QStackedWidget(splitter);
    splitter->addWidget(list_);
    splitter->addWidget(stack_);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);
    splitter->setSizes({150, 1030});
    outer->addWidget(splitter, 1);
    setCentralWidget(central);

    for (PageKind& kind : pageKinds()) {
        auto* item = new QListWidgetItem(kind.title(), list_);
        item->setToolTip(item->text());
        slots_.push_back({std::move(kind)});
    }
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(slots_.size())) stack_->setCurrentWidget(built(static_cast<std::size_t>(row)));
    });
    list_->setCurrentRow(0);
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z belong to the study's undo stack even
    // while a box has the cursor: a box would otherwise take some of them for its own history.
    qApp->installEventFilter(this);

    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    buildMenus();
    statusBar()->showMessage(tr("就绪"));

    QSettings settings;
    if (!restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray())) resize(defaultSize());
    updateTitle();
}

MainWindow::~MainWindow()
{
    // The undo stack and the pages are deleted with the window's children,
    // after this body; the stack empties itself then and says so, and
    // nothing it or a page says may reach a window half taken down.
    undo_->blockSignals(true);
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

WorkbenchPage* MainWindow::built(std::size_t k) const
{
    PageSlot& slot = slots_[k];
    if (slot.page) return slot.page;
    for (const std::string& source : slot.kind.reads) page(source);
    auto* self = const_cast<MainWindow*>(this);
    WorkbenchPage* p = slot.kind.make().release();
    p->undo().setStack(undo_);
    stack_->addWidget(p);
    slot.page = p;
    // a page's own news, heard only while it is the one shown
    connect(p, &WorkbenchPage::statusMessage, self, [self, p](const QString& t) {
        if (self->stack_->currentWidget() == p) self->statusBar()->showMessage(t, 8000);
    });
    if (!slot.pending.empty()) {
        UndoBinder::Quiet q(p->undo());
        p->load(slot.pending);
    }
    p->undo().refresh();
    slot.pending = nlohmann::json::object();
    return p;
}

const std::vector<WorkbenchPage*>& MainWindow::pages() const
{
    pages_.clear();
    for (std::size_t k = 0; k < slots_.size(); ++k) pages_.push_back(built(k));
    return pages_;
}

WorkbenchPage* MainWindow::page(const std::string& key) const
{
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].kind.key == key) return built(k);
    return nullptr;
}

bool MainWindow::pageBuilt(const std::string& key) const
{
    for (const PageSlot& slot : slots_)
        if (slot.kind.key == key) return slot.page != nullptr;
    return false;
}

void MainWindow::showPage(const std::string& key)
{
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].kind.key == key) list_->setCurrentRow(static_cast<int>(k));
}

QSize MainWindow::defaultSize() const
{
    // the whole window with its frame and title bar within the desktop's free area (a 1366x768 screen with its
    // task bar), and no larger than the pages need
    const QSize wanted(1180, 760);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return wanted;
    const QRect free = s->availableGeometry();
    constexpr int FRAME_WIDTH = 16, FRAME_HEIGHT = 48;
    return wanted.boundedTo(QSize(free.width() - FRAME_WIDTH, free.height() - FRAME_HEIGHT));
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (idleBuildStarted_) return;
    idleBuildStarted_ = true;
    // the pages not yet shown are built once the window is up, one at a time, so that a switch finds its page ready
    QTimer::singleShot(400, this, [this] { buildOneIdlePage(); });
}

void MainWindow::buildOneIdlePage()
{
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (!slots_[k].page) {
            built(k);
            QTimer::singleShot(0, this, [this] { buildOneIdlePage(); });
            return;
        }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(key->keyCombination());
        if (w && w->window() == this &&
            (pressed == QKeySequence(QStringLiteral("Ctrl+Z")) || pressed == QKeySequence(QStringLiteral("Ctrl+Y")) ||
             pressed == QKeySequence(QStringLiteral("Ctrl+Shift+Z")))) {
            e->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::buildMenus()
{
    const auto action = [this](QMenu* menu, const QString& name, const QString& text, QKeySequence key,
                               const QString& tip, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setStatusTip(tip);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    action(file, QStringLiteral("actionNew"), tr("新建(&N)"), QKeySequence::New, tr("新建研究"), [this] {
        if (maySwitchAway()) newStudy();
    });
    action(file, QStringLiteral("actionOpen"), tr("打开(&O)…"), QKeySequence::Open, tr("打开研究文件"),
           [this] { openDialog(); });
    recentMenu_ = file->addMenu(tr("最近的文件(&R)"));
    file->addSeparator();
    action(file, QStringLiteral("actionSave"), tr("保存(&S)"), QKeySequence::Save, tr("保存研究文件"),
           [this] { saveOrAsk(); });
    action(file, QStringLiteral("actionSaveAs"), tr("另存为(&A)…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
           tr("以新文件名保存研究"), [this] { saveAsDialog(); });
    file->addSeparator();
    action(file, QStringLiteral("actionProject"), tr("项目信息(&I)…"), QKeySequence(), tr("计算书的封面、签署、工程概况与复核标准"),
           [this] { editProjectDialog(); });
    action(file, QStringLiteral("actionExportReport"), tr("导出计算书(&E)…"), QKeySequence(QStringLiteral("Ctrl+E")),
           tr("把计算书导出为 PDF 文件"), [this] { exportDialog(); });
    action(file, QStringLiteral("actionPrint"), tr("打印(&P)…"), QKeySequence::Print, tr("打印计算书"),
           [this] { printDialog(); });
    file->addSeparator();
    action(file, QStringLiteral("actionQuit"), tr("退出(&X)"), QKeySequence(QStringLiteral("Ctrl+Q")), tr("退出程序"),
           [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
    QAction* undo = undo_->createUndoAction(this, tr("撤销"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setStatusTip(tr("撤销上一次修改"));
    QAction* redo = undo_->createRedoAction(this, tr("重做"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    redo->setStatusTip(tr("重做撤销的修改"));
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu* view = menuBar()->addMenu(tr("页面(&V)"));
    action(view, QStringLiteral("actionNextPage"), tr("下一页面"), QKeySequence(QStringLiteral("Ctrl+PgDown")),
           tr("转到下一个计算页面"), [this] {
               list_->setCurrentRow((list_->currentRow() + 1) % std::max(1, list_->count()));
           });
    action(view, QStringLiteral("actionPreviousPage"), tr("上一页面"), QKeySequence(QStringLiteral("Ctrl+PgUp")),
           tr("转到上一个计算页面"), [this] {
               list_->setCurrentRow((list_->currentRow() + list_->count() - 1) % std::max(1, list_->count()));
           });

    QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
    action(help, QStringLiteral("actionAbout"), tr("关于(&A)"), QKeySequence(), tr("关于本程序"), [this] {
        QMessageBox::about(this, tr("关于 Velmora 工作台"),
                           tr("Velmora 工作台 %1\n明渠水力计算：临界水深、正常水深及其相关计算。")
                               .arg(QString::fromUtf8(VERSION.data(), static_cast<int>(VERSION.size()))));
    });
    updateRecentMenu();
}

void MainWindow::updateTitle()
{
    const QString name = path_.isEmpty() ? tr("未命名") : QFileInfo(path_).fileName();
    setWindowTitle(QStringLiteral("%1[*] — %2").arg(name, tr("Velmora 工作台")));
    setWindowModified(!undo_->isClean());
}

void MainWindow::notify(const QString& text)
{
    statusBar()->showMessage(text, 10000);
    if (notify_) notify_(text);
    else QMessageBox::warning(this, tr("Velmora 工作台"), text);
}

Study MainWindow::study() const
{
    Study s;
    s.title = title_->text().toStdString();
    s.project = project_;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        // a page the study gave inputs is built to say them as it would: its own defaults filled in
        if (!slots_[k].page && slots_[k].pending.empty()) continue;
        WorkbenchPage* p = built(k);
        if (p->inUse()) s.pages[p->key()] = p->save();
    }
    return s;
}

StudyProblem MainWindow::loadStudy(const Study& s)
{
    for (const PageSlot& slot : slots_) {
        const auto it = s.pages.find(slot.kind.key);
        if (it == s.pages.end()) continue;
        if (StudyProblem problem = slot.kind.check(*it)) return problem;
    }
    {
        UndoBinder::Quiet q(*binder_);
        title_->setText(QString::fromStdString(s.title));
    }
    project_ = s.project;
    binder_->refresh();
    for (PageSlot& slot : slots_) {
        const auto it = s.pages.find(slot.kind.key);
        const nlohmann::json inputs = it == s.pages.end() ? nlohmann::json::object() : *it;
        if (!slot.page) {
            slot.pending = inputs;  // loaded when the page is built
            continue;
        }
        {
            UndoBinder::Quiet q(slot.page->undo());
            slot.page->load(inputs);
        }
        slot.page->undo().refresh();
    }
    undo_->clear();
    undo_->setClean();
    // the first page the study uses comes up
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        if (!slots_[k].page && slots_[k].pending.empty()) continue;
        if (built(k)->inUse()) {
            showPage(slots_[k].kind.key);
            break;
        }
    }
    updateTitle();
    return {};
}

void MainWindow::newStudy()
{
    loadStudy(Study{});
    path_.clear();
    updateTitle();
}

bool MainWindow::openStudy(const QString& path)
{
    const StudyRead read = readStudyFile(path.toStdString());
    StudyProblem problem = read.problem;
    if (!problem) problem = loadStudy(read.study);
    if (problem) {
        notify(QString::fromStdString(problem.message(uiLanguage())));
        return false;
    }
    path_ = path;
    rememberRecent(path);
    updateTitle();
    statusBar()->showMessage(tr("已打开 %1").arg(QFileInfo(path).fileName()), 5000);
    return true;
}

bool MainWindow::saveStudy(const QString& path)
{
    const std::string text = studyText(study());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !f.commit()) {
        notify(errorMessage(ErrorKind::StudyUnwritable, path));
        return false;
    }
    path_ = path;
    undo_->setClean();
    rememberRecent(path);
    updateTitle();
    statusBar()->showMessage(tr("已保存 %1").arg(QFileInfo(path).fileName()), 5000);
    return true;
}

// A page's section from its widgets, then every box it marked as holding no
// number named with what it holds: the results above are not of those inputs.
void MainWindow::writeFromWidgets(ReportBuilder& report, const WorkbenchPage& page)
{
    page.writeReport(report);
    bool first = true;
    for (const QLineEdit* box : page.findChildren<QLineEdit*>()) {
        if (!fieldMarked(box)) continue;
        if (first) report.subheading(tr("输入有误"));
        first = false;
        report.paragraph(box->toolTip() + tr("（框中为“%1”）").arg(box->text()));
        report.check(page.title(), tr("输入有误"), std::nullopt);
    }
}

void MainWindow::buildReport(ReportBuilder& report) const
{
    report.setTitle(title_->text());
    report.setProject(project_);
    bool any = false;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        if (!slots_[k].page && slots_[k].pending.empty()) continue;
        WorkbenchPage* p = built(k);
        if (p->inUse()) {
            if (p->reportsFromInputs()) p->writeReportFrom(report, p->save());
            else writeFromWidgets(report, *p);
            any = true;
        }
    }
    if (!any && stack_->currentWidget())
        static_cast<WorkbenchPage*>(stack_->currentWidget())->writeReport(report);
}

StudyProblem MainWindow::buildReport(ReportBuilder& report, const Study& study)
{
    // the report speaks for every page of the study, built or not yet
    const std::vector<WorkbenchPage*>& all = pages();
    for (WorkbenchPage* p : all) {
        const auto it = study.pages.find(p->key());
        if (it == study.pages.end()) continue;
        if (StudyProblem problem = p->check(*it)) return problem;
    }
    // a page that writes from its inputs would only spend time filling its widgets
    Study widgets = study;
    for (WorkbenchPage* p : all) {
        if (p->reportsFromInputs()) widgets.pages.erase(p->key());
    }
    if (StudyProblem problem = loadStudy(widgets)) return problem;
    report.setTitle(QString::fromStdString(study.title));
    report.setProject(study.project);
    bool any = false;
    for (WorkbenchPage* p : all) {
        const auto it = study.pages.find(p->key());
        if (p->reportsFromInputs() && it != study.pages.end()) p->writeReportFromStudy(report, *it, study.pages);
        else if (!p->reportsFromInputs() && p->inUse()) writeFromWidgets(report, *p);
        else continue;
        any = true;
    }
    if (!any && stack_->currentWidget()) static_cast<WorkbenchPage*>(stack_->currentWidget())->writeReport(report);
    return {};
}

void MainWindow::editProjectDialog()
{
    const std::optional<ProjectInfo> edited = editProject(this, project_);
    if (!edited || io::projectToJson(*edited) == io::projectToJson(project_)) return;
    // one step of undo, the study marked changed as any edit marks it
    class ProjectEdit : public QUndoCommand {
    public:
        ProjectEdit(ProjectInfo& target, ProjectInfo before, ProjectInfo after)
            : QUndoCommand(QObject::tr("项目信息")), target_(target), before_(std::move(before)), after_(std::move(after)) {}
        void undo() override { target_ = before_; }
        void redo() override { target_ = after_; }

    private:
        ProjectInfo& target_;
        ProjectInfo before_, after_;
    };
    undo_->push(new ProjectEdit(project_, project_, *edited));
}

bool MainWindow::exportReport(const QString& path)
{
    ReportBuilder report(uiLanguage());
    buildReport(report);
    QString error;
    if (!report.writePdf(path, &error)) {
        notify(error);
        return false;
    }
    statusBar()->showMessage(tr("计算书已导出到 %1").arg(path), 5000);
    return true;
}

bool MainWindow::maySwitchAway()
{
    if (undo_->isClean()) return true;
    const QString question = tr("研究已修改，是否保存？");
    const QMessageBox::StandardButton answer =
        ask_ ? ask_(question)
             : QMessageBox::question(this, tr("Velmora 工作台"), question,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) return saveOrAsk();
    return answer == QMessageBox::Discard;
}

bool MainWindow::saveOrAsk()
{
    return path_.isEmpty() ? saveAsDialog() : saveStudy(path_);
}

bool MainWindow::saveAsDialog()
{
    QString path = QFileDialog::getSaveFileName(this, tr("另存为"), path_, STUDY_FILTER);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".velmora");
    return saveStudy(path);
}

void MainWindow::openDialog()
{
    if (!maySwitchAway()) return;
    const QString path = QFileDialog::getOpenFileName(this, tr("打开研究"), QFileInfo(path_).path(),
                                                      STUDY_FILTER + QStringLiteral(";;") + tr("所有文件 (*)"));
    if (!path.isEmpty()) openStudy(path);
}

void MainWindow::exportDialog()
{
    QString suggested = path_.isEmpty() ? tr("计算书.pdf") : QFileInfo(path_).path() + QLatin1Char('/') + QFileInfo(path_).completeBaseName() + QStringLiteral(".pdf");
    QString path = QFileDialog::getSaveFileName(this, tr("导出计算书"), suggested, tr("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    exportReport(path);
}

void MainWindow::printDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    ReportBuilder report(uiLanguage());
    buildReport(report);
    QPainter painter;
    if (!painter.begin(&printer)) {
        notify(errorMessage(ErrorKind::ReportUnwritable, printer.printerName()));
        return;
    }
    report.paint(painter, printer);
    painter.end();
}

QStringList MainWindow::recentFiles() const
{
    return QSettings().value(QStringLiteral("recentFiles")).toStringList();
}

void MainWindow::rememberRecent(const QString& path)
{
    QStringList files = recentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > MAX_RECENT) files.removeLast();
    QSettings().setValue(QStringLiteral("recentFiles"), files);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (int k = 0; k < files.size(); ++k) {
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(QFileInfo(files[k]).fileName()));
        a->setToolTip(files[k]);
        a->setStatusTip(files[k]);
        const QString path = files[k];
        connect(a, &QAction::triggered, this, [this, path] {
            if (maySwitchAway()) openStudy(path);
        });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void MainWindow::watch(BackgroundJob* job, const QString& what)
{
    auto* bar = new QProgressBar(statusBar());
    bar->setRange(0, 100);
    bar->setMaximumWidth(200);
    auto* stop = new QPushButton(tr("取消"), statusBar());
    stop->setToolTip(tr("停止这项计算（Esc）"));
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    statusBar()->addPermanentWidget(bar);
    statusBar()->addPermanentWidget(stop);
    statusBar()->showMessage(what);
    connect(job, &BackgroundJob::progressed, bar, &QProgressBar::setValue);
    connect(stop, &QPushButton::clicked, job, &BackgroundJob::cancel);
    connect(job, &BackgroundJob::finished, this, [this, bar, stop, job] {
        statusBar()->showMessage(job->wasCancelled() ? tr("计算已取消") : tr("计算完成"), 5000);
        bar->deleteLater();
        stop->deleteLater();
    });
    connect(job, &QObject::destroyed, bar, &QObject::deleteLater);
    connect(job, &QObject::destroyed, stop, &QObject::deleteLater);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!maySwitchAway()) {
        e->ignore();
        return;
    }
    QSettings().setValue(QStringLiteral("window/geometry"), saveGeometry());
    e->accept();
}

}  // namespace velmora::workbench
