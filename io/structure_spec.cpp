#include "io/structure_spec.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "io/failure.h"
#include "analysis/core/input_texts.h"
#include "io/typed_names.h"

namespace velmora::io {

StructureSpec parseStructureSpec(std::string_view text)
{
    const std::string whole(text);
    StructureSpec spec;
    const auto colon = text.find(':');
    spec.kind = trimmedName(std::string(text.substr(0, colon)));
    if (spec.kind.empty()) throw Failure(ErrorKind::StructureSpecMalformed, whole);
    if (colon == std::string_view::npos) return spec;
    std::string_view rest = text.substr(colon + 1);
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = trimmedText(rest.substr(0, comma));
        if (!item.empty()) {
            const auto eq = item.find('=');
            if (eq == std::string_view::npos) throw Failure(ErrorKind::StructureSpecMalformed, whole);
            std::string key = trimmedName(std::string(item.substr(0, eq)));
            if (key.empty()) throw Failure(ErrorKind::StructureSpecMalformed, whole);
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            spec.values.emplace_back(std::move(key), std::string(trimmedText(item.substr(eq + 1))));
        } else if (comma != std::string_view::npos || !trimmedText(rest).empty()) {
            // an empty item between commas is a slip, not nothing
            throw Failure(ErrorKind::StructureSpecMalformed, whole);
        }
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return spec;
}

analysis::StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context)
{
    try {
        return analysis::buildStructureControl(spec, context);
    } catch (const analysis::StructureSpecError& e) {
        throw Failure(e.kind(), Details(e.details()));
    }
}

}  // namespace velmora::io
