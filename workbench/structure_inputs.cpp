/*
 * Turns a chosen kind of structure (weir, gate, orifice or culvert) and its typed dimensions and
 * coefficients into an analysis law, through the same spec builder the command line uses. The
 * constructor lays out one combo per type choice and one line edit, unit label and message line
 * per box, and binds each of them to the undo binder. `updateShown` and `shown` decide from the
 * current kind, crest, gate and barrel which widgets are visible. `readBoxes` validates only the
 * visible boxes, and `build` turns them into a `StructureSpec`, rewriting any builder error so it
 * names the box caption. `load` and `collect` move the same state to and from `StructureValues` by
 * key text and box position.
 */
#include "workbench/structure_inputs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "analysis/structures/culvert.h"
#include "io/failure.h"
#include "workbench/fields.h"
#include "workbench/language.h"
#include "io/structure_spec.h"
#include "workbench/undo.h"
#include "analysis/structures/weir.h"

namespace velmora::workbench {
namespace {

// Unit classes a box can carry; `unitOf` turns each into text under the current units, and `NONE`
// gives an empty label.
enum Unit { NONE, LENGTH, AREA, DEGREES, VELOCITY, GRAVITY };

// These key arrays are indexed by combo position, so their order must match the items added in the
// constructor; `load` and `collect` translate between the two through them.
constexpr std::array<const char*, 4> KIND_KEYS{"weir", "gate", "orifice", "culvert"};
constexpr std::array<const char*, 4> CREST_KEYS{"sharp", "broad", "practical", "vnotch"};
constexpr std::array<const char*, 2> ENTRANCE_KEYS{"square", "rounded"};
constexpr std::array<const char*, 2> GATE_KEYS{"sluice", "radial"};
constexpr std::array<const char*, 4> PIER_KEYS{"", "square", "semicircular", "pointed"};
constexpr std::array<const char*, 4> ABUTMENT_KEYS{"", "square", "rounded", "streamlined"};
constexpr std::array<const char*, 2> BARREL_KEYS{"circular", "box"};
constexpr std::array<const char*, 2> MATERIAL_KEYS{"concrete", "cmp"};

// Every box, in the order they are laid out; a study holds each by its key.
constexpr const auto& BOX_KEYS = io::STRUCTURE_BOX_KEYS;

// The command line's limit on the number of bays.
constexpr int MAX_BAYS = 1000;  // the structure builder's bound

// Linear search that returns the position of `text` among `keys`, or `fallback` when nothing
// matches; `load` uses the fallback to restore each combo's default choice.
template <std::size_t N>
int indexOf(const std::string& text, const std::array<const char*, N>& keys, int fallback)
{
    for (std::size_t k = 0; k < N; ++k)
        if (text == keys[k]) return static_cast<int>(k);
    return fallback;
}

// Builds a QString from the view's exact byte range, so the view does not need a terminating zero.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

}  // namespace

// One numeric input row: its key (the same text as in `BOX_KEYS`), the unit class used for its
// label, and the widgets that the constructor places in the grid.
struct StructureInputs::Box {
    QString key;
    int unit = NONE;
    QLineEdit* edit = nullptr;
    QLabel* name = nullptr;
    QLabel* unitLabel = nullptr;
    QLabel* problem = nullptr;
};

// Widgets are created as children of this widget, and Qt deletes them with it; `boxes_` owns only
// the `Box` records.
StructureInputs::StructureInputs(std::vector<Kind> kinds, UndoBinder& binder, const QString& names, QWidget* parent)
    : QWidget(parent), kinds_(std::move(kinds))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Grid row cursor shared with `addCombo`: each combo takes one row, and each box takes two
    // (its inputs, then its message line).
    int row = 0;
    const auto addCombo = [&](QComboBox*& combo, const QString& key, const QString& caption, const QStringList& items,
                              const QString& tip) {
        combo = new QComboBox(this);
        // The object name is `names` plus the key; after all combos exist, the binder is given
        // that key again by stripping the prefix off the name.
        combo->setObjectName(names + key);
        combo->addItems(items);
        combo->setToolTip(tip);
        auto* name = new QLabel(caption, this);
        name->setBuddy(combo);
        grid->addWidget(name, row, 0);
        grid->addWidget(combo, row++, 1, 1, 2);
        combos_.push_back({combo, name});
    };
    QStringList kindItems;
    const std::array<QString, 4> kindNames{tr("堰"), tr("闸门"), tr("孔口"), tr("涵洞")};
    // `kindNames` is indexed by the enum value, so the chooser lists only the offered kinds, in
    // the order `kinds_` gives them; combo index i therefore means `kinds_[i]`.
    for (Kind k : kinds_) kindItems << kindNames[static_cast<std::size_t>(k)];
    addCombo(kind_, QStringLiteral("kind"), tr("建筑物类型"), kindItems, tr("建筑物的种类"));
    addCombo(crest_, QStringLiteral("crest"), tr("堰型"), {tr("薄壁堰"), tr("宽顶堰"), tr("实用堰 (WES)"), tr("三角形薄壁堰")},
             tr("薄壁堰（矩形）、宽顶堰、实用堰（WES 剖面）或三角形薄壁堰"));
    // The crest defaults to index 1 (`CREST_KEYS` "broad"), matching the fallback that `load`
    // uses.
    crest_->setCurrentIndex(1);
    addCombo(entrance_, QStringLiteral("entrance"), tr("进口边缘"), {tr("直角"), tr("圆角")}, tr("宽顶堰上游堰顶边缘的形状"));
    addCombo(gate_, QStringLiteral("gateKind"), tr("闸门形式"), {tr("平板闸门"), tr("弧形闸门")}, tr("平板闸门（直立门叶）或弧形闸门"));
    addCombo(pier_, QStringLiteral("pier"), tr("闸墩墩头"), {tr("无闸墩"), tr("矩形"), tr("半圆形"), tr("尖角形")},
             tr("多孔时中间闸墩的墩头形状，用于侧收缩系数 ε"));
    addCombo(abutment_, QStringLiteral("abutment"), tr("边墩"), {tr("未给定"), tr("直角"), tr("圆弧形或 45° 八字墙"), tr("流线型")},
             tr("边墩的形状，用于侧收缩系数 ε"));
    addCombo(barrel_, QStringLiteral("barrel"), tr("洞身断面"), {tr("圆管"), tr("箱涵")}, tr("圆形管涵或矩形箱涵"));
    addCombo(material_, QStringLiteral("material"), tr("洞身材料"), {tr("混凝土"), tr("波纹钢管")},
             tr("混凝土或波纹钢（决定默认糙率与进口形式）"));
    // Starts with no items; `fillInlets` fills it below from the barrel and material choices.
    addCombo(inlet_, QStringLiteral("inlet"), tr("进口形式"), {}, tr("涵洞进口的形式，决定进口控制公式的常数与进口损失系数 ke"));

    struct Def {
        const char* key;
        int unit;
        QString tip;
        QString placeholder;
    };
    const QString byFormula = tr("按公式");
    // The order must equal `BOX_KEYS`, because `load` and `collect` exchange box texts by
    // position; the asserts below check both the count and each key.
    const std::vector<Def> defs{
        {"width", LENGTH, tr("单孔净宽 b"), {}},
        {"bays", NONE, tr("孔数 n（整数，默认 1）"), QStringLiteral("1")},
        {"height", LENGTH, tr("堰顶高出上游渠底的高度 P"), {}},
        {"downstreamHeight", LENGTH, tr("堰顶高出下游渠底的高度 P2，默认等于 P"), {}},
        {"approachWidth", LENGTH, tr("上游引渠宽度 B0，默认 n b"), {}},
        {"designHead", LENGTH, tr("实用堰的设计水头 Hd（流量系数按 WES 曲线）；不填时须给定 m"), {}},
        {"notchAngle", DEGREES, tr("三角堰顶角 θ，度（默认 90）"), QStringLiteral("90")},
        {"opening", LENGTH, tr("闸门开度 e"), {}},
        {"lipAngle", DEGREES, tr("弧形闸门底缘切线与闸底的夹角 θ，度；也可由半径与支铰高度求得"), {}},
        {"radius", LENGTH, tr("弧形闸门半径 R（与支铰高度一起求底缘角）"), {}},
        {"pivotHeight", LENGTH, tr("弧形闸门支铰高出闸底的高度"), {}},
        {"area", AREA, tr("孔口面积 A"), {}},
        {"diameter", LENGTH, tr("圆形孔口直径 d 或圆管涵管径 D"), {}},
        {"span", LENGTH, tr("箱涵净宽 B"), {}},
        {"rise", LENGTH, tr("箱涵净高 D"), {}},
        {"barrels", NONE, tr("相同涵管的孔数（默认 1）"), QStringLiteral("1")},
        {"length", LENGTH, tr("涵洞长度 L"), {}},
        {"slope", NONE, tr("涵底坡度 S（每单位长度的落差；逆坡为负，默认 0）"), QStringLiteral("0")},
        {"n", NONE, tr("洞身曼宁糙率 n（默认混凝土 0.012、波纹钢 0.024）"), byFormula},
        {"ke", NONE, tr("进口损失系数 ke，代替进口形式的取值"), byFormula},
        {"downstreamVelocity", VELOCITY, tr("出口下游渠道的流速 Vd：出口损失 (V² − Vd²)/2g（默认 0）"), QStringLiteral("0")},
        {"m", NONE, tr("流量系数 m，代替公式的取值"), byFormula},
        {"epsilon", NONE, tr("侧收缩系数 ε，代替公式的取值"), byFormula},
        {"sigma", NONE, tr("淹没系数 σ，代替淹没判别与查表"), byFormula},
        {"mu", NONE, tr("流量系数，代替公式的取值"), byFormula},
        {"cc", NONE, tr("垂向收缩系数 ε'，代替查表"), byFormula},
        {"alpha", NONE, tr("行近流速水头的动能修正系数 α（默认 1；0 表示不计行近流速）"), QStringLiteral("1")},
        {"g", GRAVITY, tr("重力加速度 g"), {}},
    };
    Q_ASSERT(defs.size() == BOX_KEYS.size());
    for (const Def& d : defs) {
        // `boxes_.size()` is the index of the box being added, so each definition is checked
        // against the key at its own position.
        Q_ASSERT(d.key == BOX_KEYS[boxes_.size()]);
        auto b = std::make_unique<Box>();
        b->key = QString::fromLatin1(d.key);
        b->unit = d.unit;
        b->edit = new QLineEdit(this);
        b->edit->setObjectName(names + b->key);
        b->edit->setToolTip(d.tip);
        b->edit->setPlaceholderText(d.placeholder);
        b->name = new QLabel(this);
        b->name->setBuddy(b->edit);
        b->unitLabel = new QLabel(this);
        // The message line sits on the row below the edit and spans all three columns; `markField`
        // writes into it.
        b->problem = messageLine(this, names + b->key + QStringLiteral("Problem"));
        grid->addWidget(b->name, row, 0);
        grid->addWidget(b->edit, row, 1);
        grid->addWidget(b->unitLabel, row, 2);
        grid->addWidget(b->problem, row + 1, 0, 1, 3);
        row += 2;
        binder.bind(b->edit, b->key);
        boxes_.push_back(std::move(b));
    }
    grid->setColumnStretch(1, 1);
    // the inlets offered follow the barrel and its material
    const auto fillInlets = [this] {
        // The current inlet is remembered by its data key, so it survives a refill when the new
        // barrel and material still offer it.
        const QString was = inlet_->currentData().toString();
        // Signals are blocked so that clearing and refilling does not report a string of index
        // changes to the binder.
        const QSignalBlocker quiet(inlet_);
        inlet_->clear();
        const auto barrel = barrel_->currentIndex() == 1 ? analysis::Barrel::Box : analysis::Barrel::Circular;
        const auto material =
            material_->currentIndex() == 1 ? analysis::BarrelMaterial::CorrugatedMetal : analysis::BarrelMaterial::Concrete;
        for (const analysis::InletType& t : analysis::inletTypes())
            if (t.barrel == barrel && t.material == material) {
                const std::optional<Label> name = analysis::inletLabel(t.key);
                inlet_->addItem(name ? qs(label(*name, uiLanguage())) : qs(t.key), qs(t.key));
            }
        // When the old key is not offered, `findData` returns -1, and `max` turns that into the
        // first inlet of the new list.
        inlet_->setCurrentIndex(std::max(0, inlet_->findData(was)));
    };
    // Called once here, because the barrel and material start at index 0 and would otherwise leave
    // the inlet list empty.
    fillInlets();
    // Qt runs slots in the order they were connected, so the refill happens before the binder's
    // handler, which is connected below.
    connect(barrel_, &QComboBox::currentIndexChanged, this, fillInlets);
    connect(material_, &QComboBox::currentIndexChanged, this, fillInlets);
    // bound after, so that the inlets are those of the new barrel when the page recomputes
    for (const auto& [combo, name] : combos_) binder.bind(combo, combo->objectName().mid(names.size()));
    // Brings visibility and captions in line with the defaults before any units are set.
    updateShown();
}

StructureInputs::~StructureInputs() = default;

StructureInputs::Kind StructureInputs::kind() const
{
    // Clamping maps an index of -1 (an empty chooser) to the first offered kind, so the result is
    // always an element of `kinds_`.
    return kinds_[static_cast<std::size_t>(std::clamp(kind_->currentIndex(), 0, static_cast<int>(kinds_.size()) - 1))];
}

void StructureInputs::setKind(Kind kind)
{
    // Cleared before the lookup, so the own chooser stays hidden even when `kind` is not offered
    // and nothing else changes.
    chooser_ = false;
    const auto at = std::find(kinds_.begin(), kinds_.end(), kind);
    if (at == kinds_.end()) return;
    // Blocking the signal keeps this change out of the undo history, since the calling page owns
    // the kind.
    const QSignalBlocker quiet(kind_);
    kind_->setCurrentIndex(static_cast<int>(at - kinds_.begin()));
    updateShown();
}

int StructureInputs::crest() const
{
    // Index -1 becomes 0 (sharp), so callers can index `CREST_KEYS` directly.
    return std::max(0, crest_->currentIndex());
}

QLineEdit* StructureInputs::box(const char* key) const
{
    // Returns null for an unknown key; `value` and `build` pass only keys that exist in `defs`.
    for (const auto& b : boxes_)
        if (b->key == QLatin1String(key)) return b->edit;
    return nullptr;
}

double StructureInputs::value(const char* key) const
{
    // A blank or non-numeric box gives `NOT_GIVEN`, so callers test the result with `isfinite`
    // before using it.
    const std::optional<double> v = fieldNumber(box(key));
    return v ? *v : analysis::NOT_GIVEN;
}

// Decides whether a box or type combo applies to the current kind, crest, gate and barrel; both
// box keys and combo keys such as "pier" and "entrance" go through here.
bool StructureInputs::shown(const QString& key) const
{
    const Kind k = kind();
    const int c = crest();
    const bool radial = gate_->currentIndex() == 1;
    const bool box = barrel_->currentIndex() == 1;
    const auto is = [&](std::initializer_list<const char*> keys) {
        for (const char* n : keys)
            if (key == QLatin1String(n)) return true;
        return false;
    };
    switch (k) {
    case Weir:
        // as the command line refuses for each crest what it does not take
        if (c == 3) return is({"notchAngle", "mu", "g"});
        if (c == 0) return is({"width", "bays", "height", "downstreamHeight", "approachWidth", "m", "sigma", "alpha", "g"});
        if (c == 1)
            return is({"entrance", "width", "bays", "height", "approachWidth", "pier", "abutment", "m", "epsilon", "sigma",
                       "alpha", "g"});
        return is({"width", "bays", "height", "downstreamHeight", "approachWidth", "designHead", "pier", "abutment", "m",
                   "epsilon", "sigma", "alpha", "g"});
    case Gate:
        // The three radial-gate geometry boxes appear only when the gate combo is at index 1;
        // every other gate box is listed below regardless of gate type.
        if (is({"lipAngle", "radius", "pivotHeight"})) return radial;
        return is({"gateKind", "opening", "width", "bays", "approachWidth", "pier", "abutment", "mu", "cc", "sigma",
                   "epsilon", "m", "alpha", "g"});
    case Orifice: return is({"area", "diameter", "mu", "g"});  // its law takes no approach velocity
    case Culvert:
        // The culvert diameter and the box span and rise exclude each other, chosen by the barrel
        // combo (index 1 is a box section).
        if (key == QLatin1String("diameter")) return !box;
        if (is({"span", "rise"})) return box;
        return is({"barrel", "material", "inlet", "barrels", "length", "slope", "n", "ke", "downstreamVelocity", "g"});
    }
    // Reached only if `kind()` held a value outside the enum.
    return false;
}

QString StructureInputs::caption(const QString& key) const
{
    const Kind k = kind();
    // Some captions depend on the kind, such as width and diameter; "mu" depends on the V-notch,
    // so `updateShown` re-sets every caption on each change.
    if (key == QLatin1String("width")) return k == Weir ? tr("堰宽 b（单孔）") : tr("闸孔净宽 b（单孔）");
    if (key == QLatin1String("bays")) return tr("孔数 n");
    if (key == QLatin1String("height")) return tr("上游堰高 P");
    if (key == QLatin1String("downstreamHeight")) return tr("下游堰高 P2");
    if (key == QLatin1String("approachWidth")) return tr("上游引渠宽 B0");
    if (key == QLatin1String("designHead")) return tr("设计水头 Hd");
    if (key == QLatin1String("notchAngle")) return tr("三角堰顶角 θ");
    if (key == QLatin1String("opening")) return tr("闸门开度 e");
    if (key == QLatin1String("lipAngle")) return tr("底缘角 θ");
    if (key == QLatin1String("radius")) return tr("弧门半径 R");
    if (key == QLatin1String("pivotHeight")) return tr("支铰高度");
    if (key == QLatin1String("area")) return tr("孔口面积 A");
    if (key == QLatin1String("diameter")) return k == Culvert ? tr("管径 D") : tr("孔口直径 d");
    if (key == QLatin1String("span")) return tr("箱涵净宽 B");
    if (key == QLatin1String("rise")) return tr("箱涵净高 D");
    if (key == QLatin1String("barrels")) return tr("孔数 N");
    if (key == QLatin1String("length")) return tr("涵长 L");
    if (key == QLatin1String("slope")) return tr("涵底坡度 S");
    if (key == QLatin1String("n")) return tr("糙率 n");
    if (key == QLatin1String("ke")) return tr("进口损失系数 ke");
    if (key == QLatin1String("downstreamVelocity")) return tr("下游流速 Vd");
    if (key == QLatin1String("m")) return tr("流量系数 m");
    if (key == QLatin1String("epsilon")) return tr("侧收缩系数 ε");
    if (key == QLatin1String("sigma")) return tr("淹没系数 σ");
    if (key == QLatin1String("mu")) return vNotch() ? tr("流量系数 Cd") : tr("流量系数 μ");
    if (key == QLatin1String("cc")) return tr("垂向收缩系数 ε'");
    if (key == QLatin1String("alpha")) return tr("动能修正系数 α");
    if (key == QLatin1String("g")) return tr("重力加速度 g");
    // An unknown key comes back as itself, so a missing caption still shows something readable.
    return key;
}

QString StructureInputs::unitOf(int unit) const
{
    switch (unit) {
    case LENGTH: return qs(units_->length);
    case AREA: return qs(units_->length) + QStringLiteral("²");
    case DEGREES: return QStringLiteral("°");
    case VELOCITY: return qs(units_->velocity);
    // Gravity has its own unit text, taken from the units rather than built from length.
    case GRAVITY: return unitText(units_->gravityUnit);
    default: return {};
    }
}

void StructureInputs::setUnits(const Units& units)
{
    // Only the address is kept, so `units` must outlive this widget; the callers pass the shared
    // unit-system objects.
    units_ = &units;
    updateShown();
}

void StructureInputs::updateShown()
{
    const Kind k = kind();
    crest_->setVisible(k == Weir);
    // The entrance shape belongs to the broad crest alone; this matches the "entrance" entry that
    // `shown` lists for crest 1.
    entrance_->setVisible(k == Weir && crest() == 1);
    gate_->setVisible(k == Gate);
    pier_->setVisible(shown(QStringLiteral("pier")));
    abutment_->setVisible(shown(QStringLiteral("abutment")));
    for (QComboBox* c : {barrel_, material_, inlet_}) c->setVisible(k == Culvert);
    // The chooser is hidden after `setKind` has been called, or when only one kind is offered.
    kind_->setVisible(chooser_ && kinds_.size() > 1);
    // `isVisibleTo(this)` checks the combo's own visibility as set above, independent of whether
    // this widget is on screen yet.
    for (const auto& [combo, name] : combos_) name->setVisible(combo->isVisibleTo(this));
    for (const auto& b : boxes_) {
        const bool on = shown(b->key);
        b->name->setText(caption(b->key));
        b->unitLabel->setText(unitOf(b->unit));
        // The g placeholder shows the gravity of the current units; `build` falls back to that
        // same value when the box is blank.
        if (b->key == QLatin1String("g")) b->edit->setPlaceholderText(QString::number(units_->gravity));
        for (QWidget* w : std::initializer_list<QWidget*>{b->name, b->edit, b->unitLabel}) w->setVisible(on);
        // A box that becomes hidden loses any error message, so an old mark cannot linger under a
        // box the user cannot see.
        if (!on) markField(b->edit, {}, b->problem);
    }
}

bool StructureInputs::readBoxes()
{
    // Refreshes visibility first, so the check below uses the current kind and types.
    updateShown();
    bool good = true;
    for (const auto& b : boxes_) {
        if (!shown(b->key)) continue;
        const std::optional<double> v = checkedNumber(b->edit, ErrorKind::FieldNotNumber, caption(b->key), b->problem);
        if (!v) {
            // A blank box is accepted here (the builder applies defaults or reports a missing
            // key); only text that is not a number makes the result false.
            good = good && fieldBlank(b->edit);
            continue;
        }
        const bool whole = *v == std::floor(*v);
        // the bays of a weir or gate and the barrels of a culvert, refused in the structure builder's words
        const bool bays = b->key == QLatin1String("bays") || b->key == QLatin1String("barrels");
        // The count must be whole and between 1 and `MAX_BAYS`: 2.5, 0 and 1001 are refused, while
        // 1 and 1000 pass.
        if (bays && !(whole && *v >= 1 && *v <= MAX_BAYS)) {
            markField(b->edit,
                      errorMessage(ErrorKind::StructureSpecBaysInvalid,
                                   std::vector<std::string>{caption(b->key).toStdString(),
                                                            b->edit->text().trimmed().toStdString()}),
                      b->problem);
            good = false;
        }
    }
    // an orifice is given by its area or its diameter, not both
    if (kind() == Orifice && !fieldBlank(box("area")) && !fieldBlank(box("diameter"))) {
        for (const auto& b : boxes_)
            if (b->key == QLatin1String("diameter"))
                markField(b->edit, errorMessage(ErrorKind::StructureOptionNotApplicable, QStringLiteral("A, d")),
                          b->problem);
        good = false;
    }
    return good;
}

StructureInputs::Built StructureInputs::build(const Units& units, bool allowExtrapolation) const
{
    Built built;
    const Language lang = uiLanguage();
    analysis::LawCommon common;
    // When the g box holds no finite number, the gravity of the passed units is used, and that
    // value also goes into the builder's context.
    common.g = std::isfinite(value("g")) ? value("g") : units.gravity;
    if (std::isfinite(value("alpha"))) common.alpha = value("alpha");
    // One foot is 0.3048 m, so laws whose formulas are written in metres can convert US lengths.
    common.metresPerUnit = units.system == UnitSystem::US ? 0.3048 : 1.0;
    common.allowExtrapolation = allowExtrapolation;
    const auto flowProblem = [&](const std::optional<analysis::StructureFlow>& f) {
        // Turns a flow problem the builder reports into page text; any such problem clears the
        // structure at the end of `build`.
        if (f) built.problem = QString::fromStdString(analysis::structureMessage(*f, lang, units.length, units.discharge));
    };
    const int pier = pier_->currentIndex(), abutment = abutment_->currentIndex();

    switch (kind()) {
    case Weir:
    case Gate:
    case Orifice: {
        // by the named values of the library's one builder, so that a structure is built and refused
        // alike wherever it is typed
        io::StructureSpec spec;
        // The spec kind strings match `KIND_KEYS`, the words the builder accepts.
        spec.kind = kind() == Weir ? "weir" : kind() == Gate ? "gate" : "orifice";
        const auto add = [&](const char* key, const std::string& value) { spec.values.emplace_back(key, value); };
        if (kind() == Weir) {
            add("crest", CREST_KEYS[static_cast<std::size_t>(crest())]);
            if (shown(QStringLiteral("entrance")))
                add("entrance", ENTRANCE_KEYS[static_cast<std::size_t>(std::max(0, entrance_->currentIndex()))]);
        } else if (kind() == Gate) {
            add("gate", GATE_KEYS[static_cast<std::size_t>(std::max(0, gate_->currentIndex()))]);
        }
        // Index 0 of the pier and abutment combos means "not given", so nothing is added and the
        // builder keeps its own default.
        if (shown(QStringLiteral("pier")) && pier > 0) add("pier", PIER_KEYS[static_cast<std::size_t>(pier)]);
        if (shown(QStringLiteral("abutment")) && abutment > 0)
            add("abutment", ABUTMENT_KEYS[static_cast<std::size_t>(abutment)]);
        // Maps each camel-case box key to the hyphenated option name the builder reads; the catch
        // below uses the same table in reverse.
        static constexpr std::pair<const char*, const char*> KEYS[] = {
            {"width", "width"}, {"bays", "bays"}, {"height", "height"}, {"downstreamHeight", "downstream-height"},
            {"approachWidth", "approach-width"}, {"designHead", "design-head"}, {"notchAngle", "notch-angle"},
            {"opening", "opening"}, {"lipAngle", "lip-angle"}, {"radius", "radius"}, {"pivotHeight", "pivot-height"},
            {"area", "area"}, {"diameter", "diameter"},
            {"m", "m"}, {"epsilon", "epsilon"}, {"sigma", "sigma"}, {"mu", "mu"}, {"cc", "cc"}, {"alpha", "alpha"}};
        for (const auto& [boxKey, specKey] : KEYS) {
            const QString key = QString::fromLatin1(boxKey);
            // Only visible, non-blank boxes are sent, as their trimmed text, so hidden boxes that
            // still hold text never reach the builder.
            if (shown(key) && !fieldBlank(box(boxKey))) add(specKey, box(boxKey)->text().trimmed().toStdString());
        }
        // The orifice spec never gets this option, even when extrapolation is allowed.
        if (allowExtrapolation && kind() != Orifice) add("allow-extrapolation", "true");
        analysis::StructureContext context;
        context.units = &units;
        context.g = common.g;
        try {
            const analysis::BuiltStructure b = analysis::buildStructure(spec, context);
            built.structure = b.structure;
            flowProblem(b.problem);
        } catch (const analysis::StructureSpecError& e) {
            // the value named by its box's caption, as the page shows it
            std::vector<std::string> details = e.details();
            // Example: an error whose first detail is "approach-width" is reported with the
            // caption of the `approachWidth` box instead of the option name.
            for (const auto& [boxKey, specKey] : KEYS)
                if (!details.empty() && details.front() == specKey)
                    details.front() = caption(QString::fromLatin1(boxKey)).toStdString();
            built.problem = QString::fromStdString(errorText(e.kind(), lang, details));
            return built;
        }
        break;
    }
    case Culvert: {
        // A blank length is refused here, before the spec is built.
        if (fieldBlank(box("length"))) {
            built.problem = errorMessage(ErrorKind::FieldMissing, caption(QStringLiteral("length")));
            return built;
        }
        // by the library's one builder too, refused with its words and the box's caption
        io::StructureSpec spec;
        spec.kind = "culvert";
        spec.values.emplace_back("barrel", barrel_->currentIndex() == 1 ? "box" : "circular");
        spec.values.emplace_back("material", material_->currentIndex() == 1 ? "cmp" : "concrete");
        // The inlet is sent as the item's data key, not its shown label.
        spec.values.emplace_back("inlet", inlet_->currentData().toString().toStdString());
        static constexpr std::pair<const char*, const char*> KEYS[] = {
            {"diameter", "diameter"}, {"span", "span"}, {"rise", "rise"}, {"barrels", "barrels"},
            {"length", "length"},     {"slope", "slope"}, {"n", "n"},     {"ke", "ke"},
            {"downstreamVelocity", "downstream-velocity"}, {"g", "g"}};
        for (const auto& [boxKey, specKey] : KEYS) {
            const QString key = QString::fromLatin1(boxKey);
            if (shown(key) && !fieldBlank(box(boxKey)))
                spec.values.emplace_back(specKey, box(boxKey)->text().trimmed().toStdString());
        }
        if (allowExtrapolation) spec.values.emplace_back("allow-extrapolation", "true");
        analysis::StructureContext context;
        context.units = &units;
        // For a culvert, g travels as a spec value named in `extraKeys` instead of through
        // `context.g`.
        context.extraKeys = {"g"};
        try {
            const analysis::BuiltStructure b = analysis::buildStructure(spec, context);
            built.culvert = b.culvert;
            built.structure = b.structure;
        } catch (const analysis::StructureSpecError& e) {
            // the key is the first detail, or the second after the structure's kind where it is missing
            std::vector<std::string> details = e.details();
            const std::size_t at = e.kind() == ErrorKind::StructureSpecKeyMissing ? 1 : 0;
            for (const auto& [boxKey, specKey] : KEYS)
                if (details.size() > at && details[at] == specKey)
                    details[at] = caption(QString::fromLatin1(boxKey)).toStdString();
            built.problem = QString::fromStdString(errorText(e.kind(), lang, details));
            return built;
        }
        break;
    }
    }
    // Any problem, including a flow problem reported with a built law, leaves the caller with no
    // structure.
    if (!built.problem.isEmpty()) built.structure.reset();
    return built;
}

void StructureInputs::load(const StructureValues& in)
{
    // `KIND_KEYS` follows the enum order, so the index is a `Kind`; an unknown kind falls back to
    // the first offered kind. A known kind that is not offered selects chooser index 0.
    const int k = indexOf(in.kind, KIND_KEYS, static_cast<int>(kinds_.front()));
    const auto offered = std::find(kinds_.begin(), kinds_.end(), static_cast<Kind>(k));
    kind_->setCurrentIndex(offered == kinds_.end() ? 0 : static_cast<int>(offered - kinds_.begin()));
    crest_->setCurrentIndex(indexOf(in.crest, CREST_KEYS, 1));
    entrance_->setCurrentIndex(indexOf(in.entrance, ENTRANCE_KEYS, 0));
    gate_->setCurrentIndex(indexOf(in.gateKind, GATE_KEYS, 0));
    pier_->setCurrentIndex(indexOf(in.pier, PIER_KEYS, 0));
    abutment_->setCurrentIndex(indexOf(in.abutment, ABUTMENT_KEYS, 0));
    // The barrel and material are set before the inlet because their change signals refill the
    // inlet list; setting the inlet first would lose it.
    barrel_->setCurrentIndex(indexOf(in.barrel, BARREL_KEYS, 0));
    material_->setCurrentIndex(indexOf(in.material, MATERIAL_KEYS, 0));
    inlet_->setCurrentIndex(std::max(0, inlet_->findData(QString::fromStdString(in.inlet))));
    // Texts are assigned by position, relying on `in.boxes` following `BOX_KEYS` order just as
    // `boxes_` does.
    for (std::size_t b = 0; b < boxes_.size(); ++b) boxes_[b]->edit->setText(QString::fromStdString(in.boxes[b]));
    updateShown();
}

StructureValues StructureInputs::collect() const
{
    // A combo index of -1 maps to the first key, so every field gets a key from its array.
    const auto key = [](const auto& keys, QComboBox* c) { return keys[static_cast<std::size_t>(std::max(0, c->currentIndex()))]; };
    StructureValues out;
    // `kind()` always returns an offered kind, and the enum value indexes `KIND_KEYS` directly.
    out.kind = KIND_KEYS[static_cast<std::size_t>(kind())];
    out.crest = key(CREST_KEYS, crest_);
    out.entrance = key(ENTRANCE_KEYS, entrance_);
    out.gateKind = key(GATE_KEYS, gate_);
    out.pier = key(PIER_KEYS, pier_);
    out.abutment = key(ABUTMENT_KEYS, abutment_);
    out.barrel = key(BARREL_KEYS, barrel_);
    out.material = key(MATERIAL_KEYS, material_);
    out.inlet = inlet_->currentData().toString().toStdString();
    for (std::size_t b = 0; b < boxes_.size(); ++b) out.boxes[b] = boxes_[b]->edit->text().toStdString();
    return out;
}

// Hidden boxes that still hold text do not count; only a visible, non-blank box does.
bool StructureInputs::anyGiven() const
{
    for (const auto& b : boxes_)
        if (shown(b->key) && !fieldBlank(b->edit)) return true;
    return false;
}

QString StructureInputs::kindName() const
{
    QString name = kind_->currentText();
    // Adds the crest, gate type, or barrel and material, because `reportRows` leaves those combos
    // out of its own rows.
    if (kind() == Weir) name += QStringLiteral(" · ") + crest_->currentText();
    if (kind() == Gate) name += QStringLiteral(" · ") + gate_->currentText();
    if (kind() == Culvert) name += QStringLiteral(" · ") + barrel_->currentText() + QStringLiteral(" · ") + material_->currentText();
    return name;
}

QList<QPair<QString, QString>> StructureInputs::reportRows() const
{
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(tr("建筑物类型"), kindName());
    for (const auto& [combo, name] : combos_)
        if (combo != kind_ && combo != crest_ && combo != gate_ && combo != barrel_ && combo != material_ &&
            combo->isVisibleTo(this))
            rows << qMakePair(name->text(), combo->currentText());
    for (const auto& b : boxes_) {
        if (!shown(b->key) || fieldBlank(b->edit)) continue;
        const QString unit = unitOf(b->unit);
        // The unit follows the value after a space; a box without a unit shows the value alone.
        rows << qMakePair(caption(b->key), b->edit->text().trimmed() + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
    }
    return rows;
}

}  // namespace velmora::workbench
