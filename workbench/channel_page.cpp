#include "workbench/channel_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "render/chart.h"
#include "workbench/channel_boxes.h"
#include "workbench/chart_view.h"
#include "workbench/fields.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "workbench/language.h"
#include "workbench/report.h"
#include "engine/section_limits.h"
#include "analysis/sections/series_note.h"
#include "analysis/core/number_text.h"
#include "analysis/text/flow_text.h"
#include "render/svg.h"
#include "engine/text_number.h"

namespace velmora::workbench {
namespace {

using io::Input;

constexpr std::array<const char*, 3> ALPHAS{"1.0", "1.05", "1.1"};
constexpr std::array<const char*, 4> UNKNOWN_KEYS{"Q", "i", "n", "F"};
constexpr std::array<Unknown, 4> UNKNOWNS{Unknown::Discharge, Unknown::Slope, Unknown::Roughness,
                                          Unknown::SectionParameter};
constexpr std::array<Input, 4> UNKNOWN_INPUTS{Input::Q, Input::I, Input::N, Input::F};
constexpr std::array<Quantity, 4> UNKNOWN_QUANTITIES{Quantity::Discharge, Quantity::Slope, Quantity::Roughness,
                                                     Quantity::Length};
constexpr std::array<ErrorKind, io::INPUT_COUNT> UNREADABLE{
    ErrorKind::UnreadableDischarge, ErrorKind::UnreadableRoughness, ErrorKind::UnreadableSectionParameter,
    ErrorKind::UnreadableSlope,     ErrorKind::UnreadableSideSlope, ErrorKind::UnreadableArcAngle};

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QString number(double v)
{
    return qs(fourDecimalsOrOutOfRange(v, uiLanguage()));
}

SectionKind kindOf(int index)
{
    return static_cast<SectionKind>(index + 1);
}

}  // namespace

QString ChannelPage::pageTitle()
{
    return tr("断面计算");
}

QString ChannelPage::inputName(int input) const
{
    const SectionKind kind = kindOf(section_->currentIndex());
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

QString ChannelPage::inputUnit(int input, const Units& u) const
{
    switch (input) {
    case Input::Q: return qs(u.dischargeSet);
    case Input::F: return kindOf(section_->currentIndex()) == SectionKind::Parabola ? qs(u.inverseLengthSet) : qs(u.length);
    case Input::THETA0: return QStringLiteral("°");
    default: return {};
    }
}

ChannelPage::ChannelPage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(buildChannelInputs(left));
    leftLayout->addWidget(buildModelChoices(left));
    leftLayout->addWidget(buildInverse(left));
    leftLayout->addStretch(1);
    auto* right = new QWidget(this);
    buildResults(right);
    outer->addWidget(left);
    outer->addWidget(right, 1);
    left->setMaximumWidth(380);

    bindForUndo();
    updateLabels();
}

// the channel: its shape and the six boxes
QWidget* ChannelPage::buildChannelInputs(QWidget* left)
{
    auto* channelBox = new QGroupBox(tr("渠道"), left);
    auto* grid = new QGridLayout(channelBox);
    section_ = new QComboBox(channelBox);
    section_->setObjectName(QStringLiteral("section"));
    section_->addItems({tr("矩形"), tr("梯形"), tr("三角形"), tr("抛物线形"), tr("U形"), tr("圆形")});
    section_->setCurrentIndex(1);
    section_->setToolTip(tr("断面形式"));
    auto* sectionLabel = new QLabel(tr("断面形式(&S)"), channelBox);
    sectionLabel->setBuddy(section_);
    grid->addWidget(sectionLabel, 0, 0);
    grid->addWidget(section_, 0, 1, 1, 2);
    const std::array<QString, io::INPUT_COUNT> tips{
        tr("流量，设计流量"), tr("曼宁糙率系数"), tr("断面参数：底宽、抛物线系数或半径"), tr("渠道底坡（纵坡）"),
        tr("边坡系数 m（水平:竖直）"), tr("U形断面底部圆弧的圆心角，度")};
    int row = 1;
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        inputs_[k] = new QLineEdit(channelBox);
        inputs_[k]->setObjectName(QString::fromLatin1(io::INPUT_NAMES[k].data(), static_cast<int>(io::INPUT_NAMES[k].size())));
        inputs_[k]->setToolTip(tips[k]);
        names_[k] = new QLabel(channelBox);
        names_[k]->setBuddy(inputs_[k]);
        units_[k] = new QLabel(channelBox);
        problems_[k] = messageLine(channelBox, inputs_[k]->objectName() + QStringLiteral("Problem"));
        grid->addWidget(names_[k], row, 0);
        grid->addWidget(inputs_[k], row, 1);
        grid->addWidget(units_[k], row, 2);
        grid->addWidget(problems_[k], row + 1, 0, 1, 3);
        row += 2;
        undo().bind(inputs_[k], QString::fromLatin1(io::INPUT_NAMES[k].data(), static_cast<int>(io::INPUT_NAMES[k].size())));
    }
    alpha_ = new QComboBox(channelBox);
    alpha_->setObjectName(QStringLiteral("alpha"));
    for (const char* a : ALPHAS) alpha_->addItem(QString::fromLatin1(a));
    alpha_->setCurrentIndex(1);  // the calculator's own default
    alpha_->setToolTip(tr("动能修正系数 α"));
    grid->addWidget(new QLabel(tr("动能修正系数 α"), channelBox), row, 0);
    grid->addWidget(alpha_, row, 1);
    return channelBox;
}

// how it is computed
QWidget* ChannelPage::buildModelChoices(QWidget* left)
{
    auto* modelBox = new QGroupBox(tr("计算方式"), left);
    auto* form = new QFormLayout(modelBox);
    geometry_ = new QComboBox(modelBox);
    geometry_->setObjectName(QStringLiteral("geometry"));
    geometry_->addItems({tr("经典公式"), tr("精确几何")});
    geometry_->setToolTip(tr("经典公式：计算器原有的断面公式；精确几何：抛物线弧长与圆周率取精确值"));
    unitSystem_ = new QComboBox(modelBox);
    unitSystem_->setObjectName(QStringLiteral("units"));
    unitSystem_->addItems({tr("国际单位 (SI)"), tr("英制单位 (US)")});
    unitSystem_->setToolTip(tr("单位制：米、立方米每秒，或英尺、立方英尺每秒"));
    method_ = new QComboBox(modelBox);
    method_->setObjectName(QStringLiteral("method"));
    method_->addItems({tr("经典迭代"), tr("收敛求解")});
    method_->setToolTip(tr("经典迭代：计算器的迭代步骤；收敛求解：把水深求到方程的根"));
    form->addRow(tr("几何(&G)"), geometry_);
    form->addRow(tr("单位(&U)"), unitSystem_);
    form->addRow(tr("方法(&M)"), method_);
    return modelBox;
}

// the other way round: an unknown from a given normal depth
QWidget* ChannelPage::buildInverse(QWidget* left)
{
    auto* inverseBox = new QGroupBox(tr("由正常水深反算"), left);
    auto* inverseForm = new QFormLayout(inverseBox);
    unknown_ = new QComboBox(inverseBox);
    unknown_->setObjectName(QStringLiteral("unknown"));
    unknown_->addItems({tr("流量 Q"), tr("底坡 i"), tr("糙率 n"), tr("断面参数 F")});
    unknown_->setToolTip(tr("要反算的量：其余输入不变，使正常水深等于给定水深"));
    depth_ = new QLineEdit(inverseBox);
    depth_->setObjectName(QStringLiteral("depth"));
    depth_->setToolTip(tr("给定的正常水深；留空则不反算"));
    depthProblem_ = messageLine(inverseBox, QStringLiteral("depthProblem"));
    solvedValue_ = new QLabel(inverseBox);
    solvedValue_->setObjectName(QStringLiteral("solvedValue"));
    solvedValue_->setWordWrap(true);
    solvedValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inverseForm->addRow(tr("反算(&X)"), unknown_);
    inverseForm->addRow(tr("正常水深(&D)"), depth_);
    inverseForm->addRow(depthProblem_);
    inverseForm->addRow(solvedValue_);
    return inverseBox;
}

// the results grid, the messages and the drawings
void ChannelPage::buildResults(QWidget* right)
{
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* resultsBox = new QGroupBox(tr("结果"), right);
    auto* resultsGrid = new QGridLayout(resultsBox);
    values_ = addResultRows(resultsGrid,
                            {{"hk", tr("临界水深 hk")}, {"ik", tr("临界底坡 ik")}, {"h0", tr("正常水深 h0")},
                             {"V0", tr("正常水深处流速 V")}, {"Fr0", tr("正常水深处弗劳德数 Fr")},
                             {"E0", tr("正常水深处断面比能 E")}, {"Vk", tr("临界水深处流速 Vk")},
                             {"Ek", tr("临界水深处断面比能 Ek")}, {"slope", tr("底坡类型")}, {"regime", tr("正常水深处流态")}},
                            5, 120);
    note_ = new QLabel(resultsBox);
    note_->setObjectName(QStringLiteral("seriesNote"));
    note_->setWordWrap(true);
    note_->hide();
    resultsGrid->addWidget(note_, 5, 0, 1, 4);
    message_ = messageLine(right, QStringLiteral("message"));
    stale_ = messageLine(right, QStringLiteral("stale"));
    rightLayout->addWidget(message_);
    rightLayout->addWidget(stale_);
    // what greys when the inputs no longer give these results
    resultsPanel_ = new QWidget(right);
    auto* panelLayout = new QVBoxLayout(resultsPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(resultsBox);
    rightLayout->addWidget(resultsPanel_, 1);

    auto* drawings = new QSplitter(Qt::Horizontal, right);
    sectionView_ = new ChartView(drawings);
    sectionView_->setObjectName(QStringLiteral("sectionView"));
    energyView_ = new ChartView(drawings);
    energyView_->setObjectName(QStringLiteral("energyView"));
    drawings->addWidget(sectionView_);
    drawings->addWidget(energyView_);
    panelLayout->addWidget(drawings, 1);
}

// every input recorded for undo, and a recomputation on each edit
void ChannelPage::bindForUndo()
{
    for (QComboBox* c : {section_, alpha_, geometry_, unitSystem_, method_, unknown_}) undo().bind(c, c->objectName());
    undo().bind(depth_, QStringLiteral("depth"));
    connect(&undo(), &UndoBinder::edited, this, [this] { recompute(); });
}


void ChannelPage::updateLabels()
{
    const Units& u = *currentModel().units;
    const SectionKind kind = kindOf(section_->currentIndex());
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        names_[k]->setText(inputName(k));
        units_[k]->setText(inputUnit(k, u));
        const bool read = sectionReads(kind, static_cast<InputField>(k));
        inputs_[k]->setEnabled(read);
        names_[k]->setEnabled(read);
    }
    // the section's own parameter, named as its box is (b, p or r), in the inverse's choice and result
    unknown_->setItemText(3, inputName(Input::F));
}

Model ChannelPage::currentModel() const
{
    Model m;
    m.geometry = geometry_->currentIndex() == 1 ? Geometry::Exact : Geometry::Classic;
    m.method = method_->currentIndex() == 1 ? Method::Converged : Method::Classic;
    m.units = unitSystem_->currentIndex() == 1 ? &US_UNITS : &SI_UNITS;
    m.g = m.units->gravity;
    return m;
}

void ChannelPage::recompute()
{
    updateLabels();
    const SectionKind kind = kindOf(section_->currentIndex());
    bool bad = false;
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        if (!sectionReads(kind, static_cast<InputField>(k))) {
            markField(inputs_[k], {}, problems_[k]);
            continue;
        }
        if (!checkedNumber(inputs_[k], UNREADABLE[k], inputName(k), problems_[k]) && !fieldBlank(inputs_[k])) bad = true;
    }
    if (!checkedNumber(depth_, ErrorKind::UnreadableDepth, tr("正常水深"), depthProblem_) && !fieldBlank(depth_)) bad = true;
    if (sectionReads(kind, InputField::N)) noteUnusualRoughness(inputs_[Input::N], problems_[Input::N]);
    if (bad) {
        if (results_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(tr("输入有误：请改正标红的输入框；结果仍为上次的计算结果"));
        return;
    }
    if (!inUse()) {
        message_->hide();
        return;
    }

    // the texts the library reads, held here while it reads them
    std::array<std::string, io::INPUT_COUNT> texts;
    for (int k = 0; k < io::INPUT_COUNT; ++k) texts[k] = inputs_[k]->text().toStdString();
    const std::string sectionCode = std::to_string(section_->currentIndex() + 1);
    const std::string alpha = ALPHAS[static_cast<std::size_t>(std::max(0, alpha_->currentIndex()))];
    io::CaseInput input;
    input.section = sectionCode;
    input.alpha = alpha;
    for (int k = 0; k < io::INPUT_COUNT; ++k) input.values[k] = texts[k];

    Results r;
    r.model = currentModel();
    io::solveCase(input, r.model, r.result);
    if (!r.result.ok()) {
        message_->setText(QString::fromStdString(r.result.message(uiLanguage())));
        message_->show();
        if (results_) showStale(resultsPanel_, true, stale_);
        emit statusMessage(message_->text());
        return;
    }
    const CalcState& s = r.result.state;
    const CaseFlow flow = caseFlow(s, r.result.geometry.get());
    r.slope = flow.slope;
    r.hasNormal = flow.hasNormal;
    r.normal = flow.normal;
    r.normalRegime = flow.normalRegime;
    r.critical = flow.critical;
    if (!r.result.geometry)
        if (const auto note = seriesNote(s))
            r.note = QString::fromStdString(seriesNoteText(*note, uiLanguage(), r.model.units->length));
    solveFor(r, input);
    message_->hide();
    showStale(resultsPanel_, false, stale_);
    results_ = std::move(r);
    showResults();
    emit statusMessage(tr("已计算"));
}

void ChannelPage::solveFor(Results& r, const io::CaseInput& base)
{
    r.solved.reset();
    const std::optional<double> depth = fieldNumber(depth_);
    if (!depth) return;
    const int u = std::max(0, unknown_->currentIndex());
    io::CaseInput input = base;
    input.values[UNKNOWN_INPUTS[static_cast<std::size_t>(u)]] = {};  // the unknown's own box is not read
    r.solved = io::solveForCase(input, r.model, UNKNOWNS[static_cast<std::size_t>(u)], *depth, r.solvedCase);
}

void ChannelPage::showResults()
{
    const Results& r = *results_;
    const Units& u = *r.model.units;
    const QString len = qs(u.length), vel = qs(u.velocity);
    const Language lang = uiLanguage();
    values_[QStringLiteral("hk")]->setText(qs(r.result.texts.hk) + QLatin1Char(' ') + len);
    values_[QStringLiteral("ik")]->setText(quantity(Quantity::Slope, r.result.state.ik));
    values_[QStringLiteral("h0")]->setText(r.hasNormal ? qs(r.result.texts.h0) + QLatin1Char(' ') + len : QStringLiteral("—"));
    values_[QStringLiteral("V0")]->setText(r.hasNormal ? number(r.normal.V) + QLatin1Char(' ') + vel : QStringLiteral("—"));
    values_[QStringLiteral("Fr0")]->setText(r.hasNormal ? number(r.normal.Fr) : QStringLiteral("—"));
    values_[QStringLiteral("E0")]->setText(r.hasNormal ? number(r.normal.E) + QLatin1Char(' ') + len : QStringLiteral("—"));
    values_[QStringLiteral("Vk")]->setText(number(r.critical.V) + QLatin1Char(' ') + vel);
    values_[QStringLiteral("Ek")]->setText(number(r.critical.E) + QLatin1Char(' ') + len);
    values_[QStringLiteral("slope")]->setText(qs(regimeName(r.slope, lang)));
    values_[QStringLiteral("regime")]->setText(r.hasNormal ? qs(regimeName(r.normalRegime, lang)) : QStringLiteral("—"));
    note_->setText(r.note);
    note_->setVisible(!r.note.isEmpty());

    if (fieldBlank(depth_)) {
        solvedValue_->clear();
    } else if (r.solved) {
        const int k = std::max(0, unknown_->currentIndex());
        const QString unit = inputUnit(UNKNOWN_INPUTS[static_cast<std::size_t>(k)], u);
        solvedValue_->setText(unknown_->currentText() + QStringLiteral(" = ") +
                              quantity(UNKNOWN_QUANTITIES[static_cast<std::size_t>(k)], *r.solved, unit.toStdString()));
    } else {
        solvedValue_->setText(QString::fromStdString(r.solvedCase.message(lang)));
    }

    const CalcState state = r.result.state;
    const Units* units = r.model.units;
    const QString unit = len;
    sectionView_->setSizedSvg(
        [state, units, unit](QSize size) -> ChartView::Drawn {
            try {
                const SvgSize at{size.width(), size.height()};
                const SectionFrame frame = sectionFrame(state, at);
                return {QString::fromStdString(sectionSvg(state, at, *units)), [frame, unit](QPointF p) {
                            const double x = (p.x() - frame.originX) / frame.scale, y = (frame.originY - p.y()) / frame.scale;
                            return QStringLiteral("x = %1 %3\ny = %2 %3").arg(quantity(Quantity::Length, x), quantity(Quantity::Length, y), unit);
                        }};
            } catch (const DrawingNotFinite&) {
                return {};
            }
        },
        QSize(SvgSize{}.width, SvgSize{}.height));
    drawEnergy(r);
}

void ChannelPage::drawEnergy(const Results& r)
{
    const CalcState& s = r.result.state;
    const Units& u = *r.model.units;
    Chart chart;
    chart.title = tr("断面比能曲线").toStdString();
    chart.xTitle = axisTitle(tr("断面比能 E").toStdString(), u.length);
    chart.yTitle = axisTitle(tr("水深 h").toStdString(), u.length);
    ChartSeries curve;
    curve.name = tr("E(h)").toStdString();
    const double top = std::max(s.hk, r.hasNormal ? s.h0 : 0.0) * 2.2;
    const double bottom = s.hk * 0.35;
    constexpr int STEPS = 120;
    for (int k = 0; k <= STEPS; ++k) {
        const double h = bottom + (top - bottom) * k / STEPS;
        if (flowProblem(s, r.model, h) != ErrorKind::None) continue;
        const FlowState f = flowUnderModel(s, r.model, h);
        if (std::isfinite(f.E) && std::isfinite(h)) curve.points.push_back({f.E, h});
    }
    if (curve.points.size() < 2) {
        energyView_->clear();
        return;
    }
    // the window fits the curve near its nose: far up the thin branch E grows without bound
    chart.series.push_back(curve);
    ChartSeries levels;
    levels.line = false;
    levels.markers = true;
    levels.colour = "#c0392b";
    levels.points.push_back({r.critical.E, s.hk});
    levels.labels.push_back("hk");
    if (r.hasNormal) {
        levels.points.push_back({r.normal.E, s.h0});
        levels.labels.push_back("h0");
    }
    chart.series.push_back(levels);
    double emax = 0;
    for (const ChartPoint& p : chart.series[1].points) emax = std::max(emax, p.x);
    ChartWindow w = chartWindow(chart);
    w.xmin = 0;
    w.xmax = std::min(w.xmax, std::max(emax, top) * 1.6);
    w.ymin = 0;
    chart.window = w;
    energyView_->setChart(chart);
}

StudyProblem ChannelPage::checkInputs(const nlohmann::json& in)
{
    return checkChannel(in);
}

void ChannelPage::load(const nlohmann::json& in)
{
    const ChannelInputs c = channelFromJson(in);
    channelBoxes().fill(c);
    const auto unknown = std::find(UNKNOWN_KEYS.begin(), UNKNOWN_KEYS.end(), c.solveFor);
    unknown_->setCurrentIndex(unknown == UNKNOWN_KEYS.end() ? 0 : static_cast<int>(unknown - UNKNOWN_KEYS.begin()));
    depth_->setText(QString::fromStdString(c.depth));
    results_.reset();
    showStale(resultsPanel_, false, stale_);
    for (QLabel* v : values_) v->clear();
    solvedValue_->clear();
    note_->hide();
    sectionView_->clear();
    energyView_->clear();
    recompute();
}

ChannelBoxes ChannelPage::channelBoxes() const
{
    return {section_, inputs_, alpha_, geometry_, unitSystem_, method_};
}

ChannelInputs ChannelPage::collect() const
{
    ChannelInputs c;
    channelBoxes().collect(c);
    c.solveFor = UNKNOWN_KEYS[static_cast<std::size_t>(std::max(0, unknown_->currentIndex()))];
    c.depth = depth_->text().toStdString();
    return c;
}

nlohmann::json ChannelPage::save() const
{
    nlohmann::json out = nlohmann::json::object();
    channelToJson(collect(), out);
    return out;
}

bool ChannelPage::inUse() const
{
    for (const QLineEdit* box : inputs_)
        if (!fieldBlank(box)) return true;
    return !fieldBlank(depth_);
}

void ChannelPage::writeReport(ReportBuilder& report) const
{
    const bool zh = report.language() == Language::Chinese;
    const Model m = currentModel();
    const Units& u = *m.units;
    const SectionKind kind = kindOf(section_->currentIndex());
    report.heading(tr("断面计算"));

    report.subheading(tr("输入"));
    QList<QPair<QString, QString>> inputs{{tr("断面形式"), section_->currentText()}};
    for (int k = 0; k < io::INPUT_COUNT; ++k) {
        if (!sectionReads(kind, static_cast<InputField>(k))) continue;
        const QString unit = inputUnit(k, u);
        inputs << qMakePair(inputName(k), inputs_[k]->text().trimmed() + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
    }
    inputs << qMakePair(tr("动能修正系数 α"), alpha_->currentText()) << qMakePair(tr("几何"), geometry_->currentText())
           << qMakePair(tr("单位"), unitSystem_->currentText()) << qMakePair(tr("方法"), method_->currentText())
           << qMakePair(tr("重力加速度 g"), typedQuantity(Quantity::Length, m.g, u.gravityUnit));
    report.keyValues(inputs);

    report.basis(tr("GB 50288—2018《灌溉与排水工程设计标准》：渠道均匀流水力计算、渠道超高与不冲不淤流速"));
    report.basis(tr("武汉大学水利水电学院. 水力计算手册（第二版）. 中国水利水电出版社, 2006：明渠均匀流、临界水深"));
    report.basis(tr("Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：曼宁公式与临界流"));
    report.assumption(tr("渠道水流为恒定均匀流，底坡、断面形状、尺寸与糙率沿程不变。"));
    report.assumption(tr("水流阻力按曼宁公式计算，糙率 n 沿湿周不变。"));
    report.assumption(tr("重力加速度 g = %1 %2（%3）。")
                          .arg(typedQuantity(Quantity::Length, m.g), unitText(u.gravityUnit), m.g == u.gravity ? tr("单位制默认值") : tr("研究中给定")));

    report.subheading(tr("计算方法"));
    const QString k = m.units->system == UnitSystem::US ? QStringLiteral("1.486") : QStringLiteral("1");
    report.paragraph(tr("正常水深 h0 是均匀流的水深，由曼宁公式求得（R = A/χ 为水力半径，χ 为湿周，C 为谢才系数，"
                        "国际单位制中 k = 1，英制单位中 k = 1.486）："));
    report.formula(QStringLiteral("<i>Q</i> = <i>A</i><i>C</i>(<i>R</i><i>i</i>)<sup>1/2</sup> = "
                                  "(<i>k</i>/<i>n</i>)<i>A</i><i>R</i><sup>2/3</sup><i>i</i><sup>1/2</sup>，　"
                                  "<i>C</i> = (<i>k</i>/<i>n</i>)<i>R</i><sup>1/6</sup>，　<i>R</i> = <i>A</i>/<i>χ</i>"));
    report.paragraph(tr("临界水深 hk 是断面比能最小时的水深，满足（A 为过水断面面积，B 为水面宽度）："));
    report.formula(QStringLiteral("<i>α</i><i>Q</i><sup>2</sup><i>B</i><sub>k</sub> / (<i>g</i><i>A</i><sub>k</sub><sup>3</sup>) = 1"));
    report.paragraph(tr("临界底坡 ik = Q²/K(hk)²，K 为临界水深处的流量模数；i < ik 为缓坡，i > ik 为陡坡。"
                        "流速 V = Q/A，弗劳德数 Fr = (αQ²B/(gA³))^(1/2)，断面比能 E = h + αV²/(2g)："));
    report.formula(QStringLiteral("<i>V</i> = <i>Q</i>/<i>A</i>，　<i>Fr</i> = (<i>α</i><i>Q</i><sup>2</sup><i>B</i>/(<i>g</i><i>A</i><sup>3</sup>))<sup>1/2</sup>，　"
                                  "<i>E</i> = <i>h</i> + <i>α</i><i>V</i><sup>2</sup>/(2<i>g</i>)"));
    report.paragraph(m.geometry == Geometry::Exact
                         ? tr("几何：精确几何，抛物线湿周取精确弧长，圆周率取精确值。")
                         : tr("几何：经典公式：各断面的面积、湿周与水面宽按其闭合公式计算，抛物线断面的湿周用级数展开的前几项近似。"));
    report.paragraph(m.method == Method::Converged ? tr("方法：收敛求解，水深求到方程的根（相对误差优于 1e-13）。")
                                                   : tr("方法：经典迭代：临界水深用牛顿法、正常水深用割线法逐步逼近，"
                                                        "相邻两次水深之差小于 1e-5 m 时停止，水深精度约 1e-5 m。"));
    (void)k;

    report.subheading(tr("结果"));
    if (!results_) {
        report.paragraph(message_->isVisible() ? message_->text() : tr("输入不完整，没有计算结果。"));
    } else {
        const Results& r = *results_;
        const Language lang = report.language();
        const QString len = qs(u.length), vel = qs(u.velocity);
        QList<QPair<QString, QString>> rows{{tr("临界水深 hk"), qs(r.result.texts.hk) + QLatin1Char(' ') + len},
                                            {tr("临界底坡 ik"), quantity(Quantity::Slope, r.result.state.ik)}};
        if (r.hasNormal) rows << qMakePair(tr("正常水深 h0"), qs(r.result.texts.h0) + QLatin1Char(' ') + len);
        report.keyValues(rows);
        QStringList header{tr("水深"), tr("流速 V (%1)").arg(vel), tr("弗劳德数 Fr"), tr("断面比能 E (%1)").arg(len),
                           tr("流态")};
        QList<QStringList> table;
        if (r.hasNormal)
            table << QStringList{tr("正常水深 h0"), number(r.normal.V), number(r.normal.Fr), number(r.normal.E),
                                 qs(regimeName(r.normalRegime, lang))};
        table << QStringList{tr("临界水深 hk"), number(r.critical.V), number(r.critical.Fr), number(r.critical.E),
                             qs(regimeName(FlowRegime::Critical, lang))};
        report.table(header, table, tr("正常水深与临界水深处的水力要素"));
        report.paragraph(tr("底坡类型：%1。").arg(qs(regimeName(r.slope, lang))));
        // the formulas once more with the values put in, as a reviewer checks them by hand
        const CalcState& st = r.result.state;
        // each value put in as its kind is written everywhere else
        const auto v = [](double x, Quantity kind = Quantity::Length) { return quantity(kind, x); };
        const auto typed = [](double x, Quantity kind = Quantity::Length) { return typedQuantity(kind, x); };
        if (r.hasNormal) {
            const FlowState& f = r.normal;
            const double kk = m.units->system == UnitSystem::US ? 1.486 : 1.0;
            const double C = kk / st.n * std::pow(f.R, 1.0 / 6.0);
            report.paragraph(tr("正常水深 h0 = %1 %2 处：").arg(qs(r.result.texts.h0), len));
            report.richLine(QStringLiteral("<i>A</i> = %1 %2<sup>2</sup>，　<i>χ</i> = %3 %2，　<i>R</i> = <i>A</i>/<i>χ</i> = %1/%3 = %4 %2")
                                .arg(v(f.A, Quantity::Area), len, v(f.chi), v(f.R)));
            report.richLine(QStringLiteral("<i>C</i> = (%1/%2)×%3<sup>1/6</sup> = %4 %5<sup>1/2</sup>/s")
                                .arg(typed(kk, Quantity::Ratio), typed(st.n, Quantity::Roughness), v(f.R), v(C, Quantity::Ratio), len));
            report.richLine(QStringLiteral("<i>Q</i> = <i>A</i><i>C</i>(<i>R</i><i>i</i>)<sup>1/2</sup> = %1×%2×(%3×%4)<sup>1/2</sup> = %5 %6")
                                .arg(v(f.A, Quantity::Area), v(C, Quantity::Ratio), v(f.R), typed(st.i, Quantity::Slope),
                                     v(f.A * C * std::sqrt(f.R * st.i), Quantity::Discharge), unitText(u.discharge)));
            report.richLine(QStringLiteral("<i>V</i> = <i>Q</i>/<i>A</i> = %1/%2 = %3 %4")
                                .arg(typed(st.Q, Quantity::Discharge), v(f.A, Quantity::Area), v(f.V, Quantity::Velocity), vel));
            report.summary(tr("断面计算"), tr("正常水深 h0"), qs(r.result.texts.h0) + QLatin1Char(' ') + len);
            report.summary(tr("断面计算"), tr("正常水深处流速 V"), number(f.V) + QLatin1Char(' ') + vel);
            const ProjectInfo& project = report.project();
            if (const auto fb = strictNumber(project.freeboard); fb) {
                if (const auto depth = strictNumber(project.bankDepth); depth)
                    report.check(tr("断面计算：渠深 %1 %2，正常水深 %3 %2，超高 %4 %2").arg(typed(*depth), len, qs(r.result.texts.h0), number(*depth - f.h)),
                                 tr("超高 ≥ %1 %2").arg(typed(*fb), len), *depth - f.h >= *fb);
                else
                    report.check(tr("断面计算：超高"), tr("超高 ≥ %1 %2（研究中未给渠深）").arg(typed(*fb), len), std::nullopt);
            }
            if (const auto vmax = strictNumber(project.maxVelocity))
                report.check(tr("断面计算：正常水深处流速 %1 %2").arg(number(f.V), vel), tr("不冲流速 ≤ %1 %2").arg(typed(*vmax, Quantity::Velocity), vel), f.V <= *vmax);
            if (const auto vmin = strictNumber(project.minVelocity))
                report.check(tr("断面计算：正常水深处流速 %1 %2").arg(number(f.V), vel), tr("不淤流速 ≥ %1 %2").arg(typed(*vmin, Quantity::Velocity), vel), f.V >= *vmin);
        }
        {
            const FlowState& f = r.critical;
            report.paragraph(tr("临界水深 hk = %1 %2 处：").arg(qs(r.result.texts.hk), len));
            report.richLine(QStringLiteral("<i>A</i><sub>k</sub> = %1 %2<sup>2</sup>，　<i>B</i><sub>k</sub> = %3 %2，　"
                                           "<i>α</i><i>Q</i><sup>2</sup><i>B</i><sub>k</sub>/(<i>g</i><i>A</i><sub>k</sub><sup>3</sup>) = "
                                           "%4×%5<sup>2</sup>×%3/(%6×%1<sup>3</sup>) = %7")
                                .arg(v(f.A, Quantity::Area), len, v(f.B), typed(st.alpha, Quantity::Ratio),
                                     typed(st.Q, Quantity::Discharge), typed(m.g), v(f.Fr * f.Fr, Quantity::Ratio)));
            report.summary(tr("断面计算"), tr("临界水深 hk"), qs(r.result.texts.hk) + QLatin1Char(' ') + len);
        }
        if (!r.note.isEmpty()) report.paragraph(r.note);
        if (!fieldBlank(depth_)) {
            report.subheading(tr("由正常水深反算"));
            const int k = std::max(0, unknown_->currentIndex());
            const QString unit = inputUnit(UNKNOWN_INPUTS[static_cast<std::size_t>(k)], u);
            report.paragraph(tr("给定正常水深 %1 %2，其余输入不变，反算%3：").arg(depth_->text().trimmed(), len, unknown_->currentText()) +
                             (r.solved ? unknown_->currentText() + QStringLiteral(" = ") +
                                             quantity(UNKNOWN_QUANTITIES[static_cast<std::size_t>(k)], *r.solved, unit.toStdString())
                                       : QString::fromStdString(r.solvedCase.message(lang))));
        }
        try {
            report.drawing(QString::fromStdString(sectionSvg(r.result.state, {}, u)),
                           tr("断面图（按比例），正常水深与临界水深水面线"));
        } catch (const DrawingNotFinite&) {
        }
        if (energyView_->hasChart())
            report.drawing(energyView_->reportSvgText(), tr("断面比能曲线 E(h)"), true);
    }
    (void)zh;
}

}  // namespace velmora::workbench
