#!/usr/bin/env python3
"""The unsteady command against a vectorized NumPy MUSCL-HLL Heun solver
(numpy_muscl_hll.py) on the same flood, Sobey's H11 wave down a 150,000 ft
rectangle, on the same grid and Courant number (0.45), timed in one run,
round after round: the whole command (reading, settling the steady start,
routing, the summary) against the NumPy time loop alone. Prints the median
seconds, the cost per cell and step, and the ratio for 240 and 2,400 cells:

    python3 bench/bench_unsteady.py --calc build/cli/velmora-calc [--rounds N]
"""

import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from numpy_muscl_hll import route  # noqa: E402

LENGTH, WIDTH, SLOPE, N, G = 150000.0, 100.0, 0.001, 0.045, 32.174
DURATION = 36000.0


def inflow(t):
    return 250 + 750 / math.pi * (1 - math.cos(math.pi * t / 4500)) if t < 9000 else 250.0


def run_file(cells):
    pts = [[t, inflow(t)] for t in range(0, 9001, 75)]
    return {"g": G, "channel": {"length": LENGTH, "width": WIDTH, "n": N, "slope": SLOPE},
            "initial": {"steady": {"Q": 250}},
            "boundaries": {"upstream": {"kind": "discharge", "hydrograph": pts},
                           "downstream": {"kind": "normal", "slope": SLOPE}},
            "dx": LENGTH / cells, "duration": DURATION, "stations": [50000], "output_every": 60}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--calc", required=True)
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        for cells in (240, 2400):
            path = os.path.join(tmp, f"h11-{cells}.json")
            with open(path, "w") as f:
                json.dump(run_file(cells), f)
            ours, peer, ratios = [], [], []
            steps = 0
            for _ in range(args.rounds):
                start = time.perf_counter()
                subprocess.run([args.calc, "unsteady", path, "--units", "us"], check=True, stdout=subprocess.DEVNULL)
                a = time.perf_counter() - start
                start = time.perf_counter()
                _, _, steps = route(WIDTH, LENGTH, SLOPE, N / 1.486, G, inflow, DURATION, cells)
                b = time.perf_counter() - start
                ours.append(a), peer.append(b), ratios.append(b / a)
            a, b = statistics.median(ours), statistics.median(peer)
            print(f"{cells} cells, {steps} steps: velmora-calc unsteady {a:.3f} s, NumPy {b:.3f} s "
                  f"({b / (cells * steps) * 1e9:.0f} ns per cell-step), ratio {statistics.median(ratios):.1f}x")


if __name__ == "__main__":
    main()
