#!/usr/bin/env python3
"""Flood scenarios routed down one channel or river on a Dask cluster: the
inflow hydrograph of an unsteady-flow file, its rise above the base flow
scaled by a sampled peak factor and its time axis by a sampled stretch, one
task per scenario; the peak level and its time at every station and the
maximum-level envelope of every scenario are written as one CSV.

    python3 docs/examples/flood_scenarios.py                        # a LocalCluster here
    python3 docs/examples/flood_scenarios.py tcp://scheduler:8786   # an existing cluster
    python3 docs/examples/flood_scenarios.py --serial --svg envelopes.svg

The factors are drawn here, before anything is sent, so that the same seed
gives the same scenarios, and the same levels to the bit, on any cluster
and in the serial loop (--serial). The flood file's document is sent to
every worker once; each task gets its two factors, routes its flood and
sends back the station peaks and the envelope, not the whole run.
"""

import argparse
import json
import math
import os
import sys
import time
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy as np

import velmora
from dask_cluster import dask_client

HERE = os.path.dirname(os.path.abspath(__file__))
FLOOD = os.path.join(HERE, "flood-h11.json")


def load_flood(path: str = FLOOD) -> Dict[str, Any]:
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def sample_scenarios(count: int, seed: int = 1, peak: Tuple[float, float] = (0.5, 2.0),
                     stretch: Tuple[float, float] = (0.5, 2.0)) -> np.ndarray:
    """count rows of (peak factor, stretch), each uniform on its range."""
    rng = np.random.default_rng(seed)
    return np.column_stack([rng.uniform(peak[0], peak[1], count), rng.uniform(stretch[0], stretch[1], count)])


def scenario(doc: Dict[str, Any], peak: float, stretch: float, dx: Optional[float] = None) -> Dict[str, Any]:
    """The flood document with its upstream discharge hydrograph's rise above
    its first discharge multiplied by peak and its times by stretch."""
    out = json.loads(json.dumps(doc))
    upstream = out["boundaries"]["upstream"]
    if upstream.get("kind") != "discharge" or not upstream.get("hydrograph"):
        raise ValueError("the upstream boundary is not a discharge hydrograph")
    base = upstream["hydrograph"][0][1]
    upstream["hydrograph"] = [[t * stretch, base + peak * (Q - base)] for t, Q in upstream["hydrograph"]]
    # a longer flood keeps the same time after its end to pass the last station
    t_end = doc["boundaries"]["upstream"]["hydrograph"][-1][0]
    out["duration"] = doc["duration"] + max(0.0, stretch - 1.0) * t_end
    if dx is not None:
        out["dx"] = dx
    return out


def route(doc: Dict[str, Any], peak: float, stretch: float, dx: Optional[float] = None,
          units: str = "si") -> Tuple[np.ndarray, np.ndarray, np.ndarray]:
    """One scenario's highest level at every station, the time of it (the
    first kept time it is reached) and the envelope, the highest level in
    every cell."""
    run = velmora.unsteady(scenario(doc, peak, stretch, dx), units=units)
    top = np.array([float(np.max(s["level"])) for s in run.stations])
    when = np.array([float(s["t"][int(np.argmax(s["level"]))]) for s in run.stations])
    return top, when, np.asarray(run.max["level"], dtype=np.float64)


def route_all(doc: Dict[str, Any], scenarios: np.ndarray, dx: Optional[float] = None, units: str = "si",
              client: Any = None) -> Tuple[np.ndarray, np.ndarray, np.ndarray]:
    """Station peaks, their times (both scenarios x stations) and envelopes
    (scenarios x cells), in the order of scenarios: one task per scenario on
    the client's cluster, or in this process without a client."""
    if client is None:
        results = [route(doc, float(p), float(s), dx, units) for p, s in scenarios]
    else:
        # the flood file goes to every worker once, not with every task
        flood = client.scatter(doc, broadcast=True)
        futures = [client.submit(route, flood, float(p), float(s), dx, units, pure=False) for p, s in scenarios]
        results = client.gather(futures)
    return tuple(np.vstack([r[k] for r in results]) for k in range(3))


def cells(doc: Dict[str, Any], dx: Optional[float], units: str) -> Tuple[np.ndarray, np.ndarray, List[float]]:
    """The cell centres, the bed and the station places, from a one-second
    run of the file under its base flow (which also checks the file before
    any task is sent)."""
    still = scenario(doc, 0.0, 1.0, dx)
    still["duration"] = 1.0
    still["output_times"] = [1.0]
    run = velmora.unsteady(still, units=units)
    return run.x, run.bed, [float(s["x"]) for s in run.stations]


def write_csv(path: str, scenarios: np.ndarray, stations: Sequence[float], x: np.ndarray, top: np.ndarray,
              when: np.ndarray, envelope: np.ndarray) -> None:
    """A row per scenario: its factors, the peak level and its time at each
    station, then the envelope cell by cell, all as repr so that they read
    back to the bit."""
    head = ["scenario", "peak_factor", "stretch"]
    head += [f"{name}@{xs:g}" for xs in stations for name in ("level_max", "t_level_max")]
    head += [f"envelope@{xc:g}" for xc in x]
    with open(path, "w", encoding="utf-8") as f:
        f.write(",".join(head) + "\n")
        for k, (p, s) in enumerate(scenarios):
            row = [str(k + 1), repr(float(p)), repr(float(s))]
            for j in range(len(stations)):
                row += [repr(float(top[k, j])), repr(float(when[k, j]))]
            row += [repr(float(v)) for v in envelope[k]]
            f.write(",".join(row) + "\n")


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scheduler", nargs="?", help="address of a Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--flood", default=FLOOD,
                        help="the unsteady-flow file (default: the H11 flood (docs/examples/flood-h11.json))")
    parser.add_argument("--units", default="us", choices=("si", "us"),
                        help="the file's units (default: us, those of the H11 flood)")
    parser.add_argument("--dx", type=float, default=2500.0,
                        help="cell length, coarse by default so that the example runs in seconds")
    parser.add_argument("--scenarios", type=int, default=40)
    parser.add_argument("--peak", type=float, nargs=2, default=(0.5, 2.0), metavar=("LOW", "HIGH"),
                        help="range of the factor on the rise above the base flow")
    parser.add_argument("--stretch", type=float, nargs=2, default=(0.5, 2.0), metavar=("LOW", "HIGH"),
                        help="range of the factor on the hydrograph's times")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the LocalCluster")
    parser.add_argument("--serial", action="store_true", help="route in this process, without Dask")
    parser.add_argument("--csv", default="flood_scenarios.csv")
    parser.add_argument("--svg", help="draw the 5-95 %% band of the highest depths here")
    args = parser.parse_args(argv)
    if args.scenarios < 1:
        parser.error("--scenarios must be at least 1")
    if not (0 <= args.peak[0] <= args.peak[1] and 0 < args.stretch[0] <= args.stretch[1]):
        parser.error("--peak and --stretch need LOW <= HIGH, the peak from 0, the stretch above 0")
    if not (math.isfinite(args.dx) and args.dx > 0):
        parser.error("--dx must be above 0")

    try:
        doc = load_flood(args.flood)
        x, bed, stations = cells(doc, args.dx, args.units)
    except (OSError, ValueError, KeyError, TypeError) as e:  # its message, no traceback
        print(f"{args.flood}: {e}", file=sys.stderr)
        return 1
    if not stations:
        parser.error("the file has no stations")
    scenarios = sample_scenarios(args.scenarios, args.seed, tuple(args.peak), tuple(args.stretch))

    # the cluster's start is not counted: on a real one it is already up
    if args.serial:
        start = time.perf_counter()
        top, when, envelope = route_all(doc, scenarios, args.dx, args.units)
        seconds = time.perf_counter() - start
    else:
        with dask_client(args.scheduler, args.workers) as client:
            start = time.perf_counter()
            top, when, envelope = route_all(doc, scenarios, args.dx, args.units, client)
            seconds = time.perf_counter() - start

    write_csv(args.csv, scenarios, stations, x, top, when, envelope)
    unit = "ft" if args.units == "us" else "m"
    if args.svg:
        from ensemble import draw_band  # the river example's band, drawn over cells here

        # depths, not levels: on a long sloping channel the fall of the bed
        # would flatten the band to a line
        draw_band(args.svg, x, [""] * len(x), np.zeros_like(bed), np.percentile(envelope - bed, [5, 50, 95], axis=0),
                  f"highest depths of {args.scenarios} floods, peak x{args.peak[0]:g}-{args.peak[1]:g}, "
                  f"time x{args.stretch[0]:g}-{args.stretch[1]:g}", unit, axis="depth")
    print(f"{args.scenarios} scenarios routed in {seconds:.2f} s; written to {args.csv}"
          + (f", band drawn in {args.svg}" if args.svg else ""))
    print("station x       lowest peak   highest peak   earliest t   latest t")
    for j, xs in enumerate(stations):
        print(f"{xs:10g} {top[:, j].min():13.3f} {top[:, j].max():14.3f} {when[:, j].min():12.0f} "
              f"{when[:, j].max():10.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
