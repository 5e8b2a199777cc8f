#include "cli/case_json.h"

#include <nlohmann/json.hpp>

#include "cli/flow_report.h"
#include "analysis/core/number_text.h"
#include "analysis/core/input_texts.h"
#include "analysis/sections/series_note.h"
#include "engine/text_number.h"

namespace velmora::cli {
namespace {

nlohmann::json stateJson(const FlowState& f)
{
    return {{"h", f.h}, {"A", f.A}, {"chi", f.chi}, {"R", f.R}, {"B", f.B}, {"V", f.V}, {"Fr", f.Fr}, {"E", f.E}};
}

}  // namespace

nlohmann::json unitsJson(const Units& u, double g)
{
    return {{"system", std::string(u.key)},        {"length", std::string(u.length)},
            {"discharge", std::string(u.discharge)}, {"velocity", std::string(u.velocity)},
            {"g", g},                                {"gUnit", std::string(u.gravityUnit)}};
}

nlohmann::json flowJson(const CaseFlow& flow, Language lang)
{
    nlohmann::json j;
    j["slopeRegime"] = std::string(regimeKey(flow.slope));
    j["slopeRegimeName"] = std::string(regimeName(flow.slope, lang));
    if (flow.hasNormal) {
        nlohmann::json normal = stateJson(flow.normal);
        normal["regime"] = std::string(regimeKey(flow.normalRegime));
        normal["regimeName"] = std::string(regimeName(flow.normalRegime, lang));
        j["normal"] = normal;
    } else {
        j["normal"] = nullptr;
    }
    j["critical"] = stateJson(flow.critical);
    return j;
}

std::string caseJson(const JsonRequest& request, const Model& model, const CaseResult& r,
                     std::optional<double> solved, Language lang)
{
    nlohmann::json j;
    j["status"] = r.ok() ? "ok" : "error";
    j["geometry"] = std::string(geometryKey(model.geometry));
    // named only where it is not the calculator's, which leaves that output as it was
    if (model.method == Method::Converged) j["method"] = std::string(methodKey(model.method));
    const Units& u = *model.units;
    j["units"] = unitsJson(u, model.g);
    if (!r.ok()) {
        j["error"] = std::string(errorKey(r.error));
        j["message"] = r.message(lang);
    }
    if (r.section > 0) {
        j["section"] = std::string(SECTION_NAMES[r.section - 1]);
        j["sectionCode"] = r.section;
    } else {
        j["section"] = std::string(request.input.section);
        j["sectionCode"] = nullptr;
    }
    nlohmann::json inputs;
    for (std::size_t v = 0; v < INPUT_COUNT; ++v)
        inputs[std::string(INPUT_NAMES[v])] = std::string(request.input.values[v]);
    inputs["alpha"] = std::string(request.input.alpha);
    if (!request.solveFor.empty()) inputs["depth"] = std::string(request.depth);
    j["inputs"] = inputs;
    if (r.ok()) {
        j["alpha"] = r.state.alpha;
        j["texts"] = {{"hk", r.texts.hk}, {"ik", r.texts.ik}, {"h0", r.texts.h0}};
        const CaseFlow flow = caseFlow(r.state, r.geometry.get());
        // no normal depth on a flat or adverse bed: the text says -1.0001, the number is null
        j["values"] = {{"hk", r.state.hk}, {"ik", r.state.ik},
                       {"h0", flow.hasNormal ? nlohmann::json(r.state.h0) : nlohmann::json(nullptr)}};
        j["flow"] = flowJson(flow, lang);
        if (!r.geometry) {
            if (const auto note = seriesNote(r.state)) {
                j["note"] = {{"text", seriesNoteText(*note, lang, u.length)},
                             {"seriesShortAtHk", note->shortAtHk},
                             {"seriesShortAtH0", note->shortAtH0},
                             {"exactIk", note->exactIk},
                             {"exactH0", note->exactH0}};
            }
        }
    }
    if (!request.solveFor.empty()) {
        const std::optional<double> depth = typedNumber(request.depth);
        nlohmann::json s{{"unknown", std::string(request.solveFor)},
                         {"depth", depth ? nlohmann::json(*depth) : nlohmann::json(nullptr)}};
        if (solved) {
            s["value"] = *solved;
            s["text"] = sixDigitsOrBlank(*solved);
        }
        j["solveFor"] = s;
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora::cli
