/*
 * Runs the structure calculator page: `StructureInputs` supplies the law, and this page adds the
 * head or discharge to solve from, the tailwater, the performance-table range, units and
 * extrapolation. Every undo-recorded edit calls `recompute`, which validates, builds the law,
 * evaluates it at the given value, sweeps a table between From and To, and stores everything in a
 * shared `Computed`. `showResults` and `writeReport` both read that `Computed`, through
 * `headLine`, `regimeLine`, `coefficientRows`, `tableHeader`, `tableRows` and `chartOf`, so the
 * screen and the report say the same things. `load`, `collect` and `save` move the page's state to
 * and from study JSON.
 */
#include "workbench/structures_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <cmath>

#include "render/chart.h"
#include "analysis/core/number_text.h"
#include "workbench/chart_view.h"
#include "analysis/structures/culvert.h"
#include "analysis/structures/gate.h"
#include "analysis/profiles/structure_control.h"
#include "workbench/fields.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "workbench/language.h"
#include "workbench/report.h"
#include "render/svg.h"
#include "analysis/structures/structure_words.h"
#include "analysis/structures/weir.h"

namespace velmora::workbench {
namespace {

using analysis::NamedValue;
using analysis::StructureFlow;

// The six flow boxes (`boxes_`, `names_`, `unitLabels_`, `problems_`) use the same indices as this
// key array, and the `tips` array in the constructor follows that order.
constexpr const auto& BOX_KEYS = io::STRUCTURES_PAGE_KEYS;
// The rows of a performance table when none is asked; and the most it takes.
constexpr int DEFAULT_STEPS = 20;
// Matches the 1–1000 range that `recompute` accepts and names in its message.
constexpr int MAX_STEPS = 1000;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A discharge or a head, to its kind's decimals; blank where there is none.
QString dischargeCell(double v)
{
    // NaN or infinity gives an empty cell rather than text for a non-number.
    return std::isfinite(v) ? quantity(Quantity::Discharge, v) : QString();
}

QString headCell(double v)
{
    return std::isfinite(v) ? quantity(Quantity::Length, v) : QString();
}

// A label written to stand before its value ("流量 Q = ", "流态：") as a name
// alone: in a table's row, an axis title or a legend, so with a capital.
QString labelName(Label l, Language lang)
{
    // Each listed ending is tried once in turn; for example "流量 Q = " trims to "流量 Q =", loses
    // "=", and is trimmed again before `sentences` is applied.
    QString s = qs(label(l, lang)).trimmed();
    for (const QString& end : {QStringLiteral("="), QStringLiteral("："), QStringLiteral(":")})
        if (s.endsWith(end)) s.chop(end.size());
    return sentences(s.trimmed());
}

QString coefficientUnit(std::string_view key, const Units& u, bool culvert)
{
    // The analysis library classifies the key first; g is handled here because its unit is the
    // gravity unit, not one built from length. Any other unitless key gets an empty unit.
    switch (analysis::coefficientUnit(key, culvert)) {
    case analysis::CoefficientUnit::Length: return qs(u.length);
    case analysis::CoefficientUnit::Velocity: return qs(u.velocity);
    case analysis::CoefficientUnit::Area: return qs(u.length) + QStringLiteral("²");
    case analysis::CoefficientUnit::None: break;
    }
    if (key == "g") return unitText(u.gravityUnit);
    return {};
}

// A coefficient or an intermediate quantity of a law, written as its kind:
// by its unit, Manning's n as a roughness, a culvert's tabled constants as
// typed; the rest as ratios.
QString coefficientText(std::string_view key, double v, bool culvert)
{
    // Lengths, velocities and areas use their quantity's formatting. Manning's n, the culvert
    // constants and g go through `typedQuantity`; any other unitless value is formatted as a
    // ratio.
    switch (analysis::coefficientUnit(key, culvert)) {
    case analysis::CoefficientUnit::Length: return quantity(Quantity::Length, v);
    case analysis::CoefficientUnit::Velocity: return quantity(Quantity::Velocity, v);
    case analysis::CoefficientUnit::Area: return quantity(Quantity::Area, v);
    case analysis::CoefficientUnit::None: break;
    }
    if (key == "n") return typedQuantity(Quantity::Roughness, v);
    static constexpr std::string_view CONSTANTS[] = {"K", "M", "c", "Y", "Ks", "Ku", "kf", "barrels", "form", "g"};
    if (culvert && std::find(std::begin(CONSTANTS), std::end(CONSTANTS), key) != std::end(CONSTANTS))
        return typedQuantity(Quantity::Ratio, v);
    if (key == "g") return typedQuantity(Quantity::Ratio, v);
    return quantity(Quantity::Ratio, v);
}

QString regimeText(const std::string& regime, Language lang)
{
    return QString::fromStdString(analysis::regimeWords(regime, lang));
}

QString flowMessage(const StructureFlow& f, StructureInputs::Kind kind, const Units& u, Language lang)
{
    // The culvert branch dereferences `f.error`, so it must only be called for a flow that has an
    // error; every caller checks this first.
    if (kind != StructureInputs::Culvert)
        return QString::fromStdString(analysis::structureMessage(f, lang, u.length, u.discharge));
    std::vector<std::string> values;
    // Values are given five significant digits before they are placed in the message.
    for (double v : f.errorValues) values.push_back(fiveDigits(v));
    return QString::fromStdString(errorText(*f.error, lang, values));
}

void fillTable(QTableWidget* t, const QStringList& header, const QList<QStringList>& rows)
{
    // `clear` removes both the items and the header labels, so the header is set again each time.
    t->clear();
    t->setColumnCount(static_cast<int>(header.size()));
    t->setHorizontalHeaderLabels(header);
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < header.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            t->setItem(r, c, item);
        }
    t->resizeColumnsToContents();
}

bool drawable(const Chart& chart)
{
    // A chart counts as drawable as soon as any one point has both coordinates finite; a series
    // made entirely of NaN never reaches the chart view.
    for (const ChartSeries& s : chart.series)
        for (const ChartPoint& p : s.points)
            if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
    return false;
}

}  // namespace

QString StructuresPage::pageTitle()
{
    return tr("建筑物");
}

QString StructuresPage::boxName(int k) const
{
    // The captions of the head, tailwater and From boxes depend on the current kind, so
    // `updateCaptions` calls this on every recompute.
    const StructureInputs::Kind kind = inputs_->kind();
    switch (k) {
    case HEAD:
        return kind == StructureInputs::Weir      ? tr("堰顶水头 H")
               : kind == StructureInputs::Gate    ? tr("闸前水深 H")
               : kind == StructureInputs::Orifice ? tr("孔口中心以上水头 H")
                                                  : tr("上游水头 HW");
    case Q: return tr("流量 Q");
    case TAILWATER: return kind == StructureInputs::Culvert ? tr("下游水深 TW") : tr("下游水深 hs");
    case FROM: return kind == StructureInputs::Culvert ? tr("表中流量 自") : tr("表中水头 自");
    case TO: return tr("至");
    default: return tr("分段数");
    }
}

StructuresPage::StructuresPage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* left = new QWidget(scroll);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    auto* structureBox = new QGroupBox(tr("建筑物"), left);
    auto* structureLayout = new QVBoxLayout(structureBox);
    // An empty name prefix is passed, so the inner widgets are named by bare key; `ownNames` below
    // then scopes the whole page.
    inputs_ = new StructureInputs({StructureInputs::Weir, StructureInputs::Gate, StructureInputs::Orifice,
                                   StructureInputs::Culvert},
                                  undo(), QString(), structureBox);
    structureLayout->addWidget(inputs_);
    leftLayout->addWidget(structureBox);

    auto* flowBox = new QGroupBox(tr("水头与流量"), left);
    auto* grid = new QGridLayout(flowBox);
    int row = 0;
    solve_ = new QComboBox(flowBox);
    solve_->setObjectName(QStringLiteral("solve"));
    solve_->addItems(solveNames());
    solve_->setToolTip(tr("给定上游水头求过流量，或给定流量求所需的上游水头"));
    grid->addWidget(new QLabel(tr("求解"), flowBox), row, 0);
    grid->addWidget(solve_, row++, 1, 1, 2);
    unitSystem_ = new QComboBox(flowBox);
    unitSystem_->setObjectName(QStringLiteral("units"));
    unitSystem_->addItems(unitNames());
    unitSystem_->setToolTip(tr("单位制：米、立方米每秒，或英尺、立方英尺每秒"));
    grid->addWidget(new QLabel(tr("单位"), flowBox), row, 0);
    grid->addWidget(unitSystem_, row++, 1, 1, 2);
    const std::array<QString, BOX_COUNT> tips{
        tr("上游水头：堰自堰顶、闸自闸底、孔口自孔口中心、涵洞自进口底起算"),
        tr("过堰（闸、孔、涵）流量"),
        tr("下游水深：堰、闸、孔口自堰顶、闸底或孔口中心起算（低于其时为负），涵洞自出口底起算；留空为自由出流"),
        tr("性能表的起点：堰、闸、孔口为水头，涵洞为流量；留空时取所求工况的 0.1 倍"),
        tr("性能表的终点；留空时取所求工况的 1.5 倍"),
        tr("性能表自起点至终点等分的段数（表有段数 + 1 行），默认 20")};
    for (int k = 0; k < BOX_COUNT; ++k) {
        // Builds the QString from the view's data and exact length, since the key array holds
        // views.
        const QString key = QString::fromLatin1(BOX_KEYS[static_cast<std::size_t>(k)].data(), static_cast<int>(BOX_KEYS[static_cast<std::size_t>(k)].size()));
        boxes_[k] = new QLineEdit(flowBox);
        boxes_[k]->setObjectName(key);
        boxes_[k]->setToolTip(tips[static_cast<std::size_t>(k)]);
        names_[k] = new QLabel(flowBox);
        names_[k]->setBuddy(boxes_[k]);
        unitLabels_[k] = new QLabel(flowBox);
        // Each box's message line goes on the row below it, spanning all three columns.
        problems_[k] = messageLine(flowBox, key + QStringLiteral("Problem"));
        grid->addWidget(names_[k], row, 0);
        grid->addWidget(boxes_[k], row, 1);
        grid->addWidget(unitLabels_[k], row, 2);
        grid->addWidget(problems_[k], row + 1, 0, 1, 3);
        row += 2;
        undo().bind(boxes_[k], key);
    }
    // The blank steps box shows the default that `recompute` uses.
    boxes_[STEPS]->setPlaceholderText(QString::number(DEFAULT_STEPS));
    extrapolate_ = new QCheckBox(tr("允许外推(&E)"), flowBox);
    extrapolate_->setObjectName(QStringLiteral("allowExtrapolation"));
    extrapolate_->setToolTip(tr("水头或比值超出公式系数的适用范围时仍然计算，结果标明为外推值"));
    grid->addWidget(extrapolate_, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    leftLayout->addWidget(flowBox);
    leftLayout->addStretch(1);
    scroll->setWidget(left);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    message_ = messageLine(right, QStringLiteral("message"));
    regime_ = new QLabel(right);
    regime_->setObjectName(QStringLiteral("regime"));
    regime_->setWordWrap(true);
    regime_->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #1f5fa8;"));
    regime_->setToolTip(tr("流态"));
    result_ = new QLabel(right);
    result_->setObjectName(QStringLiteral("result"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    stale_ = messageLine(right, QStringLiteral("stale"));
    rightLayout->addWidget(message_);
    rightLayout->addWidget(stale_);
    // what greys when the inputs no longer give these results
    resultsPanel_ = new QWidget(right);
    auto* panelLayout = new QVBoxLayout(resultsPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(regime_);
    panelLayout->addWidget(result_);
    auto* split = new QSplitter(Qt::Vertical, resultsPanel_);
    auto* tables = new QSplitter(Qt::Horizontal, split);
    coefficients_ = new QTableWidget(tables);
    coefficients_->setObjectName(QStringLiteral("coefficients"));
    coefficients_->setToolTip(tr("公式所取的全部系数与中间量，按其应用的先后"));
    coefficients_->verticalHeader()->hide();
    table_ = new QTableWidget(tables);
    table_->setObjectName(QStringLiteral("performance"));
    table_->setToolTip(tr("性能表：水头–流量关系（涵洞为各流量的进口、出口控制水头）"));
    for (QTableWidget* t : {coefficients_, table_}) t->verticalHeader()->setDefaultSectionSize(22);
    chart_ = new ChartView(split);
    chart_->setObjectName(QStringLiteral("chart"));
    split->addWidget(tables);
    split->addWidget(chart_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    panelLayout->addWidget(split, 1);
    rightLayout->addWidget(resultsPanel_, 1);

    outer->addWidget(scroll);
    outer->addWidget(right, 1);
    scroll->setMinimumWidth(360);
    scroll->setMaximumWidth(420);

    // The binder's `edited` signal is the only trigger for `recompute`, so any widget not bound
    // here would not refresh the results.
    for (QComboBox* c : {solve_, unitSystem_}) undo().bind(c, c->objectName());
    undo().bind(extrapolate_, extrapolate_->objectName());
    connect(&undo(), &UndoBinder::edited, this, [this] { recompute(); });
    ownNames(this, QStringLiteral("structures."));
    // Sets the initial captions, units and enabled state before the first edit.
    updateCaptions();
}

StructuresPage::~StructuresPage() = default;

const Units& StructuresPage::units() const
{
    // Combo index 1 is US, as listed in `unitNames`; `load` and `collect` use the same mapping.
    return unitSystem_->currentIndex() == 1 ? US_UNITS : SI_UNITS;
}

void StructuresPage::updateCaptions()
{
    // `setUnits` also calls `updateShown`, so kind-dependent boxes are refreshed here as well.
    inputs_->setUnits(units());
    const Units& u = units();
    const bool culvert = inputs_->kind() == StructureInputs::Culvert;
    for (int k = 0; k < BOX_COUNT; ++k) names_[k]->setText(boxName(k));
    unitLabels_[HEAD]->setText(qs(u.length));
    unitLabels_[Q]->setText(unitText(u.discharge));
    unitLabels_[TAILWATER]->setText(qs(u.length));
    unitLabels_[FROM]->setText(culvert ? unitText(u.discharge) : qs(u.length));
    unitLabels_[TO]->setText(culvert ? unitText(u.discharge) : qs(u.length));
    const bool byHead = solve_->currentIndex() == 0;
    for (int k : {HEAD, Q}) {
        // Only the box being solved from is enabled; the other is greyed and shows a placeholder,
        // since its value comes out of the calculation.
        const bool given = (k == HEAD) == byHead;
        boxes_[k]->setEnabled(given);
        boxes_[k]->setPlaceholderText(given ? QString() : tr("计算结果"));
    }
}

void StructuresPage::fail(const QString& message)
{
    message_->setText(message);
    message_->show();
    // Earlier results stay on screen but are marked stale, never cleared, when a later input
    // fails.
    if (computed_) showStale(resultsPanel_, true, stale_);
    emit statusMessage(message);
}

void StructuresPage::recompute()
{
    updateCaptions();
    // Each structure box is marked by `readBoxes` before this page's own boxes are checked, so
    // every error on the page shows at once.
    bool bad = !inputs_->readBoxes();
    std::array<std::optional<double>, BOX_COUNT> v;
    const bool byHead = solve_->currentIndex() == 0;
    for (int k = 0; k < BOX_COUNT; ++k) {
        // The box being solved for is skipped and any earlier mark on it is cleared.
        if ((k == HEAD && !byHead) || (k == Q && byHead)) {
            markField(boxes_[k], {}, problems_[k]);
            continue;
        }
        v[k] = checkedNumber(boxes_[k], ErrorKind::FieldNotNumber, boxName(k), problems_[k]);
        // Blank is not an error here; whether a blank box matters is decided below.
        if (!v[k] && !fieldBlank(boxes_[k])) bad = true;
    }
    // Steps must be whole and between 1 and `MAX_STEPS`: 0, 2.5 and 1001 are refused.
    if (v[STEPS] && !(*v[STEPS] >= 1 && *v[STEPS] <= MAX_STEPS && *v[STEPS] == std::floor(*v[STEPS]))) {
        markField(boxes_[STEPS], errorMessage(ErrorKind::FieldNotNumber, boxName(STEPS) + QStringLiteral(" (1–1000)")),
                  problems_[STEPS]);
        bad = true;
    }
    // Any bad box stops here and keeps the last results, marked stale, rather than showing a
    // partial calculation.
    if (bad) {
        if (computed_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(tr("输入有误：请改正标红的输入框；结果仍为上次的计算结果"));
        return;
    }
    // A page with nothing typed shows no error at all.
    if (!inUse()) {
        message_->hide();
        return;
    }
    const int given = byHead ? HEAD : Q;
    if (!v[given]) return fail(errorMessage(ErrorKind::FieldMissing, boxName(given)));

    const Units& u = units();
    const StructureInputs::Built built = inputs_->build(u, extrapolate_->isChecked());
    if (!built.structure) return fail(built.problem);
    const StructureInputs::Kind kind = inputs_->kind();
    // A blank tailwater is passed to the laws as NaN.
    const double tailwater = v[TAILWATER].value_or(std::numeric_limits<double>::quiet_NaN());
    // a culvert's tailwater stands on its outlet invert, as designers read it
    const auto at = [&](bool head, double x) {
        // A culvert uses its own solvers, so the tailwater is read as its outlet depth; every
        // other kind uses the generic structure calls.
        if (built.culvert) return head ? built.culvert->dischargeFor(x, tailwater) : built.culvert->headwaterFor(x, tailwater);
        return head ? built.structure->atHead(x, tailwater) : built.structure->atDischarge(x, tailwater);
    };
    auto c = std::make_shared<Computed>();
    c->kind = kind;
    c->vNotch = inputs_->vNotch();
    c->structure = built.structure;
    c->units = &u;
    c->flow = at(byHead, *v[given]);
    if (c->flow.error) {
        // a head or discharge the law refuses: said beside the box it came from
        const QString message = flowMessage(c->flow, kind, u, uiLanguage());
        markField(boxes_[given], message, problems_[given]);
        return fail(message);
    }
    // The gate's opening is read back from the built law, so the head line shows the value the law
    // used.
    if (kind == StructureInputs::Gate)
        c->opening = static_cast<const analysis::Gate&>(*built.structure).input().opening;

    // the performance over heads (discharges for a culvert, whose table designers read by Q)
    const bool tableByHead = kind != StructureInputs::Culvert;
    const double around = tableByHead ? c->flow.head : c->flow.Q;
    // Blank ends default around the computed point: a head of 2.0 gives From 0.2 and To 3.0.
    const double from = v[FROM].value_or(0.1 * around), to = v[TO].value_or(1.5 * around);
    const int steps = v[STEPS] ? static_cast<int>(*v[STEPS]) : DEFAULT_STEPS;
    c->rows.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        // With From 0.2, To 3.0 and 20 steps, x goes 0.2, 0.34, … 3.0; that makes steps + 1 rows,
        // with both ends included.
        const double x = from + (to - from) * k / steps;
        StructureFlow f = at(tableByHead, x);
        // A refused row keeps the swept value in its head or Q field, so the table can still show
        // where it failed.
        if (f.error) (tableByHead ? f.head : f.Q) = x;
        c->rows.push_back(std::move(f));
    }
    message_->hide();
    showStale(resultsPanel_, false, stale_);
    // `computed_` changes only after a full success; `fail` and the bad-input path leave the
    // earlier one in place.
    computed_ = std::move(c);
    showResults();
    emit statusMessage(tr("已计算"));
}

QString StructuresPage::headLine(const Computed& c, Language lang) const
{
    const Units& u = *c.units;
    const QString len = QLatin1Char(' ') + qs(u.length);
    QStringList lines;
    if (c.kind == StructureInputs::Culvert) {
        lines << qs(label(Label::CulvertDischarge, lang)) + dischargeCell(c.flow.Q) + QLatin1Char(' ') + unitText(u.discharge);
        lines << qs(label(Label::CulvertHeadwater, lang)) + headCell(c.flow.head) + len;
        // A missing coefficient becomes NaN, which `headCell` shows as blank.
        lines << qs(label(Label::CulvertInletHeadwater, lang)) + headCell(c.flow.coefficient("HWi").value_or(NAN)) + len;
        const double HWo = c.flow.coefficient("HWo").value_or(NAN);
        // A non-finite HWo shows the "no outlet control" label. When HWo exists, a "full" value of
        // 0 appends the partly-full label; a missing "full" counts as 1 and adds nothing.
        lines << qs(label(Label::CulvertOutletHeadwater, lang)) +
                     (std::isfinite(HWo) ? headCell(HWo) + len +
                                               (c.flow.coefficient("full").value_or(1) == 0
                                                    ? qs(label(Label::CulvertPartlyFull, lang))
                                                    : QString())
                                         : qs(label(Label::CulvertNoOutletControl, lang)));
        return sentences(lines.join(QLatin1Char('\n')));
    }
    lines << qs(label(Label::StructureDischarge, lang)) + dischargeCell(c.flow.Q) + QLatin1Char(' ') + unitText(u.discharge);
    const Label head = c.kind == StructureInputs::Weir   ? Label::StructureHeadWeir
                       : c.kind == StructureInputs::Gate ? Label::StructureHeadGate
                                                         : Label::StructureHeadOrifice;
    lines << qs(label(head, lang)) + headCell(c.flow.head) + len;
    if (c.kind == StructureInputs::Gate) lines << qs(label(Label::StructureOpening, lang)) + typedQuantity(Quantity::Length, c.opening) + len;
    // A tailwater line appears only when one was given, since a blank tailwater stays NaN.
    if (std::isfinite(c.flow.tailwater)) lines << qs(label(Label::StructureTailwater, lang)) + typedQuantity(Quantity::Length, c.flow.tailwater) + len;
    return sentences(lines.join(QLatin1Char('\n')));
}

QString StructuresPage::regimeLine(const Computed& c, Language lang) const
{
    QString s = qs(label(Label::StructureRegime, lang)) + regimeText(c.flow.regime, lang);
    if (c.kind == StructureInputs::Culvert) {
        // The inlet-flow state is coded in the numeric X coefficient and is written in words, in
        // brackets chosen for the language.
        const std::string_view inlet = analysis::inletFlowKey(c.flow.coefficient("X").value_or(0));
        const bool zh = lang == Language::Chinese;
        s += (zh ? QStringLiteral("（") : QStringLiteral(" (")) +
             qs(label(inlet == "unsubmerged"  ? Label::CulvertUnsubmerged
                      : inlet == "transition" ? Label::CulvertTransition
                                              : Label::CulvertSubmerged,
                      lang)) +
             (zh ? QStringLiteral("）") : QStringLiteral(")"));
    }
    if (c.kind == StructureInputs::Orifice)
        if (const auto r = c.flow.coefficient("H_over_d"))
            s += qs(label(*r >= 10 ? Label::OrificeSmall : Label::OrificeLarge, lang));
    if (c.flow.extrapolated)
        s += QLatin1Char('\n') + qs(label(Label::StructureExtrapolated, lang));
    return sentences(s);
}

QList<QStringList> StructuresPage::coefficientRows(const Computed& c, Language lang) const
{
    const bool culvert = c.kind == StructureInputs::Culvert;
    QList<QStringList> rows;
    for (const NamedValue& v : c.flow.coefficients) {
        // "e" is always left out, as is any coefficient that is not finite.
        if (v.name == "e" || !std::isfinite(v.value)) continue;
        const std::optional<Label> l = analysis::quantityLabel(v.name, culvert);
        // a state, not a number: said in words
        QString value = coefficientText(v.name, v.value, culvert);
        // X and "full" are states rather than numbers, so their value cell is replaced with words;
        // the unit column stays as `coefficientUnit` gives it.
        if (culvert && v.name == "X") {
            const std::string_view flow = analysis::inletFlowKey(v.value);
            value = qs(label(flow == "unsubmerged" ? Label::CulvertUnsubmerged
                             : flow == "transition" ? Label::CulvertTransition
                                                    : Label::CulvertSubmerged,
                             lang));
        } else if (culvert && v.name == "full") {
            value = qs(label(v.value != 0 ? Label::CulvertFull : Label::CulvertPartFull, lang));
        }
        // A name without a label falls back to the raw key.
        rows << QStringList{l ? labelName(*l, lang) : qs(v.name), value, coefficientUnit(v.name, *c.units, culvert)};
    }
    return rows;
}

QStringList StructuresPage::tableHeader(const Computed& c) const
{
    const QString len = qs(c.units->length), q = unitText(c.units->discharge);
    // The culvert has six columns and the others four; `tableRows` builds rows of exactly these
    // widths.
    if (c.kind == StructureInputs::Culvert)
        return {tr("流量 Q (%1)").arg(q), tr("进口控制水头 HWi (%1)").arg(len), tr("出口控制水头 HWo (%1)").arg(len),
                tr("上游水头 HW (%1)").arg(len), tr("控制"), tr("说明")};
    return {tr("水头 H (%1)").arg(len), tr("流量 Q (%1)").arg(q), tr("流态"), tr("说明")};
}

QList<QStringList> StructuresPage::tableRows(const Computed& c, Language lang) const
{
    QList<QStringList> rows;
    for (const StructureFlow& f : c.rows) {
        // A refused row carries its error message; otherwise an extrapolated row carries a note,
        // and other rows carry none.
        QString note = f.error ? flowMessage(f, c.kind, *c.units, lang)
                             : f.extrapolated ? qs(label(Label::CulvertExtrapolated, lang)).trimmed()
                                              : QString();
        // where the barrel runs supercritical from the inlet no outlet head exists: the table says so
        const double HWo = f.coefficient("HWo").value_or(NAN);
        const bool noOutlet = c.kind == StructureInputs::Culvert && !f.error && !std::isfinite(HWo);
        if (noOutlet)
            note = note.isEmpty() ? qs(label(Label::CulvertNoOutletControlNote, lang))
                                  : qs(label(Label::CulvertNoOutletControlNote, lang)) +
                                        (lang == Language::Chinese ? QStringLiteral("；") : QStringLiteral("; ")) + note;
        if (c.kind == StructureInputs::Culvert)
            rows << QStringList{typedQuantity(Quantity::Discharge, f.Q),
                                f.error ? QString() : headCell(f.coefficient("HWi").value_or(NAN)),
                                f.error ? QString() : noOutlet ? QStringLiteral("—") : headCell(HWo),
                                f.error ? QString() : headCell(f.head),
                                f.error ? QString() : regimeText(f.regime, lang),
                                note};
        else
            rows << QStringList{typedQuantity(Quantity::Length, f.head), f.error ? QString() : dischargeCell(f.Q), f.error ? QString() : regimeText(f.regime, lang),
                                note};
    }
    return rows;
}

Chart StructuresPage::chartOf(const Computed& c, Language lang) const
{
    Chart chart;
    const Units& u = *c.units;
    chart.xTitle = axisTitle(labelName(Label::StructureDischarge, lang).toStdString(), u.dischargeSet);
    const auto series = [&](const char* name, const std::string& title, const char* colour, bool dashed) {
        ChartSeries s;
        s.name = title;
        s.colour = colour;
        s.dashed = dashed;
        // a head the table has but its neighbours lack would be a line of one point: shown as a dot
        s.markers = dashed;
        for (const StructureFlow& f : c.rows) {
            // A `nullptr` name plots the resulting head itself; a named series plots that
            // coefficient. A refused row gives a NaN point, which `drawable` and the chart skip.
            const double y = f.error ? NAN : name ? f.coefficient(name).value_or(NAN) : f.head;
            s.points.push_back({f.error ? NAN : f.Q, y});
        }
        return s;
    };
    if (c.kind == StructureInputs::Culvert) {
        chart.title = tr("涵洞性能曲线").toStdString();
        chart.yTitle = axisTitle(labelName(Label::CulvertHeadwater, lang).toStdString(), u.length);
        chart.series.push_back(series("HWi", labelName(Label::CulvertInletHeadwater, lang).toStdString(), "#2e8b57", true));
        chart.series.push_back(series("HWo", labelName(Label::CulvertOutletHeadwater, lang).toStdString(), "#c0392b", true));
        chart.series.push_back(series(nullptr, labelName(Label::CulvertHeadwater, lang).toStdString(), "#1f5fa8", false));
    } else {
        chart.title = tr("水头–流量关系").toStdString();
        const Label head = c.kind == StructureInputs::Weir   ? Label::StructureHeadWeir
                           : c.kind == StructureInputs::Gate ? Label::StructureHeadGate
                                                             : Label::StructureHeadOrifice;
        chart.yTitle = axisTitle(labelName(head, lang).toStdString(), u.length);
        chart.series.push_back(series(nullptr, labelName(head, lang).toStdString(), "#1f5fa8", false));
    }
    // The solved point is marked with its Q and H whenever both are finite.
    if (std::isfinite(c.flow.Q) && std::isfinite(c.flow.head))
        chart.notes.push_back({{c.flow.Q, c.flow.head},
                               "Q = " + quantityText(Quantity::Discharge, c.flow.Q, u.dischargeSet) + ", H = " +
                                   quantityText(Quantity::Length, c.flow.head, u.length)});
    return chart;
}

void StructuresPage::showResults()
{
    // Called only once `computed_` is set; the shared pointer keeps this `Computed` alive while it
    // is read.
    const std::shared_ptr<const Computed> c = computed_;
    const Language lang = uiLanguage();
    regime_->setText(regimeLine(*c, lang));
    result_->setText(headLine(*c, lang));
    fillTable(coefficients_, {tr("系数"), tr("值"), tr("单位")}, coefficientRows(*c, lang));
    fillTable(table_, tableHeader(*c), tableRows(*c, lang));
    const Chart chart = chartOf(*c, lang);
    // A chart with no finite point is cleared instead of drawn.
    if (drawable(chart)) chart_->setChart(chart);
    else chart_->clear();
}

QStringList StructuresPage::solveNames()
{
    return {tr("由水头求流量"), tr("由流量求水头")};
}

QStringList StructuresPage::unitNames()
{
    return {tr("国际单位 (SI)"), tr("英制单位 (US)")};
}

StudyProblem StructuresPage::checkInputs(const nlohmann::json& in)
{
    return checkStructures(in);
}

void StructuresPage::load(const nlohmann::json& in)
{
    // The structure inputs load first; the page's combos, checkbox and boxes follow, using the
    // same index mappings as `collect`.
    const StructuresInputs s = structuresFromJson(in);
    inputs_->load(s.structure);
    solve_->setCurrentIndex(s.solve == "head" ? 1 : 0);
    unitSystem_->setCurrentIndex(s.units == "us" ? 1 : 0);
    extrapolate_->setChecked(s.allowExtrapolation);
    for (std::size_t k = 0; k < BOX_KEYS.size(); ++k) boxes_[k]->setText(QString::fromStdString(s.boxes[k]));
    // Every trace of the previous study's results is removed, so only the `recompute` below can
    // show new ones.
    computed_.reset();
    showStale(resultsPanel_, false, stale_);
    regime_->clear();
    result_->clear();
    coefficients_->clear();
    coefficients_->setRowCount(0);
    table_->clear();
    table_->setRowCount(0);
    chart_->clear();
    recompute();
}

StructuresInputs StructuresPage::collect() const
{
    StructuresInputs s;
    s.structure = inputs_->collect();
    // Index 1 solves for the head, and is saved as "head"; index 0 is saved as "discharge".
    s.solve = solve_->currentIndex() == 1 ? "head" : "discharge";
    s.units = unitSystem_->currentIndex() == 1 ? "us" : "si";
    s.allowExtrapolation = extrapolate_->isChecked();
    for (std::size_t k = 0; k < BOX_KEYS.size(); ++k) s.boxes[k] = boxes_[k]->text().toStdString();
    return s;
}

nlohmann::json StructuresPage::save() const
{
    return structuresToJson(collect());
}

bool StructuresPage::inUse() const
{
    // The page counts as in use once any visible structure box, the head box or the discharge box
    // holds text.
    return inputs_->anyGiven() || !fieldBlank(boxes_[HEAD]) || !fieldBlank(boxes_[Q]);
}

void StructuresPage::writeReport(ReportBuilder& report) const
{
    const Language lang = report.language();
    report.heading(tr("建筑物"));
    report.subheading(tr("输入"));
    QList<QPair<QString, QString>> rows = inputs_->reportRows();
    // the page's own inputs as the study keeps them
    const StructuresInputs in = collect();
    const bool byHead = in.solve != "head";
    const bool us = in.units == "us";
    const Units& u = us ? US_UNITS : SI_UNITS;
    // `byHead` picks the first solve name and `us` picks the second unit name, matching the combo
    // orders.
    rows << qMakePair(tr("求解"), solveNames().value(byHead ? 0 : 1)) << qMakePair(tr("单位"), unitNames().value(us ? 1 : 0));
    for (int k : {HEAD, Q, TAILWATER}) {
        const std::string& text = in.boxes[static_cast<std::size_t>(k)];
        // the head or the discharge, whichever is given, and the tailwater
        if ((k == HEAD && !byHead) || (k == Q && byHead) || isBlankText(text)) continue;
        const QString unit = k == Q ? unitText(u.discharge) : qs(u.length);
        rows << qMakePair(boxName(k), QString::fromStdString(text).trimmed() + QLatin1Char(' ') + unit);
    }
    if (in.allowExtrapolation) rows << qMakePair(tr("允许外推"), tr("是"));
    report.keyValues(rows);

    report.assumption(tr("建筑物过流为恒定流，上下游水位在计算时段内不变。"));
    // The basis lines follow the kind; an orifice adds none of its own, and the last line below
    // applies to every kind.
    switch (inputs_->kind()) {
    case StructureInputs::Weir:
        report.basis(tr("SL 253—2018《溢洪道设计规范》：WES 实用堰的流量系数与淹没系数"));
        report.basis(tr("SL 265—2016《水闸设计规范》：堰流与闸孔出流的侧收缩与淹没"));
        break;
    case StructureInputs::Gate:
        report.basis(tr("SL 265—2016《水闸设计规范》：堰流与闸孔出流的侧收缩与淹没"));
        break;
    case StructureInputs::Orifice:
        break;
    case StructureInputs::Culvert:
        report.basis(tr("FHWA. Hydraulic Design of Highway Culverts (HDS-5), 3rd ed., 2012：进口控制与出口控制"));
        break;
    }
    report.basis(tr("吴持恭. 水力学（第五版）. 高等教育出版社：堰流、闸孔出流与孔口出流"));

    report.subheading(tr("计算方法"));
    switch (inputs_->kind()) {
    case StructureInputs::Weir:
        // The weir method text depends on the crest; the V-notch has its own formula.
        if (inputs_->vNotch())
            report.paragraph(tr("三角形薄壁堰的流量按 Q = C tan(θ/2) H^{5/2} 计算，H 为自堰口顶点起算的水头：汤姆逊公式 C = 1.4"
                                "（单位米）；90° 堰口在 H 大于 0.25 m 时用金氏公式 Q = 1.343 H^{2.47}；给定流量系数 Cd 时 "
                                "Q = (8/15) Cd √(2g) tan(θ/2) H^{5/2}。"));
        else
            report.paragraph(tr("堰流流量按 Q = σ ε m n b √(2g) H0^{3/2} 计算，其中 H0 = H + α v0²/(2g) 为计入行近流速水头的总水头，"
                                "v0 = Q / (B0 (P + H)) 为行近流速；m 为流量系数（薄壁堰按雷伯克或巴赞公式，宽顶堰按进口形式与 P/H，"
                                "实用堰按 WES 曲线与 H0/Hd），ε 为侧收缩系数（由闸墩系数 ζ0、边墩系数 ζk 求得），σ 为淹没系数"
                                "（下游水位超过堰顶且满足淹没条件时查表，否则为 1）。给定的系数代替公式的取值。"));
        break;
    case StructureInputs::Gate:
        report.paragraph(tr("平底闸孔出流按 Q = σs μ n b e √(2g H0) 计算（e/H ≤ 0.65）：平板闸门 μ = 0.60 − 0.176 e/H，"
                            "弧形闸门 μ = (0.97 − 0.81 θ/180) − (0.56 − 0.81 θ/180) e/H，θ 为底缘角；垂向收缩系数 ε' 查茹科夫斯基表，"
                            "收缩断面水深 hc = ε' e。下游水深大于 hc 的共轭水深 hc'' 时为淹没出流，按动量方程求淹没系数。"
                            "e/H > 0.65 时闸门脱离水面，按宽顶堰流计算。"));
        break;
    case StructureInputs::Orifice:
        report.paragraph(tr("孔口自由出流 Q = μ A √(2g H0)，下游水位淹没孔口顶时为淹没出流 Q = μ A √(2g z)，z 为上下游水位差；"
                            "水头自孔口中心起算，μ 未给定时取薄壁孔口的 0.62。H/d ≥ 10 为小孔口。"));
        break;
    case StructureInputs::Culvert:
        report.paragraph(tr("涵洞的上游水头取进口控制水头 HWi 与出口控制水头 HWo 的较大者，较大者即控制。进口控制按 FHWA HDS-5 的"
                            "进口控制公式（非淹没、过渡、淹没三段，常数按进口形式）；出口控制按能量方程 HW = H + ho − L S，"
                            "H = (1 + ke + 2g n² L / (k² R^{4/3})) V²/(2g)（k 国际单位为 1、英制为 1.486），"
                            "ho = max(TW, (dc + D)/2)；HW 低于 0.75 D 时洞身部分充满，按洞内回水计算。"));
        break;
    }

    report.subheading(tr("结果"));
    const std::shared_ptr<const Computed> c = computed_;
    if (!c) {
        // With no results, the report shows the visible error message, or else a note that the
        // inputs are incomplete.
        report.paragraph(message_->isVisible() ? message_->text() : tr("输入不完整，没有计算结果。"));
        return;
    }
    for (const QString& line : headLine(*c, lang).split(QLatin1Char('\n'))) report.paragraph(line);
    for (const QString& line : regimeLine(*c, lang).split(QLatin1Char('\n'))) report.paragraph(line);
    QList<QPair<QString, QString>> coefficients;
    for (const QStringList& r : coefficientRows(*c, lang))
        coefficients << qMakePair(r[0], r[1] + (r[2].isEmpty() ? QString() : QLatin1Char(' ') + r[2]));
    report.keyValues(coefficients);
    report.subheading(c->kind == StructureInputs::Culvert ? tr("涵洞性能表") : tr("水头–流量关系"));
    report.table(tableHeader(*c), tableRows(*c, lang));
    const Chart chart = chartOf(*c, lang);
    // An undrawable chart is left out of the report without any message.
    if (!drawable(chart)) return;
    try {
        report.drawing(QString::fromStdString(chartSvg(chart, ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                       c->kind == StructureInputs::Culvert ? tr("涵洞性能曲线：进口控制、出口控制与上游水头")
                                                           : tr("水头–流量关系曲线"));
    } catch (const DrawingNotFinite&) {
    }
}

}  // namespace velmora::workbench
