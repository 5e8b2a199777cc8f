"""The baseline a NumPy user would write for trapezoidal channels: Newton's
iteration over whole arrays for the normal depth (A R^(2/3) = Q n / sqrt(i))
and the critical depth (alpha Q^2 B = g A^3), until every step is below
1e-14 of its depth, and the critical slope Q^2 / K(hk)^2 at the critical
depth. F is the bottom width, m the side slope (0 for a rectangle)."""

import numpy as np


def newton_depths(Q, n, F, i, m, alpha=1.05, g=9.8, tol=1e-14, max_iter=100):
    """hk, ik, h0 of every channel (arrays broadcast together)."""
    slant = 2 * np.sqrt(1 + m * m)           # growth of the wetted perimeter
    T = Q * n / np.sqrt(i)                  # A R^(2/3) at the normal depth
    C = alpha * Q * Q / g                   # A^3 / B at the critical depth
    h0 = (T / F) ** 0.6                     # wide-channel start
    for _ in range(max_iter):
        A, P = h0 * (F + m * h0), F + slant * h0
        R23 = np.cbrt((A / P) ** 2)
        step = (A * R23 - T) / (R23 * (5 / 3 * (F + 2 * m * h0) - 2 / 3 * A / P * slant))
        h0 -= step
        if np.max(np.abs(step / h0)) < tol:
            break
    hk = np.cbrt(C / F ** 2)                # rectangular start
    for _ in range(max_iter):
        A, B = hk * (F + m * hk), F + 2 * m * hk
        step = (A ** 3 - C * B) / (3 * A * A * B - 2 * C * m)
        hk -= step
        if np.max(np.abs(step / hk)) < tol:
            break
    A = hk * (F + m * hk)
    ik = (Q * n / (A * np.cbrt((A / (F + slant * hk)) ** 2))) ** 2
    return hk, ik, h0
