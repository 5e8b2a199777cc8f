#include "render/drawn_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace velmora {

void DrawnBox::add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (empty) {
        left = right = x;
        top = bottom = y;
        empty = false;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

namespace {

constexpr double PI = 3.14159265358979323846;

// The value of attribute `name` in an opening tag, empty when it has none.
std::string_view attribute(std::string_view tag, std::string_view name)
{
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t quote = at + name.size() + 1;
        if (tag[at - 1] != ' ' || quote >= tag.size() || tag[quote - 1] != '=' || tag[quote] != '"') continue;
        const std::size_t end = tag.find('"', quote + 1);
        return tag.substr(quote + 1, end - quote - 1);
    }
    return {};
}

// The numbers of a list such as "1.5,2 3,-4" or "rotate(30 1 2)", in order.
std::vector<double> numbers(std::string_view text)
{
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            double v = 0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec == std::errc()) {
                out.push_back(v);
                p = r.ptr;
                continue;
            }
        }
        ++p;
    }
    return out;
}

double number(std::string_view tag, std::string_view name, double otherwise = 0)
{
    const std::vector<double> v = numbers(attribute(tag, name));
    return v.empty() ? otherwise : v.front();
}

// Width of a text in ems: CJK characters are square, the rest about 0.6.
double textEms(std::string_view text)
{
    double ems = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c == '&') {  // an entity is one character
            const std::size_t semi = text.find(';', k);
            if (semi != std::string_view::npos) k = semi;
            ems += 0.6;
        } else if (c >= 0xE0) {
            ems += 1;
            k += 2;
        } else if (c >= 0xC0) {
            ems += 0.6;
            k += 1;
        } else {
            ems += 0.6;
        }
    }
    return ems;
}

void addPath(DrawnBox& box, std::string_view d)
{
    double x = 0, y = 0;
    std::size_t k = 0;
    while (k < d.size()) {
        const char command = d[k];
        std::size_t next = d.find_first_of("MmLlAa", k + 1);
        if (next == std::string_view::npos) next = d.size();
        const std::vector<double> v = numbers(d.substr(k + 1, next - k - 1));
        switch (command) {
        case 'M':
        case 'L':
            for (std::size_t j = 0; j + 1 < v.size(); j += 2) box.add(x = v[j], y = v[j + 1]);
            break;
        case 'm':
        case 'l':
            for (std::size_t j = 0; j + 1 < v.size(); j += 2) box.add(x += v[j], y += v[j + 1]);
            break;
        case 'A':  // the end point; the arcs drawn lie within their figure
            for (std::size_t j = 0; j + 6 < v.size(); j += 7) box.add(x = v[j + 5], y = v[j + 6]);
            break;
        }
        k = next;
    }
}

void addText(DrawnBox& box, std::string_view tag, std::string_view content, double fontSize)
{
    const double size = number(tag, "font-size", fontSize);
    const double x = number(tag, "x"), y = number(tag, "y");
    const double width = textEms(content) * size;
    const std::string_view anchor = attribute(tag, "text-anchor");
    const double start = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    const double corners[4][2] = {{start, y - 0.8 * size}, {start + width, y - 0.8 * size},
                                  {start, y + 0.25 * size}, {start + width, y + 0.25 * size}};
    const std::vector<double> turn = numbers(attribute(tag, "transform"));
    for (const auto& c : corners) {
        if (turn.size() == 3) {  // rotate(angle cx cy)
            const double a = turn[0] * PI / 180, dx = c[0] - turn[1], dy = c[1] - turn[2];
            box.add(turn[1] + dx * std::cos(a) - dy * std::sin(a), turn[2] + dx * std::sin(a) + dy * std::cos(a));
        } else {
            box.add(c[0], c[1]);
        }
    }
}

}  // namespace

DrawnBox drawnBox(std::string_view svg, double fontSize)
{
    DrawnBox box;
    for (std::size_t open = svg.find('<'); open != std::string_view::npos; open = svg.find('<', open + 1)) {
        const std::size_t close = svg.find('>', open);
        if (close == std::string_view::npos) break;
        const std::string_view tag = svg.substr(open, close - open + 1);
        const std::string_view name = tag.substr(1, tag.find_first_of(" />", 1) - 1);
        if (name == "line") {
            box.add(number(tag, "x1"), number(tag, "y1"));
            box.add(number(tag, "x2"), number(tag, "y2"));
        } else if (name == "polygon" || name == "polyline") {
            const std::vector<double> v = numbers(attribute(tag, "points"));
            for (std::size_t j = 0; j + 1 < v.size(); j += 2) box.add(v[j], v[j + 1]);
        } else if (name == "circle") {
            const double cx = number(tag, "cx"), cy = number(tag, "cy"), r = number(tag, "r");
            box.add(cx - r, cy - r);
            box.add(cx + r, cy + r);
        } else if (name == "path") {
            addPath(box, attribute(tag, "d"));
        } else if (name == "text") {
            const std::size_t end = svg.find("</text>", close);
            addText(box, tag, svg.substr(close + 1, end - close - 1), fontSize);
        }
    }
    return box;
}

}  // namespace velmora
