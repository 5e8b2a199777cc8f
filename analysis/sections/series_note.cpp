#include "analysis/sections/series_note.h"

#include <cmath>
#include <cstdio>

#include "analysis/sections/exact_sections.h"
#include "analysis/sections/section_case.h"
#include "engine/sections.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

double shortfall(const CalcState& s, const ExactParabola& exact, double h)
{
    CalcState probe = s;
    probe.h = h;
    mx5(probe);
    const double arc = exact.arcLength(h);
    return (arc - probe.chi) / arc;
}

std::string percent(double fraction)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100 * fraction);
    return buf;
}

}  // namespace

std::optional<SeriesNote> seriesNote(const CalcState& solved)
{
    if (sectionKindOf(solved) != SectionKind::Parabola) return std::nullopt;
    const ExactParabola exact(solved.F, solved.n);
    SeriesNote note;
    note.shortAtHk = shortfall(solved, exact, solved.hk);
    if (solved.i > 0) note.shortAtH0 = shortfall(solved, exact, solved.h0);
    if (!(note.shortAtHk > SERIES_NOTE_THRESHOLD) && !(note.shortAtH0 > SERIES_NOTE_THRESHOLD)) return std::nullopt;
    CalcState withArc = solved;
    if (solveOnSection(withArc, exact) != ErrorKind::None) return std::nullopt;
    note.exactHk = withArc.hk;
    note.exactIk = withArc.ik;
    note.exactH0 = withArc.h0;
    return note;
}

std::string seriesNoteText(const SeriesNote& note, Language lang, std::string_view lengthUnit)
{
    const bool normal = note.exactH0 != NORMAL_DEPTH_NONE;
    const bool zh = lang == Language::Chinese;
    std::string out;
    out += zh ? "注：抛物线湿周级数比精确弧长短，hk处" : "note: the perimeter series is ";
    out += percent(note.shortAtHk);
    if (!zh) out += " shorter than the exact arc at hk";
    if (normal) {
        out += zh ? "，h0处" : " and ";
        out += percent(note.shortAtH0);
        if (!zh) out += " at h0";
    }
    out += zh ? "；按精确弧长 ik = " : "; with the exact arc ik = ";
    out += formatResult(note.exactIk);
    if (normal) {
        out += zh ? "，h0 = " : ", h0 = ";
        out += formatResult(note.exactH0);
        out += ' ';
        out += lengthUnit;
    }
    if (zh) out += "。";
    return out;
}

}  // namespace velmora
