// Weirs, sluice and radial gates and orifices in the forms Chinese design
// practice writes them (and the US and British textbooks agree with):
//
//   weir     Q = sigma epsilon m n b sqrt(2g) H0^(3/2),  H0 = H + alpha v0^2 / 2g
//   V-notch  Q = C tan(theta/2) H^(5/2)
//   gate     Q = sigma_s mu n b e sqrt(2g H0)
//   orifice  Q = mu A sqrt(2g H0)  (free),  mu A sqrt(2g z)  (submerged)
//
// Each law gives the discharge at a head and the head for a discharge (a
// Boost root search under NO_THROW_POLICY, nothing tabulated), the regime,
// and every coefficient it took. A coefficient the caller gives overrides
// the formula's. Heads, the tailwater and the weir heights are lengths in the
// caller's units (metres or feet); formulas fitted in metres are evaluated in
// metres through `metresPerUnit`.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/structures/structure.h"

namespace velmora::analysis {

enum class WeirCrest { Sharp, Broad, Practical, VNotch };
enum class BroadEntrance { Square, Rounded };
// Nose of the piers between bays (zeta0 from the standard table).
enum class PierShape { Square, Semicircular, Pointed };
// Abutments at the sides (zetak): square, rounded or 45-degree wing walls, streamlined.
enum class AbutmentShape { Square, Rounded, Streamlined };

std::optional<WeirCrest> weirCrestNamed(std::string_view name);          // sharp, broad, practical, vnotch
std::optional<BroadEntrance> broadEntranceNamed(std::string_view name);  // square, rounded
std::optional<PierShape> pierShapeNamed(std::string_view name);          // square, semicircular, pointed
std::optional<AbutmentShape> abutmentShapeNamed(std::string_view name);  // square, rounded, streamlined

inline constexpr double NOT_GIVEN = std::numeric_limits<double>::quiet_NaN();

// What every law shares.
struct LawCommon {
    double g = 9.8;
    double alpha = 1.0;  // of the approach velocity head; 0 neglects it
    double metresPerUnit = 1.0;  // 0.3048 in feet
    bool allowExtrapolation = false;
};

namespace laws {
// The values a flow's error carries to say which ratio or input it means,
// read back by structureMessage.
// Ratios StructureRatioOutOfRange names, by the number in its last value.
enum RatioName { RatioHOverP, RatioH0OverHd, RatioEOverH, RatioLipAngle };
// Inputs StructureInputMissing names.
enum MissingName { MissingHeight, MissingMOrDesignHead, MissingLipAngle, MissingAreaOrDiameter, MissingWidth,
                   MissingOpening };
}  // namespace laws

// The message of a flow that has no result, its numbers as numberText
// shows them and lengths followed by the unit.
std::string structureMessage(const StructureFlow& flow, Language lang, std::string_view lengthUnit,
                             std::string_view dischargeUnit);

}  // namespace velmora::analysis
