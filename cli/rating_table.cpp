#include "rating_table.h"

#include "flow_report.h"

#include <string>

namespace velmora::cli {

void writeRatingTable(const std::vector<RatingRow>& rows, CsvWriter& out, Language lang, const Units& units)
{
    const std::array<std::string_view, RATING_COLUMNS.size()> unitOf{
        units.discharge, units.length, units.length, units.velocity, "", "", ""};
    for (std::size_t k = 0; k < RATING_COLUMNS.size(); ++k) {
        if (units.system == UnitSystem::SI || unitOf[k].empty()) {
            out.field(RATING_COLUMNS[k]);
            continue;
        }
        std::string named(RATING_COLUMNS[k]);
        named += '_';
        named += unitOf[k];
        out.field(named);
    }
    out.endRecord();
    for (const RatingRow& row : rows) {
        for (double v : {row.Q, row.h0, row.hk, row.V, row.Fr}) out.field(numberText(v));
        if (row.ok()) {
            out.field("ok");
            out.field({});
        } else {
            out.field("error");
            out.field(errorText(row.error, lang));
        }
        out.endRecord();
    }
    out.flush();
}

}  // namespace velmora::cli
