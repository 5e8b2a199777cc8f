// The 洪水演进 page's inputs made into the unsteady file's value: read by the
// file's reader, the same run as the file typed by hand; a box or a row with
// no number named; the other pages' channel taken as they hold it.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "io/flood_file.h"
#include "io/unsteady_file.h"

namespace velmora::io {
namespace {

std::string fixture(const char* name)
{
    std::ifstream f(std::string(VELMORA_SOURCE_DIR "/tests/workbench/flood/") + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// the inputs of tests/workbench/flood/flood-lateral.json as the page holds them
FloodInputs floodLateral()
{
    FloodInputs f;
    f.F = "5", f.n = "0.03", f.slope = "0.001", f.length = "2000", f.dx = "50", f.duration = "1200";
    f.outputTimes = "300, 600 1200", f.stations = "500;1500", f.outputEvery = "30";
    f.initial = "uniform", f.depth = "1.0", f.discharge = "5";
    f.upstream = {"discharge", "", {{"0", "5"}, {"300", "20"}, {"900", "5"}}};
    f.downstream = {"normal", "0.001", {}};
    f.lateral = {{"1000", {{"0", "0"}, {"200", "2"}, {"600", "0"}}}};
    return f;
}

UnsteadyCase read(const nlohmann::json& value)
{
    auto r = readUnsteadyValue(value, SI_UNITS);
    if (const auto* p = std::get_if<UnsteadyProblem>(&r)) ADD_FAILURE() << p->message(Language::English);
    return std::get<UnsteadyCase>(r);
}

TEST(FloodFile, TheInputsMakeTheRunTheFileDescribes)
{
    const FloodFileOf file = floodFileOf(floodLateral(), nlohmann::json::object(), {});
    ASSERT_FALSE(file.fault);
    const UnsteadyCase page = read(file.file);
    auto typed = readUnsteadyJson(fixture("flood-lateral.json"), SI_UNITS);
    ASSERT_TRUE(std::holds_alternative<UnsteadyCase>(typed));
    const UnsteadyInput& a = page.input;
    const UnsteadyInput& b = std::get<UnsteadyCase>(typed).input;
    EXPECT_EQ(a.geometry.cells(), 40u);
    EXPECT_EQ(a.geometry.cells(), b.geometry.cells());
    EXPECT_EQ(a.geometry.bed, b.geometry.bed);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.discharge, b.discharge);
    EXPECT_EQ(a.upstream.series.points, b.upstream.series.points);
    EXPECT_EQ(a.downstream.kind, UnsteadyBoundaryKind::Normal);
    EXPECT_EQ(a.downstream.slope, b.downstream.slope);
    ASSERT_EQ(a.lateral.size(), 1u);
    EXPECT_EQ(a.lateral[0].discharge.points, b.lateral[0].discharge.points);
    EXPECT_EQ(a.outputTimes, b.outputTimes);
    EXPECT_EQ(a.stations, b.stations);
    EXPECT_EQ(a.outputEvery, b.outputEvery);
    EXPECT_EQ(a.arrivalRise, b.arrivalRise);
    // and so the same run, to the bit
    const UnsteadyResult ra = runUnsteady(a), rb = runUnsteady(b);
    EXPECT_EQ(ra.maxLevel, rb.maxLevel);
    EXPECT_EQ(ra.stations[1].Q, rb.stations[1].Q);
}

TEST(FloodFile, ABoxOrRowWithNoNumberIsNamed)
{
    struct Case {
        void (*damage)(FloodInputs&);
        const char* key;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {[](FloodInputs& f) { f.F = "5 m"; }, "F", -1, "5 m"},
        {[](FloodInputs& f) { f.stations = "500, l500"; }, "stations", -1, "l500"},
        {[](FloodInputs& f) { f.upstream.table[2][1] = "five"; }, "upstream.table", 2, "five"},
        {[](FloodInputs& f) { f.lateral[0].x = "1e999"; }, "lateral[0].x", -1, "1e999"},
        {[](FloodInputs& f) { f.downstream.value = "nan"; }, "downstream.value", -1, "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FloodInputs f = floodLateral();
        c.damage(f);
        const FloodFileOf file = floodFileOf(f, nlohmann::json::object(), {});
        ASSERT_TRUE(file.fault);
        EXPECT_EQ(file.fault->key, c.key);
        EXPECT_EQ(file.fault->row, c.row);
        EXPECT_EQ(file.fault->text, c.text);
    }
}

TEST(FloodFile, ABlankBoxIsLeftForTheReaderToName)
{
    FloodInputs f = floodLateral();
    f.length = " ";
    auto r = readUnsteadyValue(floodFileOf(f, nlohmann::json::object(), {}).file, SI_UNITS);
    ASSERT_TRUE(std::holds_alternative<UnsteadyProblem>(r));
    EXPECT_EQ(std::get<UnsteadyProblem>(r).message(Language::English),
              "Unsteady-flow file, channel.length: this key is required but missing.");
}

TEST(FloodFile, TheChannelPagesChannelAndTheCellsByTheirNumber)
{
    FloodInputs f = floodLateral();
    f.source = "channelPage";
    f.F = "99";  // the page's own boxes are not read
    f.grid = "cells";
    f.cells = "80";
    ChannelInputs c;
    c.section = "trapezoid";
    c.values = {"10", "0.025", "3", "0.0005", "1.5", ""};
    c.units = "us";
    nlohmann::json channel;
    channelToJson(c, channel);
    const FloodFileOf file = floodFileOf(f, channel, {});
    ASSERT_FALSE(file.fault);
    EXPECT_EQ(file.units, "us");
    const nlohmann::json& ch = file.file["channel"];
    EXPECT_EQ(ch["shape"], "trapezoid");
    EXPECT_EQ(ch["F"], 3.0);
    EXPECT_EQ(ch["m"], 1.5);
    EXPECT_EQ(ch["n"], 0.025);
    EXPECT_EQ(ch["slope"], 0.0005);
    EXPECT_EQ(file.file["dx"], 25.0);
    EXPECT_EQ(read(file.file).input.geometry.cells(), 80u);
}

TEST(FloodFile, NumberListsReadEveryCommonSeparator)
{
    EXPECT_EQ(numberList("1, 2;3\t4  5\n6").values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(numberList("1, 2;3").fault);
    EXPECT_EQ(numberList("1, 2x, 3").fault, "2x");
    EXPECT_TRUE(numberList("").values.empty());
}

}  // namespace
}  // namespace velmora::io
