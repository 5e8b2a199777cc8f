// The engine built a second time with every shortcut switched off (see
// engine/shortcuts.h): the general power function for every power, every
// element at every trial depth, both secant residuals on every pass, the
// long way for every text. Its
// namespace is velmora_plain, so that the program under test can hold both
// builds; this is its one entry.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora_plain {

struct Outcome {
    int error;  // the ErrorKind, as a number
    std::string hk, ik, h0;
    double hkValue, ikValue, h0Value;
};

// A fresh record: the menu's coefficient (0 for none) picked, the section
// chosen, then computeDepths on the six texts.
Outcome computeOnPlainPath(double code, double alphaChoice, const std::array<std::string_view, 6>& texts);

}  // namespace velmora_plain
