#!/usr/bin/env python3
"""A Monte Carlo ensemble on Manning's n for a river reach, solved on a Dask
cluster: each member is the reach with the roughness of every section
scaled by one factor drawn from a log-normal law (median 1), and the 5, 50
and 95 percentiles of the water level at every section are drawn as a band
along the river.

    python3 docs/examples/ensemble.py                        # a LocalCluster here
    python3 docs/examples/ensemble.py tcp://scheduler:8786   # an existing cluster

The factors are drawn here, before anything is sent, so that the same seed
gives the same members, and the same levels to the bit, on any cluster and
in the serial loop (--serial). The river's document is sent to every worker
once; each task takes a batch of factors, builds and solves those members
and sends back one row of levels per member.
"""

import argparse
import json
import math
import os
import sys
import time
from typing import Any, Dict, List, Optional, Sequence

import numpy as np

import velmora
from dask_cluster import dask_client

HERE = os.path.dirname(os.path.abspath(__file__))
RIVER = os.path.join(HERE, "reach.json")


def load_river(path: str = RIVER) -> Dict[str, Any]:
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def sample_factors(count: int, seed: int = 1, sigma: float = 0.15) -> np.ndarray:
    """count roughness factors, log-normal with median 1 and log-deviation sigma."""
    return np.random.default_rng(seed).lognormal(0.0, sigma, count)


def scaled(doc: Dict[str, Any], factor: float) -> Dict[str, Any]:
    """The reach document with every n in it (a section's own and the
    points' third column) multiplied by factor."""
    out = json.loads(json.dumps(doc))
    for section in out["sections"]:
        if section.get("n") is not None:
            section["n"] *= factor
        for point in section["points"]:
            if len(point) > 2 and point[2] is not None:
                point[2] *= factor
    return out


def solve_members(doc: Dict[str, Any], factors: Sequence[float], profile: str, units: str = "si") -> np.ndarray:
    """The level at every section of the named profile, one row per factor,
    each member built from doc with its n scaled by the factor; a row of NaN
    where that member's profile could not be computed."""
    rows = []
    for factor in factors:
        reach = velmora.Reach(scaled(doc, float(factor)), units=units)
        solved = {p["name"]: p for p in reach.solve()}[profile]
        rows.append(np.full(len(reach), math.nan) if solved["error"] else solved["level"])
    return np.array(rows, dtype=np.float64).reshape(len(factors), -1)


def ensemble_levels(doc: Dict[str, Any], factors: np.ndarray, profile: str, units: str = "si", client: Any = None,
                    batch: int = 25) -> np.ndarray:
    """Levels of every member (rows, in the order of factors) at every
    section (columns): on the client's cluster, a batch of members per task,
    or in this process without a client."""
    parts = [factors[k:k + batch] for k in range(0, len(factors), batch)]
    if client is None:
        rows = [solve_members(doc, part, profile, units) for part in parts]
    else:
        # the river goes to every worker once, not with every task
        river = client.scatter(doc, broadcast=True)
        futures = [client.submit(solve_members, river, part, profile, units, pure=False) for part in parts]
        rows = client.gather(futures)
    return np.vstack(rows)


def band(levels: np.ndarray) -> np.ndarray:
    """The 5, 50 and 95 percentiles of each column, over the members solved."""
    return np.nanpercentile(levels, [5, 50, 95], axis=0)


def draw_band(path: str, x: np.ndarray, names: Sequence[str], bed: np.ndarray, percentiles: np.ndarray,
              title: str, unit: str = "m", axis: str = "level") -> None:
    """The band of levels along the river as SVG: the 5-95 % band shaded,
    the median drawn, the bed below."""
    width, height, left, right, top, bottom = 900, 480, 70, 20, 40, 60
    y_low = math.floor(float(np.nanmin(bed)) - 0.5)
    y_high = math.ceil(float(np.nanmax(percentiles)) + 0.5)
    x_low, x_high = float(x.min()), float(x.max())

    def px(v: float) -> float:
        return left + (v - x_low) / (x_high - x_low) * (width - left - right)

    def py(v: float) -> float:
        return top + (y_high - v) / (y_high - y_low) * (height - top - bottom)

    def line(xs, ys) -> str:
        return " ".join(f"{px(a):.1f},{py(b):.1f}" for a, b in zip(xs, ys))

    low, median, high = percentiles
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{width / 2}" y="22" text-anchor="middle" font-size="15">{title}</text>']
    step = max(1, round((y_high - y_low) / 8))
    for level in range(y_low, y_high + 1, step):
        out.append(f'<line x1="{left}" y1="{py(level):.1f}" x2="{width - right}" y2="{py(level):.1f}" '
                   f'stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{py(level) + 4:.1f}" text-anchor="end">{level}</text>')
    labelled = -math.inf
    for xs, name in zip(x, names):
        out.append(f'<line x1="{px(xs):.1f}" y1="{top}" x2="{px(xs):.1f}" y2="{height - bottom}" stroke="#eee"/>')
        if px(xs) - labelled >= 7 * len(name) + 8:  # sections close together: the first one's name
            out.append(f'<text x="{px(xs):.1f}" y="{height - bottom + 16}" text-anchor="middle">{name}</text>')
            labelled = px(xs)
    out.append(f'<text x="{(left + width - right) / 2}" y="{height - 12}" text-anchor="middle">'
               f'distance along the river, {unit}</text>')
    out.append(f'<text x="16" y="{(top + height - bottom) / 2}" text-anchor="middle" '
               f'transform="rotate(-90 16 {(top + height - bottom) / 2})">{axis}, {unit}</text>')
    bed_area = line(x, bed) + f" {px(x_high):.1f},{height - bottom} {px(x_low):.1f},{height - bottom}"
    out.append(f'<polygon points="{bed_area}" fill="#c8b48c" stroke="#8a6d3b"/>')
    solved = ~np.isnan(median)
    xs = x[solved]
    out.append(f'<polygon points="{line(xs, high[solved])} {line(xs[::-1], low[solved][::-1])}" '
               f'fill="#6fa8dc" fill-opacity="0.45" stroke="none"/>')
    for values, dash in ((low, "4 3"), (high, "4 3"), (median, "")):
        dashes = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<polyline points="{line(xs, values[solved])}" fill="none" stroke="#1c4587" '
                   f'stroke-width="{1 if dash else 2}"{dashes}/>')
    out.append(f'<rect x="{width - right - 190}" y="{top + 6}" width="180" height="50" fill="white" stroke="#999"/>')
    out.append(f'<rect x="{width - right - 182}" y="{top + 14}" width="24" height="12" fill="#6fa8dc" '
               f'fill-opacity="0.45"/>')
    out.append(f'<text x="{width - right - 150}" y="{top + 24}">5 to 95 % of the {axis}s</text>')
    out.append(f'<line x1="{width - right - 182}" y1="{top + 42}" x2="{width - right - 158}" y2="{top + 42}" '
               f'stroke="#1c4587" stroke-width="2"/>')
    out.append(f'<text x="{width - right - 150}" y="{top + 46}">median</text>')
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scheduler", nargs="?", help="address of a Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--reach", default=RIVER, help="the reach file (default: the example river (docs/examples/reach.json))")
    parser.add_argument("--units", default="si", choices=("si", "us"))
    parser.add_argument("--profile", default="Q100", help="the profile whose levels are sampled")
    parser.add_argument("--members", type=int, default=200)
    parser.add_argument("--sigma", type=float, default=0.15, help="log-deviation of the roughness factor")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--batch", type=int, default=25, help="members per task")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the LocalCluster")
    parser.add_argument("--serial", action="store_true", help="solve in this process, without Dask")
    parser.add_argument("--svg", default="ensemble.svg")
    parser.add_argument("--csv", help="write the percentiles at every section here")
    args = parser.parse_args(argv)
    if args.members < 1 or args.batch < 1:
        parser.error("--members and --batch must be at least 1")
    if not 0 <= args.sigma < 5:
        parser.error("--sigma must be from 0 to 5")

    try:
        doc = load_river(args.reach)
        base = velmora.Reach(doc, units=args.units)
    except (OSError, ValueError) as e:  # a file that is not there or not a reach: its message, no traceback
        print(f"{args.reach}: {e}", file=sys.stderr)
        return 1
    if args.profile not in base.profiles:
        parser.error(f"the reach has no profile {args.profile!r}; it has {', '.join(base.profiles)}")
    factors = sample_factors(args.members, args.seed, args.sigma)

    # the cluster's start is not counted: on a real one it is already up
    if args.serial:
        start = time.perf_counter()
        levels = ensemble_levels(doc, factors, args.profile, args.units)
        seconds = time.perf_counter() - start
    else:
        with dask_client(args.scheduler, args.workers) as client:
            start = time.perf_counter()
            levels = ensemble_levels(doc, factors, args.profile, args.units, client, args.batch)
            seconds = time.perf_counter() - start

    failed = int(np.count_nonzero(np.isnan(levels).all(axis=1)))
    if failed == len(levels):
        print(f"no member's profile {args.profile} could be computed", file=sys.stderr)
        return 1
    percentiles = band(levels)
    bed = {p["name"]: p for p in base.solve()}[args.profile]["bed"]
    unit = "ft" if args.units == "us" else "m"
    draw_band(args.svg, base.x, base.names, bed, percentiles,
              f"{args.profile}: levels of {args.members - failed} members, n scaled by a log-normal "
              f"factor (sigma {args.sigma})", unit)
    if args.csv:
        with open(args.csv, "w", encoding="utf-8") as f:
            f.write("section,x,p5,p50,p95\n")
            for k, name in enumerate(base.names):
                f.write(f"{name},{base.x[k]!r},{percentiles[0, k]!r},{percentiles[1, k]!r},"
                        f"{percentiles[2, k]!r}\n")
    print(f"{args.members} members ({failed} without a profile) in {seconds:.2f} s; band drawn in {args.svg}")
    print("section      p5        p50       p95")
    for k, name in enumerate(base.names):
        print(f"{name:8} {percentiles[0, k]:9.3f} {percentiles[1, k]:9.3f} {percentiles[2, k]:9.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
