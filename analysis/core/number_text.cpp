#include "analysis/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

}  // namespace velmora
