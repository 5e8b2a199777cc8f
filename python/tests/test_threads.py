"""Large arrays split over threads: every function over arrays gives the same
results to the bit on one thread and on several, errors and NaN included,
and threads= is checked."""

import numpy as np
import pytest

import velmora

# three threads' worth and an odd remainder: every split has a range of
# channels that is not a multiple of the converged searches' blocks
COUNT = 3 * 4096 + 101


def channels(seed=7):
    """Channels of all six shapes with their dimensions in range, and one in
    fifty with a fault (a negative discharge, a zero n, an adverse bed)."""
    rng = np.random.default_rng(seed)
    section = rng.integers(1, 7, COUNT)
    F = np.select([section <= 2, section == 4], [rng.uniform(0.5, 8, COUNT), rng.uniform(0.1, 2, COUNT)],
                  rng.uniform(0.5, 3, COUNT))
    c = {"section": section, "Q": rng.uniform(0.2, 40, COUNT), "n": rng.uniform(0.011, 0.03, COUNT), "F": F,
         "i": 10 ** rng.uniform(-4.5, -2, COUNT), "m": rng.uniform(0, 3, COUNT),
         "theta0": rng.uniform(60, 180, COUNT)}
    fault = rng.integers(0, 50, COUNT)
    c["Q"] = np.where(fault == 1, -1.0, c["Q"])
    c["n"] = np.where(fault == 2, 0.0, c["n"])
    c["i"] = np.where(fault == 3, -0.001, c["i"])
    c["depth"] = rng.uniform(0.05, 4, COUNT)
    return c


CH = channels()
HEADS = np.linspace(0.05, 2.5, COUNT)
TAILWATER = np.linspace(-0.5, 2.2, COUNT)
SURVEYED = velmora.SurveyedSection([[0, 3], [1, 1.01], [100, 1], [101, 0], [103, 0], [104, 1], [200, 1.01],
                                    [201, 3]], n=0.03, banks=(1, 104))


def depths(threads, **options):
    return velmora.depths(CH["section"], CH["Q"], CH["n"], CH["F"], CH["i"], CH["m"], CH["theta0"],
                          threads=threads, **options)


def solve_for(unknown, **options):
    def run(threads):
        given = {k: CH[k] for k in ("Q", "n", "F", "i") if k != unknown}
        return velmora.solve_for(unknown, CH["section"], CH["depth"], m=CH["m"], theta0=CH["theta0"],
                                 threads=threads, **given, **options)
    return run


CASES = {
    "depths classic, texts": lambda t: depths(t, texts=True),
    "depths converged": lambda t: depths(t, method="converged"),
    "depths exact, us": lambda t: depths(t, geometry="exact", units="us"),
    "describe_flow": lambda t: velmora.describe_flow(CH["section"], CH["depth"], CH["Q"], CH["F"], CH["m"],
                                                     CH["theta0"], threads=t),
    "solve_for Q": solve_for("Q"),
    "solve_for i": solve_for("i"),
    "solve_for n converged": solve_for("n", method="converged"),
    "solve_for F": solve_for("F"),
    "rating_table by Q": lambda t: velmora.rating_table("circle", 0.014, 1.5, 0.002, Q_from=0.01, Q_to=20,
                                                        steps=10000, threads=t),
    "rating_table by depth, exact": lambda t: velmora.rating_table("parabola", 0.02, 0.4, 0.001, depth_from=0.01,
                                                                   depth_to=6, steps=10000, geometry="exact",
                                                                   threads=t),
    "rating_table converged": lambda t: velmora.rating_table("u", 0.014, 1.2, 0.001, theta0=150, Q_from=0,
                                                             Q_to=30, steps=9999, method="converged", threads=t),
    "weir, submerged and free": lambda t: velmora.weir("broad", head=HEADS, width=3, height=0.6,
                                                       tailwater=TAILWATER, threads=t),
    "weir by Q": lambda t: velmora.weir("practical", Q=np.linspace(0.1, 60, COUNT), width=4, height=2,
                                        design_head=1.5, threads=t),
    "gate by Q": lambda t: velmora.gate(Q=np.linspace(0.1, 12, COUNT), opening=0.5, width=3, tailwater=1.0,
                                        threads=t),
    "orifice": lambda t: velmora.orifice(head=HEADS, diameter=0.3, tailwater=TAILWATER, threads=t),
    "culvert": lambda t: velmora.culvert("square-edge-headwall", 25, diameter=0.9, slope=0.01,
                                         Q=np.linspace(0.05, 3, COUNT), tailwater=0.4, threads=t),
    # rows refused among rows computed: the messages, the empty regimes and
    # the coefficients only some rows have, wherever the chunks fall
    "weir, refused rows, zh": lambda t: velmora.weir("sharp", head=np.where(np.arange(COUNT) % 97, HEADS, np.nan),
                                                     width=2, height=0.5, tailwater=TAILWATER, lang="zh", threads=t),
    "culvert, refused rows": lambda t: velmora.culvert("square-edge-headwall", 25, diameter=0.9, slope=0.01,
                                                       Q=np.where(np.arange(COUNT) % 89, np.linspace(-1, 3, COUNT),
                                                                  np.inf), tailwater=0.4, threads=t),
    "surveyed elements": lambda t: SURVEYED.elements(np.linspace(-0.1, 2.5, COUNT), threads=t),
}


@pytest.mark.parametrize("name", CASES)
def test_the_same_to_the_bit_on_any_number_of_threads(name, bits):
    one = CASES[name](1)
    for threads in (2, 3, None):
        bits(one, CASES[name](threads), f"{name}, threads={threads}")


def test_the_fixture_holds_what_the_splits_must_carry():
    """Every section, every fault and both results of a fault are there."""
    r = depths(1)
    assert set(np.unique(CH["section"])) == {1, 2, 3, 4, 5, 6}
    kinds = set(np.unique(r.error))
    for kind in ("NEGATIVE_DISCHARGE", "ZERO_ROUGHNESS", "PIPE_OVER_CAPACITY"):
        assert getattr(velmora.ErrorKind, kind) in kinds, kind
    assert 0.5 < np.mean(r.error == 0) < 0.99
    assert np.isnan(r.h0[CH["i"] < 0]).all()


@pytest.mark.parametrize("threads", [0, -1, 1025, 2.5, True, "2", np.float64(2)])
def test_threads_must_be_a_count(threads):
    for call in (lambda: velmora.depths("rect", 1, 0.014, 2, 0.001, threads=threads),
                 lambda: velmora.rating_table("rect", 0.014, 2, 0.001, Q_from=1, Q_to=2, threads=threads),
                 lambda: velmora.orifice(head=1, diameter=0.3, threads=threads),
                 lambda: velmora.culvert("projecting", 10, material="cmp", diameter=0.6, Q=1, threads=threads)):
        with pytest.raises(ValueError, match="threads must be"):
            call()


def test_a_small_array_on_many_threads_is_still_right():
    one = velmora.depths("trapezoid", [5, 10, 15], 0.014, 2, 0.001, 1.5, threads=1)
    many = velmora.depths("trapezoid", [5, 10, 15], 0.014, 2, 0.001, 1.5, threads=1024)
    np.testing.assert_array_equal(one.h0, many.h0)


@pytest.mark.parametrize("model", [{}, {"geometry": "exact"}, {"method": "converged"}])
def test_a_long_rating_table_split_by_rows_is_the_depths_of_its_discharges(model):
    t = velmora.rating_table("u", 0.014, 1.2, 0.001, theta0=150, Q_from=0.01, Q_to=30, steps=10000, threads=3,
                             **model)
    r = velmora.depths("u", t["Q"], 0.014, 1.2, 0.001, theta0=150, **model)
    assert t["Q"][0] == 0.01 and t["Q"][-1] == 30 and np.all(np.diff(t["Q"]) > 0)
    np.testing.assert_array_equal(t["h0"], r.h0)
    np.testing.assert_array_equal(t["hk"], r.hk)
    np.testing.assert_array_equal(t["error"], r.error)
