// The two choices a computation is made under besides its units: the
// formulas of the section and the way its depths are found.
#pragma once

namespace velmora {

// classic: the calculator's formulas, the parabola's perimeter by its series
// and pi as the formulas carry it; exact: the parabola's arc and full pi.
enum class Geometry { Classic, Exact };

// classic: the calculator's iterations, which stop once a step is below
// 1e-5, far enough for four decimals; converged: every depth the root of its
// own equation to the last few binary digits (converged.h).
enum class Method { Classic, Converged };

}  // namespace velmora
