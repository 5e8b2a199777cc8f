#!/usr/bin/env python3
"""The ensemble example's members (the example river, docs/examples/
reach.json, n scaled by a sampled factor, built and solved) on a
LocalCluster of worker processes
against the serial loop in this process, in turn, round after round, since
this machine's speed drifts. The cluster is started and every worker has
imported velmora and solved one member before the rounds begin: on a real
cluster the workers are up already. Prints the median of each and of the
per-round ratios, and whether the levels are the serial loop's to the bit.

Processor time is counted too, this process's (the client and the
scheduler) and every worker's, since on a machine shared with other work
the wall time tells how much of the machine the processes were given more
than what they needed: with Linux's autogroup scheduling all the processes
of one session share one session's part of the cores.
Run with the built package on the path:

    PYTHONPATH=build/python python3 bench/bench_dask.py [--members N] [--workers N] [--rounds N]
"""

import argparse
import importlib.util
import os
import statistics
import sys
import time

import cloudpickle
import numpy as np
from dask.distributed import Client, LocalCluster

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("ensemble", os.path.join(HERE, "..", "docs", "examples", "ensemble.py"))
ensemble = importlib.util.module_from_spec(spec)
sys.modules["ensemble"] = ensemble
spec.loader.exec_module(ensemble)
cloudpickle.register_pickle_by_value(ensemble)  # the workers need not see docs/examples


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--members", type=int, default=1000)
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--batch", type=int, default=25, help="members per task")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()

    doc = ensemble.load_river()
    factors = ensemble.sample_factors(args.members)
    with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        client.run(ensemble.solve_members, doc, [1.0], "Q100")  # the workers warmed
        serial_times, cluster_times, serial_cpu, cluster_cpu = [], [], [], []
        for _ in range(args.rounds):
            start, start_cpu = time.perf_counter(), time.process_time()
            serial = ensemble.ensemble_levels(doc, factors, "Q100")
            serial_times.append(time.perf_counter() - start)
            serial_cpu.append(time.process_time() - start_cpu)
            workers_cpu = sum(client.run(time.process_time).values())
            start, start_cpu = time.perf_counter(), time.process_time()
            spread = ensemble.ensemble_levels(doc, factors, "Q100", client=client, batch=args.batch)
            cluster_times.append(time.perf_counter() - start)
            cluster_cpu.append(time.process_time() - start_cpu + sum(client.run(time.process_time).values())
                               - workers_cpu)
            same = serial.tobytes() == spread.tobytes()
    ratios = [s / c for s, c in zip(serial_times, cluster_times)]
    load = os.getloadavg()
    print(f"members             {args.members:,} of the example river (Q100), batches of {args.batch}; "
          f"{os.cpu_count()} cores, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}; "
          f"medians of {args.rounds} rounds")
    print(f"serial loop         {statistics.median(serial_times):.2f} s "
          f"({statistics.median(serial_times) / args.members * 1e3:.2f} ms per member)")
    print(f"LocalCluster        {statistics.median(cluster_times):.2f} s on {args.workers} worker processes")
    print(f"speed-up            {statistics.median(ratios):.2f}x (rounds: "
          f"{', '.join(f'{r:.2f}' for r in ratios)}; goal: at least 1.6x on two)")
    cpu = statistics.median(serial_cpu), statistics.median(cluster_cpu)
    print(f"processor time      serial {cpu[0]:.2f} s, cluster {cpu[1]:.2f} s (client, scheduler and workers; "
          f"{cpu[1] / cpu[0]:.2f}x the serial loop's)")
    print(f"share of a core     serial {cpu[0] / statistics.median(serial_times):.2f}, cluster "
          f"{cpu[1] / statistics.median(cluster_times):.2f} (of {args.workers} it could use)")
    print(f"levels the same to the bit as the serial loop's: {'yes' if same else 'NO'}")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
