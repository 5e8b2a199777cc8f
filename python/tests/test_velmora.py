"""The Python module against the command-line tool and the hydraulics it
computes. VELMORA_CALC names the built velmora-calc."""

import csv
import io
import math
import os
import subprocess

import numpy as np
import pytest

import velmora
from velmora import ErrorKind

CALC = os.environ.get("VELMORA_CALC", "velmora-calc")


def text(x: float) -> str:
    """A number as typed, read back to the same double."""
    return np.format_float_positional(x, unique=True, trim="-")


def random_channels(count: int, seed: int) -> dict:
    """Channels of every section, mostly solvable, with some that are not:
    zero or negative inputs, a flat or adverse bed, odd coefficients."""
    rng = np.random.default_rng(seed)
    ch = {
        "section": rng.integers(1, 7, count),
        "Q": np.round(rng.lognormal(1, 1.5, count), 3),
        "n": np.round(rng.uniform(0.008, 0.04, count), 4),
        "F": np.round(rng.uniform(0.2, 6, count), 2),
        "i": np.round(rng.lognormal(-7, 1.5, count), 6),
        "m": np.round(rng.uniform(0, 3, count), 2),
        "theta0": np.round(rng.uniform(60, 200, count), 1),
        "alpha": rng.choice([1.0, 1.05, 1.1, 1.2], count),
    }
    odd = rng.integers(0, 12, count)
    ch["Q"][odd == 0] = 0
    ch["n"][odd == 1] = -0.014
    ch["i"][odd == 2] = 0
    ch["i"][odd == 3] = -0.001
    ch["alpha"][odd == 4] = -1
    ch["F"][odd == 5] = 0
    ch["theta0"][odd == 6] = 400
    return ch


def run_batch(ch: dict, lang: str) -> list:
    names = ["section", "Q", "n", "F", "i", "m", "theta0", "alpha"]
    lines = [",".join(names)]
    for k in range(len(ch["Q"])):
        lines.append(",".join([str(ch["section"][k])] + [text(ch[n][k]) for n in names[1:]]))
    done = subprocess.run([CALC, "--batch", "-"], input="\n".join(lines) + "\n", capture_output=True,
                          text=True, env={**os.environ, "LC_ALL": lang}, check=True)
    return list(csv.DictReader(io.StringIO(done.stdout)))


@pytest.fixture(scope="module")
def channels():
    return random_channels(3000, seed=12)


@pytest.mark.parametrize("lang,code", [("C", "en"), ("zh_CN.UTF-8", "zh")])
def test_same_texts_and_errors_as_the_command_line(channels, lang, code):
    rows = run_batch(channels, lang)
    r = velmora.depths(channels["section"], channels["Q"], channels["n"], channels["F"], channels["i"],
                       channels["m"], channels["theta0"], channels["alpha"], texts=True)
    assert len(rows) == len(r.hk)
    solved = 0
    for k, row in enumerate(rows):
        where = f"channel {k}: {row}"
        assert (r.texts.hk[k], r.texts.ik[k], r.texts.h0[k]) == (row["hk"], row["ik"], row["h0"]), where
        if row["status"] == "ok":
            solved += 1
            assert r.error[k] == 0, where
            assert velmora.error_message(r.error[k], code) == ""
            # the numbers are the ones the texts were made from
            assert abs(r.hk[k] - float(row["hk"])) <= 5e-5 + 1e-12 * abs(r.hk[k]), where
            assert abs(r.ik[k] - float(row["ik"])) <= 5e-5 + 1e-12 * abs(r.ik[k]), where
            if channels["i"][k] > 0:
                assert abs(r.h0[k] - float(row["h0"])) <= 5e-5 + 1e-12 * abs(r.h0[k]), where
            else:
                assert math.isnan(r.h0[k]) and row["h0"] == "-1.0001", where
        else:
            assert r.error[k] != 0, where
            detail = text(channels["alpha"][k]) if r.error[k] == ErrorKind.INVALID_ALPHA else ""
            assert velmora.error_message(r.error[k], code, detail) == row["message"], where
            assert math.isnan(r.hk[k]) and math.isnan(r.ik[k]) and math.isnan(r.h0[k]), where
    # the table holds both kinds in numbers
    assert 0.4 * len(rows) < solved < 0.8 * len(rows)


def test_arguments_broadcast_like_numpy():
    Q = np.array([[1.0], [5.0], [20.0]])
    n = np.array([0.012, 0.014, 0.02, 0.03])
    r = velmora.depths("trapezoid", Q, n, 2, 0.001, m=1.5)
    assert r.h0.shape == r.hk.shape == r.error.shape == (3, 4)
    for a in range(3):
        for b in range(4):
            one = velmora.depths(2, float(Q[a, 0]), float(n[b]), 2.0, 0.001, 1.5)
            assert (r.hk[a, b], r.ik[a, b], r.h0[a, b], r.error[a, b]) == (one.hk, one.ik, one.h0, one.error)
    # sections as an array of names or codes, and scalars giving scalars
    mixed = velmora.depths(["rect", "TRAPEZOID", 3], 10, 0.014, 2, 0.001, 1.5)
    assert mixed.h0.shape == (3,)
    as_objects = velmora.depths(np.array(["rect", 2, b"triangle"], dtype=object), 10, 0.014, 2, 0.001, 1.5)
    np.testing.assert_array_equal(as_objects.h0, mixed.h0)
    assert mixed.h0[1] == velmora.depths(2, 10, 0.014, 2, 0.001, 1.5).h0
    scalar = velmora.depths("rect", 10, 0.014, 2, 0.001)
    assert np.ndim(scalar.h0) == 0 and float(scalar.h0) == pytest.approx(2.7263, abs=5e-5)


def test_large_arrays_on_threads_equal_small_slices():
    ch = random_channels(40000, seed=3)
    args = [ch[k] for k in ("section", "Q", "n", "F", "i", "m", "theta0", "alpha")]
    whole = velmora.depths(*args, texts=True)
    for start in range(0, 40000, 1000):  # a slice this small stays on one thread
        part = velmora.depths(*[a[start:start + 1000] for a in args], texts=True)
        for name in ("hk", "ik", "h0", "error"):
            np.testing.assert_array_equal(getattr(whole, name)[start:start + 1000], getattr(part, name))
        assert list(whole.texts.h0[start:start + 1000]) == list(part.texts.h0)


@pytest.mark.parametrize("change,kind", [
    ({"Q": 0}, ErrorKind.ZERO_DISCHARGE),
    ({"n": -0.014}, ErrorKind.NEGATIVE_ROUGHNESS),
    ({"Q": -10, "i": 0}, ErrorKind.NEGATIVE_DISCHARGE),
    ({"n": -0.014, "i": -0.001}, ErrorKind.NEGATIVE_ROUGHNESS),
    ({"Q": -10, "i": 0, "geometry": "exact", "section": "parabola", "F": 0.5}, ErrorKind.NEGATIVE_DISCHARGE),
    ({"Q": math.nan}, ErrorKind.NUMBER_TOO_LARGE),
    ({"F": math.inf}, ErrorKind.NUMBER_TOO_LARGE),
    ({"alpha": 0}, ErrorKind.INVALID_ALPHA),
    ({"alpha": math.nan}, ErrorKind.INVALID_ALPHA),
    ({"section": "u", "theta0": 0}, ErrorKind.MISSING_ARC_ANGLE),
])
def test_a_channel_without_answer_carries_its_error(change, kind):
    args = {"section": "trapezoid", "Q": 10, "n": 0.014, "F": 2, "i": 0.001, "m": 1.5, **change}
    r = velmora.depths(**args, texts=True)
    assert r.error == kind
    assert math.isnan(r.hk) and math.isnan(r.ik) and math.isnan(r.h0)
    assert r.texts.hk == "" and r.texts.h0 == ""


@pytest.mark.parametrize("call,message", [
    (lambda: velmora.depths("hex", 1, 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.UNKNOWN_SECTION, "en", "hex")),
    (lambda: velmora.depths(["rect", "oval"], 1, 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.UNKNOWN_SECTION, "en", "oval")),
    (lambda: velmora.depths([1, 7], 1, 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.UNKNOWN_SECTION, "en", "7")),
    (lambda: velmora.depths(True, 1, 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", "section must be names or codes, not bool")),
    (lambda: velmora.depths(" ", 1, 0.014, 1, 0.001), velmora.error_message(ErrorKind.MISSING_SECTION, "en")),
    (lambda: velmora.depths("rect", [1, 2, 3], [0.01, 0.02], 1, 0.001),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                           "the shapes do not broadcast together: Q (3,), n (2,)")),
    (lambda: velmora.depths("rect", "ten", 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                           "Q must be a number or an array of numbers, not 'ten'")),
    (lambda: velmora.error_message(1, "fr"),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", 'lang must be "en" or "zh", not "fr"')),
    (lambda: velmora.error_message(10_000), velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                                                    "no error kind 10000")),
    (lambda: velmora.solve_for("m", "rect", 1, 1, 0.014, 1, 0.001),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", "the unknown must be Q, i, n or F, not 'm'")),
    (lambda: velmora.rating_table("rect", 0.014, 2, 0.001, Q_from=1, Q_to=2, depth_from=1, depth_to=2),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                           "give either Q_from and Q_to or depth_from and depth_to")),
    (lambda: velmora.rating_table("rect", 0.014, 2, 0.001, Q_from=1, Q_to=2, steps=10_001),
     velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", "steps must be 0 to 10000, not 10001")),
])
def test_arguments_not_understood_raise_with_the_catalogue_text(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_error_messages_in_both_languages():
    assert velmora.error_message(ErrorKind.ZERO_ROUGHNESS).startswith("The roughness n is zero")
    assert velmora.error_message(ErrorKind.ZERO_ROUGHNESS, "zh").startswith("明渠糙率n为零")
    assert velmora.error_message(ErrorKind.UNKNOWN_SECTION, "en", "oval").startswith("Unknown section: oval ")
    assert velmora.error_message(0) == ""


def test_version_is_the_command_lines():
    out = subprocess.run([CALC, "--version"], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == f"velmora-calc {velmora.__version__}"
    assert velmora.__version__.count(".") == 2


def test_every_kind_has_both_texts_and_a_number_that_stays():
    for kind in ErrorKind:
        if kind != 0:
            assert velmora.error_message(kind, "en") and velmora.error_message(kind, "zh"), kind.name
    # numbers already handed out, which stored results refer to
    assert (ErrorKind.ZERO_DISCHARGE, ErrorKind.NO_CONVERGENCE, ErrorKind.PROFILE_JUMP_DROWNED,
            ErrorKind.INVALID_ARGUMENT) == (2, 18, 68, 85)
    with pytest.raises(ValueError):
        velmora.error_message(len(ErrorKind))


def test_flow_at_a_depth_of_a_rectangle():
    h = np.array([0.5, 1.0, 2.5])
    f = velmora.describe_flow("rect", h, Q=10, F=2, alpha=1.1)
    np.testing.assert_allclose(f["A"], 2 * h, rtol=1e-12)
    np.testing.assert_allclose(f["chi"], 2 + 2 * h, rtol=1e-12)
    np.testing.assert_allclose(f["B"], 2, rtol=1e-12)
    np.testing.assert_allclose(f["V"], 10 / (2 * h), rtol=1e-12)
    np.testing.assert_allclose(f["E"], h + 1.1 * (10 / (2 * h)) ** 2 / (2 * 9.8), rtol=1e-12)
    # at the critical depth the Froude number is one, on every section
    ch = random_channels(200, seed=5)
    r = velmora.depths(ch["section"], ch["Q"], ch["n"], ch["F"], ch["i"], ch["m"], ch["theta0"], ch["alpha"])
    ok = r.error == 0
    fk = velmora.describe_flow(ch["section"][ok], r.hk[ok], ch["Q"][ok], ch["F"][ok], ch["m"][ok],
                               ch["theta0"][ok], ch["alpha"][ok])
    np.testing.assert_allclose(fk["Fr"], 1, atol=2e-4)
    assert not f["error"].any() and not fk["error"].any()
    # outside the section, and without a coefficient, no numbers
    assert math.isnan(velmora.describe_flow("circle", 3, 1, 1)["A"])
    assert math.isnan(velmora.describe_flow("rect", 1, 1, 1, alpha=-1)["V"])


@pytest.mark.parametrize("args,kind", [
    ({"Q": -10}, ErrorKind.NEGATIVE_DISCHARGE),
    ({"alpha": -1}, ErrorKind.INVALID_ALPHA),
    ({"depth": [-0.5, -1.0]}, ErrorKind.DEPTH_NOT_POSITIVE),
    ({"depth": [0.0, math.nan]}, None),
    ({"section": "parabola", "F": 1, "depth": [1.5, 3.0]}, ErrorKind.DEPTH_ABOVE_SECTION),
    ({"section": "circle", "F": 0.5, "depth": [1.01, 2.0]}, ErrorKind.DEPTH_ABOVE_SECTION),
    ({"F": -2}, ErrorKind.NEGATIVE_SECTION_PARAMETER),
    ({"section": "u", "F": 1, "theta0": 400}, ErrorKind.ARC_ANGLE_OUT_OF_RANGE),
])
def test_flow_that_describes_no_channel_is_nan_with_its_error(args, kind):
    f = velmora.describe_flow(**{"section": "rect", "depth": [0.5, 1.0], "Q": 10, "F": 2, **args})
    kinds = [kind, kind] if kind else [ErrorKind.DEPTH_NOT_POSITIVE, ErrorKind.NUMBER_TOO_LARGE]
    assert list(f["error"]) == kinds
    for name in ("A", "chi", "R", "B", "V", "Fr", "E"):
        assert np.isnan(f[name]).all(), name


@pytest.mark.parametrize("unknown,section,values", [
    ("Q", "trapezoid", {"Q": 10, "n": 0.014, "F": 2, "i": 0.001, "m": 1.5}),
    ("i", "circle", {"Q": 1, "n": 0.013, "F": 0.8, "i": 0.002}),
    ("n", "parabola", {"Q": 3, "n": 0.02, "F": 0.5, "i": 0.0005}),
    ("F", "u", {"Q": 1, "n": 0.014, "F": 1, "i": 0.001, "theta0": 180}),
])
def test_solving_for_an_input_gives_it_back(unknown, section, values):
    h0 = velmora.depths(section, **values).h0
    given = dict(values, **{unknown: None})
    r = velmora.solve_for(unknown, section, depth=[h0, h0, -1], **given)
    assert list(r["error"]) == [0, 0, ErrorKind.DEPTH_NOT_POSITIVE]
    assert r["value"][0] == pytest.approx(values[unknown], rel=1e-3)
    assert math.isnan(r["value"][2])


def test_rating_table_rows_are_the_engine_answers():
    t = velmora.rating_table("trapezoid", 0.014, 2, 0.001, 1.5, Q_from=0, Q_to=20, steps=4)
    np.testing.assert_array_equal(t["Q"], [0, 5, 10, 15, 20])
    assert t["error"][0] == ErrorKind.ZERO_DISCHARGE and math.isnan(t["h0"][0])
    r = velmora.depths("trapezoid", t["Q"][1:], 0.014, 2, 0.001, 1.5)
    np.testing.assert_array_equal(t["h0"][1:], r.h0)
    np.testing.assert_array_equal(t["hk"][1:], r.hk)
    by_depth = velmora.rating_table("trapezoid", 0.014, 2, 0.001, 1.5, depth_from=0.5, depth_to=1.5, steps=2)
    back = velmora.depths("trapezoid", by_depth["Q"], 0.014, 2, 0.001, 1.5)
    np.testing.assert_allclose(back.h0, [0.5, 1.0, 1.5], atol=1e-4)
    bad = velmora.rating_table("rect", 0.014, 2, 0.001, alpha=-1, Q_from=1, Q_to=2, steps=1)
    assert list(bad["error"]) == [ErrorKind.INVALID_ALPHA] * 2


@pytest.mark.parametrize("count", [1, 100000])
def test_an_unexpected_exception_is_a_value_error_with_the_catalogue_text(count):
    with pytest.raises(ValueError) as raised:
        velmora._core._internal_fault_for_test(count)
    assert str(raised.value) == velmora.error_message(ErrorKind.INTERNAL_FAULT)
    assert "report" in str(raised.value)


def test_flow_in_the_exact_parabola_goes_on_above_the_series():
    f = velmora.describe_flow("parabola", [1.0, 3.0], 1, 1, geometry="exact")
    assert list(f["error"]) == [0, 0]
    # y = x^2 holds 4/3 h sqrt(h) below the level h
    np.testing.assert_allclose(f["A"], [4 / 3, 4 * 3 ** 1.5 / 3], rtol=1e-12)
    assert (f["chi"] > 2 * np.sqrt([1.0, 3.0])).all()


def test_the_package_shows_its_own_names_only():
    names = dir(velmora)
    for imported in ("np", "os", "json", "math", "enum", "annotations", "Any", "Dict", "Optional", "cast"):
        assert imported not in names
    for name in velmora.__all__:
        assert name in names and hasattr(velmora, name)
    # every function and class the package defines for its users is exported
    defined = {name for name, value in vars(velmora).items()
               if not name.startswith("_") and (callable(value) and getattr(value, "__module__", None) == "velmora")}
    assert defined <= set(velmora.__all__), defined - set(velmora.__all__)
