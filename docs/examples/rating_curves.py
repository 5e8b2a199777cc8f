#!/usr/bin/env python3
"""Synthetic rating curves, the water level at every section against the
discharge, for every reach file in a folder, solved on a Dask cluster: one
task per file, one CSV per file.

    python3 docs/examples/rating_curves.py RIVERS                 # a LocalCluster here
    python3 docs/examples/rating_curves.py RIVERS tcp://host:8786  # an existing cluster
    python3 docs/examples/rating_curves.py RIVERS --demo 40        # first write 40 rivers to try it on

Each file's curve runs over --steps + 1 discharges from --low to --high
times the largest discharge of its own profiles (or over --Q-from to
--Q-to), under the reach's boundaries (the largest profile's own where it
has them). The files are read here and their text sent with the task, so
the workers need not see this folder; each task sends back its CSV text,
written here as the tasks finish: RIVER.csv in --out, a row per discharge
(Q, then the level at each section, then the error message, empty where the
profile was computed).
"""

import argparse
import csv
import glob
import io
import json
import os
import sys
import time
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy as np

import velmora
from dask_cluster import dask_client

HERE = os.path.dirname(os.path.abspath(__file__))


def discharges(doc: Dict[str, Any], steps: int, low: float, high: float,
               Q_from: Optional[float], Q_to: Optional[float]) -> np.ndarray:
    if Q_from is not None and Q_to is not None:
        return np.linspace(Q_from, Q_to, steps + 1)
    largest = max(float(p["Q"]) for p in doc["profiles"])
    return np.linspace(low * largest, high * largest, steps + 1)


def rating_document(doc: Dict[str, Any], Q: np.ndarray) -> Dict[str, Any]:
    """The reach with one profile per discharge in place of its own, each
    under the largest profile's own boundaries, if it has any."""
    largest = max(doc["profiles"], key=lambda p: float(p["Q"]))
    boundaries = {key: largest[key] for key in ("downstream", "upstream") if key in largest}
    out = dict(doc)
    out["profiles"] = [{"name": f"Q{k}", "Q": float(q), **boundaries} for k, q in enumerate(Q)]
    return out


def rating_curve(text: str, units: str = "si", steps: int = 20, low: float = 0.1, high: float = 1.5,
                 Q_from: Optional[float] = None, Q_to: Optional[float] = None) -> str:
    """The CSV of one reach file's rating curve: Q, the level at every
    section, and the message of a discharge that could not be computed.
    A fault of the file itself raises ValueError with the reader's message."""
    doc = json.loads(text)
    velmora.Reach(doc, units=units)  # the file checked as it is, so that its faults are named as the reader names them
    if not doc["profiles"] and Q_from is None:
        raise ValueError("the file has no profile to take the range of discharges from: give --Q-from and --Q-to")
    Q = discharges(doc, steps, low, high, Q_from, Q_to)
    reach = velmora.Reach(rating_document(doc, Q), units=units)
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["Q", *reach.names, "error"])
    for q, p in zip(Q, reach.solve()):
        levels = [""] * len(reach) if p["error"] else [repr(float(v)) for v in p["level"]]
        writer.writerow([repr(float(q)), *levels, p["message"]])
    return out.getvalue()


def attempt(name: str, text: str, options: Dict[str, Any]) -> Tuple[str, str, str]:
    """(name, CSV, "") or (name, "", why the file was refused)."""
    try:
        return name, rating_curve(text, **options), ""
    except ValueError as e:
        return name, "", str(e)


def write_demo(folder: str, count: int, seed: int = 1) -> None:
    """count variants of the example river (docs/examples/reach.json), n scaled by factors about 1."""
    with open(os.path.join(HERE, "reach.json"), encoding="utf-8") as f:
        doc = json.load(f)
    os.makedirs(folder, exist_ok=True)
    for k, factor in enumerate(np.random.default_rng(seed).uniform(0.8, 1.25, count)):
        river = json.loads(json.dumps(doc))
        for section in river["sections"]:
            for point in section["points"]:
                if len(point) > 2 and point[2] is not None:
                    point[2] = round(point[2] * factor, 4)
        with open(os.path.join(folder, f"river{k + 1:04d}.json"), "w", encoding="utf-8") as f:
            json.dump(river, f)


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="the folder of reach files (*.json)")
    parser.add_argument("scheduler", nargs="?", help="address of a Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--out", default="rating-curves", help="folder of the CSV files")
    parser.add_argument("--units", default="si", choices=("si", "us"))
    parser.add_argument("--steps", type=int, default=20)
    parser.add_argument("--low", type=float, default=0.1, help="lowest discharge, times the largest profile's")
    parser.add_argument("--high", type=float, default=1.5, help="highest discharge, times the largest profile's")
    parser.add_argument("--Q-from", dest="Q_from", type=float)
    parser.add_argument("--Q-to", dest="Q_to", type=float)
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the LocalCluster")
    parser.add_argument("--serial", action="store_true", help="solve in this process, without Dask")
    parser.add_argument("--demo", type=int, metavar="N", help="first write N variants of the example river (docs/examples/reach.json)")
    args = parser.parse_args(argv)
    if not 1 <= args.steps <= 1000:
        parser.error("--steps must be 1 to 1000")
    if (args.Q_from is None) != (args.Q_to is None):
        parser.error("give both --Q-from and --Q-to, or neither")
    if args.demo:
        write_demo(args.folder, args.demo)

    paths = sorted(glob.glob(os.path.join(args.folder, "*.json")))
    if not paths:
        print(f"no reach files (*.json) in {args.folder}", file=sys.stderr)
        return 1
    options = dict(units=args.units, steps=args.steps, low=args.low, high=args.high, Q_from=args.Q_from,
                   Q_to=args.Q_to)
    os.makedirs(args.out, exist_ok=True)
    refused: List[str] = []

    def keep(name: str, table: str, why: str) -> None:
        if why:
            refused.append(name)
            print(f"{name}: {why}", file=sys.stderr)
            return
        with open(os.path.join(args.out, name + ".csv"), "w", encoding="utf-8") as f:
            f.write(table)

    def texts():
        for path in paths:
            with open(path, encoding="utf-8") as f:
                yield os.path.splitext(os.path.basename(path))[0], f.read()

    start = time.perf_counter()
    if args.serial:
        for name, text in texts():
            keep(*attempt(name, text, options))
    else:
        from dask.distributed import as_completed

        with dask_client(args.scheduler, args.workers) as client:
            start = time.perf_counter()
            futures = [client.submit(attempt, name, text, options, pure=False) for name, text in texts()]
            # each CSV is written as its task ends; the results are let go as they come
            for future in as_completed(futures):
                keep(*future.result())
                future.release()
    seconds = time.perf_counter() - start
    print(f"{len(paths) - len(refused)} rating curves written to {args.out} in {seconds:.2f} s"
          + (f"; {len(refused)} files refused" if refused else ""))
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
