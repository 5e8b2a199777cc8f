#include "workbench/profile_page.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "workbench/channel_page.h"
#include "analysis/core/number_text.h"
#include "workbench/channel_boxes.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "workbench/language.h"
#include "analysis/profiles/profile_case.h"
#include "analysis/text/profile_text.h"
#include "render/profile_svg.h"
#include "analysis/profiles/structure_control.h"
#include "workbench/report.h"
#include "engine/section_limits.h"
#include "render/svg.h"
#include "engine/text_number.h"

namespace velmora::workbench {
namespace {

using io::Input;

constexpr std::array<const char*, 3> ALPHAS{"1.0", "1.05", "1.1"};
constexpr std::array<ErrorKind, io::INPUT_COUNT> UNREADABLE{
    ErrorKind::UnreadableDischarge, ErrorKind::UnreadableRoughness, ErrorKind::UnreadableSectionParameter,
    ErrorKind::UnreadableSlope,     ErrorKind::UnreadableSideSlope, ErrorKind::UnreadableArcAngle};
constexpr const auto& REACH_KEYS = io::PROFILE_REACH_KEYS;
enum { LENGTH, STEP, DOWNSTREAM, UPSTREAM };
// The most rows a report's station table lists; a longer table is thinned evenly.
constexpr std::uint64_t REPORT_ROWS = 60;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

SectionKind kindOf(int index)
{
    return static_cast<SectionKind>(index + 1);
}

QString num(double v)
{
    return qs(fourDecimals(v));
}

// One row of the station table, as the table and the report show it.
QStringList stationRow(const ProfilePoint& p)
{
    // stations are stepped from the typed length: 100, not 100.0000
    const QString x = typedQuantity(Quantity::Length, p.x);
    if (!p.wet) return {x, num(p.z), {}, {}, {}, {}, {}, {}, {}};
    return {x, num(p.z), num(p.h), num(p.level), quantity(Quantity::Velocity, p.V), quantity(Quantity::Ratio, p.Fr),
            num(p.E), quantity(Quantity::Slope, p.Sf), qs(profileClassName(p.kind))};
}

}  // namespace

// The stations, each computed when the view asks for it: a fine step over a
// long reach gives up to a million rows, which no table could hold as items.
class StationModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(std::shared_ptr<const ProfilePage::Computed> c)
    {
        beginResetModel();
        c_ = std::move(c);
        cached_ = -1;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !c_ ? 0 : static_cast<int>(c_->grid.count());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 9; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!c_ || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)) return {};
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.row() != cached_) {
            row_ = stationRow(c_->profile.pointAt(c_->grid.x(static_cast<std::uint64_t>(index.row()))));
            cached_ = index.row();
        }
        return row_.value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Vertical) return section + 1;
        return headers_.value(section);
    }
    void setHeaders(QStringList h)
    {
        headers_ = std::move(h);
        emit headerDataChanged(Qt::Horizontal, 0, 8);
    }

private:
    std::shared_ptr<const ProfilePage::Computed> c_;
    QStringList headers_;
    mutable int cached_ = -1;
    mutable QStringList row_;
};

QString ProfilePage::pageTitle()
{
    return tr("水面曲线");
}

QString ProfilePage::inputName(int input, SectionKind kind)
{
    switch (input) {
    case Input::Q: return tr("流量 Q");
    case Input::N: return tr("糙率 n");
    case Input::F:
        return kind == SectionKind::Parabola ? tr("抛物线系数 p")
               : kind == SectionKind::UShape || kind == SectionKind::Circle ? tr("半径 r")
                                                                      : tr("底宽 b");
    case Input::I: return tr("底坡 i");
    case Input::M: return tr("边坡系数 m");
    default: return tr("圆心角 θ0");
    }
}

QString ProfilePage::inputUnit(int input, SectionKind kind, const Units& u)
{
    return input == Input::Q ? qs(u.dischargeSet)
           : input == Input::F ? (kind == SectionKind::Parabola ? qs(u.inverseLengthSet) : qs(u.length))
           : input == Input::THETA0 ? QStringLiteral("°")
                                    : QString();
}

// The menus' entries, as the page and the report name them.
QStringList ProfilePage::sectionNames()
{
    return {tr("矩形"), tr("梯形"), tr("三角形"), tr("抛物线形"), tr("U形"), tr("圆形")};
}

QStringList ProfilePage::geometryNames()
{
    return {tr("经典公式"), tr("精确几何")};
}

QStringList ProfilePage::unitNames()
{
    return {tr("国际单位 (SI)"), tr("英制单位 (US)")};
}

QStringList ProfilePage::methodNames()
{
    return {tr("经典迭代"), tr("收敛求解")};
}

ProfilePage::ProfilePage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* left = new QWidget(scroll);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(buildChannelInputs(left));
    leftLayout->addWidget(buildReach(left));
    for (int e = 0; e < 2; ++e) leftLayout->addWidget(buildEnd(left, e));
    updateEnds();
    leftLayout->addStretch(1);
    scroll->setWidget(left);
    auto* right = new QWidget(this);
    buildResults(right);
    outer->addWidget(scroll);
    outer->addWidget(right, 1);
    scroll->setMinimumWidth(340);
    scroll->setMaximumWidth(400);

    bindForUndo();
    updateLabels();
    ownNames(this, "profile.");
}

// A box with its name, unit and the line that says what is wrong with it, on
// two rows of the grid from `row` on; bound for undo by its key.
void ProfilePage::addBox(QGridLayout* g, int& row, QLineEdit*& box, QLabel*& name, QLabel*& unit, QLabel*& problem,
                         const QString& key, const QString& tip)
{
    box = new QLineEdit(g->parentWidget());
    box->setObjectName(key);
    box->setToolTip(tip);
    name = new QLabel(g->parentWidget());
    name->setBuddy(box);
    unit = new QLabel(g->parentWidget());
    problem = messageLine(g->parentWidget(), key + QStringLiteral("Problem"));
    g->addWidget(name, row, 0);
    g->addWidget(box, row, 1);
    g->addWidget(unit, row, 2);
    g->addWidget(problem, row + 1, 0, 1, 3);
    row += 2;
    undo().bind(box, key);
}

// the channel: its own, or the 断面计算 page's
QWidget* ProfilePage::buildChannelInputs(QWidget* left)
{
    auto* channelBox = new QGroupBox(tr("渠道"), left);
    auto* grid = new QGridLayout(channelBox);
    useChannel_ = new QCheckBox(tr("采用断面计算页的渠道(&C)"), channelBox);
    useChannel_->setObjectName(QStringLiteral("useChannel"));
    useChannel_->setToolTip(tr("勾选后，断面形式、流量、糙率、底坡等全部取自断面计算页，并随其改动重新计算"));
    grid->addWidget(useChannel_, 0, 0, 1, 3);
    linkedNote_ = new QLabel(channelBox);
    linkedNote_->setObjectName(QStringLiteral("linkedNote"));
    linkedNote_->setWordWrap(true);
    linkedNote_->hide();
    grid->addWidget(linkedNote_, 1, 0, 1, 3);
    section_ = new QComboBox(channelBox);
    section_->setObjectName(QStringLiteral("section"));
    section_->addItems(sectionNames());
    section_->setCurrentIndex(1);
    section_->setToolTip(tr("断面形式"));
    grid->addWidget(new QLabel(tr("断面形式"), channelBox), 2, 0);
    grid->addWidget(section_, 2, 1, 1, 2);
    const std::array<QString, io::INPUT_COUNT> tips{
        tr("流量，设计流量"), tr("曼宁糙率系数"), tr("断面参数：底宽、抛物线系数或半径"), tr("渠道底坡（纵坡）"),
        tr("边坡系数 m（水平:竖直）"), tr("U形断面底部圆弧的圆心角，度")};
    int row = 3;
    for (int k = 0; k < io::INPUT_COUNT; ++k)
        addBox(grid, row, inputs_[k], names_[k], units_[k], problems_[k], qs(io::INPUT_NAMES[k]), tips[k]);
    alpha_ = new QComboBox(channelBox);
    alpha_->setObjectName(QStringLiteral("alpha"));
    for (const char* a : ALPHAS) alpha_->addItem(QString::fromLatin1(a));
    alpha_->setCurrentIndex(1);
    alpha_->setToolTip(tr("动能修正系数 α"));
    grid->addWidget(new QLabel(tr("动能修正系数 α"), channelBox), row, 0);
    grid->addWidget(alpha_, row++, 1);
    geometry_ = new QComboBox(channelBox);
    geometry_->setObjectName(QStringLiteral("geometry"));
    geometry_->addItems(geometryNames());
    geometry_->setToolTip(tr("经典公式：计算器原有的断面公式；精确几何：抛物线弧长与圆周率取精确值"));
    grid->addWidget(new QLabel(tr("几何"), channelBox), row, 0);
    grid->addWidget(geometry_, row++, 1, 1, 2);
    unitSystem_ = new QComboBox(channelBox);
    unitSystem_->setObjectName(QStringLiteral("units"));
    unitSystem_->addItems(unitNames());
    unitSystem_->setToolTip(tr("单位制：米、立方米每秒，或英尺、立方英尺每秒"));
    grid->addWidget(new QLabel(tr("单位"), channelBox), row, 0);
    grid->addWidget(unitSystem_, row++, 1, 1, 2);
    method_ = new QComboBox(channelBox);
    method_->setObjectName(QStringLiteral("method"));
    method_->addItems(methodNames());
    method_->setToolTip(tr("经典迭代：计算器的迭代步骤；收敛求解：把水深求到方程的根"));
    grid->addWidget(new QLabel(tr("方法"), channelBox), row, 0);
    grid->addWidget(method_, row++, 1, 1, 2);
    return channelBox;
}

// the reach and the depths at its ends
QWidget* ProfilePage::buildReach(QWidget* left)
{
    auto* reachBox = new QGroupBox(tr("河段与控制水深"), left);
    auto* reachGrid = new QGridLayout(reachBox);
    int row = 0;
    const std::array<QString, 4> reachTips{
        tr("河段长度，自上游端 x = 0 至下游端 x = L"), tr("列表中相邻计算断面的间距"),
        tr("下游端 x = L 处的水深（堰、闸或水库控制），控制缓流，向上游推算；可留空"),
        tr("上游端 x = 0 处的水深（如闸下出流），控制急流，向下游推算；可留空")};
    std::array<QLabel*, 4> reachNames{};
    for (int k = 0; k < 4; ++k)
        addBox(reachGrid, row, reach_[k], reachNames[k], reachUnits_[k], reachProblems_[k],
               qs(REACH_KEYS[static_cast<std::size_t>(k)]), reachTips[static_cast<std::size_t>(k)]);
    reachNames[LENGTH]->setText(tr("河段长度 L"));
    reachNames[STEP]->setText(tr("断面间距 Δx"));
    reachNames[DOWNSTREAM]->setText(tr("下游控制水深"));
    reachNames[UPSTREAM]->setText(tr("上游控制水深"));
    return reachBox;
}

// a weir or gate in place of a depth: the depth it holds for the channel's Q
QWidget* ProfilePage::buildEnd(QWidget* left, int e)
{
    const std::array<QString, 2> endTitles{tr("下游端控制"), tr("上游端控制")};
    const std::array<QString, 2> endKeys{QStringLiteral("downstream"), QStringLiteral("upstream")};
    End& end = ends_[static_cast<std::size_t>(e)];
    auto* box = new QGroupBox(endTitles[static_cast<std::size_t>(e)], left);
    auto* g = new QGridLayout(box);
    end.choice = new QComboBox(box);
    end.choice->setObjectName(endKeys[static_cast<std::size_t>(e)] + QStringLiteral("End"));
    if (e == 0) {
        end.choice->addItems({tr("水深"), tr("堰"), tr("闸门")});
        end.choice->setToolTip(tr("下游端 x = L 的水深由给定水深、堰或闸门决定：堰、闸门取其通过渠道流量时的上游水深"));
    } else {
        end.choice->addItems({tr("水深"), tr("闸门")});
        end.choice->setToolTip(tr("上游端 x = 0 的水深由给定水深或闸门决定：闸门取闸下收缩断面水深 ε' e（闸孔自由出流）"));
    }
    g->addWidget(new QLabel(tr("控制"), box), 0, 0);
    g->addWidget(end.choice, 0, 1, 1, 2);
    end.panel = new QWidget(box);
    auto* pg = new QGridLayout(end.panel);
    pg->setContentsMargins(0, 0, 0, 0);
    end.panelLayout = pg;
    end.value = new QLineEdit(end.panel);
    end.value->setObjectName(endKeys[static_cast<std::size_t>(e)] + (e == 0 ? QStringLiteral(".tailwater") : QStringLiteral(".head")));
    end.value->setToolTip(e == 0 ? tr("建筑物下游水深，自堰顶或闸底起算（低于其时为负）；留空为自由出流")
                                 : tr("闸前水深，自闸底起算；留空时取闸门通过渠道流量所需的水头"));
    end.valueName = new QLabel(e == 0 ? tr("下游水深 hs") : tr("闸前水深 H"), end.panel);
    end.valueName->setBuddy(end.value);
    end.valueUnit = new QLabel(end.panel);
    end.problem = messageLine(end.panel, end.value->objectName() + QStringLiteral("Problem"));
    pg->addWidget(end.valueName, 1, 0);
    pg->addWidget(end.value, 1, 1);
    pg->addWidget(end.valueUnit, 1, 2);
    pg->addWidget(end.problem, 2, 0, 1, 3);
    pg->setColumnStretch(1, 1);
    g->addWidget(end.panel, 1, 0, 1, 3);
    g->setColumnStretch(1, 1);
    undo().bind(end.choice, end.choice->objectName());
    undo().bind(end.value, end.value->objectName());
    return box;
}

// the summary, the drawing and the table of stations
void ProfilePage::buildResults(QWidget* right)
{
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    message_ = messageLine(right, QStringLiteral("message"));
    summary_ = new QLabel(right);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stale_ = messageLine(right, QStringLiteral("stale"));
    rightLayout->addWidget(message_);
    rightLayout->addWidget(stale_);
    // what greys when the inputs no longer give these results
    resultsPanel_ = new QWidget(right);
    auto* panelLayout = new QVBoxLayout(resultsPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(summary_);
    auto* split = new QSplitter(Qt::Vertical, resultsPanel_);
    view_ = new ChartView(split);
    view_->setObjectName(QStringLiteral("profileView"));
    table_ = new QTableView(split);
    table_->setObjectName(QStringLiteral("stations"));
    stations_ = new StationModel(table_);
    table_->setModel(stations_);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setToolTip(tr("各计算断面的水力要素；空白处没有水面线到达"));
    split->addWidget(view_);
    split->addWidget(table_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    panelLayout->addWidget(split, 1);
    rightLayout->addWidget(resultsPanel_, 1);

}

void ProfilePage::bindForUndo()
{
    undo().bind(useChannel_, QStringLiteral("useChannel"));
    for (QComboBox* c : {section_, alpha_, geometry_, unitSystem_, method_}) undo().bind(c, c->objectName());
    connect(&undo(), &UndoBinder::edited, this, [this] { recompute(); });
}

ProfilePage::~ProfilePage() = default;

bool ProfilePage::linked() const
{
    return useChannel_->isChecked();
}

nlohmann::json ProfilePage::channelPageInputs() const
{
    // the window holds the pages side by side; without one (a page alone) there is no 断面计算 page
    const QWidget* top = window();
    const auto* channel = top ? top->findChild<const ChannelPage*>() : nullptr;
    return channel ? channel->save() : nlohmann::json::object();
}

void ProfilePage::updateLabels()
{
    const bool us = linked() ? channelFromJson(channelPageInputs()).units == "us" : unitSystem_->currentIndex() == 1;
    const Units& u = us ? US_UNITS : SI_UNITS;
    const SectionKind kind = kindOf(section_->currentIndex());
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        names_[k]->setText(inputName(k, kind));
        units_[k]->setText(inputUnit(k, kind, u));
        const bool read = !linked() && sectionReads(kind, static_cast<InputField>(k));
        inputs_[k]->setEnabled(read);
        names_[k]->setEnabled(read);
    }
    for (QComboBox* c : {section_, alpha_, geometry_, unitSystem_, method_}) c->setEnabled(!linked());
    for (QLabel* l : reachUnits_) l->setText(qs(u.length));
    updateEnds();
    // a link to the 断面计算 page follows its edits
    if (!connectedToChannel_ && window())
        if (auto* channel = window()->findChild<ChannelPage*>()) {
            connect(&channel->undo(), &UndoBinder::edited, this, [this] {
                if (linked()) recompute();
            });
            connectedToChannel_ = true;
        }
}

bool ProfilePage::channelCase(io::CaseInput& input, std::array<std::string, io::INPUT_COUNT>& texts,
                              std::string& section, std::string& alpha, Model& model, QString& problem)
{
    // the 断面计算 page's channel or this page's own, read by one rule
    const ChannelInputs c = linked() ? channelFromJson(channelPageInputs()) : collect().channel;
    std::size_t shape = 1;  // a trapezoid where the key is none the menu has
    for (std::size_t k = 0; k < io::SECTION_NAMES.size(); ++k)
        if (io::SECTION_NAMES[k] == c.section) shape = k;
    section = std::to_string(shape + 1);
    for (int k = 0; k < io::INPUT_COUNT; ++k) texts[k] = c.values[static_cast<std::size_t>(k)];
    alpha = c.alpha;
    io::ModelOptions options;
    options.geometry = c.geometry;
    options.units = c.units;
    options.method = c.method;
    if (linked()) {
        QStringList parts{tr("渠道取自断面计算页：")};
        const SectionKind kind = kindOf(std::stoi(section) - 1);
        for (int k = 0; k < io::INPUT_COUNT; ++k)
            if (sectionReads(kind, static_cast<InputField>(k)))
                parts << qs(io::INPUT_NAMES[k]) + QStringLiteral(" = ") + QString::fromStdString(texts[k]);
        linkedNote_->setText(parts.join(QStringLiteral("  ")));
    }
    std::string detail;
    if (const ErrorKind e = io::readModel(options, model, detail); e != ErrorKind::None) {
        problem = errorMessage(e, QString::fromStdString(detail));
        return false;
    }
    input.section = section;
    input.alpha = alpha;
    for (int k = 0; k < io::INPUT_COUNT; ++k) input.values[k] = texts[k];
    return true;
}

bool ProfilePage::structureAt(int end) const
{
    return ends_[static_cast<std::size_t>(end)].choice->currentIndex() > 0;
}

StructureInputs& ProfilePage::ensureStructure(int e)
{
    End& end = ends_[static_cast<std::size_t>(e)];
    if (!end.structure) {
        // named as the page's own widgets were when it was built
        const QString names = QStringLiteral("profile.") + (e == 0 ? QStringLiteral("downstream.") : QStringLiteral("upstream."));
        end.structure = new StructureInputs(e == 0 ? std::vector{StructureInputs::Weir, StructureInputs::Gate}
                                                   : std::vector{StructureInputs::Gate},
                                            undo(), names, end.panel);
        end.structure->setKind(StructureInputs::Gate);
        end.panelLayout->addWidget(end.structure, 0, 0, 1, 3);
    }
    return *end.structure;
}

void ProfilePage::updateEnds()
{
    const bool us = linked() ? channelFromJson(channelPageInputs()).units == "us" : unitSystem_->currentIndex() == 1;
    const Units& u = us ? US_UNITS : SI_UNITS;
    for (int e = 0; e < 2; ++e) {
        End& end = ends_[static_cast<std::size_t>(e)];
        const bool on = structureAt(e);
        end.panel->setVisible(on);
        if (on) {
            ensureStructure(e).setKind(e == 0 && end.choice->currentIndex() == 1 ? StructureInputs::Weir
                                                                                 : StructureInputs::Gate);
            end.structure->setUnits(u);
        }
        end.valueUnit->setText(qs(u.length));
        // the depth box of an end a structure holds is not read
        QLineEdit* depth = reach_[e == 0 ? DOWNSTREAM : UPSTREAM];
        depth->setEnabled(!on);
        if (on) markField(depth, {}, reachProblems_[e == 0 ? DOWNSTREAM : UPSTREAM]);
    }
}

void ProfilePage::fail(const QString& message)
{
    message_->setText(message);
    message_->show();
    if (computed_) showStale(resultsPanel_, true, stale_);
    emit statusMessage(message);
}

void ProfilePage::recompute()
{
    updateLabels();
    linkedNote_->setVisible(linked());
    const SectionKind kind = kindOf(section_->currentIndex());
    bool bad = false;
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        if (linked() || !sectionReads(kind, static_cast<InputField>(k))) {
            markField(inputs_[k], {}, problems_[k]);
            continue;
        }
        if (!checkedNumber(inputs_[k], UNREADABLE[k], inputName(k, kind), problems_[k]) && !fieldBlank(inputs_[k])) bad = true;
        if (k == Input::N) noteUnusualRoughness(inputs_[k], problems_[k]);
    }
    const std::array<QString, 4> reachNames{tr("河段长度 L"), tr("断面间距 Δx"), tr("下游控制水深"), tr("上游控制水深")};
    std::array<std::optional<double>, 4> values;
    for (int k = 0; k < 4; ++k) {
        if ((k == DOWNSTREAM && structureAt(0)) || (k == UPSTREAM && structureAt(1))) continue;
        values[k] = checkedNumber(reach_[k], ErrorKind::FieldNotNumber, reachNames[k], reachProblems_[k]);
        if (!values[k] && !fieldBlank(reach_[k])) bad = true;
    }
    std::array<std::optional<double>, 2> endValues;
    for (int e = 0; e < 2; ++e) {
        End& end = ends_[static_cast<std::size_t>(e)];
        if (!structureAt(e)) continue;
        if (!end.structure->readBoxes()) bad = true;
        endValues[e] = checkedNumber(end.value, ErrorKind::FieldNotNumber, end.valueName->text(), end.problem);
        if (!endValues[e] && !fieldBlank(end.value)) bad = true;
    }
    if (bad) {
        if (computed_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(tr("输入有误：请改正标红的输入框；结果仍为上次的计算结果"));
        return;
    }
    if (!inUse()) {
        message_->hide();
        return;
    }
    // the limits the command line sets on its options, in the same order
    for (int k : {LENGTH, STEP})
        if (!values[k]) return fail(errorMessage(ErrorKind::FieldMissing, reachNames[k]));
    if (!values[DOWNSTREAM] && !values[UPSTREAM] && !structureAt(0) && !structureAt(1))
        return fail(errorMessage(ErrorKind::ProfileControlMissing));
    if (!(*values[LENGTH] > 0))
        return fail(errorMessage(ErrorKind::ProfileLengthInvalid, reach_[LENGTH]->text().trimmed()));
    if (!(*values[STEP] > 0)) return fail(errorMessage(ErrorKind::ProfileStepInvalid, reach_[STEP]->text().trimmed()));
    const StationGrid grid(*values[LENGTH], *values[STEP]);
    if (grid.count() > MAX_PROFILE_STATIONS)
        return fail(errorMessage(ErrorKind::ProfileTooManyStations,
                                 grid.count() == UINT64_MAX ? QStringLiteral(">1000000") : QString::number(grid.count())));
    Reach reach;
    reach.length = *values[LENGTH];
    for (int k : {DOWNSTREAM, UPSTREAM}) {
        if (!values[k]) continue;
        if (!(*values[k] > 0))
            return fail(errorMessage(ErrorKind::ProfileControlNotPositive, reach_[k]->text().trimmed()));
        (k == DOWNSTREAM ? reach.downstreamDepth : reach.upstreamDepth) = *values[k];
    }

    auto c = std::make_shared<Computed>();
    io::CaseInput input;
    std::array<std::string, io::INPUT_COUNT> texts;  // held while the library reads them
    std::string section, alpha;
    QString problem;
    if (!channelCase(input, texts, section, alpha, c->model, problem)) return fail(problem);
    io::solveCase(input, c->model, c->result);
    if (!c->result.ok()) return fail(QString::fromStdString(c->result.message(uiLanguage())));
    for (int e = 0; e < 2; ++e) {
        if (!structureAt(e)) continue;
        const StructureInputs::Built built = ends_[static_cast<std::size_t>(e)].structure->build(*c->model.units, false);
        if (!built.structure) return fail(built.problem);
        analysis::StructureControl control;
        control.structure = built.structure;
        const double given = endValues[e].value_or(std::numeric_limits<double>::quiet_NaN());
        (e == 0 ? control.tailwater : control.head) = given;
        (e == 0 ? reach.downstreamControl : reach.upstreamControl) = control;
    }
    // as `velmora-calc profile`: the engine's routines, or the exact geometry the case was solved on
    const SectionProfileInput in = profileInput(c->result.state, reach);
    if (in.error != ErrorKind::None) {
        // a structure that cannot hold the channel's Q is refused with the law's own words
        if (in.failedControl)
            return fail(QString::fromStdString(analysis::controlText(*in.failedControl, uiLanguage(), c->model.units->length)));
        return fail(errorMessage(in.error));
    }
    c->classic.emplace(c->result.state);
    const Section& s = c->result.geometry ? *c->result.geometry : static_cast<const Section&>(*c->classic);
    c->profile = computeProfile(s, in.input);
    const std::string_view unit = c->model.units->length;
    if (!c->profile.ok()) {
        QStringList lines;
        for (const ProfileNote& n : c->profile.notes) lines << QString::fromStdString(noteText(n, uiLanguage(), unit));
        lines << QString::fromStdString(c->profile.errorMessage(uiLanguage(), unit));
        return fail(lines.join(QLatin1Char('\n')));
    }
    c->length = *values[LENGTH];
    c->step = *values[STEP];
    c->grid = grid;
    message_->hide();
    showStale(resultsPanel_, false, stale_);
    computed_ = std::move(c);
    showResults();
    emit statusMessage(tr("已计算"));
}

QString ProfilePage::summaryText(const Computed& c, Language lang) const
{
    std::string s = profileSummary(c.profile, c.grid.count(), lang, c.model.units->length, StationText::AsTyped);
    s.pop_back();  // the label ends where its last line does
    return sentences(QString::fromStdString(s));
}

void ProfilePage::showResults()
{
    const std::shared_ptr<const Computed> c = computed_;
    const QString len = qs(c->model.units->length), vel = qs(c->model.units->velocity);
    summary_->setText(summaryText(*c, uiLanguage()));
    stations_->setHeaders({tr("x (%1)").arg(len), tr("河底 z (%1)").arg(len), tr("水深 h (%1)").arg(len),
                           tr("水位 (%1)").arg(len), tr("流速 V (%1)").arg(vel), tr("弗劳德数 Fr"),
                           tr("断面比能 E (%1)").arg(len), tr("摩阻坡度 Sf"), tr("曲线类型")});
    stations_->show(c);
    ProfileSvgOptions options;
    options.lang = uiLanguage();
    options.lengthUnit = std::string(c->model.units->length);
    const QString hTitle = tr("水深 h"), levelTitle = tr("水位");
    const QSize fixed(options.size.width, options.size.height);
    view_->setSizedSvg(
        [c, options, len, hTitle, levelTitle](QSize size) mutable -> ChartView::Drawn {
            // drawn for the panel, but never so small that its words crowd
            options.size = {std::max(size.width(), 560), std::max(size.height(), 300)};
            try {
                const PlotFrame frame = profileSvgFrame(c->profile, options);
                return {QString::fromStdString(profileSvg(c->profile, options)),
                        [c, frame, len, hTitle, levelTitle](QPointF at) -> QString {
                            if (!frame.inside(at.x(), at.y())) return {};
                            const double x = std::clamp(frame.valueX(at.x()), 0.0, c->length);
                            const ProfilePoint p = c->profile.pointAt(x);
                            QString text = QStringLiteral("x = %1 %2\nz = %3 %2").arg(num(p.x), len, num(p.z));
                            if (p.wet)
                                text += QStringLiteral("\n%1 = %2 %3\n%4 = %5 %3  (%6)")
                                            .arg(hTitle, num(p.h), len, levelTitle, num(p.level), qs(profileClassName(p.kind)));
                            return text;
                        }};
            } catch (const DrawingNotFinite&) {
                return {};
            }
        },
        fixed);
}

StudyProblem ProfilePage::checkInputs(const nlohmann::json& in)
{
    return checkProfile(in);
}

void ProfilePage::load(const nlohmann::json& in)
{
    const ProfileInputs p = profileFromJson(in);
    const auto indexOf = [](const std::string& v, auto names, int fallback) {
        for (std::size_t k = 0; k < names.size(); ++k)
            if (v == names[k]) return static_cast<int>(k);
        return fallback;
    };
    useChannel_->setChecked(p.useChannel);
    channelBoxes().fill(p.channel);
    for (std::size_t k = 0; k < REACH_KEYS.size(); ++k) reach_[k]->setText(QString::fromStdString(p.reach[k]));
    for (std::size_t e = 0; e < ends_.size(); ++e) {
        const ProfileEnd& end = p.ends[e];
        ends_[e].choice->setCurrentIndex(e == 0 ? indexOf(end.kind, std::array<std::string_view, 3>{"depth", "weir", "gate"}, 0)
                                                : indexOf(end.kind, std::array<std::string_view, 2>{"depth", "gate"}, 0));
        ends_[e].value->setText(QString::fromStdString(end.value));
        if (end.structure || ends_[e].structure) ensureStructure(static_cast<int>(e)).load(end.structure.value_or(StructureValues{}));
    }
    updateEnds();
    computed_.reset();
    showStale(resultsPanel_, false, stale_);
    summary_->clear();
    stations_->show(nullptr);
    view_->clear();
    recompute();
}

ChannelBoxes ProfilePage::channelBoxes() const
{
    return {section_, inputs_, alpha_, geometry_, unitSystem_, method_};
}

ProfileInputs ProfilePage::collect() const
{
    ProfileInputs p;
    p.useChannel = useChannel_->isChecked();
    channelBoxes().collect(p.channel);
    for (std::size_t k = 0; k < REACH_KEYS.size(); ++k) p.reach[k] = reach_[k]->text().toStdString();
    for (std::size_t e = 0; e < ends_.size(); ++e) {
        if (!structureAt(static_cast<int>(e))) continue;
        ProfileEnd& end = p.ends[e];
        end.kind = e == 0 && ends_[e].choice->currentIndex() == 1 ? "weir" : "gate";
        end.value = ends_[e].value->text().toStdString();
        end.structure = ends_[e].structure->collect();
    }
    return p;
}

nlohmann::json ProfilePage::save() const
{
    return profileToJson(collect());
}

bool ProfilePage::inUse() const
{
    // the reach's own boxes say whether a profile is wanted; the channel alone is the 断面计算 page's business
    for (const QLineEdit* box : reach_)
        if (!fieldBlank(box)) return true;
    for (int e = 0; e < 2; ++e)
        if (structureAt(e) && ends_[static_cast<std::size_t>(e)].structure->anyGiven()) return true;
    if (linked()) return false;
    for (const QLineEdit* box : inputs_)
        if (!fieldBlank(box)) return true;
    return false;
}

void ProfilePage::writeReport(ReportBuilder& report) const
{
    const Language lang = report.language();
    report.heading(tr("水面曲线"));
    report.basis(tr("Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：第 9、10 章渐变流水面曲线"));
    report.basis(tr("武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：棱柱形渠道恒定渐变流水面曲线"));
    report.assumption(tr("水面曲线段的水流为恒定渐变流，渠道为棱柱形，沿程摩阻坡度按同水深的均匀流曼宁公式计算。"));
    report.subheading(tr("输入"));
    QList<QPair<QString, QString>> inputs;
    const std::shared_ptr<const Computed> c = computed_;
    const QString len = c ? qs(c->model.units->length) : reachUnits_[0]->text();
    if (linked()) {
        inputs << qMakePair(tr("渠道"), linkedNote_->text());
    } else {
        // the channel as the study keeps it
        const ChannelInputs ch = collect().channel;
        const auto at = [](const std::string& key, auto keys) {
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (key == keys[k]) return static_cast<int>(k);
            return 0;
        };
        const int section = at(ch.section, io::SECTION_NAMES);
        const SectionKind kind = kindOf(section);
        const Units& u = ch.units == "us" ? US_UNITS : SI_UNITS;
        inputs << qMakePair(tr("断面形式"), sectionNames().value(section));
        for (int k = 0; k < io::INPUT_COUNT; ++k)
            if (sectionReads(kind, static_cast<InputField>(k))) {
                const QString unit = inputUnit(k, kind, u);
                inputs << qMakePair(inputName(k, kind), QString::fromStdString(ch.values[static_cast<std::size_t>(k)]).trimmed() +
                                                            (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
            }
        inputs << qMakePair(tr("动能修正系数 α"), QString::fromStdString(ch.alpha))
               << qMakePair(tr("几何"), geometryNames().value(ch.geometry == "exact" ? 1 : 0))
               << qMakePair(tr("单位"), unitNames().value(ch.units == "us" ? 1 : 0))
               << qMakePair(tr("方法"), methodNames().value(ch.method == "converged" ? 1 : 0));
    }
    const std::array<QString, 4> reachNames{tr("河段长度 L"), tr("断面间距 Δx"), tr("下游控制水深"), tr("上游控制水深")};
    for (int k = 0; k < 4; ++k) {
        const int end = k == DOWNSTREAM ? 0 : k == UPSTREAM ? 1 : -1;
        if (end >= 0 && structureAt(end)) {
            const End& e = ends_[static_cast<std::size_t>(end)];
            for (const auto& [name, value] : e.structure->reportRows())
                inputs << qMakePair(reachNames[k] + QStringLiteral(" · ") + name, value);
            if (!fieldBlank(e.value)) inputs << qMakePair(e.valueName->text(), e.value->text().trimmed() + QLatin1Char(' ') + len);
            continue;
        }
        inputs << qMakePair(reachNames[k], fieldBlank(reach_[k]) ? QStringLiteral("—") : reach_[k]->text().trimmed() + QLatin1Char(' ') + len);
    }
    report.keyValues(inputs);

    report.subheading(tr("计算方法"));
    report.paragraph(tr("棱柱形渠道恒定渐变流的水面曲线由微分方程 dh/dx = (i − Sf)/(1 − Fr²) 求得，其中 Sf = Q²/K² 为摩阻坡度，"
                        "K 为流量模数，Fr² = αQ²B/(gA³)。桩号 x 自上游端（x = 0）向下游端（x = L）计，河底高程 z = i·(L − x)。"
                        "缓流由下游控制水深向上游推算，急流由上游控制水深向下游推算，均以自适应步长的龙格-库塔法（Dormand-Prince）积分；"
                        "两者同时存在时，在二者动量函数 M = Q²/(gA) + A·ȳ 相等处发生水跃，水跃长度按 6.1 y2 估计。"
                        "水面曲线类型（M1、M2、S2 等）按底坡类型及水深与正常水深、临界水深的关系确定。"));

    report.subheading(tr("结果"));
    if (!c) {
        report.paragraph(message_->isVisible() ? message_->text() : tr("输入不完整，没有计算结果。"));
        return;
    }
    for (const QString& line : summaryText(*c, lang).split(QLatin1Char('\n'))) report.paragraph(line);
    const QString vel = qs(c->model.units->velocity);
    const QStringList header{tr("x (%1)").arg(len), tr("河底 z (%1)").arg(len), tr("水深 h (%1)").arg(len),
                             tr("水位 (%1)").arg(len), tr("流速 V (%1)").arg(vel), tr("弗劳德数 Fr"),
                             tr("断面比能 E (%1)").arg(len), tr("摩阻坡度 Sf"), tr("曲线类型")};
    QList<QStringList> rows;
    const std::uint64_t n = c->grid.count();
    const std::uint64_t every = n <= REPORT_ROWS ? 1 : (n + REPORT_ROWS - 1) / REPORT_ROWS;
    for (std::uint64_t k = 0; k < n; k += every) rows << stationRow(c->profile.pointAt(c->grid.x(k)));
    if ((n - 1) % every != 0) rows << stationRow(c->profile.pointAt(c->grid.x(n - 1)));
    if (every > 1) report.paragraph(tr("下表每隔 %1 个计算断面列出一个，并列出下游端。").arg(every));
    report.table(header, rows);
    ProfileSvgOptions options;
    options.lang = lang;
    options.lengthUnit = std::string(c->model.units->length);
    options.size = {ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT};
    try {
        report.drawing(QString::fromStdString(profileSvg(c->profile, options)),
                       tr("水面曲线纵剖面：河底、水面、正常水深线与临界水深线、水跃"));
    } catch (const DrawingNotFinite&) {
    }
}

}  // namespace velmora::workbench
