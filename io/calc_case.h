// One case as the command line and a batch row give it: the section and the
// coefficient as texts, and the six input texts of the window.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/core/section.h"
#include "engine/solver.h"

namespace velmora::io {

// Input order of the six texts, the order computeDepths reads them in.
enum Input { Q, N, F, I, M, THETA0, INPUT_COUNT };
inline constexpr std::array<std::string_view, INPUT_COUNT> INPUT_NAMES{"Q", "n", "F", "i", "m", "theta0"};

// The section names, in the order of their codes 1 to 6.
inline constexpr std::array<std::string_view, 6> SECTION_NAMES{"rect", "trapezoid", "triangle", "parabola", "u", "circle"};

// The code of a section given by name (any case) or by its code 1 to 6, with
// blanks around it ignored; nothing for anything else.
std::optional<int> sectionCode(std::string_view text);

struct CaseInput {
    std::string_view section;
    std::string_view alpha;  // empty: none picked from the menu, so the default
    std::array<std::string_view, INPUT_COUNT> values{};
};

struct CaseResult {
    ErrorKind error = ErrorKind::None;
    std::string detail;  // fills the "{}" of the message where the kind has one
    DepthTexts texts;    // the window's texts; empty on error
    CalcState state;     // the record after the computation
    int section = 0;     // section code, 0 when the section was not understood
    // The geometry the case was solved on where it is not the engine's own
    // (exact geometry); null for the engine's.
    std::shared_ptr<const Section> geometry;
    bool ok() const { return error == ErrorKind::None; }
    std::string message(Language lang) const { return ok() ? std::string() : errorText(error, lang, detail); }
};

// Computes one case on a fresh record, as the window would: the coefficient
// is read by the leading-number rule; 1, 1.05 and 1.1 are picked as from the
// menu, any other positive value is used as it is, and a value that is not
// positive is InvalidAlpha. An empty section is MissingSection, one that is
// not understood UnknownSection. An input the section reads whose text holds
// something but no number is refused as the window refuses it
// (unreadableInput).
CaseResult solveCase(const CaseInput& in);

// Like solveCase, into a result the caller keeps, so that a loop over many
// cases reuses its strings. The record always starts fresh.
void solveCase(const CaseInput& in, CaseResult& out);

// The first half of solveCase: a fresh record with the section, the
// coefficient and the six inputs read into it as computeDepths reads them,
// but nothing solved, for the callers that solve it another way. On a section
// or coefficient error, or an input without a number, out.error says why and
// the inputs are not read.
void readCase(const CaseInput& in, CaseResult& out);

}  // namespace velmora::io
