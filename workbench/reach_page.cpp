#include "workbench/reach_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <tuple>

#include "workbench/chart_view.h"
#include "io/csv.h"
#include "workbench/fields.h"
#include "analysis/core/number_text.h"
#include "analysis/core/input_texts.h"
#include "workbench/language.h"
#include "io/reach_file.h"
#include "render/reach_svg.h"
#include "workbench/report.h"
#include "render/svg.h"
#include "engine/text_number.h"
#include "analysis/core/units.h"

namespace velmora::workbench {
namespace {

constexpr std::array<const char*, 3> REGIMES{"subcritical", "supercritical", "mixed"};
constexpr std::array<const char*, 5> BOUNDARY_KEYS{"", "known", "normal", "critical", "rating"};
enum ProfileColumn { P_NAME, P_Q, P_DOWN, P_DOWN_VALUE, P_UP, P_UP_VALUE, P_CHANGES, P_COLUMNS };
// Larger reach files are not reaches anyone surveyed.
constexpr qint64 MAX_REACH_FILE_BYTES = 64 * 1024 * 1024;
// A report draws every cross-section only for a reach of at most this many.
constexpr std::size_t REPORT_SECTIONS = 20;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QString num(double v)
{
    return std::isfinite(v) ? qs(formatResult(v)) : QStringLiteral("—");
}

QStringList boundaryWords()
{
    return {QString(), QCoreApplication::translate("velmora::workbench::ReachPage", "已知水位"),
            QCoreApplication::translate("velmora::workbench::ReachPage", "正常水深"),
            QCoreApplication::translate("velmora::workbench::ReachPage", "临界水深"),
            QCoreApplication::translate("velmora::workbench::ReachPage", "水位流量关系")};
}

int boundaryIndex(const QString& word)
{
    const int k = static_cast<int>(boundaryWords().indexOf(word.trimmed()));
    return k < 0 ? 0 : k;
}

// The cells of a table where a spreadsheet's rows are pasted: tabs, commas,
// semicolons or blanks between the cells, a line a row.
QList<QStringList> pastedRows(const QString& text)
{
    QList<QStringList> rows;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        static const QRegularExpression cut(QStringLiteral("[\\t,;]+|\\s+"));
        rows << line.split(cut, Qt::SkipEmptyParts);
    }
    return rows;
}

void markCell(QTableWidget* t, int row, int column, const QString& message)
{
    QTableWidgetItem* item = t->item(row, column);
    if (!item) t->setItem(row, column, item = new QTableWidgetItem);
    const QSignalBlocker quiet(t);  // a mark is no edit
    item->setBackground(message.isEmpty() ? QBrush() : QBrush(QColor(0xfd, 0xec, 0xea)));
    item->setToolTip(message);
}

QString cellText(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// A table that takes rows pasted from a spreadsheet (Ctrl+V) at the current
// cell, growing as needed; Delete empties the selected cells.
class PasteTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Paste)) {
            paste(QApplication::clipboard()->text());
            return;
        }
        if (e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
            for (QTableWidgetItem* item : selectedItems()) item->setText({});
            return;
        }
        QTableWidget::keyPressEvent(e);
    }

public:
    void paste(const QString& text)
    {
        const QList<QStringList> rows = pastedRows(text);
        const int r0 = std::max(0, currentRow()), c0 = std::max(0, currentColumn());
        for (int r = 0; r < rows.size(); ++r) {
            if (r0 + r >= rowCount()) setRowCount(r0 + r + 1);
            for (int c = 0; c < rows[r].size() && c0 + c < columnCount(); ++c) {
                QTableWidgetItem* item = this->item(r0 + r, c0 + c);
                if (!item) setItem(r0 + r, c0 + c, item = new QTableWidgetItem);
                item->setText(rows[r][c]);
            }
        }
    }
};

// The boundary's kind picked from a list in its cell.
class BoundaryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(boundaryWords());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentIndex(boundaryIndex(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

}  // namespace

// One cross-section's boxes. Each section has its own, so that undoing an
// edit puts the text back into the section it was made in.
class SectionEditor : public QWidget {
public:
    using Step = std::function<void(const QString&, const std::function<void()>&)>;
    SectionEditor(UndoBinder& undo, Step step, QWidget* parent) : QWidget(parent), step_(std::move(step))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* grid = new QGridLayout;
        const auto box = [&](const char* key, const QString& tip) {
            auto* b = new QLineEdit(this);
            b->setObjectName(QString::fromLatin1(key));
            b->setToolTip(tip);
            undo.bind(b, QString::fromLatin1(key));
            return b;
        };
        name = box("sectionName", ReachPage::tr("断面名称，在河段中唯一"));
        x = box("x", ReachPage::tr("断面沿河段的桩号，向下游增大；给出至下一断面的长度时可留空"));
        lengths = {box("lengthLeft", ReachPage::tr("左滩至下一断面的长度；三者都空时取桩号之差")),
                   box("lengthChannel", ReachPage::tr("主槽至下一断面的长度")),
                   box("lengthRight", ReachPage::tr("右滩至下一断面的长度"))};
        n = box("sectionN", ReachPage::tr("全断面的曼宁糙率；留空则须在每个测点的第三列给出 n"));
        // a box shows a whole number as typed, "0.035" and "2350.5" alike
        const int digits = fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 16;
        for (QLineEdit* b : {x, n, lengths[0], lengths[1], lengths[2]}) b->setMinimumWidth(digits);
        banks = {box("bankLeft", ReachPage::tr("左岸滩槽分界的起点距")), box("bankRight", ReachPage::tr("右岸滩槽分界的起点距"))};
        extra = new QLineEdit(this);  // the file's keys without a box here, as JSON
        extra->setObjectName(QStringLiteral("sectionExtra"));
        extra->hide();
        int row = 0;
        grid->addWidget(new QLabel(ReachPage::tr("名称"), this), row, 0);
        grid->addWidget(name, row++, 1, 1, 3);
        unitLabels << new QLabel(this);
        grid->addWidget(new QLabel(ReachPage::tr("桩号 x"), this), row, 0);
        grid->addWidget(x, row, 1);
        grid->addWidget(unitLabels.back(), row++, 2);
        unitLabels << new QLabel(this);
        grid->addWidget(new QLabel(ReachPage::tr("至下一断面长度 左滩/主槽/右滩"), this), row++, 0, 1, 4);
        for (int k = 0; k < 3; ++k) grid->addWidget(lengths[k], row, k);
        grid->addWidget(unitLabels.back(), row++, 3);
        grid->addWidget(new QLabel(ReachPage::tr("糙率 n"), this), row, 0);
        grid->addWidget(n, row++, 1);
        unitLabels << new QLabel(this);
        grid->addWidget(new QLabel(ReachPage::tr("滩槽分界 左/右"), this), row, 0);
        grid->addWidget(banks[0], row, 1);
        grid->addWidget(banks[1], row, 2);
        grid->addWidget(unitLabels.back(), row++, 3);
        layout->addLayout(grid);
        points = new PasteTable(0, 3, this);
        points->setObjectName(QStringLiteral("points"));
        points->setToolTip(ReachPage::tr("测点：起点距、高程、糙率 n（可空）；可从电子表格复制后按 Ctrl+V 粘贴"));
        points->verticalHeader()->setDefaultSectionSize(22);
        points->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        points->horizontalHeader()->setMinimumSectionSize(
            points->fontMetrics().horizontalAdvance(ReachPage::tr("起点距 (%1)").arg(QStringLiteral("ft"))) + 16);
        layout->addWidget(points, 1);
        auto* buttons = new QHBoxLayout;
        auto* addRow = new QPushButton(ReachPage::tr("加一行"), this);
        auto* removeRow = new QPushButton(ReachPage::tr("删除行"), this);
        addRow->setObjectName(QStringLiteral("addPoint"));
        removeRow->setObjectName(QStringLiteral("removePoint"));
        buttons->addWidget(addRow);
        buttons->addWidget(removeRow);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        connect(addRow, &QPushButton::clicked, this,
                [this] { step_(ReachPage::tr("加一行"), [this] { points->setRowCount(points->rowCount() + 1); }); });
        connect(removeRow, &QPushButton::clicked, this, [this] {
            step_(ReachPage::tr("删除行"), [this] {
                if (points->rowCount() > 0) points->removeRow(std::max(0, points->currentRow()));
            });
        });
        undo.bind(points, QStringLiteral("points"));
    }

    void setUnits(const Units& u)
    {
        for (QLabel* l : unitLabels) l->setText(qs(u.length));
        points->setHorizontalHeaderLabels({ReachPage::tr("起点距 (%1)").arg(qs(u.length)),
                                           ReachPage::tr("高程 (%1)").arg(qs(u.length)), ReachPage::tr("糙率 n")});
    }

    void fill(const nlohmann::json& s)
    {
        name->setText(QString::fromStdString(textOf(s, "name")));
        x->setText(QString::fromStdString(textOf(s, "x")));
        const char* lengthKeys[] = {"lengthLeft", "lengthChannel", "lengthRight"};
        for (int k = 0; k < 3; ++k) lengths[k]->setText(QString::fromStdString(textOf(s, lengthKeys[k])));
        n->setText(QString::fromStdString(textOf(s, "n")));
        banks[0]->setText(QString::fromStdString(textOf(s, "bankLeft")));
        banks[1]->setText(QString::fromStdString(textOf(s, "bankRight")));
        extra->setText(QString::fromStdString(textOf(s, "extra")));
        const auto it = s.find("points");
        const std::size_t rows = it != s.end() && it->is_array() ? it->size() : 0;
        points->setRowCount(static_cast<int>(rows));
        for (std::size_t r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c) {
                const nlohmann::json& row = (*it)[r];
                const std::string t = row.is_array() && row.size() > static_cast<std::size_t>(c) && row[c].is_string()
                                          ? row[c].get<std::string>()
                                          : std::string();
                points->setItem(static_cast<int>(r), c, new QTableWidgetItem(QString::fromStdString(t)));
            }
    }

    nlohmann::json save() const
    {
        nlohmann::json s = nlohmann::json::object();
        s["name"] = name->text().toStdString();
        s["x"] = x->text().toStdString();
        s["lengthLeft"] = lengths[0]->text().toStdString();
        s["lengthChannel"] = lengths[1]->text().toStdString();
        s["lengthRight"] = lengths[2]->text().toStdString();
        s["n"] = n->text().toStdString();
        s["bankLeft"] = banks[0]->text().toStdString();
        s["bankRight"] = banks[1]->text().toStdString();
        s["extra"] = extra->text().toStdString();
        nlohmann::json rows = nlohmann::json::array();
        for (int r = 0; r < points->rowCount(); ++r) {
            nlohmann::json row = nlohmann::json::array();
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem* item = points->item(r, c);
                row.push_back(item ? item->text().toStdString() : std::string());
            }
            rows.push_back(row);
        }
        s["points"] = rows;
        return s;
    }

    QLineEdit* name;
    QLineEdit* x;
    std::array<QLineEdit*, 3> lengths;
    QLineEdit* n;
    std::array<QLineEdit*, 2> banks;
    QLineEdit* extra;
    PasteTable* points;
    QList<QLabel*> unitLabels;
    Step step_;
};

// Sections, profile rows or point rows put in or taken out, or a reach file
// read: the page's whole inputs before and after, since the cells' and boxes'
// own commands cannot follow rows and sections that come and go.
class InputsCommand : public QUndoCommand {
public:
    InputsCommand(ReachPage* page, ReachPage::Snapshot before, ReachPage::Snapshot after, const QString& what)
        : page_(page), before_(std::move(before)), after_(std::move(after))
    {
        setText(what);
    }
    void undo() override
    {
        if (page_) page_->restore(before_);
    }
    void redo() override
    {
        // the first time the page has already made the change
        if (first_) {
            first_ = false;
            return;
        }
        if (page_) page_->restore(after_);
    }

private:
    QPointer<ReachPage> page_;
    ReachPage::Snapshot before_, after_;
    bool first_ = true;
};

struct ReachPage::Job {
    std::shared_ptr<const RiverReach> reach;
    std::atomic<std::size_t> done{0}, total{0};
    std::atomic<bool> stop{false};
    std::optional<std::vector<ReachProfile>> out;
    bool failed = false;
    QString unit;

    void run()
    {
        try {
            out = reach->solveAll([this](std::size_t d, std::size_t t) {
                done = d;
                total = t;
                return !stop.load();
            });
        } catch (...) {
            // out of memory in a very large reach: nothing computed, and the window goes on
            failed = true;
        }
    }
};

QString ReachPage::pageTitle()
{
    return tr("河道");
}

ReachPage::ReachPage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(split);

    // inputs
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(buildOptions(left));
    leftLayout->addWidget(buildSections(left), 3);
    leftLayout->addWidget(buildProfiles(left), 1);
    leftLayout->addLayout(buildRun(left));
    leftLayout->addWidget(message_);

    QWidget* right = buildResults(split);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    bindForUndo();
    ownNames(this, "reach.");
}

// the file to open, the units, the regime and g
QLayout* ReachPage::buildOptions(QWidget* left)
{
    auto* top = new QGridLayout;
    auto* open = new QPushButton(tr("打开河道文件(&O)…"), left);
    open->setObjectName(QStringLiteral("openReach"));
    open->setToolTip(tr("读入河道文件（JSON，与命令行 velmora-calc reach 所读的文件相同）"));
    units_ = new QComboBox(left);
    units_->setObjectName(QStringLiteral("units"));
    units_->addItems({tr("国际单位 (SI)"), tr("英制单位 (US)")});
    units_->setToolTip(tr("单位制：米、立方米每秒，或英尺、立方英尺每秒"));
    regime_ = new QComboBox(left);
    regime_->setObjectName(QStringLiteral("regime"));
    regime_->addItems({tr("缓流"), tr("急流"), tr("混合流")});
    regime_->setToolTip(tr("缓流由下游边界向上游推算；急流由上游边界向下游推算；混合流两者都算，并判断水跃"));
    g_ = new QLineEdit(left);
    g_->setObjectName(QStringLiteral("g"));
    g_->setToolTip(tr("重力加速度；留空取单位制的默认值"));
    gProblem_ = messageLine(left);
    top->addWidget(open, 0, 0, 1, 2);
    top->addWidget(new QLabel(tr("单位"), left), 1, 0);
    top->addWidget(units_, 1, 1);
    top->addWidget(new QLabel(tr("流态"), left), 2, 0);
    top->addWidget(regime_, 2, 1);
    top->addWidget(new QLabel(tr("重力加速度 g"), left), 3, 0);
    top->addWidget(g_, 3, 1);
    top->addWidget(gProblem_, 4, 0, 1, 2);

    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("打开河道文件"), {}, tr("河道文件 (*.json);;所有文件 (*)"));
        if (!path.isEmpty()) openReachFile(path);
    });
    return top;
}

// the sections, one editor each, listed from upstream down
QWidget* ReachPage::buildSections(QWidget* left)
{
    auto* sectionsBox = new QGroupBox(tr("断面（自上游至下游）"), left);
    auto* sectionsLayout = new QHBoxLayout(sectionsBox);
    auto* listSide = new QVBoxLayout;
    sectionList_ = new QListWidget(sectionsBox);
    sectionList_->setObjectName(QStringLiteral("sectionList"));
    sectionList_->setMaximumWidth(110);
    auto* addSectionButton = new QPushButton(tr("加断面"), sectionsBox);
    addSectionButton->setObjectName(QStringLiteral("addSection"));
    auto* removeSectionButton = new QPushButton(tr("删断面"), sectionsBox);
    removeSectionButton->setObjectName(QStringLiteral("removeSection"));
    listSide->addWidget(sectionList_, 1);
    listSide->addWidget(addSectionButton);
    listSide->addWidget(removeSectionButton);
    editors_ = new QStackedWidget(sectionsBox);
    sectionsLayout->addLayout(listSide);
    sectionsLayout->addWidget(editors_, 1);

    connect(sectionList_, &QListWidget::currentRowChanged, editors_, &QStackedWidget::setCurrentIndex);
    connect(addSectionButton, &QPushButton::clicked, this, [this] {
        SectionEditor* e = nullptr;
        step(tr("加断面"), [&] {
            e = newEditor();
            e->fill(nlohmann::json::object());
            attach(e);
            sectionList_->setCurrentRow(sectionList_->count() - 1);
        });
        e->name->setFocus();
    });
    connect(removeSectionButton, &QPushButton::clicked, this, [this] { removeSection(); });
    return sectionsBox;
}

// the profiles: each a discharge with its boundaries
QWidget* ReachPage::buildProfiles(QWidget* left)
{
    auto* profilesBox = new QGroupBox(tr("水面线（流量与边界条件）"), left);
    auto* profilesLayout = new QVBoxLayout(profilesBox);
    profiles_ = new PasteTable(0, P_COLUMNS, profilesBox);
    profiles_->setObjectName(QStringLiteral("profiles"));
    setProfileHeaders(SI_UNITS);
    profiles_->setColumnHidden(P_CHANGES, true);
    profiles_->setItemDelegateForColumn(P_DOWN, new BoundaryDelegate(profiles_));
    profiles_->setItemDelegateForColumn(P_UP, new BoundaryDelegate(profiles_));
    profiles_->setToolTip(tr("边界值：已知水位填水位；正常水深填能坡；临界水深不填；水位流量关系填“流量 水位; 流量 水位; …”"));
    profiles_->verticalHeader()->setDefaultSectionSize(22);
    profilesLayout->addWidget(profiles_);
    auto* profileButtons = new QHBoxLayout;
    auto* addProfile = new QPushButton(tr("加水面线"), profilesBox);
    addProfile->setObjectName(QStringLiteral("addProfile"));
    auto* removeProfile = new QPushButton(tr("删水面线"), profilesBox);
    removeProfile->setObjectName(QStringLiteral("removeProfile"));
    profileButtons->addWidget(addProfile);
    profileButtons->addWidget(removeProfile);
    profileButtons->addStretch(1);
    profilesLayout->addLayout(profileButtons);

    connect(addProfile, &QPushButton::clicked, this,
            [this] { step(tr("加水面线"), [this] { profiles_->setRowCount(profiles_->rowCount() + 1); }); });
    connect(removeProfile, &QPushButton::clicked, this, [this] {
        step(tr("删水面线"), [this] {
            if (profiles_->rowCount() > 0) profiles_->removeRow(std::max(0, profiles_->currentRow()));
        });
    });
    return profilesBox;
}

// the computation's button, its progress and its message
QLayout* ReachPage::buildRun(QWidget* left)
{
    auto* run = new QHBoxLayout;
    computeButton_ = new QPushButton(tr("计算(&R)"), left);
    computeButton_->setObjectName(QStringLiteral("compute"));
    cancelButton_ = new QPushButton(tr("取消"), left);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(left);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    run->addWidget(computeButton_);
    run->addWidget(progress_, 1);
    run->addWidget(cancelButton_);
    message_ = messageLine(left, QStringLiteral("message"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (!job_) return;
        const std::size_t t = job_->total, d = job_->done;
        progress_->setValue(t ? static_cast<int>(1000.0 * static_cast<double>(d) / static_cast<double>(t)) : 0);
    });
    return run;
}

// the longitudinal drawing above, a section's drawing and the table below
QWidget* ReachPage::buildResults(QWidget* split)
{
    auto* right = new QSplitter(Qt::Vertical, split);
    resultsPanel_ = right;  // greyed while an input is refused
    auto* upper = new QWidget(right);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    stale_ = new QLabel(tr("输入已改动：下面是上次计算的结果，请重新计算"), upper);
    stale_->setObjectName(QStringLiteral("stale"));
    stale_->setStyleSheet(QStringLiteral("color: #b7950b;"));
    stale_->hide();
    upperLayout->addWidget(stale_);
    longView_ = new ChartView(upper);
    longView_->setObjectName(QStringLiteral("reachView"));
    longView_->setPlaceholder(tr("打开河道文件，或在左边加断面并填写水面线的流量与边界，然后按“计算”："
                                 "这里画出河段的水面线纵剖面，下面是各断面的图与成果表。"));
    upperLayout->addWidget(longView_, 1);
    auto* lower = new QWidget(right);
    auto* lowerLayout = new QGridLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    shownSection_ = new QComboBox(lower);
    shownSection_->setObjectName(QStringLiteral("shownSection"));
    shownSection_->setToolTip(tr("选择要查看的断面"));
    sectionView_ = new ChartView(lower);
    sectionView_->setObjectName(QStringLiteral("sectionView"));
    shownProfile_ = new QComboBox(lower);
    shownProfile_->setObjectName(QStringLiteral("shownProfile"));
    shownProfile_->setToolTip(tr("选择表中列出的水面线"));
    table_ = new QTableWidget(lower);
    table_->setObjectName(QStringLiteral("results"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setDefaultSectionSize(22);
    lowerLayout->addWidget(new QLabel(tr("断面"), lower), 0, 0);
    lowerLayout->addWidget(shownSection_, 0, 1);
    lowerLayout->addWidget(new QLabel(tr("水面线"), lower), 0, 2);
    lowerLayout->addWidget(shownProfile_, 0, 3);
    lowerLayout->addWidget(sectionView_, 1, 0, 1, 2);
    lowerLayout->addWidget(table_, 1, 2, 1, 2);
    lowerLayout->setColumnStretch(1, 1);
    lowerLayout->setColumnStretch(3, 1);
    right->addWidget(upper);
    right->addWidget(lower);
    return right;
}

void ReachPage::bindForUndo()
{
    undo().bind(units_, QStringLiteral("units"));
    undo().bind(regime_, QStringLiteral("regime"));
    undo().bind(g_, QStringLiteral("g"));
    undo().bind(profiles_, QStringLiteral("profiles"));
    connect(&undo(), &UndoBinder::edited, this, [this] { inputsEdited(); });
    connect(computeButton_, &QPushButton::clicked, this, [this] { compute(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(shownSection_, &QComboBox::currentIndexChanged, this, [this] { showSection(); });
    connect(shownProfile_, &QComboBox::currentIndexChanged, this, [this] { showResults(); });
}

ReachPage::~ReachPage()
{
    if (worker_) {
        job_->stop = true;
        worker_->wait();
    }
}

SectionEditor* ReachPage::newEditor()
{
    auto* e = new SectionEditor(
        undo(), [this](const QString& what, const std::function<void()>& change) { step(what, change); }, editors_);
    ownNames(e, QStringLiteral("reach."));
    connect(e->name, &QLineEdit::textChanged, this, [this] { renumber(); });
    return e;
}

// Fill an editor before attaching it: its name's renumber() reads the list.
void ReachPage::attach(SectionEditor* e)
{
    e->setUnits(units_->currentIndex() == 1 ? US_UNITS : SI_UNITS);
    editors_->addWidget(e);
    sections_.push_back(e);
    sectionList_->addItem(e->name->text().trimmed().isEmpty() ? QStringLiteral("—") : e->name->text().trimmed());
}

void ReachPage::removeSection()
{
    const int k = sectionList_->currentRow();
    if (k < 0 || k >= static_cast<int>(sections_.size())) return;
    step(tr("删断面"), [&] {
        SectionEditor* e = sections_[static_cast<std::size_t>(k)];
        sections_.erase(sections_.begin() + k);
        // kept (hidden, in the stack's children) for undo to put back
        editors_->removeWidget(e);
        delete sectionList_->takeItem(k);
        sectionList_->setCurrentRow(std::min(k, sectionList_->count() - 1));
    });
}

void ReachPage::renumber()
{
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        const QString name = sections_[k]->name->text().trimmed();
        if (QListWidgetItem* item = sectionList_->item(static_cast<int>(k)))
            item->setText(name.isEmpty() ? QStringLiteral("—") : name);
    }
}

ReachPage::Snapshot ReachPage::snapshot() const
{
    Snapshot s;
    s.inputs = save();
    s.editors.assign(sections_.begin(), sections_.end());
    s.results = results_;
    s.stale = results_ && !stale_->isHidden();
    s.current = sectionList_->currentRow();
    return s;
}

void ReachPage::restore(const Snapshot& s)
{
    stopWorker();
    {
        UndoBinder::Quiet quiet(undo());
        setInputs(s.inputs, s.editors);
        sectionList_->setCurrentRow(std::min(s.current, sectionList_->count() - 1));
    }
    undo().refresh();
    clearResults();
    if (s.results) {
        results_ = s.results;
        presentResults();
        stale_->setVisible(s.stale);
    }
    QString problem;
    showStale(resultsPanel_, results_ && !currentInput(problem));  // the marks of the inputs put back
}

void ReachPage::step(const QString& what, const std::function<void()>& change)
{
    Snapshot before = snapshot();
    {
        UndoBinder::Quiet quiet(undo());
        change();
    }
    undo().refresh();
    inputsEdited();
    Snapshot after = snapshot();
    if (after.inputs == before.inputs && after.editors == before.editors && after.results.has_value() == before.results.has_value())
        return;  // nothing to take out, or the same again
    if (undo().stack()) undo().stack()->push(new InputsCommand(this, std::move(before), std::move(after), what));
}

void ReachPage::stopWorker()
{
    if (!worker_) return;
    job_->stop = true;
    worker_->wait();
    finished();
}

void ReachPage::clearResults()
{
    results_.reset();
    longView_->clear();
    sectionView_->clear();
    table_->setRowCount(0);
    shownSection_->clear();
    shownProfile_->clear();
    stale_->hide();
    showStale(resultsPanel_, false);
    message_->hide();
    progress_->setValue(0);
}

void ReachPage::setInputs(const nlohmann::json& in, const std::vector<QPointer<SectionEditor>>& editors)
{
    const std::string units = textOf(in, "units", "si"), regime = textOf(in, "regime", "subcritical");
    units_->setCurrentIndex(units == "us" ? 1 : 0);
    regime_->setCurrentIndex(regime == "mixed" ? 2 : regime == "supercritical" ? 1 : 0);
    g_->setText(QString::fromStdString(textOf(in, "g")));
    extra_ = nlohmann::json::parse(textOf(in, "extra", "{}"), nullptr, false);
    if (!extra_.is_object()) extra_ = nlohmann::json::object();
    for (SectionEditor* e : sections_) editors_->removeWidget(e);
    sections_.clear();
    sectionList_->clear();
    if (const auto it = in.find("sections"); it != in.end() && it->is_array())
        for (std::size_t k = 0; k < it->size(); ++k) {
            SectionEditor* e = k < editors.size() && editors[k] ? editors[k].data() : newEditor();
            e->fill((*it)[k]);
            attach(e);
        }
    sectionList_->setCurrentRow(sections_.empty() ? -1 : 0);
    {
        const QSignalBlocker quiet(profiles_);
        profiles_->clearContents();
        const auto it = in.find("profiles");
        const std::size_t rows = it != in.end() && it->is_array() ? it->size() : 0;
        profiles_->setRowCount(static_cast<int>(rows));
        const QStringList words = boundaryWords();
        for (std::size_t r = 0; r < rows; ++r)
            for (int c = 0; c < P_COLUMNS; ++c) {
                const nlohmann::json& row = (*it)[r];
                std::string t = row.size() > static_cast<std::size_t>(c) ? row[c].get<std::string>() : std::string();
                QString cell = QString::fromStdString(t);
                if (c == P_DOWN || c == P_UP)  // kept by key, shown in words
                    for (std::size_t k = 0; k < BOUNDARY_KEYS.size(); ++k)
                        if (t == BOUNDARY_KEYS[k]) cell = words[static_cast<int>(k)];
                profiles_->setItem(static_cast<int>(r), c, new QTableWidgetItem(cell));
            }
    }
}

void ReachPage::setProfileHeaders(const Units& u)
{
    // a boundary's value is a level (a length) or, for normal depth, the energy slope
    const QString value = tr("%1 (%2 / 能坡)").arg(QStringLiteral("%1"), qs(u.length));
    profiles_->setHorizontalHeaderLabels({tr("名称"), tr("流量 Q (%1)").arg(unitText(u.discharge)), tr("下游边界"),
                                          value.arg(tr("下游值")), tr("上游边界"), value.arg(tr("上游值")), QString()});
}

void ReachPage::inputsEdited()
{
    const Units& units = units_->currentIndex() == 1 ? US_UNITS : SI_UNITS;
    for (SectionEditor* e : sections_) e->setUnits(units);
    setProfileHeaders(units);
    QString problem;
    const bool refused = !currentInput(problem);  // marks what is wrong as it is typed
    if (results_) stale_->show();
    showStale(resultsPanel_, results_ && refused);
}

namespace {

// A number not given stands as null, which the reader names with its place.
nlohmann::json orNull(const std::optional<double>& v)
{
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

}  // namespace

std::optional<ReachInput> ReachPage::currentInput(QString& problem)
{
    bool bad = false;
    // a number from a box, marked where it is not one; blank is nothing
    const auto number = [&](QLineEdit* box, const QString& name) -> std::optional<double> {
        const std::optional<double> v = checkedNumber(box, ErrorKind::FieldNotNumber, name);
        if (!v && !fieldBlank(box)) {
            if (!bad) problem = box->toolTip();
            bad = true;
        }
        return v;
    };
    const auto cellNumber = [&](QTableWidget* t, int r, int c, const QString& name) -> std::optional<double> {
        const QString text = cellText(t, r, c);
        if (isBlankText(text.toStdString())) {
            markCell(t, r, c, {});
            return std::nullopt;
        }
        const std::optional<double> v = strictNumber(text.toStdString());
        if (!v || !std::isfinite(*v)) {
            const QString m = errorMessage(v ? ErrorKind::FieldNotFinite : ErrorKind::FieldNotNumber, name);
            markCell(t, r, c, m);
            if (!bad) problem = m;
            bad = true;
            return std::nullopt;
        }
        markCell(t, r, c, {});
        return v;
    };
    const Units& units = units_->currentIndex() == 1 ? US_UNITS : SI_UNITS;

    nlohmann::json j = extra_;
    const std::optional<double> g = number(g_, tr("重力加速度 g"));
    gProblem_->setVisible(fieldMarked(g_));
    gProblem_->setText(fieldMarked(g_) ? g_->toolTip() : QString());
    if (g) j["g"] = *g;
    j["regime"] = REGIMES[static_cast<std::size_t>(std::max(0, regime_->currentIndex()))];
    j["sections"] = nlohmann::json::array();
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        SectionEditor* e = sections_[k];
        const QString name = e->name->text().trimmed();
        const QString label = name.isEmpty() ? tr("第 %1 个断面").arg(k + 1) : tr("断面 %1").arg(name);
        nlohmann::json s = nlohmann::json::object();
        if (!fieldBlank(e->extra)) {
            const nlohmann::json more = nlohmann::json::parse(e->extra->text().toStdString(), nullptr, false);
            if (more.is_object()) s = more;
        }
        s["name"] = name.toStdString();
        if (const auto x = number(e->x, tr("%1的桩号 x").arg(label))) s["x"] = *x;
        std::array<std::optional<double>, 3> L;
        const std::array<QString, 3> parts{tr("左滩长度"), tr("主槽长度"), tr("右滩长度")};
        for (int p = 0; p < 3; ++p) L[p] = number(e->lengths[p], label + parts[p]);
        if (L[0] || L[1] || L[2]) s["lengths"] = {orNull(L[0]), orNull(L[1]), orNull(L[2])};
        if (const auto n = number(e->n, tr("%1的糙率 n").arg(label))) s["n"] = *n;
        const auto bl = number(e->banks[0], tr("%1的左岸分界").arg(label));
        const auto br = number(e->banks[1], tr("%1的右岸分界").arg(label));
        if (bl || br) s["banks"] = {orNull(bl), orNull(br)};
        nlohmann::json points = nlohmann::json::array();
        for (int r = 0; r < e->points->rowCount(); ++r) {
            const QString where = tr("%1测点表第 %2 行").arg(label).arg(r + 1);
            const auto st = cellNumber(e->points, r, 0, where);
            const auto el = cellNumber(e->points, r, 1, where);
            const auto n = cellNumber(e->points, r, 2, where);
            if (!st && !el && !n) continue;  // an empty row is no point
            nlohmann::json pt = {orNull(st), orNull(el)};
            if (n) pt.push_back(*n);
            points.push_back(pt);
        }
        s["points"] = points;
        j["sections"].push_back(s);
    }
    j["profiles"] = nlohmann::json::array();
    for (int r = 0; r < profiles_->rowCount(); ++r) {
        const QString name = cellText(profiles_, r, P_NAME);
        const QString label = tr("水面线第 %1 行").arg(r + 1);
        nlohmann::json p = nlohmann::json::object();
        p["name"] = name.toStdString();
        if (const auto Q = cellNumber(profiles_, r, P_Q, label + tr("的流量"))) p["Q"] = *Q;
        else if (isBlankText(cellText(profiles_, r, P_Q).toStdString()) && name.isEmpty()) continue;  // an empty row
        const QString changes = cellText(profiles_, r, P_CHANGES);
        if (!changes.isEmpty()) {
            const nlohmann::json c = nlohmann::json::parse(changes.toStdString(), nullptr, false);
            if (c.is_array()) p["changes"] = c;
        }
        for (const auto& [kindColumn, valueColumn, key] : {std::tuple{P_DOWN, P_DOWN_VALUE, "downstream"},
                                                           std::tuple{P_UP, P_UP_VALUE, "upstream"}}) {
            const int kind = boundaryIndex(cellText(profiles_, r, kindColumn));
            const QString where = label + (kindColumn == P_DOWN ? tr("的下游边界值") : tr("的上游边界值"));
            if (kind == 0) continue;
            nlohmann::json b = {{"type", BOUNDARY_KEYS[static_cast<std::size_t>(kind)]}};
            if (kind == 1 || kind == 2) {
                const auto v = cellNumber(profiles_, r, valueColumn, where);
                b[kind == 1 ? "level" : "slope"] = orNull(v);
            } else if (kind == 4) {
                nlohmann::json table = nlohmann::json::array();
                const QList<QStringList> rows = pastedRows(cellText(profiles_, r, valueColumn).replace(QLatin1Char(';'), QLatin1Char('\n')));
                bool ok = true;
                for (const QStringList& row : rows) {
                    if (row.size() != 2) ok = false;
                    nlohmann::json entry = nlohmann::json::array();
                    for (const QString& t : row) {
                        const std::optional<double> v = strictNumber(t.toStdString());
                        if (!v || !std::isfinite(*v)) ok = false;
                        entry.push_back(orNull(v));
                    }
                    table.push_back(entry);
                }
                markCell(profiles_, r, valueColumn, ok ? QString() : errorMessage(ErrorKind::FieldNotNumber, where));
                if (!ok) {
                    if (!bad) problem = errorMessage(ErrorKind::FieldNotNumber, where);
                    bad = true;
                }
                b["table"] = table;
            }
            p[key] = b;
        }
        j["profiles"].push_back(p);
    }
    if (bad) return std::nullopt;
    // the boxes gathered as the reach file's document, read by the file's own reader: one set of rules and
    // messages for both
    auto read = readReachDocument(j, units);
    if (auto* p = std::get_if<ReachProblem>(&read)) {
        problem = QString::fromStdString(p->message(uiLanguage()));
        return std::nullopt;
    }
    ReachInput in = std::get<ReachInput>(std::move(read));
    if (const auto p = checkReach(in)) {
        problem = QString::fromStdString(p->message(uiLanguage()));
        return std::nullopt;
    }
    return in;
}

bool ReachPage::compute()
{
    if (worker_) return false;
    QString problem;
    std::optional<ReachInput> in = currentInput(problem);
    if (!in) {
        message_->setText(problem.isEmpty() ? errorMessage(ErrorKind::ReachTooFewSections, QStringLiteral("0")) : problem);
        message_->show();
        emit statusMessage(message_->text());
        return false;
    }
    job_ = std::make_shared<Job>();
    try {
        job_->reach = std::make_shared<const RiverReach>(std::move(*in));
    } catch (const ReachInputError& e) {
        message_->setText(QString::fromStdString(e.problem().message(uiLanguage())));
        message_->show();
        job_.reset();
        return false;
    }
    job_->unit = qs((units_->currentIndex() == 1 ? US_UNITS : SI_UNITS).length);
    message_->hide();
    progress_->setValue(0);
    computeButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    std::shared_ptr<Job> job = job_;
    worker_ = QThread::create([job] { job->run(); });
    connect(worker_, &QThread::finished, this, [this] { finished(); });
    poll_->start();
    worker_->start();
    emit statusMessage(tr("正在计算…"));
    return true;
}

void ReachPage::cancel()
{
    if (job_) job_->stop = true;
}

void ReachPage::finished()
{
    poll_->stop();
    worker_->deleteLater();
    worker_ = nullptr;
    const std::shared_ptr<Job> job = std::move(job_);
    computeButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    if (job->failed || !job->out) {
        progress_->setValue(0);
        const QString m = job->failed ? errorMessage(ErrorKind::InternalFault) : tr("已取消：结果仍为上次的计算结果");
        message_->setText(m);
        message_->show();
        emit statusMessage(m);
        emit computed();
        return;
    }
    progress_->setValue(1000);
    results_ = Results{job->reach, std::move(*job->out), job->unit};
    presentResults();
    emit statusMessage(tr("已计算"));
    emit computed();
}

void ReachPage::presentResults()
{
    progress_->setValue(1000);
    stale_->hide();
    showStale(resultsPanel_, false);
    {
        const QSignalBlocker a(shownSection_), b(shownProfile_);
        const int section = shownSection_->currentIndex(), profile = shownProfile_->currentIndex();
        shownSection_->clear();
        for (std::size_t k = 0; k < results_->reach->size(); ++k) shownSection_->addItem(qs(results_->reach->name(k)));
        shownSection_->setCurrentIndex(std::clamp(section, 0, shownSection_->count() - 1));
        shownProfile_->clear();
        for (const ReachProfile& p : results_->profiles) shownProfile_->addItem(QString::fromStdString(p.name));
        shownProfile_->setCurrentIndex(std::clamp(profile, 0, shownProfile_->count() - 1));
    }
    QStringList notes;
    for (const ReachProfile& p : results_->profiles) {
        if (!p.ok()) notes << QString::fromStdString(p.name) + QStringLiteral(": ") +
                                  QString::fromStdString(results_->reach->errorText(p, uiLanguage()));
        for (const ReachNote& n : p.notes)
            notes << QString::fromStdString(p.name) + QStringLiteral(": ") +
                         QString::fromStdString(results_->reach->noteText(n, uiLanguage(), results_->unit.toStdString()));
    }
    message_->setText(notes.join(QLatin1Char('\n')));
    message_->setVisible(!notes.isEmpty());
    showResults();
    showSection();
}

void ReachPage::showResults()
{
    if (!results_) return;
    const Results& r = *results_;
    ReachSvgOptions o;
    o.lang = uiLanguage();
    o.lengthUnit = r.unit.toStdString();
    const std::shared_ptr<const RiverReach> reach = r.reach;
    const std::vector<ReachProfile> profiles = r.profiles;
    const QString unit = r.unit, bed = tr("河底");
    const QSize fixed(o.size.width, o.size.height);
    longView_->setSizedSvg(
        [reach, profiles, o, unit, bed](QSize size) mutable -> ChartView::Drawn {
            // drawn for the panel, but never so small that its words crowd
            o.size = {std::max(size.width(), 560), std::max(size.height(), 280)};
            try {
                const PlotFrame frame = reachProfileSvgFrame(*reach, profiles, o);
                return {QString::fromStdString(reachProfileSvg(*reach, profiles, o)),
                        [reach, profiles, frame, unit, bed](QPointF at) -> QString {
                            if (!frame.inside(at.x(), at.y())) return {};
                            const double x = frame.valueX(at.x());
                            std::size_t k = 0;
                            for (std::size_t s = 1; s < reach->size(); ++s)
                                if (std::abs(reach->x(s) - x) < std::abs(reach->x(k) - x)) k = s;
                            QString text = QStringLiteral("%1  x = %2 %3\n").arg(qs(reach->name(k)), num(reach->x(k)), unit);
                            text += bed + QStringLiteral(" %1 %2").arg(num(reach->section(k).datum()), unit);
                            for (const ReachProfile& p : profiles)
                                if (p.ok() && k < p.points.size())
                                    text += QStringLiteral("\n%1: %2 %3")
                                                .arg(QString::fromStdString(p.name), num(p.points[k].level), unit);
                            return text;
                        }};
            } catch (const DrawingNotFinite&) {
                return {};
            }
        },
        fixed);

    const int which = std::max(0, shownProfile_->currentIndex());
    const QString len = r.unit, vel = r.unit + QStringLiteral("/s");
    table_->clear();
    table_->setColumnCount(12);
    table_->setHorizontalHeaderLabels({tr("断面"), tr("桩号 x (%1)").arg(len),
                                       tr("流量 Q (%1)").arg(r.unit + QStringLiteral("³/s")), tr("水位 (%1)").arg(len),
                                       tr("水深 (%1)").arg(len), tr("临界水位 (%1)").arg(len),
                                       tr("能量水位 (%1)").arg(len), tr("断面比能 E (%1)").arg(len),
                                       tr("流速 V (%1)").arg(vel), tr("弗劳德数 Fr"), tr("摩阻坡度 Sf"), tr("流态")});
    table_->setRowCount(0);
    if (which >= static_cast<int>(r.profiles.size())) return;
    const ReachProfile& p = r.profiles[static_cast<std::size_t>(which)];
    table_->setRowCount(static_cast<int>(p.points.size()));
    for (std::size_t k = 0; k < p.points.size(); ++k) {
        const ReachPoint& pt = p.points[k];
        // the station and the discharge as typed; what is computed to the kind's decimals
        const QStringList row{qs(r.reach->name(k)), typedQuantity(Quantity::Length, pt.x),
                              typedQuantity(Quantity::Discharge, pt.Q), num(pt.level), num(pt.depth),
                              num(pt.criticalLevel), num(pt.energyLevel), num(pt.energyLevel - pt.bed), num(pt.V),
                              quantity(Quantity::Ratio, pt.Fr), quantity(Quantity::Slope, pt.Sf),
                              pt.flow == FlowKind::Subcritical ? tr("缓流")
                              : pt.flow == FlowKind::Supercritical ? tr("急流")
                                                                   : tr("临界流")};
        for (int c = 0; c < row.size(); ++c) table_->setItem(static_cast<int>(k), c, new QTableWidgetItem(row[c]));
    }
}

void ReachPage::showSection()
{
    if (!results_ || shownSection_->currentIndex() < 0) return;
    const Results& r = *results_;
    const std::size_t k = static_cast<std::size_t>(shownSection_->currentIndex());
    if (k >= r.reach->size()) return;
    ReachSvgOptions o;
    o.lang = uiLanguage();
    o.lengthUnit = r.unit.toStdString();
    QStringList levels;
    for (const ReachProfile& p : r.profiles)
        if (p.ok() && k < p.points.size())
            levels << QStringLiteral("%1: %2 %3").arg(QString::fromStdString(p.name), num(p.points[k].level), r.unit);
    const QString text = qs(r.reach->name(k)) + QLatin1Char('\n') + levels.join(QLatin1Char('\n'));
    const std::shared_ptr<const RiverReach> reach = r.reach;
    const std::vector<ReachProfile> profiles = r.profiles;
    sectionView_->setSizedSvg(
        [reach, k, profiles, o, text](QSize size) mutable -> ChartView::Drawn {
            o.size = {std::max(size.width(), 420), std::max(size.height(), 300)};
            try {
                return {QString::fromStdString(reachSectionSvg(*reach, k, profiles, o)), [text](QPointF) { return text; }};
            } catch (const DrawingNotFinite&) {
                return {};
            }
        },
        QSize(640, 400));
}

StudyProblem ReachPage::checkInputs(const nlohmann::json& in)
{
    return checkReach(in);
}

ReachInputs ReachPage::collect() const
{
    return reachFromJson(save());
}

void ReachPage::load(const nlohmann::json& in)
{
    stopWorker();
    // a study starts a fresh undo history: the editors kept for it go
    for (SectionEditor* e : sections_) editors_->removeWidget(e);
    sections_.clear();
    qDeleteAll(editors_->findChildren<SectionEditor*>(Qt::FindDirectChildrenOnly));
    setInputs(in, {});
    undo().refresh();
    clearResults();
    QString problem;
    currentInput(problem);
}

nlohmann::json ReachPage::save() const
{
    nlohmann::json out = nlohmann::json::object();
    out["units"] = units_->currentIndex() == 1 ? "us" : "si";
    out["regime"] = REGIMES[static_cast<std::size_t>(std::max(0, regime_->currentIndex()))];
    out["g"] = g_->text().toStdString();
    out["extra"] = extra_.dump();
    out["sections"] = nlohmann::json::array();
    for (const SectionEditor* e : sections_) out["sections"].push_back(e->save());
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < profiles_->rowCount(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < P_COLUMNS; ++c) {
            const QTableWidgetItem* item = profiles_->item(r, c);
            std::string t = item ? item->text().toStdString() : std::string();
            if (c == P_DOWN || c == P_UP) t = BOUNDARY_KEYS[static_cast<std::size_t>(boundaryIndex(QString::fromStdString(t)))];
            row.push_back(t);
        }
        rows.push_back(row);
    }
    out["profiles"] = rows;
    return out;
}

bool ReachPage::inUse() const
{
    return !sections_.empty() || profiles_->rowCount() > 0;
}

bool ReachPage::openReachFile(const QString& path)
{
    QFile file(path);
    const auto refuse = [&](const QString& m) {
        message_->setText(m);
        message_->show();
        emit statusMessage(m);
        return false;
    };
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_REACH_FILE_BYTES)
        return refuse(errorMessage(ErrorKind::InputUnreadable, path));
    const QByteArray bytes = file.readAll();
    const std::string text = bytes.toStdString();
    const Units& units = units_->currentIndex() == 1 ? US_UNITS : SI_UNITS;
    // the reader judges the file first, so that a damaged one changes nothing here
    const auto read = readReachJson(text, units);
    if (const auto* p = std::get_if<ReachProblem>(&read)) return refuse(QString::fromStdString(p->message(uiLanguage())));
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return refuse(errorMessage(ErrorKind::InputUnreadable, path));

    // the file's numbers as texts for the boxes, in their shortest form
    const auto t = [](const nlohmann::json& v) -> std::string {
        if (!v.is_number()) return {};
        std::string s;
        io::appendCsvNumber(s, v.get<double>());
        return s;
    };
    nlohmann::json page = nlohmann::json::object();
    page["units"] = units_->currentIndex() == 1 ? "us" : "si";
    page["regime"] = j.value("regime", std::string("subcritical"));
    page["g"] = j.contains("g") ? t(j["g"]) : std::string();
    nlohmann::json extra = nlohmann::json::object();
    for (const char* key : {"friction", "comment"})
        if (j.contains(key)) extra[key] = j[key];
    page["extra"] = extra.dump();
    page["sections"] = nlohmann::json::array();
    for (const nlohmann::json& s : j.value("sections", nlohmann::json::array())) {
        nlohmann::json e = nlohmann::json::object();
        e["name"] = s.value("name", std::string());
        e["x"] = s.contains("x") ? t(s["x"]) : std::string();
        const nlohmann::json L = s.value("lengths", nlohmann::json::array());
        e["lengthLeft"] = L.size() == 3 ? t(L[0]) : std::string();
        e["lengthChannel"] = L.size() == 3 ? t(L[1]) : std::string();
        e["lengthRight"] = L.size() == 3 ? t(L[2]) : std::string();
        e["n"] = s.contains("n") ? t(s["n"]) : std::string();
        const nlohmann::json B = s.value("banks", nlohmann::json::array());
        e["bankLeft"] = B.size() == 2 ? t(B[0]) : std::string();
        e["bankRight"] = B.size() == 2 ? t(B[1]) : std::string();
        nlohmann::json rest = nlohmann::json::object();
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "name" && it.key() != "x" && it.key() != "lengths" && it.key() != "n" && it.key() != "banks" &&
                it.key() != "points")
                rest[it.key()] = it.value();
        e["extra"] = rest.empty() ? std::string() : rest.dump();
        nlohmann::json points = nlohmann::json::array();
        for (const nlohmann::json& p : s.value("points", nlohmann::json::array()))
            points.push_back({t(p[0]), t(p[1]), p.size() > 2 ? t(p[2]) : std::string()});
        e["points"] = points;
        page["sections"].push_back(e);
    }
    const auto boundary = [&](const nlohmann::json& b, std::string& kind, std::string& value) {
        kind = b.value("type", std::string());
        if (kind == "known") value = t(b["level"]);
        else if (kind == "normal") value = t(b["slope"]);
        else if (kind == "rating") {
            value.clear();
            for (const nlohmann::json& row : b["table"]) value += (value.empty() ? "" : "; ") + t(row[0]) + " " + t(row[1]);
        }
    };
    nlohmann::json rows = nlohmann::json::array();
    for (const nlohmann::json& p : j.value("profiles", nlohmann::json::array())) {
        std::string dk, dv, uk, uv;
        // the reach's boundaries stand for a profile's own where it has none
        if (p.contains("downstream")) boundary(p["downstream"], dk, dv);
        else if (j.contains("downstream")) boundary(j["downstream"], dk, dv);
        if (p.contains("upstream")) boundary(p["upstream"], uk, uv);
        else if (j.contains("upstream")) boundary(j["upstream"], uk, uv);
        rows.push_back({p.value("name", std::string()), p.contains("Q") ? t(p["Q"]) : std::string(), dk, dv, uk, uv,
                        p.contains("changes") ? p["changes"].dump() : std::string()});
    }
    page["profiles"] = rows;
    step(tr("打开河道文件"), [&] {
        stopWorker();
        setInputs(page, {});
        clearResults();
    });
    emit statusMessage(tr("已读入河道文件 %1").arg(path));
    return true;
}

void ReachPage::writeReport(ReportBuilder& report) const
{
    writeReportFrom(report, save());
}

namespace {

// The words of the box a fault is in, as the report names it.
QString boxName(const ReachInputs& in, const ReachBoxFault& f)
{
    using Box = ReachBoxFault::Box;
    const auto t = [](const char* s) { return QCoreApplication::translate("velmora::workbench::ReachPage", s); };
    QString section;
    if (f.section >= 0) {
        const std::string& name = in.sections[static_cast<std::size_t>(f.section)].name;
        section = name.empty() ? t("第 %1 个断面").arg(f.section + 1) : t("断面 %1").arg(qs(name));
    }
    const QString profile = t("水面线第 %1 行").arg(f.row + 1);
    switch (f.box) {
    case Box::G: return t("重力加速度 g");
    case Box::X: return t("%1的桩号 x").arg(section);
    case Box::LengthLeft: return section + t("左滩长度");
    case Box::LengthChannel: return section + t("主槽长度");
    case Box::LengthRight: return section + t("右滩长度");
    case Box::N: return t("%1的糙率 n").arg(section);
    case Box::BankLeft: return t("%1的左岸分界").arg(section);
    case Box::BankRight: return t("%1的右岸分界").arg(section);
    case Box::Point: return t("%1测点表第 %2 行").arg(section).arg(f.row + 1);
    case Box::ProfileQ: return profile + t("的流量");
    case Box::DownstreamValue: return profile + t("的下游边界值");
    case Box::UpstreamValue: return profile + t("的上游边界值");
    }
    return {};
}

// The lower of a surveyed section's two ends: the bank top the water must stay under.
double bankTop(const ReachSectionInputs& s)
{
    double first = NAN, last = NAN;
    for (const auto& p : s.points) {
        const std::optional<double> z = strictNumber(p[1]);
        if (!z || !std::isfinite(*z)) continue;
        if (std::isnan(first)) first = *z;
        last = *z;
    }
    return std::min(first, last);
}

}  // namespace

void ReachPage::writeReportFrom(ReportBuilder& report, const nlohmann::json& inputs) const
{
    const Language lang = report.language();
    const ReachInputs in = reachFromJson(inputs);
    const Units& units = in.units == "us" ? US_UNITS : SI_UNITS;
    const QString len = qs(units.length);
    const io::ProjectInfo& project = report.project();
    report.heading(tr("河道"));
    report.basis(tr("Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 10 章标准步长法"));
    report.basis(tr("武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：天然河道水面曲线计算"));
    report.assumption(tr("河道水流为恒定渐变流，各断面之间按能量方程逐段推算，局部损失以收缩、扩散系数计入。"));
    report.assumption(tr("断面的流量按左滩、主槽、右滩的流量模数分配，各部分的糙率沿湿周不变。"));

    // the reach, made by the reader the command line uses, from the boxes as typed
    const io::ReachFileOf file = reachFileOf(in);
    std::optional<RiverReach> reach;
    QString problem;
    if (file.fault) {
        problem = qs(errorText(ErrorKind::ReportBoxNotNumber, lang, {boxName(in, *file.fault).toStdString(), file.fault->text}));
    } else {
        auto read = readReachJson(file.file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), units);
        if (const auto* p = std::get_if<ReachProblem>(&read)) problem = qs(p->message(lang));
        else if (const auto p = checkReach(std::get<ReachInput>(read))) problem = qs(p->message(lang));
        else reach.emplace(std::get<ReachInput>(std::move(read)));
    }

    report.subheading(tr("输入"));
    const QString regime = in.regime == "mixed" ? tr("混合流") : in.regime == "supercritical" ? tr("急流") : tr("缓流");
    const QString g = reach ? typedQuantity(Quantity::Length, reach->input().g, units.gravityUnit)
                            : (isBlankText(in.g) ? tr("单位制默认值") : qs(in.g));
    report.keyValues({{tr("单位"), in.units == "us" ? tr("英制") : tr("国际单位制")},
                      {tr("流态"), regime},
                      {tr("重力加速度 g"), g},
                      {tr("断面数"), QString::number(in.sections.size())}});
    QList<QStringList> sectionRows;
    QList<QStringList> pointRows;
    for (std::size_t k = 0; k < in.sections.size(); ++k) {
        const ReachSectionInputs& e = in.sections[k];
        // the lengths the computation takes: typed, or the difference of the stations
        QString lengths = QStringLiteral("—");
        if (reach && k + 1 < reach->size()) {
            const auto& L = reach->lengths(k);
            lengths = QStringList{typedQuantity(Quantity::Length, L[0]), typedQuantity(Quantity::Length, L[1]),
                                  typedQuantity(Quantity::Length, L[2])}
                          .join(QStringLiteral(" / "));
            if (isBlankText(e.lengthLeft) && isBlankText(e.lengthChannel) && isBlankText(e.lengthRight))
                lengths += tr("（按桩号差）");
        }
        const QString banks = isBlankText(e.bankLeft) && isBlankText(e.bankRight)
                                  ? tr("无")
                                  : qs(trimmedText(e.bankLeft)) + QStringLiteral(" / ") + qs(trimmedText(e.bankRight));
        sectionRows << QStringList{qs(e.name), qs(trimmedText(e.x)), lengths, isBlankText(e.n) ? tr("按测点") : qs(trimmedText(e.n)),
                                   banks, QString::number(e.points.size())};
        QStringList points;
        for (const auto& p : e.points) {
            QString point = qs(trimmedText(p[0])) + QStringLiteral(", ") + qs(trimmedText(p[1]));
            if (!isBlankText(p[2])) point += QStringLiteral(", ") + qs(trimmedText(p[2]));
            points << QStringLiteral("(") + point + QStringLiteral(")");
        }
        pointRows << QStringList{qs(e.name), points.join(QLatin1Char(' '))};
    }
    report.table({tr("断面"), tr("桩号 x (%1)").arg(len), tr("至下一断面长度 左滩/主槽/右滩 (%1)").arg(len), tr("糙率 n"),
                  tr("滩槽分界 (%1)").arg(len), tr("测点数")},
                 sectionRows, tr("河道断面"));
    report.table({tr("断面"), tr("测点（起点距, 高程[, 糙率]）(%1)").arg(len)}, pointRows, tr("断面测点"));
    QList<QStringList> profileRows;
    const QStringList words = boundaryWords();
    const auto boundaryWord = [&](const std::string& key) {
        for (std::size_t k = 0; k < BOUNDARY_KEYS.size(); ++k)
            if (key == BOUNDARY_KEYS[k]) return words[static_cast<int>(k)];
        return qs(key);
    };
    for (const auto& p : in.profiles)
        profileRows << QStringList{qs(p[0]), qs(p[1]), boundaryWord(p[2]), qs(p[3]), boundaryWord(p[4]), qs(p[5])};
    report.table({tr("名称"), tr("流量 Q (%1)").arg(unitText(units.discharge)), tr("下游边界"), tr("下游值"), tr("上游边界"), tr("上游值")},
                 profileRows, tr("水面线的流量与边界条件"));

    report.subheading(tr("计算方法"));
    report.paragraph(tr("各断面水位按标准步长法逐段求解相邻断面间的能量方程："));
    report.formula(QStringLiteral("<i>Z</i><sub>1</sub> + <i>α</i><sub>1</sub><i>V</i><sub>1</sub><sup>2</sup>/2<i>g</i> = "
                                  "<i>Z</i><sub>2</sub> + <i>α</i><sub>2</sub><i>V</i><sub>2</sub><sup>2</sup>/2<i>g</i> + "
                                  "<i>L</i>·<i>S</i><sub>f</sub> + <i>C</i>·|<i>α</i><sub>1</sub><i>V</i><sub>1</sub><sup>2</sup>/2<i>g</i> − "
                                  "<i>α</i><sub>2</sub><i>V</i><sub>2</sub><sup>2</sup>/2<i>g</i>|"));
    report.formula(QStringLiteral("<i>K</i> = (1/<i>n</i>)·<i>A</i>·<i>R</i><sup>2/3</sup>，　"
                                  "<i>S</i><sub>f</sub> = (<i>Q</i>/<i>K̄</i>)<sup>2</sup>"));
    report.paragraph(tr("其中 L 为按左滩、主槽、右滩流量加权的段长，Sf 为两端摩阻坡度的平均（默认取 (Q/K)²，K 为两端流量模数的平均），"
                        "C 为收缩或扩散损失系数。断面的流量按左滩、主槽、右滩的流量模数分配。缓流由下游边界向上游推算，急流由上游边界向下游推算；"
                        "混合流两者都算，每个断面取比力 Q²/(gA) + A·ȳ 较大者，比力相等处为水跃。"));

    report.subheading(tr("结果"));
    if (!reach) {
        report.paragraph(problem.isEmpty() ? tr("输入不完整，没有计算结果。") : problem);
        report.check(tr("河道"), tr("水面线计算"), std::nullopt);
        return;
    }
    const std::vector<ReachProfile> profiles = reach->solveAll();
    const std::optional<double> freeboard = strictNumber(project.freeboard);
    const std::optional<double> vmax = strictNumber(project.maxVelocity), vmin = strictNumber(project.minVelocity);
    const QString vel = qs(units.velocity);
    for (const ReachProfile& p : profiles) {
        const QString name = qs(p.name);
        report.paragraph(tr("水面线 %1，流量 %2").arg(name, typedQuantity(Quantity::Discharge, p.Q, units.discharge)));
        if (!p.ok()) {
            const QString why = qs(reach->errorText(p, lang));
            report.paragraph(why);
            report.check(tr("河道水面线 %1").arg(name), why, std::nullopt);
            continue;
        }
        QList<QStringList> rows;
        double lowestFreeboard = INFINITY, vHigh = 0, vLow = INFINITY;
        std::size_t atFreeboard = 0, atHigh = 0, atLow = 0;
        for (std::size_t k = 0; k < p.points.size(); ++k) {
            const ReachPoint& pt = p.points[k];
            rows << QStringList{qs(reach->name(k)), typedQuantity(Quantity::Length, pt.x), num(pt.level), num(pt.depth),
                                num(pt.criticalLevel), num(pt.energyLevel), num(pt.energyLevel - pt.bed), num(pt.V),
                                quantity(Quantity::Ratio, pt.Fr)};
            const double top = k < in.sections.size() ? bankTop(in.sections[k]) : NAN;
            if (top - pt.level < lowestFreeboard) lowestFreeboard = top - pt.level, atFreeboard = k;
            if (pt.V > vHigh) vHigh = pt.V, atHigh = k;
            if (pt.V < vLow) vLow = pt.V, atLow = k;
        }
        report.table({tr("断面"), tr("桩号 x (%1)").arg(len), tr("水位 (%1)").arg(len), tr("水深 (%1)").arg(len),
                      tr("临界水位 (%1)").arg(len), tr("能量水位 (%1)").arg(len), tr("断面比能 E (%1)").arg(len),
                      tr("流速 V (%1/s)").arg(len), tr("弗劳德数 Fr")},
                     rows, tr("水面线 %1 各断面水力要素").arg(name));
        for (const ReachNote& n : p.notes) report.paragraph(qs(reach->noteText(n, lang, units.length)));
        if (!p.points.empty()) {
            report.summary(tr("河道 %1").arg(name), tr("最上游断面水位"), num(p.points.front().level) + QLatin1Char(' ') + len);
            report.summary(tr("河道 %1").arg(name), tr("最大流速（断面 %1）").arg(qs(reach->name(atHigh))),
                           num(vHigh) + QLatin1Char(' ') + vel);
        }
        if (freeboard && std::isfinite(lowestFreeboard))
            report.check(tr("河道水面线 %1 的最小超高（断面 %2，岸顶 %3 %4）为 %5 %4")
                             .arg(name, qs(reach->name(atFreeboard)), num(bankTop(in.sections[atFreeboard])), len, num(lowestFreeboard)),
                         tr("超高 ≥ %1 %2").arg(typedQuantity(Quantity::Length, *freeboard), len), lowestFreeboard >= *freeboard);
        if (vmax && !p.points.empty())
            report.check(tr("河道水面线 %1 的最大流速（断面 %2）为 %3 %4").arg(name, qs(reach->name(atHigh)), num(vHigh), vel),
                         tr("不冲流速 ≤ %1 %2").arg(typedQuantity(Quantity::Velocity, *vmax), vel), vHigh <= *vmax);
        if (vmin && !p.points.empty())
            report.check(tr("河道水面线 %1 的最小流速（断面 %2）为 %3 %4").arg(name, qs(reach->name(atLow)), num(vLow), vel),
                         tr("不淤流速 ≥ %1 %2").arg(typedQuantity(Quantity::Velocity, *vmin), vel), vLow >= *vmin);
    }
    ReachSvgOptions o;
    o.lang = lang;
    o.lengthUnit = units.length;
    try {
        o.size = {ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT};
        report.drawing(qs(reachProfileSvg(*reach, profiles, o)), tr("河段水面线纵剖面"));
        if (reach->size() <= REPORT_SECTIONS)
            for (std::size_t k = 0; k < reach->size(); ++k)
                report.drawing(qs(reachSectionSvg(*reach, k, profiles, o)), tr("断面 %1 及各水面线的水位").arg(qs(reach->name(k))));
    } catch (const DrawingNotFinite&) {
    }
}

}  // namespace velmora::workbench
