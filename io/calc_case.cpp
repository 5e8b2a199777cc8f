#include "io/calc_case.h"

#include "analysis/core/input_texts.h"
#include "engine/text_number.h"
#include "io/typed_names.h"

namespace velmora::io {

std::optional<int> sectionCode(std::string_view text)
{
    text = trimmedText(text);
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '6') return text[0] - '0';
    for (std::size_t k = 0; k < SECTION_NAMES.size(); ++k)
        if (sameWord(text, SECTION_NAMES[k])) return static_cast<int>(k) + 1;
    return std::nullopt;
}

namespace {

// The fresh record with section and coefficient set up as the window does;
// false, with out.error set, when either is not understood or an input the
// section reads holds no number.
bool setUp(const CaseInput& in, CaseResult& out)
{
    out.error = ErrorKind::None;
    out.detail.clear();
    out.texts.error = ErrorKind::None;
    out.texts.hk.clear();
    out.texts.ik.clear();
    out.texts.h0.clear();
    out.state = CalcState{};
    out.section = 0;
    out.geometry.reset();

    if (trimmedText(in.section).empty()) {
        out.error = ErrorKind::MissingSection;
        return false;
    }
    const std::optional<int> code = sectionCode(in.section);
    if (!code) {
        out.error = ErrorKind::UnknownSection;
        out.detail.assign(in.section);
        return false;
    }
    out.section = *code;

    CalcState& s = out.state;
    double alpha = 0;
    const bool alphaGiven = !trimmedText(in.alpha).empty();
    if (alphaGiven) {
        alpha = leadingNumber(in.alpha);
        if (!(alpha > 0)) {
            out.error = ErrorKind::InvalidAlpha;
            out.detail.assign(in.alpha);
            return false;
        }
    }
    const bool menuValue = alpha == 1 || alpha == 1.05 || alpha == 1.1;
    if (menuValue) chooseAlpha(s, alpha);
    selectSection(s, *code);
    if (alphaGiven && !menuValue) s.alpha = alpha;
    // as the window does: an input the section reads that holds no number
    out.error = unreadableInput(s, in.values);
    return out.ok();
}

}  // namespace

void solveCase(const CaseInput& in, CaseResult& out)
{
    if (!setUp(in, out)) return;
    out.texts = computeDepths(out.state, in.values);
    out.error = out.texts.error;
}

void readCase(const CaseInput& in, CaseResult& out)
{
    if (!setUp(in, out)) return;
    // as computeDepths reads them
    CalcState& s = out.state;
    if (s.alphaChoice == 1 || s.alphaChoice == 1.05 || s.alphaChoice == 1.1) s.alpha = s.alphaChoice;
    double* const fields[INPUT_COUNT] = {&s.Q, &s.n, &s.F, &s.i, &s.m, &s.theta0};
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) *fields[v] = leadingNumber(in.values[v]);
}

CaseResult solveCase(const CaseInput& in)
{
    CaseResult r;
    solveCase(in, r);
    return r;
}

}  // namespace velmora::io
