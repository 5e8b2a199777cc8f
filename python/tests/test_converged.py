"""method="converged": depths that are the roots of their equations, the
classic method's refusals, and the same numbers however the channels are
passed."""

import numpy as np
import pytest

import velmora
from velmora import ErrorKind
from test_velmora import random_channels

EPS = np.finfo(float).eps


def trapezoids(count, seed):
    rng = np.random.default_rng(seed)
    return {
        "Q": rng.uniform(0.5, 60, count),
        "n": rng.uniform(0.011, 0.03, count),
        "F": rng.uniform(0.5, 8, count),
        "i": 10 ** rng.uniform(-4.5, -2, count),
        "m": np.where(rng.random(count) < 0.25, 0.0, rng.uniform(0.5, 3, count)),
    }


def test_trapezoid_depths_are_the_roots_of_their_equations():
    ch = trapezoids(20_000, seed=5)
    r = velmora.depths("trapezoid", ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"], method="converged")
    assert np.all(r.error == 0)
    Q, n, F, i, m, g, alpha = ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"], velmora.GRAVITY, velmora.DEFAULT_ALPHA

    def elements(h):
        A = h * (F + m * h)
        return A, F + 2 * m * h, F + 2 * h * np.sqrt(1 + m * m)

    # residuals at the working precision of these few operations
    A, B, chi = elements(r.h0)
    K = A * np.cbrt((A / chi) ** 2) / n
    assert np.max(np.abs(K * np.sqrt(i) - Q) / Q) < 32 * EPS
    A, B, chi = elements(r.hk)
    assert np.max(np.abs(alpha * Q * Q * B - g * A ** 3) / (g * A ** 3)) < 32 * EPS
    K = A * np.cbrt((A / chi) ** 2) / n
    assert np.max(np.abs(r.ik - (Q / K) ** 2) / r.ik) < 32 * EPS

    classic = velmora.depths("trapezoid", ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"])
    # the classic iterations stop once a step is below 1e-5 m
    assert np.max(np.abs(classic.h0 - r.h0)) < 3e-5
    assert np.max(np.abs(classic.hk - r.hk)) < 3e-5


def test_refusals_and_flat_beds_as_the_classic_method_has_them():
    full = np.pi * 0.25 * np.cbrt(0.25 / 4) * np.sqrt(0.001) / 0.013  # a pipe of radius 0.5 flowing full
    section = ["trapezoid", "trapezoid", "circle", "trapezoid", "parabola", "rect"]
    Q = [0, 10, 1.1 * full, 10, 1, 10]
    n = [0.014, 0, 0.013, 0.014, 0.025, 0.014]
    F = [2, 2, 0.5, 2, 2, 0]
    i = [0.001, 0.001, 0.001, 0, 0.0005, 0.001]
    for method in ("classic", "converged"):
        r = velmora.depths(section, Q, n, F, i, m=1.5, method=method)
        assert list(r.error) == [ErrorKind.ZERO_DISCHARGE, ErrorKind.ZERO_ROUGHNESS, ErrorKind.PIPE_OVER_CAPACITY, 0,
                                 ErrorKind.SERIES_OUT_OF_RANGE, ErrorKind.MISSING_SECTION_PARAMETER], method
        assert np.isnan(r.h0[3]) and r.hk[3] > 0, method  # a flat bed: no normal depth
        assert np.all(np.isnan(r.hk[r.error != 0])), method


def test_the_same_numbers_in_one_call_in_slices_and_one_at_a_time():
    ch = random_channels(12_000, seed=8)
    names = ["section", "Q", "n", "F", "i", "m", "theta0", "alpha"]
    whole = velmora.depths(*(ch[k] for k in names), method="converged", geometry="exact")
    for start in range(0, 12_000, 1000):
        part = velmora.depths(*(ch[k][start:start + 1000] for k in names), method="converged", geometry="exact")
        for field in ("hk", "ik", "h0", "error"):
            np.testing.assert_array_equal(getattr(part, field), getattr(whole, field)[start:start + 1000])
    for k in range(0, 12_000, 997):
        one = velmora.depths(*(ch[name][k] for name in names), method="converged", geometry="exact")
        for field in ("hk", "ik", "h0", "error"):
            np.testing.assert_array_equal(getattr(one, field), getattr(whole, field)[k])


def test_texts_are_the_four_decimals_of_the_converged_depths():
    r = velmora.depths("trapezoid", [78.6, 10], 0.013, 1, 0.001, 1.5, texts=True, method="converged")
    assert list(r.texts.h0) == ["3.6075", "1.5079"]  # velmora-calc --method converged gives the same
    assert velmora.depths("trapezoid", 78.6, 0.013, 1, 0.001, 1.5, texts=True).texts.h0 == "3.6076"


def test_solve_for_and_rating_table_give_the_converged_depths_back():
    channel = dict(n=0.014, F=2, i=0.001, m=1.5)
    for unknown, given in (("Q", {}), ("i", {"Q": 10}), ("n", {"Q": 10}), ("F", {"Q": 10})):
        args = {**channel, **given}
        args.pop(unknown, None)
        found = velmora.solve_for(unknown, "trapezoid", depth=1.5, method="converged", **args)
        assert found["error"] == 0, unknown
        args[unknown] = float(found["value"])
        back = velmora.depths("trapezoid", args["Q"], args["n"], args["F"], args["i"], args["m"], method="converged")
        assert abs(back.h0 - 1.5) < 1e-12, unknown
        assert back.hk == found["hk"], unknown

    table = velmora.rating_table("trapezoid", Q_from=5, Q_to=20, steps=3, method="converged", **channel)
    direct = velmora.depths("trapezoid", table["Q"], method="converged", **channel)
    np.testing.assert_array_equal(table["h0"], direct.h0)
    np.testing.assert_array_equal(table["hk"], direct.hk)


@pytest.mark.parametrize("method, message", [
    ("fastest", velmora.error_message(ErrorKind.UNKNOWN_METHOD, "en", "fastest")),
    (None, velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", "method must be a string, not None")),
])
def test_a_method_not_understood_raises(method, message):
    for call in (lambda: velmora.depths("rect", 10, 0.014, 2, 0.001, method=method),
                 lambda: velmora.solve_for("Q", "rect", depth=1, n=0.014, F=2, i=0.001, method=method),
                 lambda: velmora.rating_table("rect", 0.014, 2, 0.001, Q_from=1, Q_to=2, method=method)):
        with pytest.raises(ValueError) as e:
            call()
        assert str(e.value) == message
