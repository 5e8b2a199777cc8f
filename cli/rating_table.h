// The rating table of `velmora-calc table` as CSV, and its outputs.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/io_names.h"
#include "io/csv.h"
#include "engine/errors.h"
#include "analysis/channel/rating.h"
#include "analysis/core/units.h"

namespace velmora::cli {

inline constexpr std::array<std::string_view, 7> RATING_COLUMNS{"Q", "h0", "hk", "V", "Fr", "status", "message"};

// Writes the header and one record per row: the numbers in the engine's
// four-decimal text, empty where the row has none; status "ok" with an empty
// message, or "error" with the catalogue's message in lang. Throws
// Failure(OutputUnwritable) when the stream fails. Outside SI the header
// names each column's unit (Q_ft3/s, h0_ft, ...).
void writeRatingTable(const std::vector<RatingRow>& rows, CsvWriter& out, Language lang,
                      const Units& units = SI_UNITS);

// The table as CSV to csvPath (empty or "-": out) and, unless svgPath is
// empty, its curves drawn to svgPath ("-": out). The drawing is made and both
// targets opened before anything is written, so that a drawing that cannot be
// made or an unwritable target stops the run before any output; a file
// appears only whole, and neither file is replaced unless both outputs were
// written. Throws Failure.
void writeRatingOutputs(const std::vector<RatingRow>& rows, const std::string& csvPath, const std::string& svgPath,
                        std::ostream& out, Language lang, const Units& units);

}  // namespace velmora::cli
