"""The model options (geometry, units, g, method) of the channel functions,
against the command line given the same options."""

import math

import numpy as np
import pytest

import velmora
from velmora import ErrorKind
from test_velmora import random_channels, text

NAMES = ["section", "Q", "n", "F", "i", "m", "theta0", "alpha"]

MODELS = [
    {"geometry": "exact"},
    {"units": "us"},
    {"geometry": "EXACT", "units": "us", "g": 32.2},
    {"g": 9.81},
    {"method": "converged"},
    {"method": "Converged", "geometry": "exact", "units": "us"},
]


def model_options(model):
    options = []
    for key in ("geometry", "units", "g", "method"):
        if key in model:
            options += [f"--{key}", str(model[key])]
    return options


@pytest.mark.parametrize("model", MODELS)
def test_depths_under_a_model_equal_the_command_line(calc, model):
    import csv
    import io

    ch = random_channels(800, seed=20)
    lines = [",".join(NAMES)]
    for k in range(len(ch["Q"])):
        lines.append(",".join([str(ch["section"][k])] + [text(ch[n][k]) for n in NAMES[1:]]))
    done = calc("--batch", "-", *model_options(model), stdin="\n".join(lines) + "\n")
    assert done.returncode == 0, done.stderr
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    r = velmora.depths(*(ch[n] for n in NAMES), texts=True, **model)
    hk_column = next(c for c in rows[0] if c.startswith("hk"))
    ik_column = next(c for c in rows[0] if c.startswith("ik"))
    h0_column = next(c for c in rows[0] if c.startswith("h0"))
    solved = 0
    for k, row in enumerate(rows):
        where = f"channel {k}: {row}"
        assert (r.texts.hk[k], r.texts.ik[k], r.texts.h0[k]) == (row[hk_column], row[ik_column], row[h0_column]), where
        if row["status"] == "ok":
            solved += 1
            assert r.error[k] == 0, where
        else:
            detail = text(ch["alpha"][k]) if r.error[k] == ErrorKind.INVALID_ALPHA else ""
            assert velmora.error_message(r.error[k], "en", detail) == row["message"], where
    assert solved > 0.4 * len(rows)


def test_exact_geometry_changes_only_the_curved_shapes():
    args = dict(Q=3, n=0.02, F=1.2, i=0.0005, m=1.5, theta0=150)
    for section in ("rect", "trapezoid", "triangle"):
        classic, exact = velmora.depths(section, **args), velmora.depths(section, **args, geometry="exact")
        assert (classic.hk, classic.ik, classic.h0) == (exact.hk, exact.ik, exact.h0), section
    for section in ("parabola", "u", "circle"):
        classic, exact = velmora.depths(section, **args), velmora.depths(section, **args, geometry="exact")
        assert classic.h0 != exact.h0, section
        # at the exact critical depth the exact section's Froude number is one
        f = velmora.describe_flow(section, exact.hk, args["Q"], args["F"], args["m"], args["theta0"],
                                  geometry="exact")
        assert f["Fr"] == pytest.approx(1, abs=1e-9), section


def test_us_units_take_feet_and_the_manning_factor():
    # a wide rectangle in feet: V = 1.486/n R^(2/3) sqrt(i) at the normal depth, g = 32.174
    r = velmora.depths("rect", 500, 0.015, 20, 0.001, units="us")
    h = r.h0
    A, R = 20 * h, 20 * h / (20 + 2 * h)
    assert 1.486 / 0.015 * R ** (2 / 3) * math.sqrt(0.001) * A == pytest.approx(500, rel=1e-6)
    assert r.hk == pytest.approx((1.05 * (500 / 20) ** 2 / 32.174) ** (1 / 3), rel=1e-4)
    f = velmora.describe_flow("rect", h, 500, 20, units="us", g=32.2)
    assert f["E"] == pytest.approx(h + 1.05 * (500 / A) ** 2 / (2 * 32.2), rel=1e-12)


@pytest.mark.parametrize("model", [{}, {"units": "us"}, {"geometry": "exact"}, {"geometry": "exact", "units": "us"}])
@pytest.mark.parametrize("unknown,section,values", [
    ("Q", "circle", {"Q": 1, "n": 0.013, "F": 0.8, "i": 0.002}),
    ("n", "parabola", {"Q": 3, "n": 0.02, "F": 0.5, "i": 0.0005}),
    ("i", "u", {"Q": 1, "n": 0.014, "F": 1, "i": 0.001, "theta0": 180}),
])
def test_solving_for_an_input_under_a_model_gives_it_back(model, unknown, section, values):
    h0 = velmora.depths(section, **values, **model).h0
    r = velmora.solve_for(unknown, section, h0, **dict(values, **{unknown: None}), **model)
    assert r["error"] == 0
    # the roughness as typed, also in US units
    assert r["value"] == pytest.approx(values[unknown], rel=1e-3)


@pytest.mark.parametrize("model", [{"geometry": "exact"}, {"units": "us", "g": 32.2}])
def test_rating_table_under_a_model_is_the_depths_under_it(calc, model):
    t = velmora.rating_table("circle", 0.013, 1.5, 0.002, Q_from=0.5, Q_to=3, steps=5, **model)
    r = velmora.depths("circle", t["Q"], 0.013, 1.5, 0.002, **model)
    np.testing.assert_array_equal(t["h0"], r.h0)
    np.testing.assert_array_equal(t["hk"], r.hk)
    done = calc("table", "--section", "circle", "--n", "0.013", "--F", "1.5", "--i", "0.002", "--Q-from", "0.5",
                "--Q-to", "3", "--steps", "5", *model_options(model))
    assert done.returncode == 0, done.stderr
    printed = [line.split(",") for line in done.stdout.splitlines()[1:]]
    assert [row[1] for row in printed] == [f"{h:.4f}" for h in t["h0"]]


@pytest.mark.parametrize("options,message", [
    ({"geometry": "bent"}, velmora.error_message(ErrorKind.UNKNOWN_GEOMETRY, "en", "bent")),
    ({"units": "cgs"}, velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                             'units must be "si" or "us", not "cgs"')),
    ({"g": 0}, velmora.error_message(ErrorKind.INVALID_GRAVITY, "en", "0.0")),
    ({"g": -9.8}, velmora.error_message(ErrorKind.INVALID_GRAVITY, "en", "-9.8")),
    ({"g": math.nan}, velmora.error_message(ErrorKind.INVALID_GRAVITY, "en", "nan")),
    ({"g": [9.8, 9.81]}, velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en", "g must be a single number")),
    ({"geometry": None}, velmora.error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                               "geometry must be a string, not None")),
])
@pytest.mark.parametrize("call", [
    lambda **o: velmora.depths("rect", 1, 0.014, 1, 0.001, **o),
    lambda **o: velmora.describe_flow("rect", 1, 1, 1, **o),
    lambda **o: velmora.solve_for("Q", "rect", 1, n=0.014, F=1, i=0.001, **o),
    lambda **o: velmora.rating_table("rect", 0.014, 1, 0.001, Q_from=1, Q_to=2, **o),
    lambda **o: velmora.profile("rect", 1, 0.014, 1, 0.001, length=10, step=1, downstream_depth=1, **o),
])
def test_model_options_not_understood_raise(call, options, message):
    with pytest.raises(ValueError) as raised:
        call(**options)
    assert str(raised.value) == message


def test_the_section_parameter_is_not_solved_for_on_exact_geometry():
    with pytest.raises(ValueError) as raised:
        velmora.solve_for("F", "circle", 0.5, Q=1, n=0.013, i=0.002, geometry="exact")
    assert str(raised.value) == velmora.error_message(
        ErrorKind.INVALID_ARGUMENT, "en", 'the unknown F is not solved for with geometry "exact"')


def test_names_trimmed_by_the_command_line_rule():
    plain = velmora.depths("rect", 500, 0.015, 20, 0.001, units="us", geometry="exact")
    blanks = velmora.depths("\u3000rect\r\n", 500, 0.015, 20, 0.001, units=" US\n", geometry="\tExact\u3000")
    assert plain == blanks
    with pytest.raises(ValueError, match="units must be"):
        velmora.depths("rect", 500, 0.015, 20, 0.001, units="u s")
    with pytest.raises(ValueError) as raised:
        velmora.depths("\u3000\n", 500, 0.015, 20, 0.001)
    assert str(raised.value) == velmora.error_message(ErrorKind.MISSING_SECTION)
