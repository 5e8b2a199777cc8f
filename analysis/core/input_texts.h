// The six input texts checked before the leading-number rule reads them. The
// rule reads a text without a number as 0 and the calculator keeps it so;
// the window and the command line first refuse a text that holds something
// but no number, in an input the section reads, since the 0 it would give is
// not what was meant (a letter typed for a digit, full-width digits).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/calc_state.h"
#include "engine/errors.h"

namespace velmora {

// The inputs in the order of the window's boxes and of computeDepths.
enum class InputField : std::size_t { Q, N, F, I, M, Theta0 };
inline constexpr std::size_t INPUT_FIELDS = 6;

// Whether a section's formulas read the input: Q, n and i always, F all but
// the triangle, m the trapezoid and triangle, theta0 the U section.
bool sectionReads(SectionKind kind, InputField field);

// The text without the blanks around it: spaces, tabs, line ends and the
// ideographic space. The one rule by which every name and number typed in an
// option, a cell of a file or a box is trimmed.
std::string_view trimmedText(std::string_view text);

// A text with nothing in it but blanks: trimmedText leaves nothing.
bool isBlankText(std::string_view text);

// The whole text, trimmed, as a decimal number ("+1.5", "-2e3", "inf" and
// "nan" too, for the caller to refuse); nothing for anything else. The strict
// reader for what is not typed in a box (survey points, bank stations, a
// profile's reach): a stray unit or letter is an error, not ignored as the
// leading-number rule ignores it.
std::optional<double> strictNumber(std::string_view text);

// The first input, in the order of the boxes, that the record's section
// reads and whose text is neither blank nor starts with a number: the error
// naming it, or ErrorKind::None. Before a section is chosen nothing is
// checked (the computation reports that first).
ErrorKind unreadableInput(const CalcState& s, const std::array<std::string_view, INPUT_FIELDS>& texts);

// A number typed outside the six boxes for one of the inputs or a depth (a
// surveyed section's discharge, a table's first discharge, the depth to
// solve for), read as the boxes are: by the leading-number rule, a blank
// text as 0. Nothing for a text that holds something but no number, which
// the caller refuses with the kind that names what it stands for.
std::optional<double> typedNumber(std::string_view text);

}  // namespace velmora
