// The 水面曲线 page driven through its boxes, its profile against the
// library's for the same case, called as the command line calls it.
#include <QCheckBox>
#include <QTableView>
#include <array>
#include <string>

#include "workbench/chart_view.h"
#include "analysis/sections/classic_section.h"
#include "workbench/fields.h"
#include "io/model.h"
#include "analysis/profiles/profile_case.h"
#include "workbench/profile_page.h"
#include "workbench/report.h"
#include "analysis/profiles/structure_control.h"
#include "engine/text_number.h"
#include "analysis/structures/gate.h"
#include "analysis/structures/weir.h"
#include "analysis/core/quantity_text.h"
#include "tests/workbench/workbench_fixture.h"
#include "analysis/core/number_text.h"

namespace velmora::workbench::testing {
namespace {

struct ProfileCase {
    int section;                        // combo index: 0 rect ... 5 circle
    std::array<const char*, 6> inputs;  // Q n F i m theta0
    int geometry, units;
    const char *length, *step, *down, *up;
};

class ProfilePageTest : public WorkbenchFixture, public ::testing::WithParamInterface<ProfileCase> {
protected:
    ProfilePage* page() const { return static_cast<ProfilePage*>(window->page("profile")); }
    QWidget* in() const { return page(); }
    void typeIn(const QString& name, const QString& text) { type(find<QLineEdit>(QStringLiteral("profile.") + name, in()), text); }
    void fill(const ProfileCase& c)
    {
        window->showPage("profile");
        find<QComboBox>(QStringLiteral("profile.section"), in())->setCurrentIndex(c.section);
        find<QComboBox>(QStringLiteral("profile.geometry"), in())->setCurrentIndex(c.geometry);
        find<QComboBox>(QStringLiteral("profile.units"), in())->setCurrentIndex(c.units);
        for (int k = 0; k < 6; ++k)
            if (*c.inputs[k]) typeIn(QString::fromLatin1(io::INPUT_NAMES[k].data()), QString::fromLatin1(c.inputs[k]));
        typeIn(QStringLiteral("length"), QString::fromLatin1(c.length));
        typeIn(QStringLiteral("step"), QString::fromLatin1(c.step));
        typeIn(QStringLiteral("downstreamDepth"), QString::fromLatin1(c.down));
        typeIn(QStringLiteral("upstreamDepth"), QString::fromLatin1(c.up));
    }
    QString cell(int row, int column) const
    {
        QAbstractItemModel* m = find<QTableView>(QStringLiteral("profile.stations"), in())->model();
        return m->data(m->index(row, column)).toString();
    }
};

// The profile as `velmora-calc profile` computes it.
struct LibraryProfile {
    io::CaseResult r;
    std::optional<ClassicSection> classic;
    WaterProfile p;
};
void libraryProfile(const ProfileCase& c, LibraryProfile& out)
{
    io::CaseInput in;
    const std::string code = std::to_string(c.section + 1);
    in.section = code;
    in.alpha = "";
    for (int k = 0; k < 6; ++k) in.values[k] = c.inputs[k];
    io::ModelOptions o;
    o.geometry = c.geometry ? "exact" : "classic";
    o.units = c.units ? "us" : "si";
    Model model;
    std::string detail;
    ASSERT_EQ(io::readModel(o, model, detail), ErrorKind::None);
    io::solveCase(in, model, out.r);
    ASSERT_TRUE(out.r.ok());
    Reach reach;
    reach.length = std::stod(c.length);
    if (*c.down) reach.downstreamDepth = std::stod(c.down);
    if (*c.up) reach.upstreamDepth = std::stod(c.up);
    const SectionProfileInput pin = profileInput(out.r.state, reach);
    ASSERT_EQ(pin.error, ErrorKind::None);
    out.classic.emplace(out.r.state);
    out.p = computeProfile(out.r.geometry ? *out.r.geometry : static_cast<const Section&>(*out.classic), pin.input);
    ASSERT_TRUE(out.p.ok());
}

TEST_P(ProfilePageTest, ShowsTheLibrarysProfile)
{
    const ProfileCase& c = GetParam();
    fill(c);
    LibraryProfile lib;
    libraryProfile(c, lib);
    ASSERT_TRUE(page()->computed()) << find<QLabel>(QStringLiteral("profile.message"), in())->text().toStdString();
    const WaterProfile& shown = page()->computed()->profile;
    EXPECT_EQ(shown.hk, lib.p.hk);
    EXPECT_EQ(shown.h0, lib.p.h0);
    ASSERT_EQ(shown.branches.size(), lib.p.branches.size());
    for (std::size_t b = 0; b < shown.branches.size(); ++b) {
        EXPECT_EQ(shown.branches[b].kind, lib.p.branches[b].kind);
        EXPECT_EQ(shown.branches[b].to, lib.p.branches[b].to);
    }
    EXPECT_EQ(shown.jump.has_value(), lib.p.jump.has_value());

    // every row the table shows is the library's station, digit for digit
    const StationGrid grid(std::stod(c.length), std::stod(c.step));
    QTableView* table = find<QTableView>(QStringLiteral("profile.stations"), in());
    ASSERT_EQ(static_cast<std::uint64_t>(table->model()->rowCount()), grid.count());
    for (std::uint64_t k : {std::uint64_t{0}, grid.count() / 3, grid.count() / 2, grid.count() - 1}) {
        const ProfilePoint p = lib.p.pointAt(grid.x(k));
        const int row = static_cast<int>(k);
        // the stations stepped from the typed length read as typed: 1650, not 1650.0000
        EXPECT_EQ(cell(row, 0).toStdString(), typedQuantityText(Quantity::Length, p.x));
        EXPECT_EQ(cell(row, 2).toStdString(), p.wet ? fourDecimals(p.h) : "");
        EXPECT_EQ(cell(row, 3).toStdString(), p.wet ? fourDecimals(p.level) : "");
        EXPECT_EQ(cell(row, 8).toStdString(), p.wet ? std::string(profileClassName(p.kind)) : "");
    }
    const QString summary = find<QLabel>(QStringLiteral("profile.summary"), in())->text();
    EXPECT_TRUE(summary.contains(QString::fromStdString(fourDecimals(lib.p.hk)))) << summary.toStdString();
    if (lib.p.jump && lib.p.jump->place == JumpPlace::InReach)
        EXPECT_TRUE(summary.contains(QString::fromStdString(fourDecimals(lib.p.jump->y2))));

    // hovering in the plot tells the station, the bed and the water there
    ChartView* view = find<ChartView>(QStringLiteral("profile.profileView"), in());
    view->resize(960, 480);
    const QString hover = view->valuesAt(QPointF(480, 240));
    EXPECT_TRUE(hover.contains(QStringLiteral("x = "))) << hover.toStdString();
    EXPECT_TRUE(hover.contains(QStringLiteral("z = "))) << hover.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, ProfilePageTest,
    ::testing::Values(
        // M1 behind a weir
        ProfileCase{1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 0, 0, "5000", "50", "4.5", ""},
        // a gate's jet and the tailwater: S3 or M3, a jump, then the subcritical branch
        ProfileCase{0, {"10", "0.014", "4", "0.0005", "", ""}, 0, 0, "300", "2.5", "1.6", "0.25"},
        // M2 to the overfall, exact geometry, in feet
        ProfileCase{3, {"150", "0.02", "0.3", "0.001", "", ""}, 1, 1, "2000", "25", "1.2", ""},
        ProfileCase{5, {"1", "0.013", "0.8", "0.001", "", ""}, 0, 0, "400", "10", "0.7", ""}));

TEST_F(ProfilePageTest, TakesTheChannelOfTheChannelPageAndFollowsIt)
{
    const ProfileCase own{1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 0, 0, "5000", "100", "4.5", ""};
    // the same channel on the 断面计算 page
    window->showPage("channel");
    QWidget* channelPage = window->page("channel");
    find<QComboBox>(QStringLiteral("section"), channelPage)->setCurrentIndex(1);
    for (int k = 0; k < 5; ++k)
        type(find<QLineEdit>(QString::fromLatin1(io::INPUT_NAMES[k].data()), channelPage), QString::fromLatin1(own.inputs[k]));
    fill(own);
    ASSERT_TRUE(page()->computed());
    const double ownH = page()->computed()->profile.pointAt(0).h;

    type(find<QLineEdit>(QStringLiteral("profile.Q"), in()), QStringLiteral("1"));  // what the link leaves aside
    find<QCheckBox>(QStringLiteral("profile.useChannel"), in())->setChecked(true);
    ASSERT_TRUE(page()->computed());
    EXPECT_EQ(page()->computed()->profile.pointAt(0).h, ownH);
    EXPECT_FALSE(find<QLineEdit>(QStringLiteral("profile.Q"), in())->isEnabled());

    type(find<QLineEdit>(QStringLiteral("Q"), channelPage), QStringLiteral("40"));
    EXPECT_GT(page()->computed()->profile.pointAt(0).h, ownH);
    window->undoStack()->undo();  // the channel page's edit
    EXPECT_EQ(page()->computed()->profile.pointAt(0).h, ownH);
    window->undoStack()->undo();  // the link itself
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("profile.useChannel"), in())->isChecked());
    EXPECT_NE(page()->computed()->profile.pointAt(0).h, ownH);
}

TEST_F(ProfilePageTest, BadInputNeverReachesTheComputation)
{
    fill({1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 0, 0, "5000", "50", "4.5", ""});
    ASSERT_TRUE(page()->computed());
    const auto before = page()->computed();
    QLineEdit* length = find<QLineEdit>(QStringLiteral("profile.length"), in());
    for (const QString& garbage : {QStringLiteral("5 km"), QStringLiteral("1e999"), QStringLiteral("nan"),
                                   QStringLiteral("\t;DROP"), QStringLiteral("５０００")}) {
        length->selectAll();
        length->insert(garbage);
        EXPECT_TRUE(fieldMarked(length)) << garbage.toStdString();
        EXPECT_EQ(page()->computed(), before) << garbage.toStdString();
    }
    const auto message = [&] { return find<QLabel>(QStringLiteral("profile.message"), in())->text().toStdString(); };
    struct Refused {
        const char *box, *text;
        ErrorKind kind;
    };
    for (const Refused& r : {Refused{"length", "-5", ErrorKind::ProfileLengthInvalid},
                             Refused{"step", "0", ErrorKind::ProfileStepInvalid},
                             Refused{"step", "0.0001", ErrorKind::ProfileTooManyStations},
                             Refused{"downstreamDepth", "", ErrorKind::ProfileControlMissing},
                             Refused{"downstreamDepth", "-1", ErrorKind::ProfileControlNotPositive},
                             Refused{"n", "0", ErrorKind::ZeroRoughness}}) {
        fill({1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 0, 0, "5000", "50", "4.5", ""});
        const auto good = page()->computed();
        typeIn(QString::fromLatin1(r.box), QString::fromLatin1(r.text));
        EXPECT_EQ(page()->computed(), good) << r.box;
        EXPECT_NE(message().find(errorText(r.kind, Language::Chinese, std::vector<std::string>{}).substr(0, 12)),
                  std::string::npos)
            << r.box << ": " << message();
    }
}

TEST_F(ProfilePageTest, AStudyGivesBackItsInputsAndProfile)
{
    fill({0, {"10", "0.014", "4", "0.0005", "", ""}, 0, 0, "300", "2.5", "1.6", "0.25"});
    ASSERT_TRUE(page()->computed());
    const QString path = dir.filePath(QStringLiteral("p.velmora"));
    ASSERT_TRUE(window->saveStudy(path));
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path));
    auto* again = static_cast<ProfilePage*>(other->page("profile"));
    EXPECT_EQ(again->save(), page()->save());
    ASSERT_TRUE(again->computed());
    EXPECT_EQ(again->computed()->profile.pointAt(150).h, page()->computed()->profile.pointAt(150).h);

    ReportBuilder report(Language::Chinese);
    again->writeReport(report);
    const QString text = report.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("水面曲线")));
    EXPECT_TRUE(text.contains(QString::fromStdString(fourDecimals(again->computed()->profile.hk))));
}

}  // namespace
}  // namespace velmora::workbench::testing

namespace velmora::workbench::testing {
namespace {

// The water surface between a gate and a weir, typed as an engineer would
// with no depth at either end, against the library given the same laws.
TEST_F(ProfilePageTest, DrawsTheSurfaceBetweenAGateAndAWeir)
{
    const ProfileCase channel{0, {"10", "0.014", "4", "0.0005", "", ""}, 0, 0, "300", "2.5", "", ""};
    fill(channel);
    pick(QStringLiteral("profile.downstreamEnd"), 1);  // weir
    find<QComboBox>(QStringLiteral("profile.downstream.crest"), in())->setCurrentIndex(1);
    typeIn(QStringLiteral("downstream.width"), QStringLiteral("4"));
    typeIn(QStringLiteral("downstream.height"), QStringLiteral("1"));
    pick(QStringLiteral("profile.upstreamEnd"), 1);  // gate
    typeIn(QStringLiteral("upstream.opening"), QStringLiteral("0.3"));
    typeIn(QStringLiteral("upstream.width"), QStringLiteral("4"));
    ASSERT_TRUE(page()->computed()) << find<QLabel>(QStringLiteral("profile.message"), in())->text().toStdString();
    const WaterProfile& shown = page()->computed()->profile;

    LibraryProfile lib;
    {
        io::CaseInput cin;
        cin.section = "1";
        cin.alpha = "";
        for (int k = 0; k < 6; ++k) cin.values[k] = channel.inputs[k];
        Model model;
        std::string detail;
        ASSERT_EQ(io::readModel({}, model, detail), ErrorKind::None);
        io::solveCase(cin, model, lib.r);
        ASSERT_TRUE(lib.r.ok());
        Reach reach;
        reach.length = 300;
        analysis::WeirInput weir;
        weir.crest = analysis::WeirCrest::Broad;
        weir.width = 4;
        weir.height = 1;
        reach.downstreamControl = analysis::StructureControl{std::make_shared<analysis::Weir>(weir)};
        analysis::GateInput gate;
        gate.opening = 0.3;
        gate.width = 4;
        reach.upstreamControl = analysis::StructureControl{std::make_shared<analysis::Gate>(gate)};
        const SectionProfileInput pin = profileInput(lib.r.state, reach);
        ASSERT_EQ(pin.error, ErrorKind::None);
        lib.classic.emplace(lib.r.state);
        lib.p = computeProfile(*lib.classic, pin.input);
        ASSERT_TRUE(lib.p.ok());
    }
    ASSERT_EQ(shown.controls.size(), 2u);
    ASSERT_EQ(lib.p.controls.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(shown.controls[k].depth, lib.p.controls[k].depth);
    EXPECT_EQ(shown.pointAt(0).h, lib.p.pointAt(0).h);
    EXPECT_EQ(shown.pointAt(300).h, lib.p.pointAt(300).h);
    EXPECT_EQ(shown.jump.has_value(), lib.p.jump.has_value());
    const QString summary = find<QLabel>(QStringLiteral("profile.summary"), in())->text();
    EXPECT_TRUE(summary.contains(QString::fromStdString(analysis::controlText(lib.p.controls[1], Language::Chinese, "m"))))
        << summary.toStdString();
    // the depth boxes of the ends the structures hold are not read
    EXPECT_FALSE(find<QLineEdit>(QStringLiteral("profile.downstreamDepth"), in())->isEnabled());

    // a weir the law refuses is refused in its words, the last profile kept
    const auto good = page()->computed();
    QLineEdit* height = find<QLineEdit>(QStringLiteral("profile.downstream.height"), in());
    height->selectAll();
    height->insert(QStringLiteral("-1"));
    EXPECT_EQ(page()->computed(), good);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("profile.message"), in())->isVisibleTo(page()));
    height->selectAll();
    height->insert(QStringLiteral("1"));

    // the study gives back both ends
    const QString path = dir.filePath(QStringLiteral("c.velmora"));
    ASSERT_TRUE(window->saveStudy(path));
    auto other = makeWindow();
    ASSERT_TRUE(other->openStudy(path));
    auto* again = static_cast<ProfilePage*>(other->page("profile"));
    EXPECT_EQ(again->save(), page()->save());
    ASSERT_TRUE(again->computed());
    EXPECT_EQ(again->computed()->profile.pointAt(0).h, shown.pointAt(0).h);
    ReportBuilder report(Language::Chinese);
    again->writeReport(report);
    EXPECT_TRUE(report.plainText().contains(QStringLiteral("闸门")));
}

}  // namespace
}  // namespace velmora::workbench::testing
