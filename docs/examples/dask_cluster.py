"""The Dask cluster the examples run on (ensemble.py, rating_curves.py,
flood_scenarios.py): the scheduler at an address, or a LocalCluster of
worker processes started here for the run and closed after it."""

import contextlib
from typing import Any, Iterator, Optional


@contextlib.contextmanager
def dask_client(address: Optional[str], workers: int) -> Iterator[Any]:
    """A client of the scheduler at address, or of a LocalCluster of
    ``workers`` processes of one thread each (a reach or a flood is computed
    on one core, so more threads would only contend); the client, and the
    cluster it started, are closed on leaving."""
    from dask.distributed import Client, LocalCluster  # only here: --serial runs without Dask

    if address:
        with Client(address) as client:
            yield client
    else:
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            yield client
