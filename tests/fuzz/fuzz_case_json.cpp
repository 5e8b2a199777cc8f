// Any bytes as the texts of a single case, the section's and the
// coefficient's among them: the JSON document must always be made, parse,
// and give back every text that was plain ASCII as it was.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "io/calc_case.h"
#include "cli/case_json.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace velmora;
    using namespace velmora::cli;
    if (size < 1) return 0;
    const Language lang = data[0] & 1 ? Language::Chinese : Language::English;
    const bool solveFor = data[0] & 2;

    // section|alpha|Q|n|F|i|m|theta0|depth
    std::array<std::string_view, 9> texts{};
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (auto& t : texts) {
        const auto bar = rest.find('|');
        t = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }
    JsonRequest request;
    request.input.section = texts[0];
    request.input.alpha = texts[1];
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) request.input.values[v] = texts[2 + v];
    if (solveFor) {
        request.solveFor = "Q";
        request.depth = texts[8];
    }

    CaseResult result;
    solveCase(request.input, result);
    const std::string text = caseJson(request, Model{}, result, std::nullopt, lang);
    if (!nlohmann::json::accept(text)) std::abort();
    const nlohmann::json j = nlohmann::json::parse(text);
    const auto ascii = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    for (std::size_t v = 0; v < INPUT_COUNT; ++v) {
        const std::string_view given = request.input.values[v];
        if (ascii(given) && j.at("inputs").at(std::string(INPUT_NAMES[v])).get<std::string>() != given) std::abort();
    }
    if (ascii(request.input.alpha) && j.at("inputs").at("alpha").get<std::string>() != request.input.alpha)
        std::abort();
    return 0;
}
