// The readable account of an unsteady run: at each station the peak
// discharge and level with their times and the front's arrival, the volume
// balance, and beside a dam break on a dry bed in a rectangle Ritter's
// discharge at the dam. The command line prints it; the workbench shows it
// on its 洪水演进 page and in the report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/core/units.h"
#include "analysis/unsteady/unsteady.h"
#include "engine/errors.h"

namespace velmora {

// What a station saw: the largest |Q| and the highest level, when, and when
// the depth first rose `arrivalRise` above its first kept depth (NaN: never).
struct StationPeaks {
    double x = 0;
    double peakQ = 0, tPeakQ = 0;
    double peakLevel = 0, tPeakLevel = 0;
    double arrival = 0;
};
std::vector<StationPeaks> stationPeaks(const UnsteadyResult& r, double arrivalRise);

// The instantaneous full breach of a rectangular reservoir of width B and
// depth h0 onto a dry bed (Ritter 1892): the discharge at the dam,
// 8/27 sqrt(g) B h0^1.5, and the speed of the front, 2 sqrt(g h0).
struct RitterBreach {
    double g = 9.81, width = 0, h0 = 0;
    double peakDischarge() const { return ritterPeakDischarge(g, width, h0); }
    double frontSpeed() const;
};

// The line the summary gives Ritter's discharge by (LF at the end).
std::string ritterLine(const RitterBreach& b, Language lang, const Units& units);
// The front's speed said the same way (LF at the end).
std::string ritterFrontLine(const RitterBreach& b, Language lang, const Units& units);

// Ritter's discharge set beside the one computed at the dam (LF at the end).
std::string breachComparisonLine(const RitterBreach& b, double computedQ, Language lang, const Units& units);

// Every line ends with LF. `breach`: a dam break on a dry bed in a rectangle.
std::string unsteadySummary(const UnsteadyResult& r, double arrivalRise, const std::optional<RitterBreach>& breach,
                            Language lang, const Units& units);

// The words of the report's table and captions, one place for every front-end.
enum class UnsteadyWord {
    Station, PeakQ, TimePeakQ, PeakLevel, TimePeakLevel, Arrival, NoArrival, VolumeInitial, VolumeIn, VolumeOut,
    VolumeFinal, VolumeError, Envelope, MaxLevel, Bed, WaterLevel, Hydrograph, Discharge, Level, Time, Distance,
    RitterName, FrontSpeed, Computed
};
std::string_view unsteadyWord(UnsteadyWord w, Language lang);

}  // namespace velmora
