#include "rating_table.h"

#include "flow_report.h"

namespace velmora::cli {

void writeRatingTable(const std::vector<RatingRow>& rows, CsvWriter& out, Language lang)
{
    for (std::string_view name : RATING_COLUMNS) out.field(name);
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
