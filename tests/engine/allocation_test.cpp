// A computation allocates nothing on the heap: the record lives on the
// stack, and result texts up to 15 characters (every positive value below
// 10^10, and the -1.0001 of a flat bed) sit inside their strings. This program counts the allocations of its own
// thread by replacing operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/solver.h"
#include "engine/text_number.h"

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

// Allocations made by fn on this thread.
template <class Fn>
int allocationsIn(Fn fn)
{
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations;
}

TEST(Allocation, NoneForAComputation)
{
    struct Channel {
        double code;
        std::array<std::string_view, 6> texts;
    };
    const Channel channels[] = {
        {1, {"10", "0.014", "2", "0.001", "", ""}},           {2, {"10", "0.014", "2", "1.5e-3", "1.5", ""}},
        {3, {"0.01", "0.014", "", "0.05", "1", ""}},          {4, {"3", "0.02", "0.5", "0.0004", "", ""}},
        {5, {"1", "0.014", "1", "0.001", "", "180"}},         {6, {"0.5", "0.014", "0.5", "0.001", "", ""}},
        {1, {"12 345.6", "0.03", "40", "-0.001", "", ""}},    {2, {"abc", "0.014", "2", "0.001", "1", ""}},
    };
    for (const Channel& c : channels) {
        CalcState s;
        selectSection(s, c.code);
        DepthTexts r;
        EXPECT_EQ(allocationsIn([&] { r = computeDepths(s, c.texts); }), 0) << c.texts[0];
        EXPECT_EQ(r.hk.empty(), !r.ok()) << c.texts[0];
    }
}

TEST(Allocation, NoneForResultTextsBelowTenToTheTen)
{
    for (double v : {0.0, -1.00005, 0.5, 12.0, 2.00025, 123456.78905, 9999999999.99994, 1e-300}) {
        std::string text;
        EXPECT_EQ(allocationsIn([&] { text = formatResult(v); }), 0) << v;
        EXPECT_FALSE(text.empty());
    }
}

}  // namespace
}  // namespace velmora
