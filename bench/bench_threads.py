#!/usr/bin/env python3
"""The array functions on one thread against two (or --threads), each pair
timed in turn, round after round, since this machine's speed drifts: the
median of each and of the per-round ratios, with the processor time (all
threads), which tells on a machine shared with other work how much of it
the threads were given. bench_numpy.py sets the converged depths against
NumPy's Newton iteration. Run with the built package on the path:

    PYTHONPATH=build/python python3 bench/bench_threads.py [--channels N] [--rounds N] [--threads N]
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


def timed(call):
    start, start_cpu = time.perf_counter(), time.process_time()
    call()
    return time.perf_counter() - start, time.process_time() - start_cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--channels", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()

    ch = channels(args.channels)
    five = (ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"])
    depth = np.random.default_rng(2).uniform(0.1, 4, args.channels)
    small = args.channels // 10
    surveyed = velmora.SurveyedSection([[0, 3], [1, 1.01], [100, 1], [101, 0], [103, 0], [104, 1], [200, 1.01],
                                        [201, 3]], n=0.03, banks=(1, 104))
    runs = {
        "depths, converged": lambda t: velmora.depths("trapezoid", *five, method="converged", threads=t),
        "depths, classic": lambda t: velmora.depths("trapezoid", *five, threads=t),
        "solve_for Q": lambda t: velmora.solve_for("Q", "trapezoid", depth, n=ch["n"], F=ch["F"], i=ch["i"],
                                                   m=ch["m"], threads=t),
        "describe_flow": lambda t: velmora.describe_flow("trapezoid", depth, ch["Q"], ch["F"], ch["m"], threads=t),
        "rating_table, 10,001 rows": lambda t: velmora.rating_table("trapezoid", 0.014, 3, 0.0005, 1.5, Q_from=0.1,
                                                                    Q_to=80, steps=10000, threads=t),
        f"weir by Q, {small:,}": lambda t: velmora.weir("broad", Q=ch["Q"][:small], width=6, height=1,
                                                        threads=t),
        f"gate by Q, {small:,}": lambda t: velmora.gate(Q=ch["Q"][:small] / 4, opening=0.5, width=3, tailwater=1.0,
                                                         threads=t),
        f"orifice by head, {small:,}": lambda t: velmora.orifice(head=depth[:small], diameter=0.3, threads=t),
        "surveyed elements": lambda t: surveyed.elements(depth, threads=t),
        f"culvert by Q, {small:,}": lambda t: velmora.culvert("square-edge-headwall", 30, diameter=1.2,
                                                              slope=0.005, Q=ch["Q"][:small] / 20, threads=t),
    }
    load = os.getloadavg()
    print(f"{args.channels:,} trapezoids and rectangles (bench_python.py's); {os.cpu_count()} cores, load average "
          f"{load[0]:.1f} {load[1]:.1f} {load[2]:.1f}; medians of {args.rounds} rounds")
    print(f"{'':27} {'1 thread':>10} {f'{args.threads} threads':>10} {'speed-up':>9}   processor time 1 / "
          f"{args.threads}, share of a core 1 / {args.threads}")
    for name, call in runs.items():
        one, many = [], []
        for _ in range(args.rounds):
            one.append(timed(lambda: call(1)))
            many.append(timed(lambda: call(args.threads)))
        wall1, wall2 = statistics.median(w for w, _ in one), statistics.median(w for w, _ in many)
        cpu1, cpu2 = statistics.median(c for _, c in one), statistics.median(c for _, c in many)
        ratio = statistics.median(a[0] / b[0] for a, b in zip(one, many))
        print(f"{name:27} {wall1:9.3f}s {wall2:9.3f}s {ratio:8.2f}x   {cpu1:.3f} / {cpu2:.3f} s, "
              f"{cpu1 / wall1:.2f} / {cpu2 / wall2:.2f}")


if __name__ == "__main__":
    main()
