#include "engine/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/shortcuts.h"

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

// The characters of a number, kept on the stack unless the text is very long.
class NumberText {
public:
    void push(char c)
    {
        if (size_ < sizeof local_) local_[size_] = c;
        else if (size_ == sizeof local_) heap_.assign(local_, size_), heap_ += c;
        else heap_ += c;
        ++size_;
    }
    std::size_t size() const { return size_; }
    void truncate(std::size_t n)
    {
        size_ = n;
        if (n > sizeof local_) heap_.resize(n);
    }
    const char* begin() const { return size_ <= sizeof local_ ? local_ : heap_.data(); }
    const char* end() const { return begin() + size_; }

private:
    char local_[64];
    std::size_t size_ = 0;
    std::string heap_;
};

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// from_chars for the numbers people type, at a fraction of its cost: where
// the digits make an integer M below 2^53 and the decimal exponent k is at
// most 22 in size, M and 10^k are exact doubles, so the one division or
// multiplication that joins them is correctly rounded, which is what
// from_chars returns. Reads the text as from_chars would (a sign, digits
// with one point, an exponent only when digits follow the e) and returns
// where it stopped, or nullptr where it leaves the number to from_chars.
const char* readShortDecimal(const char* p, const char* end, double& value)
{
    const bool negative = p < end && *p == '-';
    p += negative;
    std::uint64_t mantissa = 0;
    int digits = 0, exponent = 0;
    bool any = false;
    for (; p < end && isDigit(*p); ++p, any = true) {
        if (mantissa != 0 || *p != '0') ++digits;
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        if (digits > 15) return nullptr;
    }
    if (p < end && *p == '.')
        for (++p; p < end && isDigit(*p); ++p, any = true) {
            if (mantissa != 0 || *p != '0') ++digits;
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            --exponent;
            if (digits > 15) return nullptr;
        }
    if (!any) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool minus = q < end && *q == '-';
        q += q < end && (*q == '-' || *q == '+');
        if (q < end && isDigit(*q)) {
            int e = 0;
            for (; q < end && isDigit(*q); ++q) {
                e = e * 10 + (*q - '0');
                if (e > 1000) return nullptr;
            }
            exponent += minus ? -e : e;
            p = q;
        }
    }
    // 15 digits stay below 2^53
    if (exponent < -22 || exponent > 22) return nullptr;
    const auto m = static_cast<double>(mantissa);
    const double magnitude = exponent < 0 ? m / POWERS_OF_TEN[-exponent] : m * POWERS_OF_TEN[exponent];
    value = negative ? -magnitude : magnitude;
    return p;
}

// Plain decimal text, the usual case, converts in one call; anything that
// might continue past what from_chars reads (blanks, a D exponent) goes the
// long way.
bool readPlainNumber(std::string_view text, double& value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    const char* digits = p + (p < end && *p == '-');
    if (digits == end || !(isDigit(*digits) || *digits == '.')) return false;
    const char* stop = readShortDecimal(p, end, value);
    if (!stop) {
        const auto [where, ec] = std::from_chars(p, end, value);
        if (ec != std::errc()) return false;
        stop = where;
    }
    if (stop != end) {
        const char c = *stop;
        if (isBlank(c) || isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == '+' ||
            c == '-')
            return false;
    }
    if (value == 0) value = 0;  // no negative zero
    return true;
}

}  // namespace

double leadingNumber(std::string_view text)
{
    if constexpr (SHORTCUTS) {
        if (text.empty()) return 0;
        if (double value; readPlainNumber(text, value)) return value;
    }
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
    NumberText buf;
    bool negative = false;
    if (cur.peek() == '+' || cur.peek() == '-') {
        negative = cur.peek() == '-';
        cur.next();
    }
    long long magnitude = 0;  // decimal exponent of the leading non-zero digit, roughly
    bool seenNonZero = false, seenPoint = false;
    for (;; cur.next()) {
        const char c = cur.peek();
        if (isDigit(c)) {
            if (c != '0') seenNonZero = true;
            if (seenNonZero && !seenPoint) ++magnitude;
            if (!seenNonZero && seenPoint) --magnitude;
            buf.push(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            buf.push(c);
        } else {
            break;
        }
    }
    if (!seenNonZero) return 0;  // no digits, or only zeros

    if (char c = cur.peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        cur.next();
        const std::size_t mark = buf.size();
        buf.push('e');
        bool minus = false;
        if (cur.peek() == '+' || cur.peek() == '-') {
            minus = cur.peek() == '-';
            buf.push(cur.peek());
            cur.next();
        }
        long long expValue = 0;
        bool any = false;
        for (; isDigit(cur.peek()); cur.next()) {
            any = true;
            buf.push(cur.peek());
            if (expValue < 100000) expValue = expValue * 10 + (cur.peek() - '0');
        }
        if (any) magnitude += minus ? -expValue : expValue;
        else buf.truncate(mark);  // "2E" is just 2
    }

    double value = 0;
    const auto [end, ec] = std::from_chars(buf.begin(), buf.end(), value);
    if (ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

bool hasLeadingNumber(std::string_view text)
{
    Cursor cur(text);
    if (cur.peek() == '&') {
        cur.next();
        const char radix = cur.peek();
        const int base = radix == 'H' || radix == 'h' ? 16 : radix == 'O' || radix == 'o' ? 8 : 0;
        if (base == 0) return false;
        cur.next();
        return digitValue(cur.peek(), base) >= 0;
    }
    if (cur.peek() == '+' || cur.peek() == '-') cur.next();
    if (cur.peek() == '.') cur.next();
    return isDigit(cur.peek());
}

namespace {

// A result text is at most a sign, 309 digits, the point and four decimals.
constexpr std::size_t RESULT_ROOM = 320;

// Lays out value * 10^4, given as its decimal digits, as "0.0000": a minus
// sign unless negative is false or the digits are all zeros. Returns the end.
char* layOut(bool negative, const char* digits, int n, char* out)
{
    bool zero = true;
    for (int k = 0; k < n && zero; ++k) zero = digits[k] == '0';
    if (negative && !zero) *out++ = '-';
    const int whole = n - 4;  // digits before the point
    if (whole > 0) {
        out = std::copy(digits, digits + whole, out);
        *out++ = '.';
        return std::copy(digits + whole, digits + n, out);
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -whole, '0');
    return std::copy(digits, digits + n, out);
}

// The usual case without the 15-digit text: below 10^5 every boundary
// k / 10^4 is itself a 15-digit decimal, so rounding to 15 digits cannot carry
// a value across one, and it moves the value by less than 5e-15 of itself; so
// unless value * 10^4 lies that close to a half, rounding the binary value
// gives the same four decimals as rounding its 15-digit text. Returns the end
// of the text, or nullptr where the long way must decide.
char* formatPlainResult(double value, char* out)
{
    const double scaled = std::fabs(value) * 1e4;
    if (!(scaled < 1e9)) return nullptr;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 1e-14 * scaled + 1e-300) return nullptr;
    const auto units = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
    // written backwards from the last decimal
    char text[16];
    char* p = text + sizeof text;
    std::uint32_t rest = units;
    for (int k = 0; k < 4; ++k, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
    *--p = '.';
    do *--p = static_cast<char>('0' + rest % 10);
    while ((rest /= 10) != 0);
    if (value < 0 && units != 0) *--p = '-';
    return std::copy(p, text + sizeof text, out);
}

// The rule as written: the 15-significant-digit text, rounded half away from
// zero at the fourth decimal. Returns the end of the text.
char* formatLongWay(double value, char* out)
{
    // 15 significant digits: d.dddddddddddddde±x
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    const char* ePos = std::find(sci, res.ptr, 'e');
    char digits[16];
    int nDigits = 0;
    for (const char* p = sci; p < ePos && nDigits < 15; ++p)
        if (isDigit(*p)) digits[nDigits++] = *p;
    int exp10 = 0;
    std::from_chars(ePos + 1 + (ePos[1] == '+'), res.ptr, exp10);

    // digits[k] weighs 10^(exp10 - k); keep the weights down to 10^-4, so
    // `keep` digits stay and digits[keep] is the first one dropped. The kept
    // digits are value * 10^4 as a decimal integer; buf[0] takes a carry out
    // of the rounding. A double stays below 10^309.
    const int keep = exp10 + 5;
    char buf[1 + RESULT_ROOM];
    buf[0] = '0';
    char* const kept = buf + 1;
    int len = std::max(keep, 0);
    for (int k = 0; k < len; ++k) kept[k] = k < nDigits ? digits[k] : '0';
    if (keep >= 0 && keep < nDigits && digits[keep] >= '5') {
        int k = len - 1;
        for (; k >= 0 && kept[k] == '9'; --k) kept[k] = '0';
        if (k >= 0) ++kept[k];
        else buf[0] = '1';
    }
    const char* start = buf[0] == '1' ? buf : kept;
    return layOut(value < 0, start, len + (start == buf), out);
}

}  // namespace

// The text is built on the stack and copied once into the string, which
// holds up to 15 characters in place: no result below 10^10 allocates.
std::string formatResult(double value)
{
    char text[RESULT_ROOM];
    char* end = nullptr;
    if constexpr (SHORTCUTS) end = formatPlainResult(value, text);
    if (!end) end = formatLongWay(value, text);
    return std::string(text, end);
}

}  // namespace velmora
