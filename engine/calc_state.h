// The one record a calculation works on, and the two calls that set its
// constants. Every routine of the engine reads and writes this record in
// place; values carry over from one computation to the next.
#pragma once

namespace velmora {

struct CalcState {
    // inputs, read from the six text boxes
    double Q = 0;       // discharge, m3/s
    double n = 0;       // roughness coefficient
    double F = 0;       // bottom width, parabola coefficient or radius, m
    double i = 0;       // bed slope
    double m = 0;       // side-slope coefficient
    double theta0 = 0;  // U section: central angle of the bottom arc, degrees

    // constants, set by selectSection
    double g = 0;
    double alpha = 0;
    double eps = 0;

    double alphaChoice = 0;  // coefficient picked from the menu; 0 = none yet
    double shape = 0;        // section code, see SectionKind; 0 = none chosen yet

    // working values of the geometry routines
    double h = 0;      // trial depth
    double A = 0;      // flow area
    double chi = 0;    // wetted perimeter
    double R = 0;      // hydraulic radius
    double C = 0;      // Chezy coefficient
    double B = 0;      // water-surface width, dA/dh
    double dB = 0;     // dB/dh
    double theta = 0;  // wetted central angle of a circular arc, degrees
    double Bt = 0;     // parabola top width / U-section width between walls

    // working values of the solvers
    double f = 0;   // critical-depth function
    double df = 0;  // its derivative
    double dh = 0;  // last Newton step
    double h1 = 0;  // secant points
    double h2 = 0;

    // results
    double hk = 0;  // critical depth
    double ik = 0;  // critical slope
    double h0 = 0;  // normal depth, or NORMAL_DEPTH_NONE
};

// Section codes held in CalcState::shape. Any other value is computed as a
// rectangle.
enum class SectionKind : int {
    Rectangle = 1,
    Trapezoid = 2,
    Triangle = 3,
    Parabola = 4,
    UShape = 5,
    Circle = 6,
};

inline constexpr double GRAVITY = 9.8;
inline constexpr double DEFAULT_ALPHA = 1.05;
inline constexpr double TOLERANCE = 0.00001;

// Normal depth reported for a flat or adverse bed slope; shows as -1.0001.
inline constexpr double NORMAL_DEPTH_NONE = -1.00005;

// Sets the section code and puts g, alpha and eps back to their fixed values.
// Inputs, results and the menu's coefficient choice are left alone.
void selectSection(CalcState& s, double code);

// Remembers the coefficient picked from the menu; the next computation uses it.
void chooseAlpha(CalcState& s, double value);

// The section kind the dispatcher will compute for the record's code.
inline SectionKind sectionKindOf(const CalcState& s)
{
    const double c = s.shape;
    if (c == 2 || c == 3 || c == 4 || c == 5 || c == 6) return static_cast<SectionKind>(static_cast<int>(c));
    return SectionKind::Rectangle;
}

}  // namespace velmora
