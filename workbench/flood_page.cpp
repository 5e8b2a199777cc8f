/*
 * Builds the unsteady flood-routing page: boxes and tables for a channel (typed here, or taken
 * from the channel page or the reach page), the grid, the run's times, the initial state, two
 * boundaries and lateral inflows, plus a separate Ritter breach calculator. Every edit reaches
 * inputsEdited through the undo binder's edited signal; it clears the marks, collects the widgets
 * into io::FloodInputs, tries caseOf, and either marks the box at fault and disables Compute or
 * enables it again. compute runs runUnsteady on a QThread through a shared Job whose atomics carry
 * the progress and a stop request; when the thread finishes, the result is stored with the inputs
 * it came from and shown as a profile with a time slider, two station hydrographs and a summary.
 * writeReportFromStudy builds and runs the case again from saved inputs, so a report never depends
 * on the results on screen.
 */
#include "workbench/flood_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "analysis/core/input_texts.h"
#include "analysis/core/number_text.h"
#include "analysis/text/unsteady_text.h"
#include "workbench/channel_page.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "workbench/language.h"
#include "workbench/reach_page.h"
#include "workbench/report.h"

namespace velmora::workbench {
namespace {

using nlohmann::json;

QString qs(std::string_view s)
{
    // Converts by explicit length, so a string_view with no terminating NUL is read correctly.
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The library's lines carry the command line's plain units ("m3/s"); a page
// and the report set them as people write them.
Units shownUnits(const Units& u)
{
    // Only the discharge unit is replaced, by its dischargeSet form; the other units pass through
    // unchanged.
    Units shown = u;
    shown.discharge = u.dischargeSet;
    return shown;
}

std::string text(const QLineEdit* box)
{
    return box->text().toStdString();
}

int indexOf(const auto& values, std::string_view v)
{
    // An unknown value falls back to index 0, so a bad or missing key in saved inputs selects the
    // first choice instead of none.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (values[k] == v) return static_cast<int>(k);
    return 0;
}

// Station hydrographs take these in turn, station s using s % 8, so a ninth station repeats the
// first colour.
constexpr std::array<const char*, 8> COLOURS{"#1f5fa8", "#c0392b", "#2e8b57", "#8e44ad",
                                             "#d35400", "#16a085", "#7f8c8d", "#b7950b"};
// The most rows the report's tables list, and the points of a drawn hydrograph.
constexpr std::size_t REPORT_ROWS = 40;

// Rows pasted from a spreadsheet: tabs, commas, semicolons or blanks between
// the cells, a line a row.
QList<QStringList> pastedRows(const QString& text)
{
    // Each non-blank line becomes a row, and trimming also drops a trailing "\r". Runs of tabs,
    // commas and semicolons, or of whitespace, split the cells and empty cells are dropped, so
    // "1,,2" gives two cells and an empty spreadsheet cell moves the rest of its row left.
    QList<QStringList> rows;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        // Static, so the expression is built once and shared by every call.
        static const QRegularExpression cut(QStringLiteral("[\\t,;]+|\\s+"));
        rows << line.split(cut, Qt::SkipEmptyParts);
    }
    return rows;
}

QString cellText(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
}

void setCell(QTableWidget* t, int row, int column, const QString& v)
{
    QTableWidgetItem* item = t->item(row, column);
    // Creates the item when the cell has none, so writing to a cell never touched before still
    // takes effect.
    if (!item) t->setItem(row, column, item = new QTableWidgetItem);
    item->setText(v);
}

void markRow(QTableWidget* t, int row, const QString& message)
{
    // Signals are blocked around creating and colouring items, so whatever listens to the table's
    // signals does not take a mark for an edit. An empty message removes both the background and
    // the tooltip.
    for (int c = 0; c < t->columnCount(); ++c) {
        QTableWidgetItem* item = t->item(row, c);
        if (!item) {
            const QSignalBlocker quiet(t);
            t->setItem(row, c, item = new QTableWidgetItem);
        }
        const QSignalBlocker quiet(t);  // a mark is no edit
        item->setBackground(message.isEmpty() ? QBrush() : QBrush(QColor(0xfd, 0xec, 0xea)));
        item->setToolTip(message);
    }
}

// A table of numbers that takes rows pasted from a spreadsheet (Ctrl+V) at
// the current cell, growing as needed; a pasted row that is not all numbers
// refuses the whole paste, naming the row.
class SeriesTable : public QTableWidget {
public:
    // Starts with eight empty rows. The owner sets refuse and columnNames; with either left empty,
    // a refusal is silent or names blank columns.
    SeriesTable(int columns, QWidget* parent) : QTableWidget(8, columns, parent) {}
    std::function<void(const QString&)> refuse;
    std::function<QStringList()> columnNames;

    bool paste(const QString& text)
    {
        // Every row is checked before any cell is written, so a refused paste changes nothing. A
        // row is refused when it has more cells than fit between the current column and the last,
        // or when any cell is not a strict number; the message names the row counted from 1 and
        // the last two column names.
        const QList<QStringList> rows = pastedRows(text);
        for (int r = 0; r < rows.size(); ++r) {
            bool ok = rows[r].size() <= columnCount() - std::max(0, currentColumn());
            for (const QString& c : rows[r]) ok = ok && strictNumber(c.toStdString()).has_value();
            if (!ok) {
                const QStringList names = columnNames ? columnNames() : QStringList{};
                std::vector<std::string> d{std::to_string(r + 1), names.value(names.size() - 2).toStdString(),
                                           names.value(names.size() - 1).toStdString()};
                if (refuse) refuse(errorMessage(ErrorKind::PastedPairUnreadable, d));
                return false;
            }
        }
        // Rows are written from the current cell, or from (0, 0) when there is none, adding rows
        // downward as needed; columns never grow, and cells past the last one are dropped.
        const int r0 = std::max(0, currentRow()), c0 = std::max(0, currentColumn());
        for (int r = 0; r < rows.size(); ++r) {
            if (r0 + r >= rowCount()) setRowCount(r0 + r + 1);
            for (int c = 0; c < rows[r].size() && c0 + c < columnCount(); ++c) setCell(this, r0 + r, c0 + c, rows[r][c]);
        }
        return true;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Paste is taken over here whatever the clipboard holds, and Delete outside editing blanks
        // every selected cell's text; neither reaches the base handling.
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
};

std::vector<std::array<std::string, 2>> pairRows(const QTableWidget* t, int first)
{
    std::vector<std::array<std::string, 2>> rows;
    // Reads the two adjacent columns starting at `first` for every row. Only trailing all-blank
    // rows are trimmed; blank rows between filled ones are kept and reach the inputs.
    for (int r = 0; r < t->rowCount(); ++r)
        rows.push_back({cellText(t, r, first).toStdString(), cellText(t, r, first + 1).toStdString()});
    // the empty rows below the last typed one are no part of the inputs
    while (!rows.empty() && isBlankText(rows.back()[0]) && isBlankText(rows.back()[1])) rows.pop_back();
    return rows;
}

void fillRows(QTableWidget* t, const std::vector<std::array<std::string, 2>>& rows)
{
    t->clearContents();
    // Leaves at least four empty rows below the data and never fewer than eight in all; e.g. 10
    // rows of data give 14, 2 give 8.
    t->setRowCount(std::max<int>(8, static_cast<int>(rows.size()) + 4));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c) setCell(t, static_cast<int>(r), c, qs(rows[r][static_cast<std::size_t>(c)]));
}

// The page's box a place of the unsteady file names.
std::string pageKeyOf(const std::string& place)
{
    // Maps a place in the unsteady file, as named in a problem's details, to the page's box key.
    // Matching is by prefix and the first match wins, so each longer prefix comes before a shorter
    // one it starts with: "channel.width" before "channel", "boundaries.upstream.depth" before
    // "boundaries.upstream". Both "channel.width" and "channel" map to the F box. An unknown place
    // gives an empty key.
    static const std::vector<std::pair<std::string, std::string>> map{
        {"channel.length", "length"}, {"channel.width", "F"},      {"channel.F", "F"},
        {"channel.m", "m"},           {"channel.theta0", "theta0"}, {"channel.n", "n"},
        {"channel.slope", "slope"},   {"channel", "F"},            {"g", "g"},
        {"dx", "dx"},                 {"duration", "duration"},    {"output_times", "outputTimes"},
        {"stations", "stations"},     {"output_every", "outputEvery"},
        {"initial.dam_break.x0", "x0"}, {"initial.dam_break.h_up", "hUp"}, {"initial.dam_break.h_down", "hDown"},
        {"initial.uniform.depth", "depth"}, {"initial.uniform.discharge", "discharge"},
        {"initial.steady.Q", "steadyQ"}, {"initial.levels", "level"},
        {"boundaries.upstream.depth", "upstream.value"}, {"boundaries.upstream.slope", "upstream.value"},
        {"boundaries.upstream", "upstream.table"},
        {"boundaries.downstream.depth", "downstream.value"}, {"boundaries.downstream.slope", "downstream.value"},
        {"boundaries.downstream", "downstream.table"}, {"lateral", "lateral"}};
    for (const auto& [prefix, key] : map)
        if (place.compare(0, prefix.size(), prefix) == 0) return key;
    return {};
}

}  // namespace

// Shared by the page and the worker thread. The worker writes done as a fraction and reads stop,
// both atomic, while the poll timer reads done and stop() sets stop from the page's thread. out
// and failed are written only on the worker and read only after the thread has finished.
struct FloodPage::Job {
    std::shared_ptr<UnsteadyCase> run;
    std::atomic<double> done{0};
    std::atomic<bool> stop{false};
    std::optional<UnsteadyResult> out;
    bool failed = false;

    void work()
    {
        try {
            // The steady initial state is settled here on the worker, before the run, so its cost
            // also stays off the page's thread.
            if (run->steadyQ) settleSteady(run->input, *run->steadyQ);
            // The progress callback stores the fraction done and returns false once stop is set,
            // which asks runUnsteady to end. A cancelled result is dropped, so out stays empty and
            // the finished handler reports a stop.
            UnsteadyResult r = runUnsteady(run->input, [this](double f) {
                done = f;
                return !stop.load();
            });
            if (!r.cancelled) out = std::move(r);
        } catch (...) {
            // out of memory on a very fine grid: nothing computed, and the window goes on
            failed = true;
        }
    }
};

QString FloodPage::pageTitle()
{
    return tr("洪水演进");
}

StudyProblem FloodPage::checkInputs(const json& inputs)
{
    return io::checkFlood(inputs);
}

FloodPage::FloodPage(QWidget* parent) : WorkbenchPage(parent)
{
    // The page is a splitter: the inputs, in a scroll area, on the left and the results on the
    // right, at a 2:3 stretch. Each box and combo is named "flood.<key>" so that markFault can
    // find it by its key, and is bound to the undo binder under that key.
    auto* outer = new QHBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(split);
    auto* scroll = new QScrollArea(split);
    scroll->setWidgetResizable(true);
    auto* left = new QWidget(scroll);
    scroll->setWidget(left);
    auto* column = new QVBoxLayout(left);
    const auto box = [&](QLineEdit*& b, const char* name) {
        b = new QLineEdit(left);
        b->setObjectName(QStringLiteral("flood.") + QLatin1String(name));
        // every edit, typed, undone or redone, comes through the binder's edited()
        undo().bind(b, QLatin1String(name));
        return b;
    };
    const auto combo = [&](QComboBox*& c, const char* name, const QStringList& items) {
        c = new QComboBox(left);
        c->setObjectName(QStringLiteral("flood.") + QLatin1String(name));
        c->addItems(items);
        undo().bind(c, QLatin1String(name));
        return c;
    };
    // edited is the one path every edit takes, so enabled states and the check follow typing, undo
    // and redo alike.
    connect(&undo(), &UndoBinder::edited, this, [this] {
        updateEnabled();
        inputsEdited();
    });

    // the channel
    auto* channelBox = new QGroupBox(tr("渠道"), left);
    auto* cf = new QFormLayout(channelBox);
    // The combos' orders are read by index against the io arrays (FLOOD_SOURCES, SECTION_NAMES and
    // the rest) in updateEnabled, collect and load.
    cf->addRow(tr("渠道取自"), combo(source_, "source", {tr("本页输入"), tr("断面计算页的渠道"), tr("河道页的河道")}));
    cf->addRow(tr("单位制"), combo(units_, "units", {tr("国际单位制（m, m³/s）"), tr("英制（ft, ft³/s）")}));
    cf->addRow(tr("断面形状"), combo(shape_, "shape", {tr("矩形"), tr("梯形"), tr("三角形"), tr("抛物线形"), tr("U形"), tr("圆形")}));
    // The labels are members so that updateEnabled can grey them with their boxes and rename the
    // first one for each shape.
    FName_ = new QLabel(left), mName_ = new QLabel(tr("边坡系数 m"), left), thetaName_ = new QLabel(tr("圆心角 θ0 (°)"), left);
    nName_ = new QLabel(tr("糙率 n"), left), slopeName_ = new QLabel(tr("底坡 i"), left);
    cf->addRow(FName_, box(F_, "F"));
    cf->addRow(mName_, box(m_, "m"));
    cf->addRow(thetaName_, box(theta0_, "theta0"));
    cf->addRow(nName_, box(n_, "n"));
    cf->addRow(slopeName_, box(slope_, "slope"));
    cf->addRow(tr("渠长 L"), box(length_, "length"));
    cf->addRow(tr("网格"), combo(grid_, "grid", {tr("按单元长度 dx"), tr("按单元数")}));
    cf->addRow(tr("单元长度 dx"), box(dx_, "dx"));
    cf->addRow(tr("单元数"), box(cells_, "cells"));
    cf->addRow(tr("重力加速度 g（空：单位制默认值）"), box(g_, "g"));
    column->addWidget(channelBox);

    // the run's time and what to keep
    auto* timeBox = new QGroupBox(tr("计算时段与输出"), left);
    auto* tf = new QFormLayout(timeBox);
    tf->addRow(tr("历时 (s)"), box(duration_, "duration"));
    tf->addRow(tr("输出时刻 (s)"), box(outputTimes_, "outputTimes"));
    tf->addRow(tr("过程线记录间隔 (s，空：每步)"), box(outputEvery_, "outputEvery"));
    tf->addRow(tr("测站 x"), box(stations_, "stations"));
    outputTimes_->setToolTip(tr("以逗号或空格分隔，如 60, 120, 180"));
    stations_->setToolTip(tr("距上游端的距离，以逗号或空格分隔"));
    column->addWidget(timeBox);

    // the initial state
    auto* initialBox = new QGroupBox(tr("初始状态"), left);
    auto* iv = new QVBoxLayout(initialBox);
    iv->addWidget(combo(initial_, "initial", {tr("溃坝（坝上、坝下静水）"), tr("均匀水深与流量"), tr("流量 Q 的恒定流"), tr("静水位")}));
    // One panel per initial kind, in the combo's order; updateEnabled shows only the chosen one.
    const auto panel = [&](int k) {
        initialPanels_[k] = new QWidget(initialBox);
        iv->addWidget(initialPanels_[k]);
        auto* f = new QFormLayout(initialPanels_[k]);
        f->setContentsMargins(0, 0, 0, 0);
        return f;
    };
    QFormLayout* dam = panel(0);
    dam->addRow(tr("坝址 x0"), box(x0_, "x0"));
    dam->addRow(tr("坝上水深 h_up"), box(hUp_, "hUp"));
    dam->addRow(tr("坝下水深 h_down"), box(hDown_, "hDown"));
    QFormLayout* uniform = panel(1);
    uniform->addRow(tr("水深 h"), box(depth_, "depth"));
    uniform->addRow(tr("流量 Q"), box(discharge_, "discharge"));
    panel(2)->addRow(tr("流量 Q"), box(steadyQ_, "steadyQ"));
    panel(3)->addRow(tr("水位 z"), box(level_, "level"));
    column->addWidget(initialBox);

    // the two ends
    for (int e = 0; e < 2; ++e) {
        // The same build serves both ends, e 0 being upstream; the keys "upstream.kind",
        // "upstream.value" and "upstream.table" (and the downstream ones) are those markFault and
        // boxName look up.
        End& end = ends_[e];
        const char* name = e == 0 ? "upstream" : "downstream";
        auto* g = new QGroupBox(e == 0 ? tr("上游边界") : tr("下游边界"), left);
        auto* f = new QFormLayout(g);
        f->addRow(tr("类型"), combo(end.kind, (std::string(name) + ".kind").c_str(),
                                  {tr("固壁"), tr("自由出流"), tr("水深"), tr("水位过程"), tr("流量过程"), tr("正常水深（能坡）"), tr("水位–流量关系")}));
        end.valueName = new QLabel(g);
        f->addRow(end.valueName, box(end.value, (std::string(name) + ".value").c_str()));
        auto* t = new SeriesTable(2, g);
        t->setObjectName(QStringLiteral("flood.") + QLatin1String(name) + QStringLiteral(".table"));
        t->setToolTip(tr("可从电子表格复制后按 Ctrl+V 粘贴"));
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        t->setMinimumHeight(150);
        // A refused paste is reported in the page's message line and in the status bar.
        t->refuse = [this](const QString& m) {
            message_->setText(m);
            message_->show();
            emit statusMessage(m);
        };
        // The names come from the live headers, which updateEnabled sets for each kind, so a
        // refusal names the columns as they are shown.
        t->columnNames = [t] { return QStringList{t->horizontalHeaderItem(0) ? t->horizontalHeaderItem(0)->text() : QString(),
                                                  t->horizontalHeaderItem(1) ? t->horizontalHeaderItem(1)->text() : QString()}; };
        undo().bind(t, QLatin1String(name) + QStringLiteral(".table"));
        end.table = t;
        f->addRow(t);
        column->addWidget(g);
    }

    // lateral inflows: a row with x starts an inflow, the rows below it with x blank go on with its hydrograph
    auto* lateralBox = new QGroupBox(tr("旁侧入流（可空）"), left);
    auto* lv = new QVBoxLayout(lateralBox);
    auto* lt = new SeriesTable(3, lateralBox);
    lt->setObjectName(QStringLiteral("flood.lateral"));
    lt->setToolTip(tr("填有 x 的行开始一处入流，其下 x 空白的行续写其流量过程；可从电子表格粘贴"));
    lt->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    lt->setMinimumHeight(120);
    // Reuses the upstream table's refusal handler; the loop above always sets ends_[0].table
    // first.
    lt->refuse = ends_[0].table ? static_cast<SeriesTable*>(ends_[0].table)->refuse : nullptr;
    // Only two names: paste names the last two, which are the time and discharge columns of the
    // three.
    lt->columnNames = [this] { return QStringList{tr("时间 t (s)"), tr("流量 Q")}; };
    undo().bind(lt, QStringLiteral("lateral"));
    lateral_ = lt;
    lv->addWidget(lt);
    column->addWidget(lateralBox);

    // running
    auto* runRow = new QHBoxLayout;
    computeButton_ = new QPushButton(tr("计算"), left);
    computeButton_->setObjectName(QStringLiteral("flood.compute"));
    stopButton_ = new QPushButton(tr("停止"), left);
    stopButton_->setObjectName(QStringLiteral("flood.stop"));
    stopButton_->setEnabled(false);
    progress_ = new QProgressBar(left);
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    runRow->addWidget(computeButton_);
    runRow->addWidget(stopButton_);
    runRow->addWidget(progress_, 1);
    column->addLayout(runRow);
    message_ = messageLine(left, QStringLiteral("flood.message"));
    column->addWidget(message_);
    connect(computeButton_, &QPushButton::clicked, this, [this] { compute(); });
    connect(stopButton_, &QPushButton::clicked, this, [this] { stop(); });
    poll_ = new QTimer(this);
    poll_->setInterval(50);
    // Every 50 ms the bar shows the job's fraction on its 0–1000 scale, truncated; e.g. 0.4275
    // shows as 427.
    connect(poll_, &QTimer::timeout, this, [this] {
        if (job_) progress_->setValue(static_cast<int>(job_->done.load() * 1000));
    });

    // the dam-break calculator
    auto* breachBox = new QGroupBox(tr("溃坝计算（Ritter 瞬时全溃，矩形断面，干河床）"), left);
    auto* bf = new QFormLayout(breachBox);
    bf->addRow(tr("坝宽 B"), box(breachWidth_, "breachWidth"));
    bf->addRow(tr("坝上水深 h0"), box(breachDepth_, "breachDepth"));
    breachResult_ = new QLabel(breachBox);
    breachResult_->setObjectName(QStringLiteral("flood.breachResult"));
    breachResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    breachResult_->setWordWrap(true);
    bf->addRow(breachResult_);
    column->addWidget(breachBox);
    column->addStretch(1);

    // the results
    resultsPanel_ = new QWidget(split);
    auto* rv = new QVBoxLayout(resultsPanel_);
    stale_ = new QLabel(resultsPanel_);
    stale_->hide();
    rv->addWidget(stale_);
    auto* tabs = new QTabWidget(resultsPanel_);
    auto* profileTab = new QWidget(tabs);
    auto* pv = new QVBoxLayout(profileTab);
    auto* sliderRow = new QHBoxLayout;
    play_ = new QPushButton(tr("播放"), profileTab);
    play_->setObjectName(QStringLiteral("flood.play"));
    slider_ = new QSlider(Qt::Horizontal, profileTab);
    slider_->setObjectName(QStringLiteral("flood.time"));
    slider_->setRange(0, 0);
    timeLabel_ = new QLabel(profileTab);
    timeLabel_->setMinimumWidth(110);
    sliderRow->addWidget(play_);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(timeLabel_);
    pv->addLayout(sliderRow);
    profileView_ = new ChartView(profileTab);
    profileView_->setObjectName(QStringLiteral("flood.profileView"));
    profileView_->setPlaceholder(tr("输入后按“计算”"));
    pv->addWidget(profileView_, 1);
    tabs->addTab(profileTab, tr("纵剖面"));
    dischargeView_ = new ChartView(tabs);
    dischargeView_->setObjectName(QStringLiteral("flood.dischargeView"));
    tabs->addTab(dischargeView_, tr("流量过程线"));
    levelView_ = new ChartView(tabs);
    levelView_->setObjectName(QStringLiteral("flood.levelView"));
    tabs->addTab(levelView_, tr("水位过程线"));
    rv->addWidget(tabs, 3);
    summary_ = new QPlainTextEdit(resultsPanel_);
    summary_->setObjectName(QStringLiteral("flood.summary"));
    summary_->setReadOnly(true);
    rv->addWidget(summary_, 1);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    player_ = new QTimer(this);
    player_->setInterval(400);
    // Playback moves the slider one profile every 400 ms and stops at the last; each step reaches
    // showTime through valueChanged.
    connect(player_, &QTimer::timeout, this, [this] {
        if (slider_->value() >= slider_->maximum()) {
            player_->stop();
            play_->setText(tr("播放"));
            return;
        }
        slider_->setValue(slider_->value() + 1);
    });
    connect(play_, &QPushButton::clicked, this, [this] {
        if (player_->isActive()) {
            player_->stop();
            play_->setText(tr("播放"));
            return;
        }
        // Starting from the end rewinds to the first profile first.
        if (slider_->value() >= slider_->maximum()) slider_->setValue(0);
        player_->start();
        play_->setText(tr("暂停"));
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int k) { showTime(k); });

    // Loading an empty object sets every widget from the default inputs and runs the first check.
    load(json::object());
}

FloodPage::~FloodPage()
{
    // A running worker is asked to stop and waited for, so it has ended before the page's members
    // go away.
    if (worker_) {
        job_->stop = true;
        worker_->wait();
    }
}

void FloodPage::updateEnabled()
{
    // Every enabled state and label is derived from the combos. Only source 0, the page's own
    // channel, enables the section boxes; the length is off for source 2, the reach page, and
    // counting by cells applies only away from it. m is enabled only for trapezoid and triangle,
    // θ0 only for the U shape.
    const int source = source_->currentIndex();
    const bool own = source == 0;
    const SectionKind kind = static_cast<SectionKind>(shape_->currentIndex() + 1);
    for (QWidget* w : std::initializer_list<QWidget*>{units_, shape_, F_, n_, slope_, FName_, nName_, slopeName_}) w->setEnabled(own);
    m_->setEnabled(own && (kind == SectionKind::Trapezoid || kind == SectionKind::Triangle));
    mName_->setEnabled(m_->isEnabled());
    theta0_->setEnabled(own && kind == SectionKind::UShape);
    thetaName_->setEnabled(theta0_->isEnabled());
    length_->setEnabled(source != 2);
    FName_->setText(kind == SectionKind::Parabola ? tr("抛物线系数 p")
                    : kind == SectionKind::UShape || kind == SectionKind::Circle ? tr("半径 r")
                    : kind == SectionKind::Triangle ? tr("底宽 b（三角形为 0）")
                                                    : tr("底宽 b"));
    const bool byCells = grid_->currentIndex() == 1 && source != 2;
    dx_->setEnabled(!byCells);
    cells_->setEnabled(byCells);
    for (int k = 0; k < 4; ++k) initialPanels_[k]->setVisible(k == initial_->currentIndex());
    for (End& end : ends_) {
        // A kind index of −1 (an empty combo) is clamped to 0. A depth end enables both the value
        // box and the table, a normal end only the value, level, discharge and rating ends only
        // the table, and any other kind neither.
        const std::string_view kindKey = io::FLOOD_BOUNDARY_KINDS[static_cast<std::size_t>(std::max(0, end.kind->currentIndex()))];
        const bool value = kindKey == "depth" || kindKey == "normal";
        end.value->setEnabled(value);
        end.valueName->setText(kindKey == "normal" ? tr("能坡 S") : tr("定水深 h（空：按表）"));
        const bool table = kindKey == "depth" || kindKey == "level" || kindKey == "discharge" || kindKey == "rating";
        end.table->setEnabled(table);
        // The headers name the two columns for each kind: a rating table lists discharge then
        // level, the others time then the boundary's value.
        end.table->setHorizontalHeaderLabels(kindKey == "rating"  ? QStringList{tr("流量 Q"), tr("水位 z")}
                                             : kindKey == "level" ? QStringList{tr("时间 t (s)"), tr("水位 z")}
                                             : kindKey == "depth" ? QStringList{tr("时间 t (s)"), tr("水深 h")}
                                                                  : QStringList{tr("时间 t (s)"), tr("流量 Q")});
    }
    lateral_->setHorizontalHeaderLabels({tr("位置 x"), tr("时间 t (s)"), tr("流量 Q")});
}

io::FloodInputs FloodPage::collect() const
{
    // Reads every widget into the text form the study keeps: combo indices become keys from the io
    // arrays, and the boxes stay as typed, unparsed.
    io::FloodInputs f;
    f.source = std::string(io::FLOOD_SOURCES[static_cast<std::size_t>(std::max(0, source_->currentIndex()))]);
    f.units = units_->currentIndex() == 1 ? "us" : "si";
    f.shape = std::string(io::SECTION_NAMES[static_cast<std::size_t>(std::max(0, shape_->currentIndex()))]);
    f.F = text(F_), f.m = text(m_), f.theta0 = text(theta0_), f.n = text(n_), f.slope = text(slope_);
    f.length = text(length_);
    f.grid = grid_->currentIndex() == 1 ? "cells" : "dx";
    f.dx = text(dx_), f.cells = text(cells_), f.g = text(g_);
    f.duration = text(duration_), f.outputTimes = text(outputTimes_), f.outputEvery = text(outputEvery_);
    f.stations = text(stations_);
    f.initial = std::string(io::FLOOD_INITIAL_KINDS[static_cast<std::size_t>(std::max(0, initial_->currentIndex()))]);
    f.x0 = text(x0_), f.hUp = text(hUp_), f.hDown = text(hDown_), f.depth = text(depth_), f.discharge = text(discharge_);
    f.steadyQ = text(steadyQ_), f.level = text(level_);
    for (int e = 0; e < 2; ++e) {
        io::FloodBoundaryInputs& b = e == 0 ? f.upstream : f.downstream;
        b.kind = std::string(io::FLOOD_BOUNDARY_KINDS[static_cast<std::size_t>(std::max(0, ends_[e].kind->currentIndex()))]);
        b.value = text(ends_[e].value);
        b.table = pairRows(ends_[e].table, 0);
    }
    // A row with x starts a new inflow and a row without one continues the last. Before any x, a
    // row that is not wholly blank starts an inflow with an empty x. Blank rows are appended and
    // trimmed only at the end of each inflow. E.g. (5, 0, 1), (–, 60, 2), (–, –, –), (8, 0, 3)
    // give two inflows, the first with two rows.
    for (int r = 0; r < lateral_->rowCount(); ++r) {
        const QString x = cellText(lateral_, r, 0).trimmed(), t = cellText(lateral_, r, 1), q = cellText(lateral_, r, 2);
        if (!x.isEmpty() || f.lateral.empty()) {
            if (x.isEmpty() && t.trimmed().isEmpty() && q.trimmed().isEmpty()) continue;
            f.lateral.push_back({x.toStdString(), {}});
        }
        f.lateral.back().table.push_back({t.toStdString(), q.toStdString()});
    }
    for (io::FloodLateralInputs& l : f.lateral)
        while (!l.table.empty() && isBlankText(l.table.back()[0]) && isBlankText(l.table.back()[1])) l.table.pop_back();
    f.breachWidth = text(breachWidth_), f.breachDepth = text(breachDepth_);
    return f;
}

json FloodPage::save() const
{
    // The JSON form of collect, also what inputsEdited compares with the results' inputs to tell
    // whether they are stale.
    return io::floodToJson(collect());
}

void FloodPage::load(const json& inputs)
{
    const io::FloodInputs f = io::floodFromJson(inputs);
    {
        // Every widget is set while the binder is held in its Quiet scope; undo().refresh()
        // follows once that scope ends.
        const UndoBinder::Quiet quiet(undo());
        source_->setCurrentIndex(indexOf(io::FLOOD_SOURCES, f.source));
        units_->setCurrentIndex(f.units == "us" ? 1 : 0);
        shape_->setCurrentIndex(indexOf(io::SECTION_NAMES, f.shape));
        F_->setText(qs(f.F)), m_->setText(qs(f.m)), theta0_->setText(qs(f.theta0)), n_->setText(qs(f.n));
        slope_->setText(qs(f.slope)), length_->setText(qs(f.length));
        grid_->setCurrentIndex(f.grid == "cells" ? 1 : 0);
        dx_->setText(qs(f.dx)), cells_->setText(qs(f.cells)), g_->setText(qs(f.g));
        duration_->setText(qs(f.duration)), outputTimes_->setText(qs(f.outputTimes));
        outputEvery_->setText(qs(f.outputEvery)), stations_->setText(qs(f.stations));
        initial_->setCurrentIndex(indexOf(io::FLOOD_INITIAL_KINDS, f.initial));
        x0_->setText(qs(f.x0)), hUp_->setText(qs(f.hUp)), hDown_->setText(qs(f.hDown));
        depth_->setText(qs(f.depth)), discharge_->setText(qs(f.discharge));
        steadyQ_->setText(qs(f.steadyQ)), level_->setText(qs(f.level));
        for (int e = 0; e < 2; ++e) {
            const io::FloodBoundaryInputs& b = e == 0 ? f.upstream : f.downstream;
            ends_[e].kind->setCurrentIndex(indexOf(io::FLOOD_BOUNDARY_KINDS, b.kind));
            ends_[e].value->setText(qs(b.value));
            fillRows(ends_[e].table, b.table);
        }
        lateral_->clearContents();
        int rows = 0;
        // Each inflow takes as many rows as its table, and at least one to hold its x; three spare
        // rows follow, with six rows at least. E.g. inflows of 3 rows and 0 rows need 4, giving 7.
        for (const auto& l : f.lateral) rows += static_cast<int>(std::max<std::size_t>(1, l.table.size()));
        lateral_->setRowCount(std::max(6, rows + 3));
        int r = 0;
        for (const auto& l : f.lateral) {
            setCell(lateral_, r, 0, qs(l.x));
            if (l.table.empty()) ++r;
            for (const auto& row : l.table) {
                setCell(lateral_, r, 1, qs(row[0]));
                setCell(lateral_, r, 2, qs(row[1]));
                ++r;
            }
        }
        breachWidth_->setText(qs(f.breachWidth)), breachDepth_->setText(qs(f.breachDepth));
    }
    undo().refresh();
    // Results and charts belong to other inputs, so they are dropped before the one check at the
    // end.
    results_.reset();
    profileView_->clear();
    dischargeView_->clear();
    levelView_->clear();
    summary_->clear();
    slider_->setRange(0, 0);
    timeLabel_->clear();
    updateEnabled();
    inputsEdited();
}

bool FloodPage::inUse() const
{
    // In use once there are results or the inputs differ from the JSON of the defaults.
    return results_.has_value() || save() != io::floodToJson(io::FloodInputs{});
}

json FloodPage::channelPageInputs() const
{
    // Looks for the page in the same top-level window; with no window or no such page the inputs
    // are an empty object.
    const QWidget* top = window();
    const auto* channel = top ? top->findChild<const ChannelPage*>() : nullptr;
    return channel ? channel->save() : json::object();
}

ReachInputs FloodPage::reachPageInputs() const
{
    const QWidget* top = window();
    const auto* reach = top ? top->findChild<const ReachPage*>() : nullptr;
    return reach ? reach->collect() : ReachInputs{};
}

QString FloodPage::boxName(const std::string& key)
{
    // The names the boxes are labelled with, for a fault's key; QT_TR_NOOP only marks them, and tr
    // translates at lookup. Any lateral key names the lateral group, and an unknown key is shown
    // as it is.
    static const std::vector<std::pair<std::string, const char*>> names{
        {"F", QT_TR_NOOP("底宽 b")}, {"m", QT_TR_NOOP("边坡系数 m")}, {"theta0", QT_TR_NOOP("圆心角 θ0")}, {"n", QT_TR_NOOP("糙率 n")}, {"slope", QT_TR_NOOP("底坡 i")},
        {"length", QT_TR_NOOP("渠长 L")}, {"dx", QT_TR_NOOP("单元长度 dx")}, {"cells", QT_TR_NOOP("单元数")}, {"g", QT_TR_NOOP("重力加速度 g")},
        {"duration", QT_TR_NOOP("历时")}, {"outputTimes", QT_TR_NOOP("输出时刻")}, {"outputEvery", QT_TR_NOOP("过程线记录间隔")}, {"stations", QT_TR_NOOP("测站 x")},
        {"x0", QT_TR_NOOP("坝址 x0")}, {"hUp", QT_TR_NOOP("坝上水深 h_up")}, {"hDown", QT_TR_NOOP("坝下水深 h_down")}, {"depth", QT_TR_NOOP("水深 h")},
        {"discharge", QT_TR_NOOP("流量 Q")}, {"steadyQ", QT_TR_NOOP("流量 Q")}, {"level", QT_TR_NOOP("水位 z")}, {"upstream.value", QT_TR_NOOP("上游边界")},
        {"upstream.table", QT_TR_NOOP("上游边界")}, {"downstream.value", QT_TR_NOOP("下游边界")}, {"downstream.table", QT_TR_NOOP("下游边界")},
        {"channelPage", QT_TR_NOOP("断面计算")}, {"reach", QT_TR_NOOP("河道")}, {"breachWidth", QT_TR_NOOP("坝宽 B")}, {"breachDepth", QT_TR_NOOP("坝上水深 h0")}};
    for (const auto& [k, name] : names)
        if (k == key) return tr(name);
    if (key.rfind("lateral", 0) == 0) return tr("旁侧入流（可空）");
    return qs(key);
}

std::variant<FloodPage::Case, QString> FloodPage::caseOf(const io::FloodInputs& in, const json& channelPage,
                                                          const ReachInputs& reach, Language lang)
{
    // floodFileOf builds the unsteady file from this page, the channel page's inputs or the reach.
    // A value that is not a number stops there, worded by where it came from: the reach, a table
    // row counted from 1, or a box with its text quoted in the language's marks. Otherwise
    // readUnsteadyValue checks the file itself. The units pointer refers to US_UNITS or SI_UNITS,
    // not to a local.
    const io::FloodFileOf file = io::floodFileOf(in, channelPage, reach);
    const Units& units = file.units == "us" ? US_UNITS : SI_UNITS;
    if (file.fault) {
        // named by the box, or by the table and its row
        const std::string name = boxName(file.fault->key).toStdString();
        if (file.fault->reach) return qs(errorText(ErrorKind::ReportBoxNotNumber, lang, {name, file.fault->text}));
        if (file.fault->row >= 0)
            return qs(errorText(ErrorKind::FloodRowNotNumber, lang, {name, std::to_string(file.fault->row + 1), file.fault->text}));
        const std::string what = lang == Language::Chinese ? "“" + name + "”（“" + file.fault->text + "”）"
                                                            : "\"" + name + "\" (\"" + file.fault->text + "\")";
        return qs(errorText(ErrorKind::FieldNotNumber, lang, std::vector<std::string>{what}));
    }
    auto read = readUnsteadyValue(file.file, units);
    if (const auto* p = std::get_if<UnsteadyProblem>(&read)) return qs(p->message(lang));
    return Case{std::get<UnsteadyCase>(std::move(read)), &units};
}

void FloodPage::clearMarks()
{
    // Clears every line edit on the page and every row of the three tables.
    for (QLineEdit* b : findChildren<QLineEdit*>()) markField(b, {});
    for (QTableWidget* t : {ends_[0].table, ends_[1].table, lateral_})
        for (int r = 0; r < t->rowCount(); ++r) markRow(t, r, {});
}

void FloodPage::markFault(const io::FloodBoxFault& fault, const QString& message)
{
    // For a table, only the boundary tables are marked, and only by row; a lateral fault marks
    // nothing here. A box is found by its "flood." name, and a disabled one is left unmarked.
    const std::string& k = fault.key;
    QTableWidget* table = k == "upstream.table" ? ends_[0].table : k == "downstream.table" ? ends_[1].table
                          : k.rfind("lateral", 0) == 0 ? lateral_ : nullptr;
    if (table) {
        if (fault.row >= 0 && k.rfind("lateral", 0) != 0) markRow(table, fault.row, message);
        return;
    }
    QLineEdit* box = findChild<QLineEdit*>(QStringLiteral("flood.") + qs(k));
    if (box && box->isEnabled()) markField(box, message);
}

void FloodPage::inputsEdited()
{
    clearMarks();
    // The breach calculator is updated first, whatever the main check finds.
    updateBreach();
    const io::FloodInputs in = collect();
    const auto read = caseOf(in, channelPageInputs(), reachPageInputs(), uiLanguage());
    if (const QString* problem = std::get_if<QString>(&read)) {
        // the box at fault named by the file's place, or by the page's own key
        const io::FloodFileOf file = io::floodFileOf(in, channelPageInputs(), reachPageInputs());
        if (file.fault) {
            markFault(*file.fault, *problem);
        } else {
            auto r = readUnsteadyValue(file.file, file.units == "us" ? US_UNITS : SI_UNITS);
            if (const auto* p = std::get_if<UnsteadyProblem>(&r); p && !p->details.empty())
                markFault(io::FloodBoxFault{pageKeyOf(p->details.front()), -1, {}, std::nullopt}, *problem);
        }
        message_->setText(*problem);
        message_->show();
        // Results stay in sight, greyed, while the inputs are wrong, and Compute is off until they
        // read.
        if (results_) showStale(resultsPanel_, true, stale_);
        computeButton_->setEnabled(false);
        return;
    }
    // Compute stays off while a run is going; the finished handler turns it on again.
    if (!worker_) computeButton_->setEnabled(true);
    message_->hide();
    // results of other inputs stay in sight, greyed, until computed again
    if (results_) showStale(resultsPanel_, results_->inputs != save(), stale_);
}

void FloodPage::updateBreach()
{
    const std::optional<double> B = checkedNumber(breachWidth_, ErrorKind::FieldNotNumber, tr("坝宽 B"));
    const std::optional<double> h0 = checkedNumber(breachDepth_, ErrorKind::FieldNotNumber, tr("坝上水深 h0"));
    // The calculator's units follow the channel's source: this page's own combo, the channel
    // page's saved units, or the reach's.
    const Units& units = (source_->currentIndex() == 0 ? units_->currentIndex() == 1
                          : source_->currentIndex() == 1 ? textOf(channelPageInputs(), "units") == "us"
                                                         : reachPageInputs().units == "us")
                             ? US_UNITS
                             : SI_UNITS;
    const std::optional<double> g = checkedNumber(g_, ErrorKind::FieldNotNumber, tr("重力加速度 g"));
    // Nothing is shown while either box is blank or unreadable; a width not above zero or a
    // negative depth gives the not-finite message under the width's name. A g box that is blank or
    // not above zero gives way to the units' gravity.
    if (!B || !h0 || !(*B > 0) || *h0 < 0) {
        breachResult_->setText(!B || !h0 ? QString() : errorMessage(ErrorKind::FieldNotFinite, tr("坝宽 B")));
        return;
    }
    const RitterBreach breach{g && *g > 0 ? *g : units.gravity, *B, *h0};
    const Language lang = uiLanguage();
    QString t = qs(ritterLine(breach, lang, shownUnits(units))) + qs(ritterFrontLine(breach, lang, shownUnits(units)));
    // beside the run computed, where it is the same breach
    if (results_) {
        const auto ritter = ritterBreach(*results_->run);
        // The comparison is added only when the run computed was a Ritter breach of the same width
        // and depth, compared exactly.
        if (ritter && ritter->width == breach.width && ritter->h0 == breach.h0) {
            // Ritter's discharge holds at the dam from the first instant until a wave comes back: the
            // last profile's, between the two cells either side of the dam, stands beside it (the
            // envelope's largest would take the first steps' overshoot)
            const UnsteadyResult& r = *results_->result;
            if (!r.profiles.empty()) {
                const std::vector<double>& Q = r.profiles.back().Q;
                const double dx = results_->run->input.geometry.dx();
                // The dam's index is damX / dx rounded and held to the last cell, and the two
                // cells on either side of it are averaged. E.g. damX 500 and dx 10 give i 50 and q
                // = (Q[49] + Q[50]) / 2.
                const std::size_t i = std::min(Q.size() - 1, static_cast<std::size_t>(std::max(0.0, std::round(results_->run->damX / dx))));
                const double q = i > 0 ? (Q[i - 1] + Q[i]) / 2 : Q[i];
                t += qs(breachComparisonLine(*ritter, q, lang, shownUnits(*results_->units)));
            }
        }
    }
    breachResult_->setText(t.trimmed());
}

bool FloodPage::compute()
{
    // Refuses while a run is going, and checks the inputs again since compute can be called
    // directly, not only from the button.
    if (worker_) return false;
    const auto read = caseOf(collect(), channelPageInputs(), reachPageInputs(), uiLanguage());
    if (const QString* problem = std::get_if<QString>(&read)) {
        message_->setText(*problem);
        message_->show();
        emit statusMessage(*problem);
        return false;
    }
    // The case is copied into a new Job; the thread's lambda holds its own shared_ptr, so the job
    // lives on after job_ is moved out.
    job_ = std::make_shared<Job>();
    job_->run = std::make_shared<UnsteadyCase>(std::get<Case>(read).run);
    const Units* units = std::get<Case>(read).units;
    // The inputs are saved now, so the results are compared with what was run, not with what is
    // typed during the run.
    const json inputs = save();
    message_->hide();
    progress_->setValue(0);
    computeButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    std::shared_ptr<Job> job = job_;
    worker_ = QThread::create([job] { job->work(); });
    // Runs on the page's thread once the worker ends; the thread object is deleted later from the
    // event loop. A failure or a stop leaves the earlier results as they were, and computed is
    // still emitted.
    connect(worker_, &QThread::finished, this, [this, units, inputs] {
        poll_->stop();
        worker_->deleteLater();
        worker_ = nullptr;
        const std::shared_ptr<Job> done = std::move(job_);
        computeButton_->setEnabled(true);
        stopButton_->setEnabled(false);
        if (done->failed || !done->out) {
            progress_->setValue(0);
            const QString m = done->failed ? errorMessage(ErrorKind::InternalFault) : tr("已停止：结果仍为上次的计算结果");
            message_->setText(m);
            message_->show();
            emit statusMessage(m);
            emit computed();
            return;
        }
        progress_->setValue(1000);
        // The results keep the case, the result, the units and the inputs' JSON; presentResults
        // then shows them.
        results_ = Results{done->run, std::make_shared<const UnsteadyResult>(std::move(*done->out)), units, inputs};
        presentResults();
        emit statusMessage(tr("已计算"));
        emit computed();
    });
    poll_->start();
    worker_->start();
    emit statusMessage(tr("正在计算…"));
    return true;
}

void FloodPage::stop()
{
    // Only sets the flag; the run ends at its next progress callback and the finished handler does
    // the rest.
    if (job_) job_->stop = true;
}

QString FloodPage::summaryText() const
{
    return summary_->toPlainText();
}

namespace {

Chart profileChart(const UnsteadyResult& r, std::size_t k, const Units& u, Language lang)
{
    // Three series over the cells: the bed, the highest level reached, and the level of profile k.
    // An index past the profiles leaves the level series empty and the title blank.
    Chart c;
    const std::string len(u.length);
    c.xTitle = axisTitle(unsteadyWord(UnsteadyWord::Distance, lang), len);
    c.yTitle = axisTitle(unsteadyWord(UnsteadyWord::WaterLevel, lang), len);
    ChartSeries bed;
    bed.name = std::string(unsteadyWord(UnsteadyWord::Bed, lang)), bed.colour = "#8b5a2b";
    ChartSeries top;
    top.name = std::string(unsteadyWord(UnsteadyWord::MaxLevel, lang)), top.colour = "#c0392b";
    top.dashed = true;
    ChartSeries now;
    now.name = std::string(unsteadyWord(UnsteadyWord::WaterLevel, lang)), now.colour = "#1f5fa8";
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        bed.points.push_back({r.x[i], r.bed[i]});
        top.points.push_back({r.x[i], r.maxLevel[i]});
        if (k < r.profiles.size()) now.points.push_back({r.x[i], r.profiles[k].level[i]});
    }
    if (k < r.profiles.size()) {
        c.title = "t = " + sixDigitsOrBlank(r.profiles[k].t) + " s";
        now.name += " (" + c.title + ")";
    }
    c.series = {bed, top, now};
    return c;
}

Chart stationChart(const UnsteadyResult& r, bool discharge, const Units& u, Language lang)
{
    // One series per station, in turn's colour. A record is thinned to about 2000 points by a
    // stride, and the last sample is added when the stride misses it. E.g. 5001 samples: step 2
    // takes 0, 2, …, 5000, which is already the last; with 5002, sample 5001 is appended.
    Chart c;
    c.title = std::string(unsteadyWord(UnsteadyWord::Hydrograph, lang));
    c.xTitle = axisTitle(unsteadyWord(UnsteadyWord::Time, lang), "s");
    c.yTitle = discharge ? axisTitle(unsteadyWord(UnsteadyWord::Discharge, lang), u.dischargeSet)
                         : axisTitle(unsteadyWord(UnsteadyWord::Level, lang), u.length);
    for (std::size_t s = 0; s < r.stations.size(); ++s) {
        const UnsteadyStation& st = r.stations[s];
        ChartSeries line;
        line.name = "x = " + sixDigitsOrBlank(st.x) + " " + std::string(u.length), line.colour = COLOURS[s % COLOURS.size()];
        // a long record thinned evenly: a drawing holds no more than its pixels show
        const std::size_t step = std::max<std::size_t>(1, st.t.size() / 2000);
        for (std::size_t k = 0; k < st.t.size(); k += step)
            line.points.push_back({st.t[k], discharge ? st.Q[k] : st.level[k]});
        if (!st.t.empty() && (st.t.size() - 1) % step != 0)
            line.points.push_back({st.t.back(), discharge ? st.Q.back() : st.level.back()});
        c.series.push_back(std::move(line));
    }
    return c;
}

}  // namespace

void FloodPage::presentResults()
{
    // The slider's range and value are set with its signals blocked, so showTime is called once,
    // at the last profile; updateBreach comes last because its comparison reads results_.
    showStale(resultsPanel_, false, stale_);
    const UnsteadyResult& r = *results_->result;
    const Language lang = uiLanguage();
    summary_->setPlainText(qs(unsteadySummary(r, results_->run->input.arrivalRise, ritterBreach(*results_->run), lang,
                                              shownUnits(*results_->units))));
    {
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, std::max(0, static_cast<int>(r.profiles.size()) - 1));
        slider_->setValue(slider_->maximum());
    }
    showTime(slider_->value());
    dischargeView_->setChart(stationChart(r, true, *results_->units, lang));
    levelView_->setChart(stationChart(r, false, *results_->units, lang));
    updateBreach();
}

void FloodPage::showTime(int index)
{
    if (!results_) return;
    const UnsteadyResult& r = *results_->result;
    // A negative index is held to 0; one past the profiles draws only the bed and the envelope.
    const std::size_t k = static_cast<std::size_t>(std::max(0, index));
    profileView_->setChart(profileChart(r, k, *results_->units, uiLanguage()));
    timeLabel_->setText(k < r.profiles.size() ? QStringLiteral("t = %1 s").arg(qs(sixDigitsOrBlank(r.profiles[k].t)))
                                              : QString());
}

void FloodPage::writeReport(ReportBuilder& report) const
{
    // The other two pages' inputs are gathered now, so the report uses the same sources a run
    // would.
    json pages = json::object();
    pages["channel"] = channelPageInputs();
    pages["reach"] = io::reachToJson(reachPageInputs());
    writeReportFromStudy(report, save(), pages);
}

void FloodPage::writeReportFrom(ReportBuilder& report, const json& inputs) const
{
    // The same, for inputs given from outside, as from a saved study.
    json pages = json::object();
    pages["channel"] = channelPageInputs();
    pages["reach"] = io::reachToJson(reachPageInputs());
    writeReportFromStudy(report, inputs, pages);
}

void FloodPage::writeReportFromStudy(ReportBuilder& report, const json& inputs, const json& pages) const
{
    // Builds the report from saved inputs alone: caseOf makes the case again and runUnsteady runs
    // it to its end in this call, with no progress or stop.
    const Language lang = report.language();
    const io::FloodInputs in = io::floodFromJson(inputs);
    const json channelPage = pages.contains("channel") ? pages["channel"] : json::object();
    const ReachInputs reach = pages.contains("reach") ? io::reachFromJson(pages["reach"]) : ReachInputs{};
    report.heading(tr("洪水演进"));
    report.basis(tr("Audusse E, Bouchut F, Bristeau M-O, Klein R, Perthame B. A fast and stable well-balanced scheme with hydrostatic reconstruction for shallow water flows. SIAM J. Sci. Comput. 25, 2004"));
    report.basis(tr("Liang Q, Marche F. Numerical resolution of well-balanced shallow water equations with complex source terms. Adv. Water Resour. 32, 2009"));
    report.basis(tr("Ritter A. Die Fortpflanzung der Wasserwellen. Z. Ver. Dtsch. Ing. 36, 1892"));
    report.assumption(tr("洪水演进按一维圣维南方程计算，断面内水位水平，流速沿断面均匀分布。"));

    report.subheading(tr("计算方法"));
    report.paragraph(tr("一维圣维南方程的守恒形式按有限体积 Godunov 格式求解：各界面用 HLL 近似黎曼解"
                        "（Harten、Lax、van Leer 1983，波速界限按 Davis 1988），MUSCL 重构（van Leer 1979），"
                        "静水重构（Audusse 等 2004）使静水保持静止、水深不为负，Heun 二阶强稳定 Runge–Kutta 时间推进"
                        "（Shu、Osher 1988），摩阻在每一阶段内半隐式处理（Liang、Marche 2009），Courant 数 0.45。"));
    report.formula(QStringLiteral("∂<i>A</i>/∂<i>t</i> + ∂<i>Q</i>/∂<i>x</i> = <i>q</i>"));
    report.formula(QStringLiteral("∂<i>Q</i>/∂<i>t</i> + ∂(<i>Q</i><sup>2</sup>/<i>A</i> + <i>g I</i><sub>1</sub>)/∂<i>x</i> = "
                                  "<i>g I</i><sub>2</sub> + <i>g A</i>(<i>S</i><sub>0</sub> − <i>S</i><sub>f</sub>)"));

    const auto read = caseOf(in, channelPage, reach, lang);
    // When the case fails, the units still follow the source's unit key, so the input table
    // carries the right units.
    const Units& units = std::holds_alternative<Case>(read) ? *std::get<Case>(read).units
                         : (in.source == "reachPage" ? reach.units : in.source == "channelPage" ? textOf(channelPage, "units") : in.units) == "us"
                             ? US_UNITS
                             : SI_UNITS;
    const QString len = qs(units.length), q = unitText(units.discharge);

    report.subheading(tr("输入"));
    const QString source = in.source == "reachPage" ? tr("河道页的河道") : in.source == "channelPage" ? tr("断面计算页的渠道") : tr("本页输入");
    const auto shapeName = [&](const std::string& s) {
        const QStringList names{tr("矩形"), tr("梯形"), tr("三角形"), tr("抛物线形"), tr("U形"), tr("圆形")};
        return names.value(indexOf(io::SECTION_NAMES, s));
    };
    QList<QPair<QString, QString>> rows{{tr("渠道取自"), source}};
    // Section rows appear only when the source key is "channel", the page's own channel.
    if (in.source == "channel")
    {
        // the section's own parameters only, each by its name
        const QString F = in.shape == "parabola" ? tr("抛物线系数 p") : in.shape == "u" || in.shape == "circle" ? tr("半径 r") : tr("底宽 b");
        rows << QPair<QString, QString>{tr("断面形状"), shapeName(in.shape)} << QPair<QString, QString>{F, qs(in.F)};
        if (in.shape == "trapezoid" || in.shape == "triangle") rows << QPair<QString, QString>{tr("边坡系数 m"), qs(in.m)};
        if (in.shape == "u") rows << QPair<QString, QString>{tr("圆心角 θ0"), qs(in.theta0)};
        rows << QPair<QString, QString>{tr("糙率 n"), qs(in.n)} << QPair<QString, QString>{tr("底坡 i"), qs(in.slope)};
    }
    if (in.source != "reachPage") rows << QPair<QString, QString>{tr("渠长 L (%1)").arg(len), qs(in.length)};
    // The grid row shows a cell count only where cells was chosen and the reach is not the source,
    // as updateEnabled allows.
    rows << QPair<QString, QString>{in.grid == "cells" && in.source != "reachPage" ? tr("单元数") : tr("单元长度 dx (%1)").arg(len),
                                    qs(in.grid == "cells" && in.source != "reachPage" ? in.cells : in.dx)};
    rows << QPair<QString, QString>{tr("历时 (s)"), qs(in.duration)} << QPair<QString, QString>{tr("输出时刻 (s)"), qs(in.outputTimes)}
         << QPair<QString, QString>{tr("测站 x (%1)").arg(len), qs(in.stations)};
    const QStringList initials{tr("溃坝（坝上、坝下静水）"), tr("均匀水深与流量"), tr("流量 Q 的恒定流"), tr("静水位")};
    QString initial = initials.value(indexOf(io::FLOOD_INITIAL_KINDS, in.initial));
    if (in.initial == "damBreak") initial += QStringLiteral("：x0 = %1，h_up = %2，h_down = %3").arg(qs(in.x0), qs(in.hUp), qs(in.hDown));
    else if (in.initial == "uniform") initial += QStringLiteral("：h = %1，Q = %2").arg(qs(in.depth), qs(in.discharge));
    else if (in.initial == "steady") initial += QStringLiteral("：Q = %1").arg(qs(in.steadyQ));
    else initial += QStringLiteral("：z = %1").arg(qs(in.level));
    rows << QPair<QString, QString>{tr("初始状态"), initial};
    const QStringList kinds{tr("固壁"), tr("自由出流"), tr("水深"), tr("水位过程"), tr("流量过程"), tr("正常水深（能坡）"), tr("水位–流量关系")};
    for (const auto& [name, b] : {std::pair{tr("上游边界"), in.upstream}, std::pair{tr("下游边界"), in.downstream}}) {
        QString v = kinds.value(indexOf(io::FLOOD_BOUNDARY_KINDS, b.kind));
        // A depth or normal end with a value shows that value; otherwise a table kind lists its
        // rows as pairs, so a depth end with a blank value shows its table.
        if (!isBlankText(b.value) && (b.kind == "depth" || b.kind == "normal")) v += QStringLiteral(" ") + qs(b.value);
        else if (b.kind == "depth" || b.kind == "level" || b.kind == "discharge" || b.kind == "rating") {
            QStringList pts;
            for (const auto& row : b.table) pts << QStringLiteral("(%1, %2)").arg(qs(trimmedText(row[0])), qs(trimmedText(row[1])));
            v += QStringLiteral("：") + pts.join(QLatin1Char(' '));
        }
        rows << QPair<QString, QString>{name, v};
    }
    for (const auto& l : in.lateral) {
        QStringList pts;
        for (const auto& row : l.table) pts << QStringLiteral("(%1, %2)").arg(qs(trimmedText(row[0])), qs(trimmedText(row[1])));
        rows << QPair<QString, QString>{tr("旁侧入流 x = %1").arg(qs(l.x)), pts.join(QLatin1Char(' '))};
    }
    report.keyValues(rows);

    const QString* problem = std::get_if<QString>(&read);
    // A wrong input ends the report after the input table, with a failed check.
    if (problem) {
        report.subheading(tr("输入有误"));
        report.paragraph(*problem);
        report.check(tr("洪水演进"), tr("输入有误"), std::nullopt);
        return;
    }
    Case c = std::get<Case>(read);
    if (c.run.steadyQ) settleSteady(c.run.input, *c.run.steadyQ);
    // Unlike compute, no callback is passed, so the run cannot be stopped.
    const UnsteadyResult r = runUnsteady(c.run.input);
    const std::optional<RitterBreach> breach = ritterBreach(c.run);

    report.subheading(tr("计算成果"));
    report.paragraph(tr("单元 %1 个，单元长度 %2 %3，计算 %4 步至 t = %5 s。")
                         .arg(r.x.size())
                         .arg(qs(sixDigitsOrBlank(c.run.input.geometry.dx())), len)
                         .arg(r.steps)
                         .arg(qs(sixDigitsOrBlank(r.t))));
    QList<QStringList> table;
    for (const StationPeaks& p : stationPeaks(r, c.run.input.arrivalRise))
        table << QStringList{typedQuantity(Quantity::Length, p.x), qs(fourDecimals(p.peakQ)), qs(fourDecimals(p.tPeakQ)),
                             qs(fourDecimals(p.peakLevel)), qs(fourDecimals(p.tPeakLevel)),
                             std::isnan(p.arrival) ? qs(unsteadyWord(UnsteadyWord::NoArrival, lang)) : qs(fourDecimals(p.arrival))};
    const auto word = [&](UnsteadyWord w) { return qs(unsteadyWord(w, lang)); };
    report.table({word(UnsteadyWord::Station) + QStringLiteral(" (%1)").arg(len), word(UnsteadyWord::PeakQ) + QStringLiteral(" (%1)").arg(q),
                  word(UnsteadyWord::TimePeakQ) + QStringLiteral(" (s)"), word(UnsteadyWord::PeakLevel) + QStringLiteral(" (%1)").arg(len),
                  word(UnsteadyWord::TimePeakLevel) + QStringLiteral(" (s)"), word(UnsteadyWord::Arrival) + QStringLiteral(" (s)")},
                 table, tr("各测站峰值流量、最高水位及前锋到达时间"));
    const QString v = len + QStringLiteral("³");
    report.keyValues({{word(UnsteadyWord::VolumeInitial), qs(fourDecimals(r.volume.initial)) + QLatin1Char(' ') + v},
                      {word(UnsteadyWord::VolumeIn), qs(fourDecimals(r.volume.inflow)) + QLatin1Char(' ') + v},
                      {word(UnsteadyWord::VolumeOut), qs(fourDecimals(r.volume.outflow)) + QLatin1Char(' ') + v},
                      {word(UnsteadyWord::VolumeFinal), qs(fourDecimals(r.volume.final)) + QLatin1Char(' ') + v},
                      {word(UnsteadyWord::VolumeError), qs(sixDigitsOrBlank(r.volume.error())) + QLatin1Char(' ') + v}});
    if (breach) {
        report.subheading(word(UnsteadyWord::RitterName));
        report.formula(QStringLiteral("<i>Q</i> = 8/27 √<i>g</i> <i>B h</i><sub>0</sub><sup>1.5</sup>"));
        report.paragraph(qs(ritterLine(*breach, lang, shownUnits(units))).trimmed());
        report.paragraph(qs(ritterFrontLine(*breach, lang, shownUnits(units))).trimmed());
    }
    for (const StationPeaks& p : stationPeaks(r, c.run.input.arrivalRise))
        report.summary(tr("洪水演进"), tr("x = %1 %2 峰值流量").arg(qs(sixDigitsOrBlank(p.x)), len),
                       qs(fourDecimals(p.peakQ)) + QLatin1Char(' ') + q);

    // The last profile, or index 0 when there is none, which then draws no level line.
    const std::size_t last = r.profiles.empty() ? 0 : r.profiles.size() - 1;
    report.drawing(qs(chartSvg(profileChart(r, last, units, lang), ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                   word(UnsteadyWord::Envelope));
    if (!r.stations.empty()) {
        report.drawing(qs(chartSvg(stationChart(r, true, units, lang), ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                       tr("测站流量过程线"));
        report.drawing(qs(chartSvg(stationChart(r, false, units, lang), ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                       tr("测站水位过程线"));
    }
    (void)REPORT_ROWS;
}

}  // namespace velmora::workbench
