// The engine against its plain path (plain_path.h) over generated channels:
// every shortcut the engine takes for speed must leave every error kind,
// every text and every number behind a text as the plain path gives them. A
// million channels in the release build; VELMORA_PLAIN_PATH_CASES sets
// another count (the sanitizer build runs fewer).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/plain_path.h"
#include "engine/solver.h"

namespace velmora {
namespace {

struct Channel {
    double code = 1, alphaChoice = 0;
    std::array<std::string, 6> texts;  // Q, n, F, i, m, theta0
};

std::string describe(const Channel& c)
{
    std::ostringstream os;
    os << "section " << c.code << " alpha " << c.alphaChoice;
    for (const std::string& t : c.texts) os << " [" << t << "]";
    return os.str();
}

// Channels as designers size them and as users type them, and a share of
// awkward ones: extreme and degenerate dimensions, dimensions that leave a
// section without an answer, and texts in every form the leading-number rule
// reads (exponents with E or D, blanks, units after the number, hexadecimal,
// too many digits, out of range, nothing at all).
class ChannelMaker {
public:
    explicit ChannelMaker(std::uint64_t seed) : rng_(seed) {}

    Channel next()
    {
        Channel c;
        const double pick = unit();
        c.code = pick < 0.02 ? (unit() < 0.5 ? 0 : 7) : static_cast<double>(1 + static_cast<int>(unit() * 6) % 6);
        const double a = unit();
        c.alphaChoice = a < 0.7 ? 0 : a < 0.8 ? 1 : a < 0.9 ? 1.05 : 1.1;
        const bool awkward = unit() < 0.35;
        std::array<double, 6> v = awkward ? awkwardValues(c.code) : realisticValues(c.code);
        for (int k = 0; k < 6; ++k) c.texts[k] = awkward ? awkwardText(v[k]) : typedText(k, v[k]);
        return c;
    }

private:
    double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    double logBetween(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }

    std::array<double, 6> realisticValues(double code)
    {
        const double Q = logBetween(0.001, 2000);
        const double n = between(0.009, 0.06);
        const double bed = unit();
        const double i = bed < 0.05 ? 0 : bed < 0.08 ? -logBetween(1e-5, 0.01) : logBetween(1e-6, 0.1);
        const double width = std::clamp(between(0.4, 3) * std::pow(Q, 0.4), 0.1, 60.0);
        double F = width, m = 0, theta0 = 0;
        switch (static_cast<int>(code)) {
        case 2: m = between(0.25, 4); break;
        case 3: F = 0; m = between(0.25, 4); break;
        case 4: F = 1 / (std::clamp(0.5 * std::pow(Q, 0.35), 0.05, 10.0) * between(0.5, 5)); break;
        case 5: F = width / 2; theta0 = unit() < 0.5 ? 180 : between(20, 359); break;
        case 6: {  // from a pipe that would run nearly full to one far too big
            const double slope = i > 0 ? i : 1e-3;
            const double full = std::pow(Q * n * std::pow(4.0, 5.0 / 3) / (M_PI * std::sqrt(slope)), 0.375);
            F = full * between(0.9, 3) / 2;
            break;
        }
        }
        return {Q, n, F, i, m, theta0};
    }

    std::array<double, 6> awkwardValues(double code)
    {
        const auto either = [&](double usual, std::initializer_list<double> odd) {
            if (unit() < 0.8) return usual;
            return *(odd.begin() + static_cast<int>(unit() * static_cast<double>(odd.size())) % odd.size());
        };
        const double Q = either(logBetween(1e-7, 1e6), {0, -5, 1e-200, 1e200, 3e-9});
        const double n = either(logBetween(0.002, 0.5), {0, -0.014, 1e-250, 1e250, 1e-199});
        double F = either(logBetween(1e-4, 1e4), {0, -1, 1e-60, 1e60, 1e-45, 1e45});
        const double i = either(logBetween(1e-10, 5), {0, -0.01, 1e-300, 1e300});
        const double m = either(logBetween(1e-3, 100), {0, -1, 1e160, 1e-160});
        const double theta0 = either(between(0, 400), {0, 360, 180, 90, -30, 720, 1e-9});
        if (code == 3 && unit() < 0.7) F = 0;
        return {Q, n, F, i, m, theta0};
    }

    static std::string printed(const char* format, double v)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, v);
        return buf;
    }

    // As the bench mix and most users type them.
    std::string typedText(int field, double v)
    {
        if (v == 0 && field != 3) return unit() < 0.5 ? std::string() : std::string("0");
        switch (field) {
        case 0: return printed(unit() < 0.5 ? "%.4g" : "%.3f", v);
        case 1: return printed("%.3f", v);
        case 2: return printed(unit() < 0.5 ? "%.3g" : "%.2f", v);
        case 3: return v == 0 ? "0" : printed(unit() < 0.5 ? "%.2e" : "%.6f", v);
        case 4: return printed("%.2g", v);
        default: return printed("%.0f", v);
        }
    }

    std::string awkwardText(double v)
    {
        const double form = unit();
        if (form < 0.25) return printed("%.17g", v);
        if (form < 0.40) return printed("%.3E", v);
        if (form < 0.50) {  // a D exponent
            std::string t = printed("%.5e", v);
            t[t.find('e')] = unit() < 0.5 ? 'D' : 'd';
            return t;
        }
        if (form < 0.58) {  // a blank before, a unit after
            std::string t = " ";
            t += printed("%.6g", v);
            t += unit() < 0.5 ? " m" : "m3/s";
            return t;
        }
        if (form < 0.64) {  // a blank inside the digits
            std::string t = printed("%.6f", v);
            t.insert(t.size() / 2, unit() < 0.5 ? " " : "\t");
            return t;
        }
        if (form < 0.68) {
            std::string t = "+";
            t += printed("%g", v);
            return t;
        }
        if (form < 0.72) return printed("%.25f", v);
        if (form < 0.75) {
            if (!(std::fabs(v) < 1e6)) return "&O17";
            std::string t = "&H";
            t += printed("%.0f", std::floor(std::fabs(v)));
            return t;
        }
        if (form < 0.78) {
            const char* odd[] = {"", "abc", ".", "-", "1e400", "-1e-400", "1e", "2.5.5", ",5", "-.5", "1e-5e3", "0x10"};
            return odd[static_cast<int>(unit() * 12) % 12];
        }
        return printed("%g", v);
    }

    std::mt19937_64 rng_;
};

int caseCount()
{
    const char* env = std::getenv("VELMORA_PLAIN_PATH_CASES");
    return env && *env ? std::atoi(env) : 1'000'000;
}

// The same double, bit for bit.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(PlainPath, GivesTheEngineSNumbersTextsAndErrors)
{
    const int count = caseCount();
    ChannelMaker maker(20261213);
    int mismatches = 0, solved = 0;
    std::string first;
    for (int k = 0; k < count; ++k) {
        const Channel c = maker.next();
        const std::array<std::string_view, 6> texts{c.texts[0], c.texts[1], c.texts[2],
                                                    c.texts[3], c.texts[4], c.texts[5]};
        CalcState s;
        if (c.alphaChoice != 0) chooseAlpha(s, c.alphaChoice);
        selectSection(s, c.code);
        const DepthTexts fast = computeDepths(s, texts);
        const velmora_plain::Outcome plain = velmora_plain::computeOnPlainPath(c.code, c.alphaChoice, texts);
        bool agree = static_cast<int>(fast.error) == plain.error && fast.hk == plain.hk && fast.ik == plain.ik &&
                     fast.h0 == plain.h0;
        if (fast.ok()) {
            ++solved;
            agree = agree && same(s.hk, plain.hkValue) && same(s.ik, plain.ikValue) && same(s.h0, plain.h0Value);
        }
        if (!agree && ++mismatches <= 5) {
            char values[160];
            std::snprintf(values, sizeof values, " (engine %a %a %a, plain path %a %a %a)", s.hk, s.ik, s.h0,
                          plain.hkValue, plain.ikValue, plain.h0Value);
            first += describe(c);
            first += ": engine " + std::to_string(static_cast<int>(fast.error)) + " " + fast.hk + " " + fast.ik + " ";
            first += fast.h0 + ", plain path " + std::to_string(plain.error) + " " + plain.hk + " " + plain.ik + " ";
            first += plain.h0;
            first += values;
            first += "\n";
        }
    }
    EXPECT_EQ(mismatches, 0) << "first differences:\n" << first;
    // a generator gone wrong would compare nothing but errors
    EXPECT_GT(solved, count / 2);
}

}  // namespace
}  // namespace velmora
