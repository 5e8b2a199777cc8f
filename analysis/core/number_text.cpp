#include "analysis/core/number_text.h"
#include "analysis/core/quantity_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "analysis/core/labels.h"
#include "engine/text_number.h"

namespace velmora {

std::string shortestText(double value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string fourDecimals(double value)
{
    return std::fabs(value) < 1e15 ? formatResult(value) : shortestText(value);
}

std::string fourDecimalsOrBlank(double value)
{
    return std::isfinite(value) ? formatResult(value) : std::string();
}

std::string fourDecimalsOrOutOfRange(double value, Language lang)
{
    return std::isfinite(value) ? formatResult(value) : std::string(label(Label::OutOfRange, lang));
}

std::string sixDigits(double value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

std::string sixDigitsOrBlank(double value)
{
    return std::isfinite(value) ? sixDigits(value) : std::string();
}

std::string fiveDigits(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5g", value);
    return buf;
}

namespace {

// The decimals a kind is written with at this value.
int decimalsOf(Quantity kind, double value)
{
    if (kind != Quantity::Slope && kind != Quantity::Roughness) return 4;
    const double a = std::fabs(value);
    if (!(a > 0)) return 4;
    // four significant figures: the first of them at 10^floor(log10 a)
    const int first = static_cast<int>(std::floor(std::log10(a)));
    return std::clamp(3 - first, 4, 12);
}

std::string fixedText(double value, int decimals)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string out(buf);
    // a value that rounds to nothing has no sign
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string joined(std::string number, std::string_view unit)
{
    if (unit.empty() || number == "\u2014") return number;
    number += ' ';
    number += unit;
    return number;
}

}  // namespace

std::string quantityText(Quantity kind, double value)
{
    if (!std::isfinite(value)) return "\u2014";
    // beyond 1e15 fixed decimals would spell out digits no computation carries
    if (std::fabs(value) >= 1e15) return shortestText(value);
    return fixedText(value, decimalsOf(kind, value));
}

std::string quantityText(Quantity kind, double value, std::string_view unit)
{
    return joined(quantityText(kind, value), unit);
}

std::string typedQuantityText(Quantity kind, double value)
{
    std::string out = quantityText(kind, value);
    if (out.find('.') == std::string::npos || out.find('e') != std::string::npos) return out;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

std::string typedQuantityText(Quantity kind, double value, std::string_view unit)
{
    return joined(typedQuantityText(kind, value), unit);
}

std::string sentenceText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
            break;
        }
        // only what leads the sentence: a bracket or a space before the word
        if (c != ' ' && c != '(' && c != '"') break;
    }
    return out;
}

}  // namespace velmora
