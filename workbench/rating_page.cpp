#include "workbench/rating_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <memory>

#include "io/calc_case.h"
#include "analysis/channel/channel_model.h"
#include "render/chart.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "workbench/language.h"
#include "io/model.h"
#include "workbench/report.h"
#include "render/svg.h"
#include "workbench/surveyed_inputs.h"
#include "engine/text_number.h"

namespace velmora::workbench {

// What one table needs, copied off the pages so that the worker shares
// nothing with the GUI thread.
struct RatingPage::Job {
    bool channel = true;
    CalcState read;  // the channel as read, roughness as typed
    Model model;
    std::shared_ptr<const SurveyedSection> section;
    SectionCase c;
    bool byDepth = false;
    double from = 0, to = 0;
    int steps = 0;
    RatingPage::Results results;
};

namespace {

constexpr std::array<const char*, 2> SOURCES{"channel", "surveyed"};
constexpr std::array<const char*, 2> BY{"discharge", "depth"};
constexpr std::array<const char*, 3> CURVES{"depth", "velocity", "froude"};

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QString cell(double v)
{
    return std::isfinite(v) ? qs(formatResult(v)) : QString();
}

// The column the table steps through: stepped from the typed ends, so
// written without trailing zeros ("0.6", not 0.6000000000000001 or 0.6000).
QString stepCell(double v, Quantity kind, bool stepped)
{
    if (!std::isfinite(v)) return {};
    return stepped ? typedQuantity(kind, v) : cell(v);
}

int indexOf(const std::string& v, auto names)
{
    for (std::size_t k = 0; k < names.size(); ++k)
        if (v == names[k]) return static_cast<int>(k);
    return 0;
}

// The rows one at a time, each as the whole table would give it, so that
// the run can be stopped between rows and shows how far it is.
void runTable(QPromise<RatingPage::Results>& promise, std::shared_ptr<const RatingPage::Job> job)
{
    const std::vector<double> values = linearRange(job->from, job->to, job->steps);
    promise.setProgressRange(0, static_cast<int>(values.size()));
    RatingPage::Results out = job->results;
    out.rows.reserve(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (promise.isCanceled()) return;
        const double v = values[k];
        const std::vector<RatingRow> one =
            job->channel  ? ratingTable(job->read, job->model, job->byDepth, v, v, 0)
            : job->byDepth ? sectionRatingByDepth(*job->section, job->c, v, v, 0)
                           : sectionRatingByDischarge(*job->section, job->c, v, v, 0);
        out.rows.insert(out.rows.end(), one.begin(), one.end());
        promise.setProgressValue(static_cast<int>(k + 1));
    }
    promise.addResult(std::move(out));
}

}  // namespace

QString RatingPage::pageTitle()
{
    return tr("流量曲线");
}

RatingPage::RatingPage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    auto* inputBox = new QGroupBox(tr("流量曲线"), left);
    auto* form = new QFormLayout(inputBox);
    source_ = new QComboBox(inputBox);
    source_->setObjectName(QStringLiteral("source"));
    source_->addItems(sourceNames());
    source_->setToolTip(tr("断面来源：用“断面计算”页的渠道（断面、糙率、底坡），或“天然断面”页的实测断面；该页修改后本页随之重算"));
    by_ = new QComboBox(inputBox);
    by_->setObjectName(QStringLiteral("by"));
    by_->addItems(byNames());
    by_->setToolTip(tr("按流量：给定流量范围求正常水深与临界水深；按正常水深：给定水深范围求流量"));
    const auto box = [&](QLineEdit*& b, const QString& name, const QString& tip) {
        b = new QLineEdit(inputBox);
        b->setObjectName(name);
        b->setToolTip(tip);
    };
    const auto problem = [&](QLabel*& l, const QString& name) {
        l = messageLine(inputBox, name);
    };
    box(from_, QStringLiteral("from"), tr("范围的起点"));
    box(to_, QStringLiteral("to"), tr("范围的终点（可小于起点）"));
    box(steps_, QStringLiteral("steps"), tr("等分步数，表格共 步数+1 行（0 到 10000）"));
    steps_->setText(QStringLiteral("10"));
    problem(fromProblem_, QStringLiteral("fromProblem"));
    problem(toProblem_, QStringLiteral("toProblem"));
    problem(stepsProblem_, QStringLiteral("stepsProblem"));
    fromLabel_ = new QLabel(inputBox);
    toLabel_ = new QLabel(inputBox);
    fromLabel_->setBuddy(from_);
    toLabel_->setBuddy(to_);
    form->addRow(tr("断面来源(&S)"), source_);
    form->addRow(tr("表格(&B)"), by_);
    // each box with its unit beside it, as on the other pages
    const auto withUnitLabel = [&](QLineEdit* edit, QLabel*& unit, const QString& name) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        unit = new QLabel(inputBox);
        unit->setObjectName(name);
        unit->setMinimumWidth(36);
        row->addWidget(edit, 1);
        row->addWidget(unit);
        return row;
    };
    form->addRow(fromLabel_, withUnitLabel(from_, fromUnit_, QStringLiteral("fromUnit")));
    form->addRow(fromProblem_);
    form->addRow(toLabel_, withUnitLabel(to_, toUnit_, QStringLiteral("toUnit")));
    form->addRow(toProblem_);
    form->addRow(tr("步数(&N)"), steps_);
    form->addRow(stepsProblem_);
    leftLayout->addWidget(inputBox);

    auto* runRow = new QHBoxLayout;
    progress_ = new QProgressBar(left);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setToolTip(tr("计算进度"));
    progress_->hide();
    stop_ = new QPushButton(tr("停止"), left);
    stop_->setObjectName(QStringLiteral("stop"));
    stop_->setToolTip(tr("停止计算；表格保留上次算完的结果"));
    stop_->hide();
    runRow->addWidget(progress_, 1);
    runRow->addWidget(stop_);
    leftLayout->addLayout(runRow);
    message_ = messageLine(left, QStringLiteral("message"));
    leftLayout->addWidget(message_);
    stale_ = messageLine(left, QStringLiteral("stale"));
    leftLayout->addWidget(stale_);
    leftLayout->addStretch(1);

    // what greys when the inputs no longer give these results
    auto* right = new QSplitter(Qt::Vertical, this);
    resultsPanel_ = right;
    table_ = new QTableWidget(0, 6, right);
    table_->setObjectName(QStringLiteral("table"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setToolTip(tr("流量曲线表：每行一个流量（或正常水深）"));
    auto* chartBox = new QWidget(right);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    curve_ = new QComboBox(chartBox);
    curve_->setObjectName(QStringLiteral("curve"));
    curve_->addItems({tr("水深–流量 (h–Q)"), tr("流速–流量 (V–Q)"), tr("弗劳德数–流量 (Fr–Q)")});
    curve_->setToolTip(tr("显示的曲线；计算书中三条都有"));
    chart_ = new ChartView(chartBox);
    chart_->setObjectName(QStringLiteral("ratingChart"));
    chartLayout->addWidget(curve_);
    chartLayout->addWidget(chart_, 1);
    right->addWidget(table_);
    right->addWidget(chartBox);
    right->setStretchFactor(1, 1);

    outer->addWidget(left);
    outer->addWidget(right, 1);
    left->setMaximumWidth(340);

    watcher_ = new QFutureWatcher<Results>(this);
    connect(watcher_, &QFutureWatcher<Results>::progressRangeChanged, progress_, &QProgressBar::setRange);
    connect(watcher_, &QFutureWatcher<Results>::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher_, &QFutureWatcher<Results>::finished, this, [this] { finished(); });
    connect(stop_, &QPushButton::clicked, this, [this] { cancel(); });

    for (QLineEdit* b : {from_, to_, steps_}) undo().bind(b, b->objectName());
    undo().bind(source_, QStringLiteral("source"));
    undo().bind(by_, QStringLiteral("by"));
    // the curve shown is a way of looking, not an input of the study
    connect(curve_, &QComboBox::currentIndexChanged, this, [this] { drawCurve(); });
    connect(&undo(), &UndoBinder::edited, this, [this] { recompute(); });
    recompute();
}

RatingPage::~RatingPage()
{
    watcher_->disconnect(this);
    watcher_->cancel();
    watcher_->waitForFinished();
}

WorkbenchPage* RatingPage::sourcePage(const char* key) const
{
    for (WorkbenchPage* p : window()->findChildren<WorkbenchPage*>())
        if (p->key() == key) return p;
    return nullptr;
}

void RatingPage::watchSources()
{
    if (watching_) return;
    for (const char* key : SOURCES)
        if (WorkbenchPage* p = sourcePage(key)) {
            connect(&p->undo(), &UndoBinder::edited, this, [this, key] {
                if (SOURCES[static_cast<std::size_t>(std::max(0, source_->currentIndex()))] == std::string_view(key))
                    recompute();
            });
            watching_ = true;
        }
}

QString RatingPage::sourceName() const
{
    return source_->currentText();
}

bool RatingPage::busy() const
{
    return pending_;
}

void RatingPage::cancel()
{
    if (!watcher_->isRunning()) return;
    watcher_->cancel();
    emit statusMessage(tr("已停止计算；表格为上次算完的结果"));
}

void RatingPage::settle()
{
    if (!busy()) return;
    watcher_->waitForFinished();
    finished();
}

// The unit of the range's ends: a depth or a discharge in the source page's units.
QString RatingPage::rangeUnit(bool byDepth, bool channel) const
{
    const WorkbenchPage* source = sourcePage(SOURCES[channel ? 0 : 1]);
    const Units& u = source && textOf(source->save(), "units") == "us" ? US_UNITS : SI_UNITS;
    return byDepth ? qs(u.length) : unitText(u.discharge);
}

void RatingPage::recompute()
{
    watchSources();
    const bool byDepth = by_->currentIndex() == 1;
    const bool channel = source_->currentIndex() == 0;
    const QString what = byDepth ? tr("正常水深") : tr("流量");
    fromLabel_->setText(tr("%1 起").arg(what));
    toLabel_->setText(tr("%1 止").arg(what));
    const QString unit = rangeUnit(byDepth, channel);
    fromUnit_->setText(unit);
    toUnit_->setText(unit);

    const ErrorKind unreadable = byDepth ? ErrorKind::UnreadableDepth : ErrorKind::UnreadableDischarge;
    const std::optional<double> from = checkedNumber(from_, unreadable, {}, fromProblem_);
    const std::optional<double> to = checkedNumber(to_, unreadable, {}, toProblem_);
    bool bad = (!from && !fieldBlank(from_)) || (!to && !fieldBlank(to_));
    int steps = 0;
    {
        const std::optional<double> s = strictNumber(steps_->text().toStdString());
        if (!s || !(*s >= 0 && *s <= MAX_RATING_STEPS) || *s != std::floor(*s)) {
            markField(steps_, errorMessage(ErrorKind::RatingStepsInvalid, steps_->text().trimmed()), stepsProblem_);
            bad = true;
        } else {
            markField(steps_, {}, stepsProblem_);
            steps = static_cast<int>(*s);
        }
    }
    if (bad) {
        if (results_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(tr("输入有误：请改正标红的输入框；结果仍为上次的计算结果"));
        return;
    }
    if (!from || !to) {
        message_->hide();
        return;
    }

    // the section, as the chosen page holds it now
    auto job = std::make_shared<Job>();
    job->channel = channel;
    job->byDepth = byDepth;
    job->from = *from;
    job->to = *to;
    job->steps = steps;
    job->results.byDepth = byDepth;
    job->results.source = sourceName();
    const WorkbenchPage* page = sourcePage(SOURCES[channel ? 0 : 1]);
    const nlohmann::json in = page ? page->save() : nlohmann::json::object();
    const auto refuse = [&](const QString& text) {
        message_->setText(text);
        message_->show();
        if (results_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(text);
    };
    if (channel) {
        const ChannelInputs ci = channelFromJson(in);
        io::ModelOptions o;
        o.geometry = ci.geometry;
        o.units = ci.units;
        o.method = ci.method;
        std::string detail;
        if (const ErrorKind e = io::readModel(o, job->model, detail); e != ErrorKind::None)
            return refuse(errorMessage(e, QString::fromStdString(detail)));
        const std::string section = [&] {
            for (std::size_t k = 0; k < io::SECTION_NAMES.size(); ++k)
                if (ci.section == io::SECTION_NAMES[k]) return std::to_string(k + 1);
            return std::string("2");
        }();
        io::CaseInput input;
        input.section = section;
        input.alpha = ci.alpha;
        for (int k = 0; k < io::INPUT_COUNT; ++k) input.values[k] = ci.values[static_cast<std::size_t>(k)];
        io::CaseResult read;
        io::readCase(input, read);
        if (!read.ok()) return refuse(QString::fromStdString(read.message(uiLanguage())));
        job->read = read.state;
        job->results.units = job->model.units;
    } else {
        const SurveyedRead read = readSurveyed(surveyedFromJson(in));
        if (read.error != ErrorKind::None)
            return refuse(errorMessage(read.error, QString::fromStdString(read.detail)));
        job->section = read.value->section();
        job->c = read.value->c;
        job->results.units = read.value->ground.units;
    }
    message_->hide();

    // a table asked for again replaces the one under way
    watcher_->disconnect(this);
    watcher_->cancel();
    watcher_->waitForFinished();
    connect(watcher_, &QFutureWatcher<Results>::progressRangeChanged, progress_, &QProgressBar::setRange);
    connect(watcher_, &QFutureWatcher<Results>::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(watcher_, &QFutureWatcher<Results>::finished, this, [this] { finished(); });
    pending_ = true;
    progress_->setValue(0);
    progress_->show();
    stop_->show();
    watcher_->setFuture(QtConcurrent::run(runTable, std::shared_ptr<const Job>(job)));
}

void RatingPage::finished()
{
    if (!pending_) return;  // shown already, by settle()
    pending_ = false;
    progress_->hide();
    stop_->hide();
    const QFuture<Results> f = watcher_->future();
    if (f.isCanceled() || f.resultCount() == 0) return;
    results_ = f.result();
    watcher_->setFuture(QFuture<Results>());
    showStale(resultsPanel_, false, stale_);
    showResults();
    emit statusMessage(tr("已计算 %1 行").arg(results_->rows.size()));
}

void RatingPage::showResults()
{
    const Results& r = *results_;
    const Units& u = *r.units;
    const Language lang = uiLanguage();
    table_->setHorizontalHeaderLabels({tr("流量 Q (%1)").arg(unitText(u.discharge)), tr("正常水深 h0 (%1)").arg(qs(u.length)),
                                       tr("临界水深 hk (%1)").arg(qs(u.length)), tr("流速 V (%1)").arg(qs(u.velocity)),
                                       tr("弗劳德数 Fr"), tr("说明")});
    table_->setRowCount(static_cast<int>(r.rows.size()));
    for (std::size_t k = 0; k < r.rows.size(); ++k) {
        const RatingRow& row = r.rows[k];
        const QStringList cells{stepCell(row.Q, Quantity::Discharge, !r.byDepth), stepCell(row.h0, Quantity::Length, r.byDepth),
                                cell(row.hk), cell(row.V), cell(row.Fr),
                                row.ok() ? QString() : QString::fromStdString(errorText(row.error, lang))};
        for (int c = 0; c < cells.size(); ++c)
            table_->setItem(static_cast<int>(k), c, new QTableWidgetItem(cells[c]));
    }
    drawCurve();
}

namespace {

Chart ratingChart(const RatingPage::Results& r, int which, const QString& title, Language lang)
{
    const Units& u = *r.units;
    Chart chart;
    chart.title = title.toStdString();
    chart.xTitle = axisTitle(label(Label::RatingDischargeAxis, lang), u.dischargeSet);
    const auto series = [&](const std::string& name, const char* colour, auto value) {
        ChartSeries s;
        s.name = name;
        s.colour = colour;
        for (const RatingRow& row : r.rows) s.points.push_back({row.Q, value(row)});
        s.markers = r.rows.size() <= 40;
        return s;
    };
    if (which == 0) {
        chart.yTitle = axisTitle(label(Label::RatingDepthAxis, lang), u.length);
        chart.series.push_back(series(std::string(label(Label::RatingNormalCurve, lang)), "#1f5fa8",
                                      [](const RatingRow& row) { return row.h0; }));
        ChartSeries critical = series(std::string(label(Label::RatingCriticalCurve, lang)), "#c0392b",
                                      [](const RatingRow& row) { return row.hk; });
        critical.dashed = true;
        chart.series.push_back(critical);
    } else if (which == 1) {
        chart.yTitle = axisTitle(label(Label::RatingVelocityAxis, lang), u.velocity);
        chart.series.push_back(series("V", "#1f5fa8", [](const RatingRow& row) { return row.V; }));
    } else {
        chart.yTitle = axisTitle(label(Label::RatingFroudeAxis, lang), "");
        chart.series.push_back(series("Fr", "#1f5fa8", [](const RatingRow& row) { return row.Fr; }));
        ChartSeries one;
        one.name = "Fr = 1";
        one.colour = "#888888";
        one.dashed = true;
        double qmin = INFINITY, qmax = -INFINITY;
        for (const RatingRow& row : r.rows)
            if (std::isfinite(row.Q) && std::isfinite(row.Fr)) {
                qmin = std::min(qmin, row.Q);
                qmax = std::max(qmax, row.Q);
            }
        if (qmin < qmax) {
            one.points = {{qmin, 1}, {qmax, 1}};
            chart.series.push_back(one);
        }
    }
    return chart;
}

bool drawable(const Chart& chart)
{
    for (const ChartPoint& p : chart.series.front().points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
    return false;
}

}  // namespace

void RatingPage::drawCurve()
{
    if (!results_) {
        chart_->clear();
        return;
    }
    const Chart chart = ratingChart(*results_, std::max(0, curve_->currentIndex()), curve_->currentText(), uiLanguage());
    if (drawable(chart)) chart_->setChart(chart);
    else chart_->clear();
}

QStringList RatingPage::sourceNames()
{
    return {tr("断面计算页的渠道"), tr("天然断面页的断面")};
}

QStringList RatingPage::byNames()
{
    return {tr("按流量"), tr("按正常水深")};
}

StudyProblem RatingPage::checkInputs(const nlohmann::json& in)
{
    return checkRating(in);
}

void RatingPage::load(const nlohmann::json& in)
{
    const RatingInputs r = ratingFromJson(in);
    source_->setCurrentIndex(indexOf(r.source, SOURCES));
    by_->setCurrentIndex(indexOf(r.by, BY));
    curve_->setCurrentIndex(indexOf(r.curve, CURVES));
    from_->setText(QString::fromStdString(r.from));
    to_->setText(QString::fromStdString(r.to));
    steps_->setText(QString::fromStdString(r.steps));
    results_.reset();
    showStale(resultsPanel_, false, stale_);
    table_->setRowCount(0);
    chart_->clear();
    message_->hide();
    recompute();
}

RatingInputs RatingPage::collect() const
{
    RatingInputs r;
    r.source = SOURCES[static_cast<std::size_t>(std::max(0, source_->currentIndex()))];
    r.by = BY[static_cast<std::size_t>(std::max(0, by_->currentIndex()))];
    r.from = from_->text().toStdString();
    r.to = to_->text().toStdString();
    r.steps = steps_->text().toStdString();
    r.curve = CURVES[static_cast<std::size_t>(std::max(0, curve_->currentIndex()))];
    return r;
}

nlohmann::json RatingPage::save() const
{
    return ratingToJson(collect());
}

bool RatingPage::inUse() const
{
    return !fieldBlank(from_) || !fieldBlank(to_);
}

void RatingPage::writeReport(ReportBuilder& report) const
{
    // a table still under way is waited for: the report shows the inputs' own
    const_cast<RatingPage*>(this)->settle();
    const Language lang = report.language();
    report.heading(tr("流量曲线"));
    report.assumption(tr("流量曲线各点均按均匀流计算，不计回水影响。"));
    report.subheading(tr("输入"));
    // the inputs as the study keeps them
    const RatingInputs in = collect();
    const int by = indexOf(in.by, BY);
    const QString what = by == 1 ? tr("正常水深") : tr("流量");
    const QString unit = rangeUnit(by == 1, indexOf(in.source, SOURCES) == 0);
    const auto typed = [](const std::string& v) { return QString::fromStdString(v).trimmed(); };
    const auto typedWithUnit = [&](const std::string& v) {
        const QString t = typed(v);
        return t.isEmpty() || unit.isEmpty() ? t : t + QLatin1Char(' ') + unit;
    };
    report.keyValues({{tr("断面来源"), sourceNames().value(indexOf(in.source, SOURCES))},
                      {tr("表格"), byNames().value(by)},
                      {tr("%1 起").arg(what), typedWithUnit(in.from)},
                      {tr("%1 止").arg(what), typedWithUnit(in.to)},
                      {tr("步数"), typed(in.steps)}});
    report.subheading(tr("计算方法"));
    report.paragraph(tr("在起点与终点之间等分取值，逐行计算。按流量时，每个流量求正常水深 h0（曼宁公式 Q = K(h)·i^(1/2)，"
                        "K 为流量模数）与临界水深 hk（断面比能最小），流速 V = Q/A(h0)，弗劳德数 Fr 取正常水深处；"
                        "按正常水深时，流量 Q = K(h0)·i^(1/2)。断面、糙率、底坡及计算方式取自所选页面，"
                        "与该页的计算相同；某行无解时注明原因，其余各行照常计算。"));
    report.subheading(tr("结果"));
    if (!results_) {
        report.paragraph(message_->isVisible() ? message_->text() : tr("输入不完整，没有计算结果。"));
        return;
    }
    const Results& r = *results_;
    const Units& u = *r.units;
    QList<QStringList> rows;
    for (const RatingRow& row : r.rows)
        rows << QStringList{stepCell(row.Q, Quantity::Discharge, !r.byDepth), stepCell(row.h0, Quantity::Length, r.byDepth),
                            cell(row.hk), cell(row.V), cell(row.Fr),
                            row.ok() ? QString() : QString::fromStdString(errorText(row.error, lang))};
    report.table({tr("流量 Q (%1)").arg(unitText(u.discharge)), tr("正常水深 h0 (%1)").arg(qs(u.length)),
                  tr("临界水深 hk (%1)").arg(qs(u.length)), tr("流速 V (%1)").arg(qs(u.velocity)), tr("弗劳德数 Fr"),
                  tr("说明")},
                 rows);
    const std::array<QString, 3> captions{tr("水深–流量 (h–Q)"), tr("流速–流量 (V–Q)"), tr("弗劳德数–流量 (Fr–Q)")};
    for (int k = 0; k < 3; ++k) {
        const Chart chart = ratingChart(r, k, captions[static_cast<std::size_t>(k)], lang);
        if (!drawable(chart)) continue;
        try {
            report.drawing(QString::fromStdString(chartSvg(chart, ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                           captions[static_cast<std::size_t>(k)], true);
        } catch (const DrawingNotFinite&) {
        }
    }
}

}  // namespace velmora::workbench
