// What a depth search gives and how closely it closes its brackets, shared by
// the sampling search (section_solver.h) and the one over polygon parts
// (polygon_roots.h), neither of which needs the other's header for it.
#pragma once

namespace velmora {

// Relative width to which each root's bracket is closed.
inline constexpr double SECTION_ROOT_TOLERANCE = 1e-13;

// A depth where fn changes sign, and whether it rises through zero there
// (negative below, positive above).
struct SignChange {
    double depth = 0;
    bool rising = false;
};

}  // namespace velmora
