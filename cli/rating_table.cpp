#include "cli/rating_table.h"

#include <string>

#include "cli/drawing.h"
#include "cli/flow_report.h"
#include "analysis/core/number_text.h"
#include "cli/output_file.h"
#include "render/svg.h"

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
        for (double v : {row.Q, row.h0, row.hk, row.V, row.Fr}) out.field(fourDecimalsOrBlank(v));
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

void writeRatingOutputs(const std::vector<RatingRow>& rows, const std::string& csvPath, const std::string& svgPath,
                        std::ostream& out, Language lang, const Units& units)
{
    std::string picture;
    RunOutputs outputs(out);
    Output* drawingTarget = nullptr;
    if (!svgPath.empty()) {
        RatingSvgOptions options;
        options.lang = lang;
        options.units = units;
        picture = drawing([&] { return ratingSvg(rows, options); });
        drawingTarget = &outputs.add(svgPath);
    }
    Output& table = outputs.add(csvPath.empty() ? "-" : csvPath);
    if (drawingTarget) drawingTarget->stream() << picture;
    {
        CsvWriter writer(table.stream(), table.name());
        writeRatingTable(rows, writer, lang, units);
    }
    outputs.commit();
}

}  // namespace velmora::cli
