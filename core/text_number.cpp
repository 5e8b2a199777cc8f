#include "text_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace velmora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text, skipping blanks wherever they fall.
class Cursor {
public:
    explicit Cursor(std::string_view t) : text_(t) { skip(); }
    bool done() const { return pos_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[pos_]; }
    void next() { ++pos_; skip(); }

private:
    void skip() { while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_; }
    std::string_view text_;
    std::size_t pos_ = 0;
};

int digitValue(char c, int base)
{
    int v = -1;
    if (isDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

double readRadixInteger(Cursor& cur, int base)
{
    double value = 0;
    for (int d; (d = digitValue(cur.peek(), base)) >= 0; cur.next()) value = value * base + d;
    return value;
}

}  // namespace

double leadingNumber(std::string_view text)
{
    Cursor cur(text);
    if (cur.peek() == '&') {
        cur.next();
        const char radix = cur.peek();
        if (radix == 'H' || radix == 'h') { cur.next(); return readRadixInteger(cur, 16); }
        if (radix == 'O' || radix == 'o') { cur.next(); return readRadixInteger(cur, 8); }
        return 0;
    }

    // Gather the number without its blanks, then let from_chars convert it:
    // it is exact, fast and never looks at the user's locale.
    std::string buf;
    bool negative = false;
    if (cur.peek() == '+' || cur.peek() == '-') {
        negative = cur.peek() == '-';
        cur.next();
    }
    int mantissaDigits = 0;
    long long magnitude = 0;  // decimal exponent of the leading non-zero digit, roughly
    bool seenNonZero = false, seenPoint = false;
    for (;; cur.next()) {
        const char c = cur.peek();
        if (isDigit(c)) {
            ++mantissaDigits;
            if (c != '0') seenNonZero = true;
            if (seenNonZero && !seenPoint) ++magnitude;
            if (!seenNonZero && seenPoint) --magnitude;
            buf += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            buf += c;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0 || !seenNonZero) return 0;

    if (char c = cur.peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        cur.next();
        std::string exponent = "e";
        if (cur.peek() == '+' || cur.peek() == '-') {
            exponent += cur.peek();
            cur.next();
        }
        long long expValue = 0;
        bool any = false;
        for (; isDigit(cur.peek()); cur.next()) {
            any = true;
            exponent += cur.peek();
            if (expValue < 100000) expValue = expValue * 10 + (cur.peek() - '0');
        }
        if (any) {
            buf += exponent;
            magnitude += exponent[1] == '-' ? -expValue : expValue;
        }
    }

    double value = 0;
    const auto [end, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::string formatResult(double value)
{
    // 15 significant digits: d.dddddddddddddde±x
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    std::string_view text(sci, static_cast<std::size_t>(res.ptr - sci));
    const std::size_t ePos = text.find('e');
    std::string digits;
    digits.reserve(16);
    for (char c : text.substr(0, ePos))
        if (isDigit(c)) digits += c;
    int exp10 = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exp10);

    // digits[k] has weight 10^(exp10 - k); keep the weights down to 10^-4.
    const int keep = exp10 + 5;  // number of digits kept, and index of the first one dropped
    std::string scaled;          // value * 10^4 as a decimal integer
    if (keep > 0) {
        scaled = digits.substr(0, std::min<std::size_t>(static_cast<std::size_t>(keep), digits.size()));
        if (static_cast<std::size_t>(keep) > digits.size()) scaled.append(keep - digits.size(), '0');
    }
    const bool roundUp = keep >= 0 && static_cast<std::size_t>(keep) < digits.size() && digits[keep] >= '5';
    if (roundUp) {
        int k = static_cast<int>(scaled.size()) - 1;
        for (; k >= 0 && scaled[k] == '9'; --k) scaled[k] = '0';
        if (k >= 0) ++scaled[k];
        else scaled.insert(scaled.begin(), '1');
    }
    if (scaled.size() < 5) scaled.insert(0, 5 - scaled.size(), '0');

    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(scaled.size() + 2);
    if (value < 0 && !zero) out += '-';
    out.append(scaled, 0, scaled.size() - 4);
    out += '.';
    out.append(scaled, scaled.size() - 4, 4);
    return out;
}

}  // namespace velmora
