#include "io/flood_file.h"

#include <cmath>

#include "analysis/core/input_texts.h"

namespace velmora::io {
namespace {

using json = nlohmann::json;

class Builder {
public:
    std::optional<FloodBoxFault> fault;

    // nothing where blank or after a fault; a fault kept where the box holds no finite number
    std::optional<double> number(const std::string& text, const std::string& key, int row = -1)
    {
        if (isBlankText(text) || fault) return std::nullopt;
        const std::optional<double> v = strictNumber(text);
        if (v && std::isfinite(*v)) return v;
        fault = FloodBoxFault{key, row, std::string(trimmedText(text)), std::nullopt};
        return std::nullopt;
    }
    // a key set only where its box holds a number, so that the reader names one left blank
    void put(json& to, const char* name, const std::string& text, const std::string& key)
    {
        if (const auto v = number(text, key)) to[name] = *v;
    }
    void putList(json& to, const char* name, const std::string& text, const std::string& key)
    {
        if (fault || isBlankText(text)) return;
        NumberList l = numberList(text);
        if (l.fault) {
            fault = FloodBoxFault{key, -1, *l.fault, std::nullopt};
            return;
        }
        to[name] = l.values;
    }
    // rows with both cells blank are left out; a half row gives NaN, for the reader to name
    json rows(const std::vector<std::array<std::string, 2>>& table, const std::string& key)
    {
        json out = json::array();
        for (std::size_t r = 0; r < table.size(); ++r) {
            const auto a = number(table[r][0], key, static_cast<int>(r));
            const auto b = number(table[r][1], key, static_cast<int>(r));
            if (!a && !b) continue;
            out.push_back({a.value_or(NAN), b.value_or(NAN)});
        }
        return out;
    }
};

json boundary(Builder& b, const FloodBoundaryInputs& in, const std::string& key)
{
    json out = {{"kind", in.kind}};
    if (in.kind == "depth") {
        if (!isBlankText(in.value)) b.put(out, "depth", in.value, key + ".value");
        else out["hydrograph"] = b.rows(in.table, key + ".table");
    } else if (in.kind == "level" || in.kind == "discharge") {
        out["hydrograph"] = b.rows(in.table, key + ".table");
    } else if (in.kind == "normal") {
        b.put(out, "slope", in.value, key + ".value");
    } else if (in.kind == "rating") {
        out["table"] = b.rows(in.table, key + ".table");
    }
    return out;
}

}  // namespace

NumberList numberList(std::string_view text)
{
    NumberList out;
    std::string word;
    auto flush = [&] {
        if (word.empty() || out.fault) return;
        const std::optional<double> v = strictNumber(word);
        if (v && std::isfinite(*v)) out.values.push_back(*v);
        else out.fault = word;
        word.clear();
    };
    for (char ch : text) {
        if (ch == ',' || ch == ';' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') flush();
        else word += ch;
    }
    flush();
    return out;
}

FloodFileOf floodFileOf(const FloodInputs& f, const json& channelPage, const ReachInputs& reach)
{
    FloodFileOf out;
    Builder b;
    json& j = out.file;
    b.put(j, "g", f.g, "g");
    if (f.source == "reachPage") {
        out.units = reach.units == "us" ? "us" : "si";
        ReachFileOf r = reachFileOf(reach);
        if (r.fault) b.fault = FloodBoxFault{"reach", -1, r.fault->text, r.fault};
        // the river alone: the steady profiles' rows are the 河道 page's business
        r.file.erase("profiles");
        r.file.erase("downstream");
        r.file.erase("regime");
        r.file.erase("g");
        j["reach"] = r.file;
    } else {
        json ch = json::object();
        std::string shape = f.shape, F = f.F, m = f.m, theta = f.theta0, n = f.n, slope = f.slope;
        std::string fKey = "F", mKey = "m", thetaKey = "theta0", nKey = "n", slopeKey = "slope";
        if (f.source == "channelPage") {
            const ChannelInputs c = channelFromJson(channelPage);
            out.units = c.units == "us" ? "us" : "si";
            shape = c.section;
            F = c.values[2], n = c.values[1], slope = c.values[3], m = c.values[4], theta = c.values[5];
            fKey = mKey = thetaKey = nKey = slopeKey = "channelPage";
        } else {
            out.units = f.units == "us" ? "us" : "si";
        }
        b.put(ch, "length", f.length, "length");
        b.put(ch, "n", n, nKey);
        b.put(ch, "slope", slope, slopeKey);
        if (shape == "rect") {
            // by its width, so that a dam break in it is set beside Ritter's
            b.put(ch, "width", F, fKey);
        } else {
            ch["shape"] = shape;
            b.put(ch, "F", F, fKey);
            if (shape == "trapezoid" || shape == "triangle") b.put(ch, "m", m, mKey);
            if (shape == "u") b.put(ch, "theta0", theta, thetaKey);
        }
        j["channel"] = ch;
    }
    // the cells by their length, or by their count over the channel's length
    if (f.grid == "cells" && f.source != "reachPage") {
        const auto cells = b.number(f.cells, "cells");
        const auto L = j["channel"].contains("length") ? std::optional<double>(j["channel"]["length"].get<double>())
                                                       : std::nullopt;
        if (cells && L) j["dx"] = *L / *cells;
        else if (cells) j["dx"] = 1.0 / *cells;  // the reader names the missing length
    } else {
        b.put(j, "dx", f.dx, "dx");
    }
    b.put(j, "duration", f.duration, "duration");
    b.putList(j, "output_times", f.outputTimes, "outputTimes");
    b.putList(j, "stations", f.stations, "stations");
    b.put(j, "output_every", f.outputEvery, "outputEvery");

    json ini = json::object();
    if (f.initial == "damBreak") {
        json d = json::object();
        b.put(d, "x0", f.x0, "x0");
        b.put(d, "h_up", f.hUp, "hUp");
        b.put(d, "h_down", f.hDown, "hDown");
        ini["dam_break"] = d;
    } else if (f.initial == "uniform") {
        json u = json::object();
        b.put(u, "depth", f.depth, "depth");
        b.put(u, "discharge", f.discharge, "discharge");
        ini["uniform"] = u;
    } else if (f.initial == "steady") {
        json s = json::object();
        b.put(s, "Q", f.steadyQ, "steadyQ");
        ini["steady"] = s;
    } else {
        // still water at one level everywhere: a level held beyond its one point
        if (const auto z = b.number(f.level, "level")) ini["levels"] = json::array({json::array({0.0, *z})});
        else ini["levels"] = json::array();
    }
    j["initial"] = ini;
    j["boundaries"] = {{"upstream", boundary(b, f.upstream, "upstream")},
                       {"downstream", boundary(b, f.downstream, "downstream")}};
    if (!f.lateral.empty()) {
        json lateral = json::array();
        for (std::size_t k = 0; k < f.lateral.size(); ++k) {
            const std::string key = "lateral[" + std::to_string(k) + "]";
            json l = json::object();
            b.put(l, "x", f.lateral[k].x, key + ".x");
            l["hydrograph"] = b.rows(f.lateral[k].table, key + ".table");
            lateral.push_back(l);
        }
        j["lateral"] = lateral;
    }
    out.fault = b.fault;
    return out;
}

}  // namespace velmora::io
