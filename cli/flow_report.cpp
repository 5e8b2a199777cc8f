#include "cli/flow_report.h"

#include <charconv>
#include <cmath>

#include "analysis/core/labels.h"
#include "engine/text_number.h"

namespace velmora::cli {

CaseFlow caseFlow(const CalcState& solved, const Section* geometry)
{
    const auto at = [&](double h) { return geometry ? describeFlow(*geometry, solved, h) : describeFlow(solved, h); };
    CaseFlow f;
    f.slope = slopeRegime(solved);
    f.hasNormal = solved.i > 0;
    if (f.hasNormal) {
        f.normal = at(solved.h0);
        f.normalRegime = flowRegime(f.normal.Fr);
    }
    f.critical = at(solved.hk);
    return f;
}

std::string numberText(double value)
{
    return std::isfinite(value) ? formatResult(value) : std::string();
}

std::string shortNumber(double value)
{
    if (!std::isfinite(value)) return {};
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

namespace {

struct BlockLabels {
    std::string_view atNormal, atCritical, velocity, froude, energy, separator, slope, flowAtNormal, regimeSeparator,
        outOfRange;
};

BlockLabels blockLabels(Language lang)
{
    const auto w = [lang](Label l) { return label(l, lang); };
    return {w(Label::FlowAtNormal),   w(Label::FlowAtCritical), w(Label::FlowVelocity),       w(Label::FlowFroude),
            w(Label::FlowEnergy),     w(Label::ListSeparator),  w(Label::FlowBedSlope),       w(Label::FlowRegimeAtNormal),
            w(Label::ClauseSeparator), w(Label::OutOfRange)};
}

// A value in the text, where a blank would read as a value left out.
std::string shown(double value, const BlockLabels& l)
{
    return std::isfinite(value) ? numberText(value) : std::string(l.outOfRange);
}

void stateLine(std::string& out, const BlockLabels& l, std::string_view where, const FlowState& f, const Units& u)
{
    out += where;
    out += l.velocity;
    out += shown(f.V, l);
    out += ' ';
    out += u.velocity;
    out += l.separator;
    out += l.froude;
    out += shown(f.Fr, l);
    out += l.separator;
    out += l.energy;
    out += shown(f.E, l);
    out += ' ';
    out += u.length;
    out += '\n';
}

}  // namespace

std::string flowBlock(const CaseFlow& flow, Language lang, const Units& units)
{
    const BlockLabels l = blockLabels(lang);
    std::string out;
    if (flow.hasNormal) stateLine(out, l, l.atNormal, flow.normal, units);
    stateLine(out, l, l.atCritical, flow.critical, units);
    out += l.slope;
    out += regimeName(flow.slope, lang);
    if (flow.hasNormal) {
        out += l.regimeSeparator;
        out += l.flowAtNormal;
        out += regimeName(flow.normalRegime, lang);
    }
    out += '\n';
    return out;
}

void flowFields(const CaseFlow& flow, std::array<std::string, FLOW_COLUMNS.size()>& fields)
{
    if (flow.hasNormal) {
        fields[0] = numberText(flow.normal.V);
        fields[1] = numberText(flow.normal.Fr);
        fields[2] = numberText(flow.normal.E);
        fields[6] = regimeKey(flow.normalRegime);
    } else {
        fields[0].clear();
        fields[1].clear();
        fields[2].clear();
        fields[6].clear();
    }
    fields[3] = numberText(flow.critical.V);
    fields[4] = numberText(flow.critical.E);
    fields[5] = regimeKey(flow.slope);
}

}  // namespace velmora::cli
