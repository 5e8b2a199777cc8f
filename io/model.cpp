#include "io/model.h"

#include <cmath>

#include "analysis/sections/exact_sections.h"
#include "analysis/sections/section_case.h"
#include "engine/solver.h"
#include "analysis/core/input_texts.h"
#include "engine/text_number.h"
#include "io/typed_names.h"

namespace velmora::io {
namespace {

// The three texts of a solved record, or the error.
void finish(CaseResult& out, ErrorKind error)
{
    out.error = error;
    out.texts.error = error;
    if (error == ErrorKind::None) {
        out.texts.hk = formatResult(out.state.hk);
        out.texts.ik = formatResult(out.state.ik);
        out.texts.h0 = formatResult(out.state.h0);
    }
}

}  // namespace

std::optional<Geometry> geometryNamed(std::string_view text)
{
    text = trimmedText(text);
    if (sameWord(text, "classic")) return Geometry::Classic;
    if (sameWord(text, "exact")) return Geometry::Exact;
    return std::nullopt;
}

std::string_view geometryKey(Geometry geometry)
{
    return geometry == Geometry::Exact ? "exact" : "classic";
}

std::optional<Method> methodNamed(std::string_view text)
{
    text = trimmedText(text);
    if (sameWord(text, "classic")) return Method::Classic;
    if (sameWord(text, "converged")) return Method::Converged;
    return std::nullopt;
}

std::string_view methodKey(Method method)
{
    return method == Method::Converged ? "converged" : "classic";
}

const Units* unitsNamed(std::string_view text)
{
    text = trimmedText(text);
    if (sameWord(text, "si")) return &SI_UNITS;
    if (sameWord(text, "us")) return &US_UNITS;
    return nullptr;
}

ErrorKind readModel(const ModelOptions& o, Model& out, std::string& detail)
{
    out.geometry = geometryNamed(o.geometry).value_or(Geometry::Classic);
    out.method = methodNamed(o.method).value_or(Method::Classic);
    out.units = unitsNamed(o.units) ? unitsNamed(o.units) : &SI_UNITS;
    out.g = out.units->gravity;
    if (!trimmedText(o.g).empty()) {
        const double g = leadingNumber(o.g);
        if (!(g > 0) || !std::isfinite(g)) {
            detail = o.g;
            return ErrorKind::InvalidGravity;
        }
        out.g = g;
    }
    return ErrorKind::None;
}

void solveCase(const CaseInput& in, const Model& model, CaseResult& out)
{
    if (isDefaultModel(model)) {  // the window's computation exactly
        solveCase(in, out);
        return;
    }
    readCase(in, out);
    if (!out.ok()) return;
    applyModel(model, out.state);
    std::shared_ptr<const Section> section;
    finish(out, solveUnderModel(out.state, model, &section));
    if (out.ok()) out.geometry = std::move(section);
}

std::optional<double> solveForCase(const CaseInput& in, const Model& model, Unknown what, double depth,
                                   CaseResult& out)
{
    readCase(in, out);
    if (!out.ok()) return std::nullopt;
    applyModel(model, out.state);
    const InverseResult inv = solveForUnderModel(out.state, model, what, depth);
    if (!inv.ok()) {
        out.error = inv.error;
        return std::nullopt;
    }
    out.state = inv.solved;
    finish(out, ErrorKind::None);
    if (effectiveGeometry(model, out.state) == Geometry::Exact) out.geometry = exactSection(out.state);
    return what == Unknown::Roughness ? typedRoughness(model, inv.value) : inv.value;
}

}  // namespace velmora::io
