"""The Dask examples' ensemble and flood scenarios on a LocalCluster of two
worker processes: the levels are the serial loop's to the bit, and the
package's objects solve on the workers as they do here."""

import importlib.util
import os
import sys

import cloudpickle
import numpy as np

import velmora

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "examples")
# the examples import their shared cluster start-up from beside them, as they do when run
sys.path.insert(0, EXAMPLES)


def example(name):
    """An example script as a module; its functions are sent to the workers
    by value, as they are when the script runs as __main__."""
    spec = importlib.util.spec_from_file_location(name, os.path.join(EXAMPLES, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    sys.modules[name] = module
    spec.loader.exec_module(module)
    cloudpickle.register_pickle_by_value(module)
    return module


def solve_surveyed(section):
    return section.solve(3, 0.001)


def test_a_two_process_cluster_gives_the_serial_answers_to_the_bit(bits):
    ensemble = example("ensemble")
    doc = ensemble.load_river()
    factors = ensemble.sample_factors(5, seed=3, sigma=0.2)
    serial = ensemble.ensemble_levels(doc, factors, "Q100")
    # the members differ, and a factor of 1 is the river as the README gives it
    assert np.ptp(serial[:, 0]) > 0.1
    bits(ensemble.solve_members(doc, [1.0], "Q100")[0], velmora.Reach(ensemble.RIVER).solve()[1]["level"])

    reaches = [velmora.Reach(ensemble.scaled(doc, f)) for f in factors[:2]]
    section = velmora.SurveyedSection([[0, 3], [1, 1.01], [100, 1], [101, 0], [103, 0], [104, 1], [200, 1.01],
                                       [201, 3]], n=0.03, banks=(1, 104))
    with example("dask_cluster").dask_client(None, 2) as client:
        workers = client.run(os.getpid)
        assert len(set(workers.values())) == 2 and os.getpid() not in workers.values()
        on_cluster = ensemble.ensemble_levels(doc, factors, "Q100", client=client, batch=2)
        # the objects themselves, pickled to the workers and the answers back
        solved = client.gather(client.map(velmora.Reach.solve, reaches))
        surveyed = client.submit(solve_surveyed, section).result()
    bits(serial, on_cluster)
    bits([r.solve() for r in reaches], solved)
    bits(section.solve(3, 0.001), surveyed)


def test_flood_scenarios_on_two_processes_are_the_serial_loop_to_the_bit(bits):
    floods = example("flood_scenarios")
    doc = floods.load_flood()
    scenarios = floods.sample_scenarios(3, seed=5)
    serial = floods.route_all(doc, scenarios, dx=5000.0, units="us")
    top, when, envelope = serial
    # the floods differ and their peaks pass the stations in order
    assert np.ptp(top[:, 0]) > 0.1
    assert (np.diff(when, axis=1) > 0).all()
    x, _, stations = floods.cells(doc, 5000.0, "us")
    assert top.shape == when.shape == (3, len(stations)) and envelope.shape == (3, len(x))
    # factors of 1 are the file as it is, and a doubled rise is higher in every cell
    as_is = floods.route(doc, 1.0, 1.0, 5000.0, "us")[2]
    bits(as_is, velmora.unsteady({**doc, "dx": 5000.0}, units="us").max["level"])
    assert (floods.route(doc, 2.0, 1.0, 5000.0, "us")[2] > as_is).all()

    with example("dask_cluster").dask_client(None, 2) as client:
        assert len(client.run(os.getpid)) == 2
        on_cluster = floods.route_all(doc, scenarios, dx=5000.0, units="us", client=client)
    bits(serial, on_cluster)


def test_rating_curves_on_a_cluster_write_the_serial_loops_files(tmp_path):
    curves = example("rating_curves")
    rivers, serial, cluster = tmp_path / "rivers", tmp_path / "serial", tmp_path / "cluster"
    assert curves.main([str(rivers), "--demo", "2", "--steps", "3", "--serial", "--out", str(serial)]) == 0
    assert curves.main([str(rivers), "--steps", "3", "--workers", "2", "--out", str(cluster)]) == 0
    written = sorted(os.listdir(serial))
    assert len(written) == 2 and sorted(os.listdir(cluster)) == written
    for name in written:
        assert (cluster / name).read_bytes() == (serial / name).read_bytes(), name
