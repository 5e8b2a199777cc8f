// How far the classic parabola's perimeter series falls short of the exact
// arc at a solved case's depths, and the depths the exact arc gives. Shown
// with classic results where the shortfall matters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/calc_state.h"
#include "engine/errors.h"

namespace velmora {

// Shortfall above which a result carries the note.
inline constexpr double SERIES_NOTE_THRESHOLD = 0.01;

struct SeriesNote {
    double shortAtHk = 0;  // (exact arc - series) / exact arc at hk
    double shortAtH0 = 0;  // the same at h0; 0 where there is no normal depth
    // The results with the exact arc (hk itself does not depend on the
    // perimeter); exactH0 is NORMAL_DEPTH_NONE where there is no normal depth.
    double exactHk = 0, exactIk = 0, exactH0 = 0;
};

// For a parabola that mmx has solved without error, where the series falls
// short of the exact arc by more than SERIES_NOTE_THRESHOLD at hk or h0;
// nothing otherwise (other sections, a shortfall below the threshold).
std::optional<SeriesNote> seriesNote(const CalcState& solved);

// One line, without line end, e.g. "note: the perimeter series is 3.1%
// shorter than the exact arc at hk and 12.4% at h0; with the exact arc
// ik = 0.0031, h0 = 1.2034 m". lengthUnit names the
// depths' unit.
std::string seriesNoteText(const SeriesNote& note, Language lang, std::string_view lengthUnit = "m");

}  // namespace velmora
