// The six-shape channel as 断面计算 and 水面曲线 both take it: the shape, the
// six boxes by io::INPUT_NAMES and the menus of alpha, geometry, units and
// method, filled from the study's ChannelInputs and collected back by one
// rule, so that the two pages keep a channel alike.
#pragma once

#include <array>

#include "io/calc_case.h"
#include "workbench/study.h"

class QComboBox;
class QLineEdit;

namespace velmora::workbench {

struct ChannelBoxes {
    QComboBox* section = nullptr;
    std::array<QLineEdit*, io::INPUT_COUNT> inputs{};
    QComboBox* alpha = nullptr;
    QComboBox* geometry = nullptr;
    QComboBox* units = nullptr;
    QComboBox* method = nullptr;

    // A key the menu does not have takes its default entry.
    void fill(const ChannelInputs& c) const;
    // The channel's keys; solveFor and depth are left as they are.
    void collect(ChannelInputs& c) const;
};

}  // namespace velmora::workbench
