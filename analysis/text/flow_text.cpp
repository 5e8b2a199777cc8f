#include "analysis/text/flow_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/core/labels.h"
#include "analysis/core/number_text.h"

namespace velmora {

CaseFlow caseFlow(const CalcState& solved, const Section* geometry)
{
    const auto at = [&](double h) { return geometry ? describeFlow(*geometry, solved, h) : describeFlow(solved, h); };
    CaseFlow f;
    f.slope = slopeRegime(solved);
    f.hasNormal = solved.i > 0 && solved.h0 != NORMAL_DEPTH_NONE;
    if (f.hasNormal) {
        f.normal = at(solved.h0);
        f.normalRegime = flowRegime(f.normal.Fr);
    }
    f.critical = at(solved.hk);
    return f;
}

CaseFlow sectionFlow(const Section& section, const SectionCase& c, const SectionSolution& solved)
{
    CaseFlow f;
    f.slope = c.i > 0 ? slopeRegimeOf(c.i, solved.ik) : SlopeRegime::None;
    f.hasNormal = solved.hasNormal();
    if (f.hasNormal) {
        f.normal = flowAt(section, solved.h0(), c);
        f.normalRegime = flowRegime(f.normal.Fr);
    }
    f.critical = flowAt(section, solved.hk(), c);
    return f;
}

namespace {

struct BlockLabels {
    Language lang;
    std::string_view atNormal, atCritical, velocity, froude, energy, separator, slope, flowAtNormal, regimeSeparator;
};

BlockLabels blockLabels(Language lang)
{
    const auto w = [lang](Label l) { return label(l, lang); };
    return {lang,
            w(Label::FlowAtNormal),
            w(Label::FlowAtCritical),
            w(Label::FlowVelocity),
            w(Label::FlowFroude),
            w(Label::FlowEnergy),
            w(Label::ListSeparator),
            w(Label::FlowBedSlope),
            w(Label::FlowRegimeAtNormal),
            w(Label::ClauseSeparator)};
}

std::string shown(double value, const BlockLabels& l)
{
    return fourDecimalsOrOutOfRange(value, l.lang);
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

double highestDepth(const SectionSolution& solved)
{
    double top = solved.criticals.back().depth;
    for (double h : solved.normals) top = std::max(top, h);
    return top;
}

std::vector<std::string> wallNotices(const SurveyedSection& section, const SectionSolution& solved, Language lang)
{
    const double top = highestDepth(solved);
    const auto elevation = [&](const SurveyPoint& p) {
        return sixDigitsOrBlank(p.elevation) + " " + std::string(section.units().length);
    };
    std::vector<std::string> out;
    if (section.leftWallWet(top))
        out.push_back(errorText(ErrorKind::SurveyWallLeft, lang, elevation(section.points().front())));
    if (section.rightWallWet(top))
        out.push_back(errorText(ErrorKind::SurveyWallRight, lang, elevation(section.points().back())));
    return out;
}

}  // namespace velmora
