#include "bench/classic_literal.h"

#include <cmath>

namespace velmora::bench::literal {
namespace {

constexpr double PI5 = 3.14159;
constexpr double PI9 = 3.141592654;
constexpr double PI11 = 3.14159265454;
constexpr int PASS_BOUND = 200;

void mx8(CalcState& s)
{
    s.R = s.A / s.chi;
    s.C = (1 / s.n) * std::pow(std::fabs(s.R), 1.0 / 6.0);
}

void mx2(CalcState& s)
{
    s.A = s.F * s.h;
    s.chi = s.F + 2 * s.h;
    mx8(s);
    s.B = s.F;
    s.dB = 0;
}

void mx3(CalcState& s)
{
    s.A = s.h * (s.F + s.m * s.h);
    s.chi = s.F + (2 * s.h) * std::sqrt(std::pow(s.m, 2) + 1);
    mx8(s);
    s.B = s.F + (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

void mx4(CalcState& s)
{
    s.A = (s.m * s.h) * s.h;
    s.chi = (2 * s.h) * std::sqrt(std::pow(s.m, 2) + 1);
    mx8(s);
    s.B = (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

void mx5(CalcState& s)
{
    s.Bt = 2 * std::sqrt(s.h / s.F);
    s.A = ((2.0 / 3.0) * s.Bt) * s.h;
    const double x = (2 * s.h) / s.Bt;
    s.chi = s.Bt * ((1 + (2.0 / 3.0) * std::pow(x, 2)) - 0.4 * std::pow(x, 4));
    mx8(s);
    const double u = 1 / std::sqrt(s.F * s.h);
    s.B = (2.0 / 3.0) * (s.Bt + s.h * u);
    const double v = -0.5 / std::sqrt(s.F * std::pow(s.h, 3));
    s.dB = (2.0 / 3.0) * (2 * u + s.h * v);
}

void mx7(CalcState& s)
{
    double c = 1 - s.h / s.F;
    const double sine = std::sqrt(1 - std::pow(c, 2));
    s.theta = ((2 * std::atan(sine / c)) * 180) / PI9;
    const double a = (PI5 * s.theta) / 180;
    const double b = (s.theta * PI9) / 180;
    s.A = ((0.5 * s.F) * s.F) * (a - std::sin(b));
    s.chi = ((s.F * PI5) * s.theta) / 180;
    mx8(s);
    c = 1 - s.h / s.F;
    const double t1 = (2 / s.F) / std::sqrt(1 - std::pow(c, 2));
    s.B = (((0.5 * s.F) * s.F) * t1) * (1 - std::cos(b));
    const double w = (2 * s.h) / s.F - ((s.h * s.h) / s.F) / s.F;
    const double t2 = (((2 / s.F) / s.F) * std::pow(w, -1.5)) * (s.h / s.F - 1);
    s.dB = ((0.5 * s.F) * s.F) * ((t2 + (std::sin(b) * t1) * t1) - std::cos(b) * t2);
}

void mx6(CalcState& s)
{
    const double ha = (1 - std::cos(((s.theta0 / 2) * PI11) / 180)) * s.F;
    if (s.h < ha) {
        mx7(s);
        return;
    }
    s.Bt = (2 * s.F) * std::sin(((s.theta0 / 2) * PI9) / 180);
    const double sector = (((s.theta0 / 360) * PI5) * s.F) * s.F;
    const double segment = sector - (0.5 * (s.F - ha)) * s.Bt;
    s.A = segment + (s.h - ha) * s.Bt;
    s.chi = (((s.theta0 / 360) * 2) * PI5) * s.F + 2 * (s.h - ha);
    mx8(s);
    s.B = s.Bt;
    s.dB = 0;
}

void mx1(CalcState& s)
{
    if (s.shape == 1) mx2(s);
    else if (s.shape == 2) mx3(s);
    else if (s.shape == 3) mx4(s);
    else if (s.shape == 4) mx5(s);
    else if (s.shape == 5) mx6(s);
    else if (s.shape == 6) mx7(s);
    else mx2(s);
}

void mx9(CalcState& s)
{
    double K = ((s.alpha * s.Q) * s.Q) / s.g;
    s.f = (K / std::pow(s.A, 3)) * s.B - 1;
    K = ((s.alpha * s.Q) * s.Q) / s.g;
    s.df = K * (((-3 / std::pow(s.A, 4)) * s.B) * s.B + (1 / std::pow(s.A, 3)) * s.dB);
}

}  // namespace

void mmx(CalcState& s)
{
    s.h = 0.3;
    for (int pass = 0; pass < PASS_BOUND; ++pass) {
        mx1(s);
        mx9(s);
        s.dh = s.f / s.df;
        s.h = s.h - s.dh;
        if (std::fabs(s.dh) <= s.eps) break;
    }
    s.hk = s.h;
    s.ik = (s.Q * s.Q) / ((((s.A * s.A) * s.C) * s.C) * s.R);
    if (s.i <= 0) {
        s.h0 = -1.00005;
        return;
    }
    if (s.i < s.ik) {
        s.h1 = s.hk;
        s.h2 = 5 * s.hk;
    } else if (s.i > s.ik) {
        s.h1 = 0.05;
        s.h2 = s.hk;
    } else {
        s.h0 = s.hk;
        return;
    }
    for (int pass = 0; pass < PASS_BOUND; ++pass) {
        s.h = s.h1;
        mx1(s);
        const double r1 = s.Q - (s.A * s.C) * std::sqrt(s.R * s.i);
        s.h = s.h2;
        mx1(s);
        const double r2 = s.Q - (s.A * s.C) * std::sqrt(s.R * s.i);
        const double h3 = s.h2 - ((s.h2 - s.h1) / (r2 - r1)) * r2;
        if (std::fabs(h3 - s.h2) < s.eps) {
            s.h0 = h3;
            return;
        }
        s.h1 = s.h2;
        s.h2 = h3;
    }
    s.h0 = s.h2;
}

}  // namespace velmora::bench::literal
