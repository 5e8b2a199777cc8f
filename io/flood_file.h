// The unsteady-flow file (io/unsteady_file.h) that the 洪水演进 page's
// inputs describe, as a value in memory: the channel the page gives or the
// channel of the 断面计算 page or the river of the 河道 page, the initial
// state, the boundaries, the lateral inflows and what to keep. The file's
// reader then makes the run of it, so the page and `velmora-calc unsteady`
// share every rule and message.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "io/study_file.h"

namespace velmora::io {

// A box or a table's cell of the page that holds something but no finite
// number: `key` is the page's key of the box ("length", "upstream.value",
// "upstream.table", "lateral[1].x", "lateral[1].table", "reach" for the 河道
// page's inputs), `row` the table's row from 0 (-1: a box).
struct FloodBoxFault {
    std::string key;
    int row = -1;
    std::string text;
    // the 河道 page's own fault, where the river is its
    std::optional<ReachBoxFault> reach;
};

struct FloodFileOf {
    nlohmann::json file = nlohmann::json::object();
    std::string units = "si";
    std::optional<FloodBoxFault> fault;
};

// channelPage: the 断面计算 page's inputs (ChannelInputs' JSON); reach: the 河道 page's.
FloodFileOf floodFileOf(const FloodInputs& f, const nlohmann::json& channelPage, const ReachInputs& reach);

// The numbers of a list typed as "60, 120 180;240"; the first text that is
// not one finite number, where there is one.
struct NumberList {
    std::vector<double> values;
    std::optional<std::string> fault;
};
NumberList numberList(std::string_view text);

}  // namespace velmora::io
