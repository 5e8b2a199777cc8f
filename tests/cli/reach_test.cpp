// The reach subcommand: the table of every profile and section, JSON, the
// summary, the output file and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"
#include "tests/cli/run_cli.h"

namespace velmora::cli {
namespace {

using testing::parseCsv;
using testing::Rows;
using testing::runCli;
using testing::TempDir;
using testing::writeFile;

std::string rectangle(const std::string& name, double x, double bed)
{
    const std::string z = std::to_string(bed), top = std::to_string(bed + 5);
    return "{\"name\": \"" + name + "\", \"x\": " + std::to_string(x) + ", \"n\": 0.02, \"points\": [[0, " + top +
           "], [0, " + z + "], [10, " + z + "], [10, " + top + "]]}";
}

// Two sections above a drop of 3 m, a mild channel below it down to a
// tailwater; mixed flow: critical at the brink, a jump below the drop.
std::string dropReach(const std::string& firstName = "A")
{
    std::string sections = rectangle(firstName, 0, 3.2) + ", " + rectangle("B", 40, 3.0);
    for (int k = 0; k <= 20; ++k) {
        std::string name = "C";
        name += std::to_string(k);
        sections += ", " + rectangle(name, 50 + 10 * k, 0.0005 * (210 - 10 * k));
    }
    return "{\"regime\": \"mixed\", \"sections\": [" + sections +
           "], \"profiles\": [{\"name\": \"Q20\", \"Q\": 20}, {\"name\": \"Q30\", \"Q\": 30, "
           "\"downstream\": {\"type\": \"normal\", \"slope\": 0.0005}}], "
           "\"upstream\": {\"type\": \"critical\"}, \"downstream\": {\"type\": \"known\", \"level\": 1.35}}";
}

TEST(ReachCommand, TableOfEveryProfileAndSection)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach());
    const auto r = runCli({"reach", dir / "drop.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 1 + 2 * 23u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"profile", "section", "x", "bed", "level", "depth", "critical_level",
                                                 "energy_level", "V", "Fr", "area", "top_width", "Q_left", "Q_channel",
                                                 "Q_right", "Sf", "friction_loss", "eddy_loss", "regime", "note"}));
    for (std::size_t k = 1; k < rows.size(); ++k) {
        ASSERT_EQ(rows[k].size(), 20u);
        EXPECT_EQ(rows[k][0], k <= 23 ? "Q20" : "Q30");
        EXPECT_NEAR(std::stod(rows[k][4]), std::stod(rows[k][3]) + std::stod(rows[k][5]), 1e-12);
    }
    // the tailwater, the brink, the jump below the drop
    EXPECT_EQ(rows[23][1], "C20");
    EXPECT_EQ(rows[23][4], "1.35");
    EXPECT_EQ(rows[2][18], "critical");
    EXPECT_EQ(rows[2][19], "reach-critical-upstream");
    EXPECT_EQ(rows[3][18], "supercritical");
    EXPECT_EQ(rows[3][19], "jump-below");
    EXPECT_EQ(rows[4][19], "jump-above");
    EXPECT_NE(r.err.find("hydraulic jump between C0 and C1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Section B: no subcritical level balances"), std::string::npos) << r.err;
    const auto zh = runCli({"reach", dir / "drop.json"}, {}, "zh_CN.UTF-8");
    EXPECT_EQ(zh.out, r.out);
    EXPECT_NE(zh.err.find("水跃位于断面 C0 与 C1 之间"), std::string::npos) << zh.err;
}

// The JSON holds the same numbers as the table, the jumps and the notices.
TEST(ReachCommand, JsonAsTheTable)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach());
    const Rows rows = parseCsv(runCli({"reach", dir / "drop.json"}).out);
    const auto r = runCli({"reach", dir / "drop.json", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["profiles"].size(), 2u);
    EXPECT_EQ(j["units"]["length"], "m");
    const nlohmann::json& p = j["profiles"][0];
    EXPECT_EQ(p["name"], "Q20");
    ASSERT_EQ(p["sections"].size(), 23u);
    for (std::size_t k = 0; k < 23; ++k) {
        EXPECT_EQ(p["sections"][k]["name"], rows[k + 1][1]);
        EXPECT_EQ(p["sections"][k]["level"].get<double>(), std::stod(rows[k + 1][4]));
        EXPECT_EQ(p["sections"][k]["regime"], rows[k + 1][18]);
    }
    ASSERT_EQ(p["jumps"].size(), 1u);
    EXPECT_EQ(p["jumps"][0]["upstream"], "C0");
    EXPECT_EQ(p["jumps"][0]["downstream"], "C1");
    ASSERT_GE(p["warnings"].size(), 1u);
    EXPECT_EQ(p["warnings"][0]["key"], "reach-critical-upstream");
    EXPECT_EQ(p["warnings"][0]["section"], "B");
}

// --output writes the table whole to the file; a file that is refused
// leaves an old output as it was.
TEST(ReachCommand, OutputFile)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach());
    const auto direct = runCli({"reach", dir / "drop.json"});
    const auto r = runCli({"reach", dir / "drop.json", "--output", dir / "levels.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(testing::readFile(dir / "levels.csv"), direct.out);
    writeFile(dir / "bad.json", "{\"sections\": []");
    const auto bad = runCli({"reach", dir / "bad.json", "--output", dir / "levels.csv"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(testing::readFile(dir / "levels.csv"), direct.out);
    // from standard input
    EXPECT_EQ(runCli({"reach", "-"}, dropReach()).out, direct.out);
}

// A name with a comma or a quote is quoted in the table.
TEST(ReachCommand, NamesQuoted)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach("weir, \\\"old\\\""));
    const auto r = runCli({"reach", dir / "drop.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nQ20,\"weir, \"\"old\"\"\",0,"), std::string::npos) << r.out.substr(0, 400);
    EXPECT_EQ(parseCsv(r.out)[1][1], "weir, \"old\"");
}

TEST(ReachCommand, UsUnits)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach());
    const auto si = runCli({"reach", dir / "drop.json"});
    const auto us = runCli({"reach", dir / "drop.json", "--units", "US", "--json"});
    ASSERT_EQ(us.status, 0) << us.err;
    EXPECT_NE(us.err.find("ft3/s"), std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(us.out);
    EXPECT_EQ(j["units"]["length"], "ft");
    EXPECT_EQ(j["g"], 32.174);
    // the same numbers mean another channel in feet
    EXPECT_NE(j["profiles"][0]["sections"][0]["level"].get<double>(), std::stod(parseCsv(si.out)[1][4]));
}

TEST(ReachCommand, Refusals)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string file;  // written to a file unless empty
        std::vector<std::string> args;
        ErrorKind kind;
        std::vector<std::string> details;
    };
    std::string outOfOrder = dropReach();
    outOfOrder.replace(outOfOrder.find("\"x\": 40.000000"), 14, "\"x\": 0");
    std::string missingKey = dropReach();
    missingKey.replace(missingKey.find("\"name\": \"Q20\", "), 15, "");
    const Case cases[] = {
        {"no file", "", {"reach", dir / "none.json"}, ErrorKind::InputUnreadable, {dir / "none.json"}},
        {"a directory", "", {"reach", dir.path()}, ErrorKind::InputUnreadable, {dir.path()}},
        {"not JSON", "{\"sections\": [}", {}, ErrorKind::ReachFileNotJson, {"15"}},
        {"out of order", outOfOrder, {}, ErrorKind::ReachOutOfOrder, {"B", "0.0000", "0.0000"}},
        {"missing key", missingKey, {}, ErrorKind::ReachFileMissingKey, {"profiles[0].name"}},
        {"empty output", dropReach(), {"--output", ""}, ErrorKind::EmptyFileName, {"--output"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (!c.file.empty()) {
            writeFile(dir / "reach.json", c.file);
            args.insert(args.begin(), {"reach", dir / "reach.json"});
        }
        for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
            const auto r = runCli(args, {}, lang);
            EXPECT_EQ(r.status, 2) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            const Language l = lang == "C" ? Language::English : Language::Chinese;
            EXPECT_EQ(r.err, errorText(c.kind, l, c.details) + "\n") << c.name;
        }
    }
    // options of the other commands do not mix with it
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--units", "us", "reach", "x.json"},
                                                 {"reach", "x.json", "--Q", "3"},
                                                 {"reach", "x.json", "--units", "imperial"},
                                                 {"reach"}}) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(errorText(ErrorKind::UsageError, Language::English, ""), 0), 0u) << r.err;
    }
}


// --svg draws the longitudinal profile, --sections-svg one drawing per
// section, numbered in the reach's order; the table is unchanged.
TEST(ReachCommand, Drawings)
{
    TempDir dir;
    writeFile(dir / "drop.json", dropReach("weir/left"));
    const auto plain = runCli({"reach", dir / "drop.json"});
    const auto r = runCli({"reach", dir / "drop.json", "--svg", dir / "long.svg", "--sections-svg", dir / "xs"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    const std::string drawing = testing::readFile(dir / "long.svg");
    EXPECT_NE(drawing.find("id=\"water-surface-2\""), std::string::npos);
    EXPECT_NE(drawing.find("id=\"jump-1-1\""), std::string::npos);
    const std::vector<std::string> files = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "xs")) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }();
    ASSERT_EQ(files.size(), 23u);
    EXPECT_EQ(files[0], "01-weir_left.svg");
    EXPECT_EQ(files[22], "23-C20.svg");
    EXPECT_NE(testing::readFile(dir / "xs/03-C0.svg").find("id=\"level-2\""), std::string::npos);

    // the drawing on standard output only when the table goes elsewhere
    const auto both = runCli({"reach", dir / "drop.json", "--svg", "-"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, errorText(ErrorKind::StandardOutputShared, Language::English, "--svg -") + "\n");
    const auto piped = runCli({"reach", dir / "drop.json", "--svg", "-", "--output", dir / "t.csv"});
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, drawing);
    // a directory that cannot be made
    const auto blocked = runCli({"reach", dir / "drop.json", "--sections-svg", dir / "t.csv"});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(blocked.err, errorText(ErrorKind::OutputUnwritable, Language::English, dir / "t.csv") + "\n");
}

// The README's river: a dozen sections, two floods, a jump below the
// cascade in each.
TEST(ReachCommand, ReadmeExample)
{
    const auto r = runCli({"reach", std::string(VELMORA_EXAMPLES) + "/reach.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Rows rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 25u);
    for (const std::size_t k : {7u, 19u}) {
        EXPECT_EQ(rows[k][1], "XS7");
        EXPECT_EQ(rows[k][18], "supercritical");
        EXPECT_EQ(rows[k][19], "jump-below");
    }
    EXPECT_NE(r.err.find("hydraulic jump between XS7 and XS8"), std::string::npos);
}

}  // namespace
}  // namespace velmora::cli
