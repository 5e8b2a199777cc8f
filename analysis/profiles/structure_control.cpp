#include "analysis/profiles/structure_control.h"

#include <cmath>

#include "analysis/core/labels.h"
#include "analysis/core/number_text.h"
#include "analysis/structures/gate.h"
#include "analysis/structures/weir.h"

namespace velmora::analysis {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string structureWord(std::string_view kind, Language lang)
{
    const bool zh = lang == Language::Chinese;
    if (kind == "weir") return zh ? "堰" : "weir";
    if (kind == "gate") return zh ? "闸门" : "gate";
    return std::string(kind);
}

}  // namespace

ControlDepth controlDepth(const StructureControl& control, ControlEnd end, double Q)
{
    ControlDepth out;
    out.end = end;
    const Structure& s = *control.structure;
    out.structure = s.kind();
    out.reference = s.referenceHeight();
    if (end == ControlEnd::Downstream) {
        out.flow = s.atDischarge(Q, control.tailwater);
        if (!out.flow.error) out.depth = out.reference + out.flow.head;
        return out;
    }
    // upstream: the jet below a gate, from its head (given, or the one that passes Q)
    if (!dynamic_cast<const Gate*>(&s)) {
        out.flow.error = ErrorKind::ControlUpstreamNeedsGate;
        return out;
    }
    out.flow = std::isnan(control.head) ? s.atDischarge(Q, control.tailwater) : s.atHead(control.head, control.tailwater);
    if (out.flow.error) return out;
    // a head given must be one at which the gate passes the channel's Q (to the law's own tolerance)
    if (!std::isnan(control.head) && !(std::fabs(out.flow.Q - Q) <= 0.005 * Q)) {
        StructureFlow refused;
        refused.error = ErrorKind::ControlHeadMismatch;
        refused.head = out.flow.head;
        refused.errorValues = {out.flow.head, out.flow.Q, Q};
        out.flow = std::move(refused);
        return out;
    }
    const auto* gate = dynamic_cast<const Gate*>(&s);
    const std::optional<double> cc = out.flow.coefficient("Cc");
    if (!gate || out.flow.regime != "gate-flow" || !cc) {
        StructureFlow refused;
        refused.error = ErrorKind::ControlNoContractedJet;
        refused.regime = out.flow.regime;
        refused.head = out.flow.head;
        refused.errorValues = {out.flow.head};
        out.flow = std::move(refused);
        return out;
    }
    out.depth = *cc * gate->input().opening;
    return out;
}

std::string controlText(const ControlDepth& c, Language lang, std::string_view lengthUnit)
{
    const auto len = [&](double v) { return fourDecimals(v) + " " + std::string(lengthUnit); };
    const std::string what = structureWord(c.structure, lang), regime = regimeWords(c.flow.regime, lang);
    if (c.flow.error) {
        if (*c.flow.error == ErrorKind::ControlNoContractedJet)
            return errorText(ErrorKind::ControlNoContractedJet, lang, {regime, len(c.flow.head)});
        if (*c.flow.error == ErrorKind::ControlUpstreamNeedsGate)
            return errorText(ErrorKind::ControlUpstreamNeedsGate, lang, what);
        if (*c.flow.error == ErrorKind::ControlHeadMismatch) {
            const std::string q = lengthUnit == "ft" ? " ft3/s" : " m3/s";
            const std::vector<double>& v = c.flow.errorValues;
            return errorText(ErrorKind::ControlHeadMismatch, lang,
                             {len(v.at(0)), fiveDigits(v.at(1)) + q, fiveDigits(v.at(2)) + q});
        }
        return structureMessage(c.flow, lang, lengthUnit, lengthUnit == "ft" ? "ft3/s" : "m3/s");
    }
    if (c.end == ControlEnd::Downstream)
        return errorText(ErrorKind::ProfileDownstreamControlSet, lang,
                         {what, regime, len(c.flow.head), len(c.reference), len(c.flow.head), len(c.depth)});
    return errorText(ErrorKind::ProfileUpstreamControlSet, lang,
                     {what, regime, len(c.flow.head), fourDecimals(c.flow.coefficient("Cc").value_or(NaN)),
                      len(c.depth)});
}

std::string controlLabel(const ControlDepth& c, Language lang)
{
    const std::string what = structureWord(c.structure, lang);
    const std::string regime = regimeWords(c.flow.regime, lang);
    return what + (lang == Language::Chinese ? "，" : ", ") + regime;
}

}  // namespace velmora::analysis
