// The reach subcommand: the table of every profile and section, JSON, the
// summary, the output file and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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


// A long plain channel: n sections 10 m apart on a slope of 0.0005, three
// floods, the normal depth at its lower end.
std::string longReach(int n)
{
    std::string sections;
    for (int k = 0; k < n; ++k)
        sections += (k ? ", " : "") + rectangle("S" + std::to_string(k), 10.0 * k, 0.0005 * 10 * (n - k));
    return "{\"sections\": [" + sections +
           "], \"profiles\": [{\"name\": \"Q20\", \"Q\": 20}, {\"name\": \"Q30\", \"Q\": 30}, {\"name\": \"Q40\", "
           "\"Q\": 40}], \"downstream\": {\"type\": \"normal\", \"slope\": 0.0005}}";
}

namespace fs = std::filesystem;

bool isLinkTo(const std::string& link, const std::string& target)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target;
}

// Every name under the directory, hidden ones and those in folders included.
std::vector<std::string> tree(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        names.push_back(e.path().lexically_relative(dir.path()).string());
    std::sort(names.begin(), names.end());
    return names;
}

// No output over the reach file or over another output, however spelled:
// refused before anything is written, every file as it was.
TEST(ReachFiles, SameFileRefusedBeforeWriting)
{
    TempDir dir;
    const std::string reachText = dropReach();
    const std::string r = dir / "r.json", dotted = dir.path() + "/./r.json", link = dir / "link.json";
    const auto same = [](const std::string& a, const std::string& b) { return a + ", " + b; };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string detail;
    };
    const Case cases[] = {
        {"table over the reach", {"reach", r, "--output", r}, same("--output " + r, "FILE " + r)},
        {"table over ./the reach", {"reach", r, "--output", dotted}, same("--output " + dotted, "FILE " + r)},
        {"drawing over a link to the reach", {"reach", r, "--svg", link, "--output", dir / "t.csv"},
         same("--svg " + link, "FILE " + r)},
        {"table and drawing on one file", {"reach", r, "--output", dir / "old.csv", "--svg", dir / "old.csv"},
         same("--output " + (dir / "old.csv"), "--svg " + (dir / "old.csv"))},
        {"table and drawing on one new file", {"reach", r, "--output", dir / "R", "--svg", dir.path() + "/./R"},
         same("--output " + (dir / "R"), "--svg " + dir.path() + "/./R")},
        {"table over a section's drawing",
         {"reach", r, "--output", dir / "xs/01-A.svg", "--sections-svg", dir / "xs"},
         same("--output " + (dir / "xs/01-A.svg"), "--sections-svg " + (dir / "xs/01-A.svg"))},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "xs");
        writeFile(r, reachText);
        writeFile(dir / "old.csv", "old\n");
        fs::create_directory(dir / "xs");
        writeFile(dir / "xs/01-A.svg", "old drawing\n");
        if (!fs::exists(fs::symlink_status(link))) fs::create_symlink("r.json", link);
        for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
            const auto run = runCli(c.args, {}, lang);
            const Language l = lang == "C" ? Language::English : Language::Chinese;
            EXPECT_EQ(run.status, 2) << c.name;
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(run.err, errorText(ErrorKind::SameFileTwice, l, c.detail) + "\n") << c.name;
        }
        EXPECT_EQ(testing::readFile(r), reachText) << c.name;
        EXPECT_EQ(testing::readFile(dir / "old.csv"), "old\n") << c.name;
        EXPECT_EQ(testing::readFile(dir / "xs/01-A.svg"), "old drawing\n") << c.name;
        EXPECT_TRUE(isLinkTo(link, "r.json")) << c.name;
        EXPECT_EQ(tree(dir), (std::vector<std::string>{"link.json", "old.csv", "r.json", "xs", "xs/01-A.svg"}))
            << c.name;
    }
}

// One output that fails (a full device after the table, a section drawing
// where a directory stands) leaves the table, the drawing and the folder of
// drawings as they were, with nothing hidden beside them.
TEST(ReachFiles, OneFailedOutputReplacesNothing)
{
    TempDir dir;
    writeFile(dir / "r.json", dropReach());
    fs::create_symlink("/dev/full", dir / "full");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string unwritable;
    };
    const std::vector<std::string> all{"reach", dir / "r.json", "--output", dir / "R.csv", "--svg", dir / "R.svg",
                                       "--sections-svg", dir / "xs"};
    const auto with = [&](std::size_t at, const std::string& path) {
        std::vector<std::string> a = all;
        a[at] = path;
        return a;
    };
    const Case cases[] = {
        {"drawing to a full device", with(5, dir / "full"), dir / "full"},
        {"table to a full device", with(3, dir / "full"), dir / "full"},
        {"a directory where a section's drawing goes", all, dir / "xs/02-B.svg"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "xs");
        writeFile(dir / "R.csv", "old table\n");
        writeFile(dir / "R.svg", "old drawing\n");
        fs::create_directory(dir / "xs");
        writeFile(dir / "xs/01-A.svg", "old A\n");
        if (c.unwritable == dir / "xs/02-B.svg") fs::create_directory(dir / "xs/02-B.svg");
        const auto before = tree(dir);
        const auto run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(errorText(ErrorKind::OutputUnwritable, Language::English, c.unwritable) + "\n"),
                  std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_EQ(testing::readFile(dir / "R.csv"), "old table\n") << c.name;
        EXPECT_EQ(testing::readFile(dir / "R.svg"), "old drawing\n") << c.name;
        EXPECT_EQ(testing::readFile(dir / "xs/01-A.svg"), "old A\n") << c.name;
        EXPECT_EQ(tree(dir), before) << c.name;
        EXPECT_TRUE(isLinkTo(dir / "full", "/dev/full"));
    }
}

// A folder of drawings that exists keeps the files of its own and takes the
// new drawings in; one that does not appears whole.
TEST(ReachFiles, SectionsFolder)
{
    TempDir dir;
    writeFile(dir / "r.json", dropReach());
    fs::create_directory(dir / "xs");
    writeFile(dir / "xs/notes.txt", "mine\n");
    writeFile(dir / "xs/01-A.svg", "old A\n");
    ::chmod((dir / "xs/01-A.svg").c_str(), 0640);
    const auto r = runCli({"reach", dir / "r.json", "--sections-svg", dir / "xs", "--output", dir / "t.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto fresh = runCli({"reach", dir / "r.json", "--sections-svg", dir / "new/", "--output", "-"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    std::vector<std::string> drawings;
    for (const auto& e : fs::directory_iterator(dir / "new")) drawings.push_back(e.path().filename());
    ASSERT_EQ(drawings.size(), 23u);
    for (const std::string& name : drawings)
        EXPECT_EQ(testing::readFile(dir / ("xs/" + name)), testing::readFile(dir / ("new/" + name))) << name;
    EXPECT_EQ(testing::readFile(dir / "xs/notes.txt"), "mine\n");
    EXPECT_EQ(fs::status(dir / "xs/01-A.svg").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(tree(dir).size(), 3 + 24 + 1 + 23u);  // r.json, t.csv, xs, its 24, new, its 23: nothing hidden
}

// A device, a FIFO: written as streams, never replaced by a file.
TEST(ReachFiles, DevicesAndFifosAreStreams)
{
    TempDir dir;
    writeFile(dir / "r.json", dropReach());
    fs::create_symlink("/dev/null", dir / "null");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto r = runCli({"reach", dir / "r.json", "--output", fifo, "--svg", dir / "null"});
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, runCli({"reach", dir / "r.json"}).out);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(isLinkTo(dir / "null", "/dev/null"));
    EXPECT_EQ(tree(dir), (std::vector<std::string>{"fifo", "null", "r.json"}));
}

// SIGTERM while the table is being written, the last of the outputs, to a
// FIFO nobody reads: every temporary file and the half-built folder go, and
// the old files stay. The run is caught there, not guessed at: the table's
// first bytes in the FIFO say that every drawing has been written, and the
// table (900 rows, some 270 kB) is more than the program's buffer and the
// FIFO together hold, so the run is still waiting to write it.
TEST(ReachFiles, SignalMidWriteLeavesNoTemporaries)
{
    TempDir dir;
    writeFile(dir / "big.json", longReach(300));
    writeFile(dir / "a.svg", "old drawing\n");
    fs::create_directory(dir / "old");
    writeFile(dir / "old/001-S0.svg", "old S0\n");
    const std::string fifo = dir / "a.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto before = tree(dir);
    testing::Started run({"reach", "big.json", "--output", "a.csv", "--svg", "a.svg", "--sections-svg", "old"},
                         dir.path());
    pollfd p{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 120000), 1);
    run.signal(SIGTERM);
    const int status = run.wait();
    ::close(reader);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(tree(dir), before);
    EXPECT_EQ(testing::readFile(dir / "a.svg"), "old drawing\n");
    EXPECT_EQ(testing::readFile(dir / "old/001-S0.svg"), "old S0\n");
}

// A profile that cannot be computed is named with its discharge; the others
// are written as they would be without it, and the run ends with status 1.
TEST(ReachFiles, FailedProfileNamedAndTheOthersWritten)
{
    TempDir dir;
    std::string reach = dropReach();
    writeFile(dir / "good.json", reach);
    reach.replace(reach.find("{\"name\": \"Q30\""), 0, "{\"name\": \"tiny\", \"Q\": 1e-20}, ");
    writeFile(dir / "r.json", reach);
    for (const std::string lang : {"C", "zh_CN.UTF-8"}) {
        const Language l = lang == "C" ? Language::English : Language::Chinese;
        const auto good = runCli({"reach", dir / "good.json"}, {}, lang);
        const auto r = runCli({"reach", dir / "r.json", "--svg", dir / "long.svg"}, {}, lang);
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string named = errorText(ErrorKind::ReachProfileNotComputed, l, {"tiny", "1e-20 m3/s", ""});
        EXPECT_EQ(r.err.rfind(named, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(good.err), std::string::npos) << r.err;  // the summary of the others
        const Rows rows = parseCsv(r.out), goodRows = parseCsv(good.out);
        ASSERT_EQ(rows.size(), goodRows.size() + 1);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (k != 24) {
                EXPECT_EQ(rows[k], goodRows[k < 24 ? k : k - 1]) << k;
            }
        }
        EXPECT_EQ(rows[24][0], "tiny");
        EXPECT_EQ(rows[24][18], "error");
        EXPECT_FALSE(rows[24][19].empty());
        EXPECT_TRUE(fs::exists(dir / "long.svg"));
    }
    const nlohmann::json j = nlohmann::json::parse(runCli({"reach", dir / "r.json", "--json"}).out);
    ASSERT_EQ(j["profiles"].size(), 3u);
    EXPECT_EQ(j["profiles"][1]["name"], "tiny");
    EXPECT_EQ(j["profiles"][1]["sections"].size(), 0u);
    EXPECT_TRUE(j["profiles"][1]["error"].is_string());
    EXPECT_EQ(j["profiles"][2]["sections"].size(), 23u);
}

// A line break, a carriage return or NUL in a name would break the table's
// rows: refused, shown escaped.
TEST(ReachFiles, ControlCharactersInNamesRefused)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string reach, shown;
    };
    std::string profileName = dropReach();
    profileName.replace(profileName.find("\"Q20\""), 5, "\"Q\\n20\"");
    const Case cases[] = {
        {"line break", dropReach("a\\nb"), "a\\nb"},
        {"carriage return", dropReach("a\\rb"), "a\\rb"},
        {"NUL", dropReach("a\\u0000b"), "a\\0b"},
        {"escape", dropReach("a\\u001bb"), "a\\x1bb"},
        {"profile", profileName, "Q\\n20"},
    };
    for (const Case& c : cases) {
        writeFile(dir / "r.json", c.reach);
        const auto r = runCli({"reach", dir / "r.json"});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, errorText(ErrorKind::ReachNameControlCharacter, Language::English, c.shown) + "\n")
            << c.name;
    }
}

}  // namespace
}  // namespace velmora::cli
