#!/usr/bin/env python3
"""velmora.depths(..., method="converged") on 1,000,000 trapezoidal channels,
on every core and on one thread, against the vectorized NumPy Newton
iteration of numpy_newton.py (roots to 1e-14), with the classic
velmora.depths beside them, all four timed in the
same run, round after round, since this machine's speed drifts. Prints the
median of each and of the per-round ratios, and how far the converged depths
lie from NumPy's. Run with the built package on the path:

    PYTHONPATH=build/python python3 bench/bench_numpy.py [--channels N] [--rounds N]
"""

import argparse
import os
import statistics
import sys
import time

import numpy as np

import velmora

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_python import channels  # noqa: E402  the same realistic trapezoids
from numpy_newton import newton_depths  # noqa: E402


def timed(call):
    """Wall and processor time (all threads) of one call, and its result."""
    start, start_cpu = time.perf_counter(), time.process_time()
    result = call()
    return time.perf_counter() - start, time.process_time() - start_cpu, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--channels", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    ch = channels(args.channels)
    args_of = (ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"])
    runs = {
        "numpy": lambda: newton_depths(*args_of, alpha=velmora.DEFAULT_ALPHA, g=velmora.GRAVITY),
        "converged": lambda: velmora.depths("trapezoid", *args_of, method="converged"),
        "converged1": lambda: velmora.depths("trapezoid", *args_of, method="converged", threads=1),
        "classic": lambda: velmora.depths("trapezoid", *args_of),
    }
    wall = {name: [] for name in runs}
    cpu = {name: [] for name in runs}
    results = {}
    for _ in range(args.rounds):
        for name, call in runs.items():
            w, c, results[name] = timed(call)
            wall[name].append(w)
            cpu[name].append(c)

    hk, ik, h0 = results["numpy"]
    conv = results["converged"]
    solved = conv.error == 0
    worst = max(float(np.max(np.abs(ours[solved] - theirs[solved]) / np.abs(theirs[solved])))
                for ours, theirs in ((conv.hk, hk), (conv.ik, ik), (conv.h0, h0)))
    classic = results["classic"]
    classic_gap = float(np.max(np.abs(classic.h0[solved] - h0[solved]) / h0[solved]))

    def median(values):
        return statistics.median(values)

    def ratio(a, b, times):
        return median([x / y for x, y in zip(times[a], times[b])])

    load = os.getloadavg()
    print(f"channels            {args.channels:,} trapezoids and rectangles ({int(np.count_nonzero(solved)):,} "
          f"solved), {os.cpu_count()} cores, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}, "
          f"{args.rounds} rounds; medians")
    for name, label in (("numpy", "NumPy Newton"), ("converged", "velmora converged"),
                        ("converged1", "converged, 1 thread"), ("classic", "velmora classic")):
        print(f"{label:19} {median(wall[name]):.3f} s wall ({median(wall[name]) / args.channels * 1e6:.3f} us "
              f"per channel), {median(cpu[name]):.3f} s processor time")
    print(f"converged vs NumPy  {ratio('numpy', 'converged', wall):.1f}x faster in wall time (goal: at least 5x), "
          f"{ratio('numpy', 'converged', cpu):.1f}x in processor time")
    print(f"converged, 1 thread {ratio('numpy', 'converged1', wall):.1f}x NumPy's wall time; every core against one "
          f"thread {ratio('converged1', 'converged', wall):.2f}x")
    print(f"classic vs NumPy    {ratio('numpy', 'classic', wall):.2f}x in wall time")
    print(f"largest relative difference of hk, ik, h0, converged against NumPy: {worst:.1e} (goal: 1e-12)")
    print(f"largest relative difference of the classic h0 from NumPy's: {classic_gap:.1e}")


if __name__ == "__main__":
    main()
