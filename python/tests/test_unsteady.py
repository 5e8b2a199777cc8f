"""velmora.unsteady: the dam break's arrays, a river file by path, faults, pickling."""
import math
import os
import pickle

import numpy as np
import pytest

import velmora

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "examples")

DAM = {"g": 9.81, "channel": {"length": 10, "width": 1},
       "initial": {"dam_break": {"x0": 5.0, "h_up": 0.005, "h_down": 0.0}},
       "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "free"}},
       "dx": 0.01, "duration": 6, "output_times": np.array([2.0, 6.0]), "stations": [5.0, 7.0]}


def test_dam_break_arrays_are_times_by_cells_and_match_ritter():
    run = velmora.unsteady(DAM)
    assert run.h.shape == (2, 1000) and run.Q.shape == (2, 1000) and run.level.shape == (2, 1000)
    assert list(run.t) == [2.0, 6.0]
    # Ritter: the discharge at the dam is 8/27 sqrt(g h0^3) once the wave has left it
    q = 8 / 27 * math.sqrt(9.81 * 0.005 ** 3)
    assert run.ritter_peak_Q == pytest.approx(q, rel=1e-12)
    assert (run.Q[1, 499] + run.Q[1, 500]) / 2 == pytest.approx(q, rel=0.02)
    assert abs(run.volume["error"]) < 1e-10 * run.volume["initial"]
    assert len(run.stations) == 2 and run.stations[1]["x"] == 7.0
    assert run.max["level"].shape == (1000,)
    assert math.isnan(run.max["t_arrival"][-1])  # the front never reached the far end
    again = pickle.loads(pickle.dumps(run))
    assert np.array_equal(again.h, run.h) and again.volume == run.volume


def test_river_by_path_keeps_still_water_still(tmp_path):
    f = tmp_path / "lake.json"
    reach = os.path.abspath(os.path.join(EXAMPLES, "reach.json"))
    f.write_text('{"reach_file": "%s", "initial": {"levels": [[0, 111], [1730, 111]]},'
                 ' "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "wall"}},'
                 ' "dx": 10, "duration": 300, "output_times": [300]}' % reach)
    run = velmora.unsteady(str(f))
    assert np.max(np.abs(run.level[0] - 111)) < 1e-12


@pytest.mark.parametrize("change, says", [
    ({"colour": 1}, "colour: no such key"),
    ({"dx": -1}, "dx: must be a positive number"),
    ({"stations": [11]}, "stations[0]"),
])
def test_faults_name_their_place(change, says):
    with pytest.raises(ValueError, match=None) as e:
        velmora.unsteady({**DAM, **change})
    assert says in str(e.value)
