#!/usr/bin/env python3
"""The Python module on 1,000,000 channels from NumPy arrays, against the loop
an engineer would otherwise write: SciPy's brentq for the normal and the
critical depth of each channel, the critical slope from Manning's formula.

The SciPy loop is timed on a slice and scaled; its answers on the slice are
checked against the module's. Run with the built package on the path:

    PYTHONPATH=build/python python3 bench/bench_python.py [--channels N] [--slice N]
"""

import argparse
import math
import os
import time

import numpy as np
from scipy.optimize import brentq

import velmora

G = velmora.GRAVITY


def channels(count: int, seed: int = 1) -> dict:
    """Trapezoidal and rectangular canals (m = 0) of realistic sizes."""
    rng = np.random.default_rng(seed)
    return {
        "Q": rng.uniform(0.5, 60, count),
        "n": rng.uniform(0.011, 0.03, count),
        "F": rng.uniform(0.5, 8, count),
        "i": 10 ** rng.uniform(-4.5, -2, count),
        "m": np.where(rng.random(count) < 0.25, 0.0, rng.uniform(0.5, 3, count)),
    }


def scipy_depths(Q, n, F, i, m, alpha=velmora.DEFAULT_ALPHA):
    """hk, ik, h0 of one trapezoid by brentq, as a user would write it."""
    def area(h):
        return (F + m * h) * h

    def perimeter(h):
        return F + 2 * h * math.sqrt(1 + m * m)

    def normal(h):
        a = area(h)
        return a * (a / perimeter(h)) ** (2 / 3) * math.sqrt(i) / n - Q

    def critical(h):
        a = area(h)
        return alpha * Q * Q * (F + 2 * m * h) / (G * a ** 3) - 1

    top = 1.0
    while normal(top) < 0 or critical(top) > 0:
        top *= 2
    h0 = brentq(normal, 1e-9, top, xtol=1e-9)
    hk = brentq(critical, 1e-9, top, xtol=1e-9)
    a = area(hk)
    ik = (Q * n / (a * (a / perimeter(hk)) ** (2 / 3))) ** 2
    return hk, ik, h0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--channels", type=int, default=1_000_000)
    parser.add_argument("--slice", type=int, default=20_000)
    parser.add_argument("--repeats", type=int, default=3)
    args = parser.parse_args()

    ch = channels(args.channels)
    # wall and processor time (all threads); the second tells on a busy machine
    timings = []
    for _ in range(args.repeats):
        start, start_cpu = time.perf_counter(), time.process_time()
        r = velmora.depths("trapezoid", ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"])
        timings.append((time.perf_counter() - start, time.process_time() - start_cpu))
    module, module_cpu = min(timings)
    solved = int(np.count_nonzero(r.error == 0))

    k = min(args.slice, args.channels)
    start, start_cpu = time.perf_counter(), time.process_time()
    loop = [scipy_depths(*(float(ch[name][j]) for name in ("Q", "n", "F", "i", "m"))) for j in range(k)]
    scipy_slice, scipy_slice_cpu = time.perf_counter() - start, time.process_time() - start_cpu
    scipy = scipy_slice * args.channels / k
    scipy_cpu = scipy_slice_cpu * args.channels / k

    loop = np.array(loop)
    worst = max(np.max(np.abs(loop[:, c] - getattr(r, name)[:k]) / np.abs(loop[:, c]))
                for c, name in enumerate(("hk", "ik", "h0")))

    print(f"channels                 {args.channels:,} ({solved:,} solved), {os.cpu_count()} cores")
    print(f"velmora.depths           {module:.3f} s wall ({module / args.channels * 1e6:.3f} us per channel, "
          f"best of {args.repeats}), {module_cpu:.3f} s processor time")
    print(f"SciPy brentq loop        {scipy:.1f} s wall, {scipy_cpu:.1f} s processor time (timed on {k:,} "
          f"channels: {scipy_slice / k * 1e6:.1f} us per channel)")
    print(f"speed-up                 {scipy / module:.0f}x wall (goal: at least 50x), "
          f"{scipy_cpu / module_cpu:.0f}x in processor time")
    print(f"largest relative difference of hk, ik, h0 on the slice: {worst:.1e}")


if __name__ == "__main__":
    main()
