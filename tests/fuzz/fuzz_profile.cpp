// Any bytes as the options of a profile: a section and its model, Q, n, F,
// m, theta0, i, alpha, the reach length and step, and either control depth,
// solved and computed as the command line and the Python module do. The run
// ends in a profile or a catalogue refusal of a few words; a profile's
// branches are real stretches of the reach, and its stations, walked in
// order, have finite depths wherever they are wet. Nothing may crash, hang
// or read out of bounds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "analysis/channel/channel_model.h"
#include "analysis/sections/classic_section.h"
#include "analysis/profiles/profile.h"
#include "analysis/profiles/profile_case.h"

namespace {

// At most this many stations are walked (then the downstream end), so that
// one run stays fast whatever step the bytes ask for.
constexpr std::uint64_t WALKED_STATIONS = 2000;

class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : p_(data), n_(size) {}

    unsigned char byte()
    {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }

    // Mostly a positive value spread evenly in log over [lo, hi]; now and
    // then its negative, zero or any double at all (NaN, infinities, 1e300).
    double number(double lo, double hi)
    {
        const unsigned char tag = byte();
        if (tag == 0xFF) {
            std::uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) bits = bits << 8 | byte();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        if (tag == 0xFE) return 0;
        const double u = static_cast<double>(byte() << 8 | byte()) / 65535.0;
        const double v = lo * std::pow(hi / lo, u);
        return tag >= 0xF0 ? -v : v;
    }

private:
    const unsigned char* p_;
    std::size_t n_;
};

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace velmora;
    Bytes in(data, size);
    const unsigned char shape = in.byte();
    Model model;
    model.geometry = shape & 0x10 ? Geometry::Exact : Geometry::Classic;
    CalcState s;
    selectSection(s, 1 + shape % 6);
    const unsigned char alphaChoice = in.byte();
    constexpr double alphas[] = {1, 1.05, 1.1};
    s.Q = in.number(1e-3, 1e4);
    s.n = in.number(1e-3, 0.2);
    s.F = in.number(0.05, 100);
    s.m = in.number(0.01, 10);
    s.theta0 = in.number(1, 180);
    // the slope: adverse, flat or positive about as often as each other
    const unsigned char slope = in.byte();
    s.i = in.number(1e-6, 0.5);
    if (slope % 3 == 0) s.i = -std::fabs(s.i);
    if (slope % 3 == 1) s.i = 0;
    s.alpha = alphaChoice < 0xC0 ? alphas[alphaChoice % 3] : in.number(0.5, 2);
    const double length = in.number(1e-2, 1e10);
    const double step = in.number(1e-3, 1e10);
    const unsigned char controls = in.byte();
    Reach reach;
    reach.length = length;
    if (controls & 1) reach.downstreamDepth = in.number(1e-3, 1e5);
    if (controls & 2) reach.upstreamDepth = in.number(1e-3, 1e5);

    // the front-ends' own checks of the reach
    if (!finitePositive(length) || !finitePositive(step) || !(s.alpha > 0)) return 0;
    if (!reach.downstreamDepth && !reach.upstreamDepth) return 0;
    for (const std::optional<double>& d : {reach.downstreamDepth, reach.upstreamDepth})
        if (d && !finitePositive(*d)) return 0;
    const StationGrid grid(length, step);
    if (grid.count() > MAX_PROFILE_STATIONS) return 0;

    applyModel(model, s);
    std::shared_ptr<const Section> exact;
    if (solveUnderModel(s, model, &exact) != ErrorKind::None) return 0;
    const SectionProfileInput input = profileInput(s, reach);
    if (input.error != ErrorKind::None) return 0;
    const std::shared_ptr<const Section> section = exact ? exact : std::make_shared<ClassicSection>(s);
    const WaterProfile p = computeProfile(*section, input.input);

    if (!p.ok()) {
        // a catalogue message of a few words, each of its notes too
        const std::string message = p.errorMessage(Language::English);
        if (message.empty() || message.size() > 1000) std::abort();
        for (const ProfileNote& n : p.notes)
            if (noteText(n, Language::Chinese).size() > 1000) std::abort();
        return 0;
    }
    if (p.branches.empty()) std::abort();
    for (const ProfileBranch& b : p.branches) {
        if (!(b.from >= 0 && b.from <= b.to && b.to <= length)) std::abort();
        if (!finitePositive(b.fromDepth) || !finitePositive(b.toDepth)) std::abort();
        if (static_cast<int>(b.kind) > static_cast<int>(LAST_PROFILE_CLASS)) std::abort();
    }
    if (p.jump && p.jump->place == JumpPlace::InReach) {
        if (!(p.jump->x >= 0 && p.jump->x <= length)) std::abort();
        if (!finitePositive(p.jump->y1) || !finitePositive(p.jump->y2)) std::abort();
    }
    for (const ProfileNote& n : p.notes)
        if (noteText(n, Language::English).size() > 1000) std::abort();

    ProfileWalker walker(p);
    const std::uint64_t count = grid.count();
    for (std::uint64_t k = 0; k < count; ++k) {
        if (k == WALKED_STATIONS && count > WALKED_STATIONS + 1) k = count - 1;
        const ProfilePoint pt = walker.at(grid.x(k));
        if (!std::isfinite(pt.x) || !std::isfinite(pt.z)) std::abort();
        if (!pt.wet) {
            if (!std::isnan(pt.h)) std::abort();
            continue;
        }
        if (!finitePositive(pt.h) || !std::isfinite(pt.V) || !std::isfinite(pt.Fr) || !std::isfinite(pt.E) ||
            !std::isfinite(pt.Sf))
            std::abort();
    }
    return 0;
}
