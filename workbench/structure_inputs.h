// The dimensions and coefficients of a weir, gate, orifice or culvert as an
// engineer types them, built into the analysis library's laws the way
// `velmora-calc weir|gate|orifice|culvert` builds them from its options. The
// 建筑物 page offers every kind; a page that only needs a control structure
// (a weir or a gate at the end of a reach) offers those alone.
//
// Only the boxes of the kind and type chosen are shown and read; the hidden
// ones keep their text, so that switching back and forth loses nothing.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "workbench/study.h"
#include "analysis/core/units.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace velmora::analysis {
class Culvert;
class Structure;
}  // namespace velmora::analysis

namespace velmora::workbench {

class UndoBinder;

class StructureInputs : public QWidget {
    Q_OBJECT
public:
    enum Kind { Weir, Gate, Orifice, Culvert };

    // `kinds`: what the chooser offers, in this order. The widgets are bound
    // to `binder` for undo and named `names` + their key ("weir" ...).
    StructureInputs(std::vector<Kind> kinds, UndoBinder& binder, const QString& names, QWidget* parent = nullptr);
    ~StructureInputs() override;

    Kind kind() const;
    // For a page whose own chooser decides the kind: sets it without an
    // edit of its own, and hides this widget's chooser.
    void setKind(Kind kind);
    // 0 sharp, 1 broad, 2 practical, 3 V-notch
    int crest() const;
    bool vNotch() const { return kind() == Weir && crest() == 3; }
    // Captions follow the units; also shows the boxes of the kind chosen.
    void setUnits(const Units& units);
    void updateShown();

    struct Built {
        std::shared_ptr<const analysis::Structure> structure;
        const analysis::Culvert* culvert = nullptr;  // the same object, for a culvert
        QString problem;  // the catalogue's message where nothing could be built
    };
    // Reads the boxes shown, marking any that is wrong (the message beside
    // it); false when one is.
    bool readBoxes();
    // The law from the boxes (read first), checked as the command line
    // checks it.
    Built build(const Units& units, bool allowExtrapolation) const;

    // Study: the kind, types and every box's text (io/study_file.h reads
    // and checks them).
    void load(const StructureValues& in);
    StructureValues collect() const;
    bool anyGiven() const;  // a box of the kind shown holds text

    QString kindName() const;
    // The inputs shown, "caption: value unit", for a report.
    QList<QPair<QString, QString>> reportRows() const;

private:
    struct Box;
    QLineEdit* box(const char* key) const;
    double value(const char* key) const;  // NaN where blank
    bool shown(const QString& key) const;
    QString caption(const QString& key) const;
    QString unitOf(int unit) const;

    std::vector<Kind> kinds_;
    QComboBox* kind_;
    QComboBox* crest_;
    QComboBox* entrance_;
    QComboBox* gate_;
    QComboBox* pier_;
    QComboBox* abutment_;
    QComboBox* barrel_;
    QComboBox* material_;
    QComboBox* inlet_;
    std::vector<QPair<QComboBox*, QLabel*>> combos_;
    std::vector<std::unique_ptr<Box>> boxes_;
    const Units* units_ = &SI_UNITS;
    bool chooser_ = true;
};

}  // namespace velmora::workbench
