#include "render/unsteady_svg.h"

#include "analysis/core/labels.h"
#include "engine/text_number.h"
#include "render/chart.h"

namespace velmora {
namespace {

constexpr int WIDTH = 900, HEIGHT = 420;

// A chart's document as a part of a taller one, from its <svg> on, moved down by y.
std::string nested(const std::string& doc, int y)
{
    const auto at = doc.find("<svg");
    std::string part = at == std::string::npos ? doc : doc.substr(at);
    part.replace(0, 4, "<svg x=\"0\" y=\"" + std::to_string(y) + "\"");
    return part;
}

}  // namespace

std::string unsteadySvg(const UnsteadyResult& r, Language lang, std::string_view lengthUnit,
                        std::string_view dischargeUnit)
{
    Chart envelope;
    envelope.title = std::string(label(Label::UnsteadyEnvelopeTitle, lang));
    envelope.xTitle = axisTitle(label(Label::ProfileStationAxis, lang), lengthUnit);
    envelope.yTitle = axisTitle(label(Label::ProfileElevationAxis, lang), lengthUnit);
    ChartSeries bed, top;
    bed.name = std::string(label(Label::UnsteadyBed, lang));
    bed.colour = "#7a5230";
    top.name = std::string(label(Label::UnsteadyMaxLevel, lang));
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        bed.points.push_back({r.x[i], r.bed[i]});
        top.points.push_back({r.x[i], r.maxLevel[i]});
    }
    envelope.series = {bed, top};

    Chart hydrographs;
    hydrographs.title = std::string(label(Label::UnsteadyHydrographTitle, lang));
    hydrographs.xTitle = axisTitle(label(Label::UnsteadyTimeAxis, lang), "s");
    hydrographs.yTitle = axisTitle(label(Label::RatingDischargeAxis, lang), dischargeUnit);
    static const char* COLOURS[] = {"#1f5fa8", "#c0392b", "#27863c", "#8e44ad", "#d35400", "#2c3e50"};
    for (std::size_t k = 0; k < r.stations.size(); ++k) {
        const UnsteadyStation& s = r.stations[k];
        ChartSeries line;
        line.name = label(Label::UnsteadyStationName, lang, {formatResult(s.x) + " " + std::string(lengthUnit)});
        line.colour = COLOURS[k % 6];
        for (std::size_t j = 0; j < s.t.size(); ++j) line.points.push_back({s.t[j], s.Q[j]});
        hydrographs.series.push_back(std::move(line));
    }

    const std::string a = chartSvg(envelope, WIDTH, HEIGHT), b = chartSvg(hydrographs, WIDTH, HEIGHT);
    std::string out = a.substr(0, a.find("<svg"));
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
           std::to_string(2 * HEIGHT) + "\" viewBox=\"0 0 " + std::to_string(WIDTH) + " " + std::to_string(2 * HEIGHT) +
           "\">\n";
    out += nested(a, 0);
    out += nested(b, HEIGHT);
    out += "</svg>\n";
    return out;
}

}  // namespace velmora
