"""A vectorized NumPy second-order finite-volume solver of the Saint-Venant
equations in a prismatic rectangle, the peer the unsteady command is timed
against: MUSCL (minmod on the depth, van Leer on the level and velocity)
with the hydrostatic reconstruction of Audusse et al. (2004), HLL fluxes,
Heun's step, friction implicit in each stage, Courant number 0.45. The
upstream end takes a discharge hydrograph as its mass flux, the downstream
end the normal depth of the discharge beside it. Every cell's work is done
by whole-array operations; only the time loop is Python's."""

import math

import numpy as np


def minmod(a, b):
    return np.where(a * b > 0, np.where(np.abs(a) < np.abs(b), a, b), 0.0)


def vanleer(a, b):
    p = a * b
    return np.where(p > 0, 2 * p / np.where(p > 0, a + b, 1.0), 0.0)


def route(width, length, slope, n, g, inflow, duration, cells, courant=0.45, h0=None, q0=None):
    """Routes inflow(t) (a function of time, discharge) from a steady start;
    returns the discharges at every step at the cell nearest each of the
    given stations and the number of steps."""
    dx = length / cells
    x = (np.arange(cells) + 0.5) * dx
    bed = -slope * x
    B = width

    def conveyance(h):
        A = B * h
        return A * (A / (B + 2 * h)) ** (2 / 3) / n

    def normal_depth(Q):
        lo, hi = np.zeros_like(Q), np.full_like(Q, 50.0)
        target = np.abs(Q) / np.sqrt(slope)
        for _ in range(60):
            mid = (lo + hi) / 2
            below = conveyance(mid) < target
            lo, hi = np.where(below, mid, lo), np.where(below, hi, mid)
        return (lo + hi) / 2

    def scalar_normal_depth(Q):
        # bisection in plain floats: a one-element array would cost more than the cells
        target = abs(Q) / math.sqrt(slope)
        lo, hi = 0.0, 50.0
        for _ in range(50):
            mid = (lo + hi) / 2
            A = B * mid
            if A * (A / (B + 2 * mid)) ** (2 / 3) / n < target:
                lo = mid
            else:
                hi = mid
        return (lo + hi) / 2

    h = np.full(cells, h0) if h0 is not None else np.full(cells, float(normal_depth(np.array([inflow(0.0)]))[0]))
    Q = np.full(cells, q0 if q0 is not None else inflow(0.0))

    def rates(h, Q, t):
        A = B * h
        u = np.where(h > 1e-10, Q / np.maximum(A, 1e-300), 0.0)
        eta = bed + h
        # slopes with the end cells' one-sided differences
        he = np.concatenate(([h[1]], h, [h[-2]]))
        ee = np.concatenate(([2 * eta[0] - eta[1]], eta, [2 * eta[-1] - eta[-2]]))
        ue = np.concatenate(([u[0]], u, [u[-1]]))
        sh = minmod(he[1:-1] - he[:-2], he[2:] - he[1:-1])
        sh[0] = minmod(h[1] - h[0], h[1] - h[0])
        sh[-1] = minmod(h[-1] - h[-2], h[-1] - h[-2])
        se = vanleer(ee[1:-1] - ee[:-2], ee[2:] - ee[1:-1])
        su = vanleer(ue[1:-1] - ue[:-2], ue[2:] - ue[1:-1])
        hR, hL = h + sh / 2, h - sh / 2           # right and left faces of each cell
        eR, eL = eta + se / 2, eta - se / 2
        uR, uL = u + su / 2, u - su / 2
        zR, zL = eR - hR, eL - hL
        # interior faces: left state = cell j-1's right face, right state = cell j's left face
        zs = np.maximum(zR[:-1], zL[1:])
        hl = np.maximum(0.0, hR[:-1] + zR[:-1] - zs)
        hr = np.maximum(0.0, hL[1:] + zL[1:] - zs)
        ul, ur = uR[:-1], uL[1:]
        cl, cr = np.sqrt(g * hl), np.sqrt(g * hr)
        sl = np.minimum(ul - cl, ur - cr)
        sr = np.maximum(ul + cl, ur + cr)
        Al, Ar = B * hl, B * hr
        Ql, Qr = Al * ul, Ar * ur
        Fql, Fqr = Ql * ul + g * B * hl * hl / 2, Qr * ur + g * B * hr * hr / 2
        d = np.where(sr - sl > 0, sr - sl, 1.0)
        Fm = np.where(sl >= 0, Ql, np.where(sr <= 0, Qr, (sr * Ql - sl * Qr + sl * sr * (Ar - Al)) / d))
        Fq = np.where(sl >= 0, Fql, np.where(sr <= 0, Fqr, (sr * Fql - sl * Fqr + sl * sr * (Qr - Ql)) / d))
        fm = np.empty(cells + 1)
        fl = np.empty(cells + 1)
        fr = np.empty(cells + 1)
        fm[1:-1] = Fm
        fl[1:-1] = Fq + g * B * (hR[:-1] ** 2 - hl ** 2) / 2
        fr[1:-1] = Fq + g * B * (hL[1:] ** 2 - hr ** 2) / 2
        # upstream: the hydrograph's discharge as the mass flux
        qin = inflow(t)
        A0 = B * hL[0]
        fm[0] = qin
        fr[0] = qin * qin / A0 + g * B * hL[0] ** 2 / 2
        # downstream: the normal depth of the discharge beside it
        Qn = B * hR[-1] * uR[-1]
        hn = scalar_normal_depth(Qn)
        un = Qn / (B * hn)
        hl1, hr1 = hR[-1], hn
        c1, c2 = np.sqrt(g * hl1), np.sqrt(g * hr1)
        s1, s2 = min(uR[-1] - c1, un - c2), max(uR[-1] + c1, un + c2)
        A1, A2 = B * hl1, B * hr1
        q1, q2 = A1 * uR[-1], A2 * un
        f1, f2 = q1 * uR[-1] + g * B * hl1 ** 2 / 2, q2 * un + g * B * hr1 ** 2 / 2
        if s1 >= 0:
            fm[-1], fl[-1] = q1, f1
        elif s2 <= 0:
            fm[-1], fl[-1] = q2, f2
        else:
            fm[-1] = (s2 * q1 - s1 * q2 + s1 * s2 * (A2 - A1)) / (s2 - s1)
            fl[-1] = (s2 * f1 - s1 * f2 + s1 * s2 * (q2 - q1)) / (s2 - s1)
        dh = -(fm[1:] - fm[:-1]) / dx / B
        src = -g * B * (hR + hL) / 2 * (zR - zL)
        dQ = (-(fl[1:] - fr[:-1]) + src) / dx
        return dh, dQ, A, u

    def friction(h, Q, dt):
        A = B * h
        K = conveyance(np.maximum(h, 1e-12))
        c = dt * g * A / (K * K)
        return np.where(h > 1e-10, 2 * Q / (1 + np.sqrt(1 + 4 * c * np.abs(Q))), 0.0)

    t, steps = 0.0, 0
    while t < duration:
        u = Q / (B * h)
        smax = np.max(np.abs(u) + np.sqrt(g * h))
        dt = min(courant * dx / smax, duration - t)
        dh, dQ, _, _ = rates(h, Q, t)
        h1 = np.maximum(h + dt * dh, 0.0)
        Q1 = friction(h1, Q + dt * dQ, dt)
        dh, dQ, _, _ = rates(h1, Q1, t + dt)
        h = np.maximum((h + h1 + dt * dh) / 2, 0.0)
        Q = friction(h, (Q + Q1 + dt * dQ) / 2, dt / 2)
        t += dt
        steps += 1
    return h, Q, steps
