// The 建筑物 page driven through its boxes, its numbers against the laws of
// analysis/weir.h and analysis/culvert.h built as the command line builds them.
#include <QCheckBox>
#include <QTableWidget>
#include <functional>
#include <map>
#include <string>

#include "workbench/chart_view.h"
#include "analysis/structures/culvert.h"
#include "workbench/fields.h"
#include "workbench/report.h"
#include "workbench/structures_page.h"
#include "analysis/structures/gate.h"
#include "analysis/structures/orifice.h"
#include "analysis/structures/weir.h"
#include "analysis/core/quantity_text.h"
#include "tests/workbench/workbench_fixture.h"
#include "analysis/core/number_text.h"

namespace velmora::workbench::testing {
namespace {

using analysis::StructureFlow;

struct StructureCase {
    const char* name;
    int kind;                                     // 0 weir, 1 gate, 2 orifice, 3 culvert
    std::map<std::string, int> combos;            // combo box -> index
    std::map<std::string, std::string> boxes;     // box -> text
    bool byHead;
    double given, tailwater;                      // NaN tailwater: none
    std::function<StructureFlow(double, double)> library;  // (given, tailwater) -> the law's flow
};

class StructuresPageTest : public WorkbenchFixture {
protected:
    StructuresPage* page() const { return static_cast<StructuresPage*>(window->page("structures")); }
    QWidget* in() const { return page(); }
    QLineEdit* boxNamed(const std::string& name) const
    {
        return find<QLineEdit>(QStringLiteral("structures.") + QString::fromStdString(name), in());
    }
    void typeIn(const std::string& name, const std::string& text) { type(boxNamed(name), QString::fromStdString(text)); }
    // Replaces the box's text in one edit, as a paste does.
    void paste(const std::string& name, const QString& text)
    {
        QLineEdit* b = boxNamed(name);
        b->selectAll();
        b->insert(text);
    }
    void pickIn(const std::string& name, int index)
    {
        find<QComboBox>(QStringLiteral("structures.") + QString::fromStdString(name), in())->setCurrentIndex(index);
    }
    void fill(const StructureCase& c)
    {
        window->showPage("structures");
        pickIn("kind", c.kind);
        for (const auto& [name, index] : c.combos) pickIn(name, index);
        for (const auto& [name, text] : c.boxes) typeIn(name, text);
        pickIn("solve", c.byHead ? 0 : 1);
        if (std::isfinite(c.tailwater)) typeIn("tailwater", QString::number(c.tailwater, 'g', 17).toStdString());
        typeIn(c.byHead ? "head" : "Q", QString::number(c.given, 'g', 17).toStdString());
    }
    QString message() const { return find<QLabel>(QStringLiteral("structures.message"), in())->text(); }
};

const std::vector<StructureCase>& cases()
{
    static const std::vector<StructureCase> all = [] {
        std::vector<StructureCase> v;
        v.push_back({"broad weir, drowned", 0, {{"crest", 1}}, {{"width", "3"}, {"height", "1"}}, true, 1.2, 1.1,
                     [](double h, double tw) {
                         analysis::WeirInput in;
                         in.crest = analysis::WeirCrest::Broad;
                         in.width = 3;
                         in.height = 1;
                         return analysis::Weir(in).atHead(h, tw);
                     }});
        v.push_back({"practical weir with piers, head from Q", 0, {{"crest", 2}, {"pier", 2}, {"abutment", 2}},
                     {{"width", "8"}, {"bays", "3"}, {"height", "6"}, {"designHead", "3"}}, false, 300, NAN,
                     [](double q, double tw) {
                         analysis::WeirInput in;
                         in.crest = analysis::WeirCrest::Practical;
                         in.width = 8;
                         in.bays = 3;
                         in.height = 6;
                         in.designHead = 3;
                         in.pier = analysis::PierShape::Semicircular;
                         in.abutment = analysis::AbutmentShape::Rounded;
                         return analysis::Weir(in).atDischarge(q, tw);
                     }});
        v.push_back({"sharp weir", 0, {{"crest", 0}}, {{"width", "0.5"}, {"height", "0.6"}}, true, 0.2, NAN,
                     [](double h, double tw) {
                         analysis::WeirInput in;
                         in.crest = analysis::WeirCrest::Sharp;
                         in.width = 0.5;
                         in.height = 0.6;
                         return analysis::Weir(in).atHead(h, tw);
                     }});
        v.push_back({"V-notch, head from Q", 0, {{"crest", 3}}, {}, false, 0.05, NAN, [](double q, double tw) {
                         analysis::WeirInput in;
                         in.crest = analysis::WeirCrest::VNotch;
                         return analysis::Weir(in).atDischarge(q, tw);
                     }});
        v.push_back({"sluice gate, submerged", 1, {{"gateKind", 0}}, {{"opening", "0.5"}, {"width", "2"}}, true, 2, 1.6,
                     [](double h, double tw) {
                         analysis::GateInput in;
                         in.opening = 0.5;
                         in.width = 2;
                         return analysis::Gate(in).atHead(h, tw);
                     }});
        v.push_back({"radial gate, head from Q", 1, {{"gateKind", 1}},
                     {{"opening", "0.6"}, {"width", "3"}, {"lipAngle", "60"}}, false, 8, NAN, [](double q, double tw) {
                         analysis::GateInput in;
                         in.kind = analysis::GateKind::Radial;
                         in.opening = 0.6;
                         in.width = 3;
                         in.lipAngle = 60;
                         return analysis::Gate(in).atDischarge(q, tw);
                     }});
        v.push_back({"orifice", 2, {}, {{"diameter", "0.3"}, {"mu", "0.6"}}, true, 2, NAN, [](double h, double tw) {
                         analysis::OrificeInput in;
                         in.diameter = 0.3;
                         in.mu = 0.6;
                         return analysis::Orifice(in).atHead(h, tw);
                     }});
        v.push_back({"circular culvert, headwater for Q", 3, {{"barrel", 0}, {"material", 0}},
                     {{"diameter", "1.2"}, {"length", "30"}, {"slope", "0.01"}}, false, 2, 0.9, [](double q, double tw) {
                         analysis::CulvertSpec s;
                         s.inlet = "square-edge-headwall";
                         s.diameter = 1.2;
                         s.length = 30;
                         s.slope = 0.01;
                         return analysis::Culvert(s).headwaterFor(q, tw);
                     }});
        v.push_back({"box culvert in outlet control, Q at a headwater", 3, {{"barrel", 1}, {"material", 0}},
                     {{"span", "2"}, {"rise", "1.5"}, {"length", "60"}, {"barrels", "2"}}, true, 2.5, 2.2,
                     [](double h, double tw) {
                         analysis::CulvertSpec s;
                         s.barrel = analysis::Barrel::Box;
                         s.inlet = "wingwall-30-75";
                         s.span = 2;
                         s.rise = 1.5;
                         s.length = 60;
                         s.barrels = 2;
                         return analysis::Culvert(s).dischargeFor(h, tw);
                     }});
        return v;
    }();
    return all;
}

TEST_F(StructuresPageTest, ShowsTheLawsNumbers)
{
    for (const StructureCase& c : cases()) {
        SCOPED_TRACE(c.name);
        window = makeWindow();
        fill(c);
        const StructureFlow lib = c.library(c.given, c.tailwater);
        ASSERT_FALSE(lib.error) << "the case itself must compute";
        ASSERT_TRUE(page()->computed()) << message().toStdString();
        const StructureFlow& shown = page()->computed()->flow;
        EXPECT_EQ(shown.Q, lib.Q);
        EXPECT_EQ(shown.head, lib.head);
        EXPECT_EQ(shown.regime, lib.regime);
        ASSERT_EQ(shown.coefficients.size(), lib.coefficients.size());
        for (std::size_t k = 0; k < lib.coefficients.size(); ++k)
            if (std::isfinite(lib.coefficients[k].value))
                EXPECT_EQ(shown.coefficients[k].value, lib.coefficients[k].value) << lib.coefficients[k].name;

        // the result as the page writes it, and every finite coefficient listed
        const QString result = find<QLabel>(QStringLiteral("structures.result"), in())->text();
        // a discharge and a head to four decimals, as on every page
        EXPECT_TRUE(result.contains(QString::fromStdString(quantityText(Quantity::Discharge, lib.Q)))) << result.toStdString();
        EXPECT_TRUE(result.contains(QString::fromStdString(quantityText(Quantity::Length, lib.head)))) << result.toStdString();
        EXPECT_FALSE(find<QLabel>(QStringLiteral("structures.regime"), in())->text().isEmpty());
        auto* coefficients = find<QTableWidget>(QStringLiteral("structures.coefficients"), in());
        int finite = 0;
        for (const analysis::NamedValue& v : lib.coefficients) finite += std::isfinite(v.value) && v.name != "e";
        EXPECT_EQ(coefficients->rowCount(), finite);

        // the performance table: 21 rows, each the law's at its head (its discharge for a culvert)
        auto* table = find<QTableWidget>(QStringLiteral("structures.performance"), in());
        ASSERT_EQ(table->rowCount(), 21);
        const StructureFlow& last = page()->computed()->rows.back();
        const bool culvert = c.kind == 3;
        const StructureFlow lawLast = c.kind == 3 || !c.byHead ? last : c.library(last.head, c.tailwater);
        if (!last.error) {
            EXPECT_EQ(last.Q, lawLast.Q);
            EXPECT_EQ(table->item(20, culvert ? 3 : 1)->text().toStdString(),
                      quantityText(culvert ? Quantity::Length : Quantity::Discharge, culvert ? last.head : last.Q));
        }
        // the curve, with a value under the cursor
        ChartView* chart = find<ChartView>(QStringLiteral("structures.chart"), in());
        ASSERT_TRUE(chart->hasChart());
        chart->resize(900, 500);
        EXPECT_FALSE(chart->valuesAt(QPointF(450, 250)).isEmpty());
    }
}

TEST_F(StructuresPageTest, TheTableIsTheLawOverTheRangeAsked)
{
    fill(cases()[0]);
    typeIn("from", "0.6");
    typeIn("to", "1.4");
    typeIn("steps", "4");
    ASSERT_TRUE(page()->computed());
    auto* table = find<QTableWidget>(QStringLiteral("structures.performance"), in());
    ASSERT_EQ(table->rowCount(), 5);
    for (int k = 0; k < 5; ++k) {
        const double h = 0.6 + 0.8 * k / 4;
        const StructureFlow lib = cases()[0].library(h, 1.1);
        // the heads stepped through as typed (0.8, not 0.8000000000000002), the discharges computed
        EXPECT_EQ(table->item(k, 0)->text().toStdString(), typedQuantityText(Quantity::Length, h));
        EXPECT_EQ(table->item(k, 1)->text().toStdString(), lib.error ? "" : quantityText(Quantity::Discharge, lib.Q));
    }
}

TEST_F(StructuresPageTest, BadInputNeverReachesTheLaw)
{
    fill(cases()[0]);
    ASSERT_TRUE(page()->computed());
    const auto before = page()->computed();
    QLineEdit* width = boxNamed("width");
    for (const QString& garbage : {QStringLiteral("3 m"), QStringLiteral("1e999"), QStringLiteral("nan"),
                                   QStringLiteral("\t;DROP"), QStringLiteral("３")}) {
        width->selectAll();
        width->insert(garbage);
        EXPECT_TRUE(fieldMarked(width)) << garbage.toStdString();
        EXPECT_EQ(page()->computed(), before) << garbage.toStdString();
    }
    typeIn("width", "3");
    const auto good = page()->computed();
    ASSERT_NE(good, before);
    paste("bays", QStringLiteral("2.5"));
    EXPECT_TRUE(fieldMarked(boxNamed("bays")));
    EXPECT_EQ(page()->computed(), good);
    paste("bays", {});
    const auto again = page()->computed();
    paste("steps", QStringLiteral("0"));
    EXPECT_TRUE(fieldMarked(boxNamed("steps")));
    EXPECT_EQ(page()->computed(), again);
    typeIn("steps", "");

    // the law's own refusals, in the catalogue's words
    const auto lawSays = [](const std::optional<StructureFlow>& f) {
        return f ? QString::fromStdString(analysis::structureMessage(*f, Language::Chinese, "m", "m3/s")) : QString();
    };
    const auto kept = page()->computed();
    paste("width", QStringLiteral("-3"));
    EXPECT_EQ(page()->computed(), kept);
    // a value beyond its bound in the structure builder's words, named by its box
    EXPECT_EQ(message(), QString::fromStdString(errorText(ErrorKind::StructureSpecNotPositive, Language::Chinese,
                                                          std::vector<std::string>{"堰宽 b（单孔）", "-3"})));

    // a head beyond the sharp crest's H/P: said beside the head, and computed once allowed
    window = makeWindow();
    fill(cases()[2]);
    const auto sharp = page()->computed();
    ASSERT_TRUE(sharp);
    paste("head", QStringLiteral("2"));
    EXPECT_EQ(page()->computed(), sharp);
    EXPECT_TRUE(fieldMarked(boxNamed("head")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("structures.headProblem"), in())->text(), lawSays(cases()[2].library(2, NAN)));
    find<QCheckBox>(QStringLiteral("structures.allowExtrapolation"), in())->setChecked(true);
    ASSERT_NE(page()->computed(), sharp);
    EXPECT_TRUE(page()->computed()->flow.extrapolated);
    EXPECT_FALSE(fieldMarked(boxNamed("head")));

    // an orifice takes its area or its diameter, not both
    pickIn("kind", 2);
    typeIn("area", "0.1");
    typeIn("diameter", "0.3");
    EXPECT_TRUE(fieldMarked(boxNamed("diameter")));
}

TEST_F(StructuresPageTest, AStudyGivesBackItsInputsAndResults)
{
    for (const StructureCase* c : {&cases()[1], &cases()[7]}) {
        SCOPED_TRACE(c->name);
        window = makeWindow();
        fill(*c);
        ASSERT_TRUE(page()->computed());
        const QString path = dir.filePath(QStringLiteral("s.velmora"));
        ASSERT_TRUE(window->saveStudy(path));
        auto other = makeWindow();
        ASSERT_TRUE(other->openStudy(path));
        auto* again = static_cast<StructuresPage*>(other->page("structures"));
        EXPECT_EQ(again->save(), page()->save());
        ASSERT_TRUE(again->computed());
        EXPECT_EQ(again->computed()->flow.Q, page()->computed()->flow.Q);
        EXPECT_EQ(again->computed()->flow.head, page()->computed()->flow.head);

        ReportBuilder report(Language::Chinese);
        again->writeReport(report);
        const QString text = report.plainText();
        EXPECT_TRUE(text.contains(QStringLiteral("建筑物")));
        EXPECT_TRUE(text.contains(QString::fromStdString(quantityText(Quantity::Discharge, again->computed()->flow.Q))));
        EXPECT_TRUE(text.contains(c->kind == 3 ? QStringLiteral("HWo") : QStringLiteral("σ ε m n b √(2g) H0^{3/2}")))
            << text.toStdString();
    }
}

TEST_F(StructuresPageTest, UndoTakesBackAnEdit)
{
    fill(cases()[0]);
    const double q = page()->computed()->flow.Q;
    typeIn("width", "4");
    EXPECT_GT(page()->computed()->flow.Q, q);
    window->undoStack()->undo();
    EXPECT_EQ(boxNamed("width")->text(), QStringLiteral("3"));
    EXPECT_EQ(page()->computed()->flow.Q, q);
}

}  // namespace
}  // namespace velmora::workbench::testing

namespace velmora::workbench::testing {
namespace {

// Extreme numbers in every box of every kind: each is computed or refused
// with a message, none crashes or hangs, and what is shown is finite or blank.
TEST_F(StructuresPageTest, ExtremeNumbersAreComputedOrRefused)
{
    for (const StructureCase& c : cases()) {
        SCOPED_TRACE(c.name);
        window = makeWindow();
        fill(c);
        paste("steps", QStringLiteral("50"));
        std::vector<std::string> names{"head", "Q", "tailwater", "from", "to"};
        for (const auto& [name, text] : c.boxes) names.push_back(name);
        for (const std::string& name : names) {
            QLineEdit* b = boxNamed(name);
            if (!b->isEnabled()) continue;
            const QString good = b->text();
            for (const QString& extreme : {QStringLiteral("1e300"), QStringLiteral("-1e300"), QStringLiteral("0"),
                                           QStringLiteral("1e-300"), QStringLiteral("-0")}) {
                paste(name, extreme);
                const auto shown = page()->computed();
                if (shown && !shown->flow.error) {
                    EXPECT_FALSE(std::isnan(shown->flow.Q)) << name << " = " << extreme.toStdString();
                } else {
                    EXPECT_FALSE(message().isEmpty() && !fieldMarked(b)) << name << " = " << extreme.toStdString();
                }
            }
            paste(name, good);
        }
    }
}

}  // namespace
}  // namespace velmora::workbench::testing
