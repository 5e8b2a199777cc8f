"""velmora.SurveyedSection against the command line's --section surveyed and
against the geometry of its points."""

import json
import math

import numpy as np
import pytest

import velmora
from velmora import ErrorKind

# a main channel with wide, nearly flat floodplains: two minima of the
# specific energy, and three normal depths for a small discharge
COMPOUND = np.array([[0, 3], [1, 1.01], [100, 1], [101, 0], [103, 0], [104, 1], [200, 1.01], [201, 3]], dtype=float)
# a natural section with its own n per segment
NATURAL = np.array([[0, 10, 0.05], [5, 8, 0.05], [10, 6, 0.03], [15, 5, 0.03], [20, 6, 0.04], [40, 6.5, 0.04],
                    [50, 10, math.nan]])


def write_points(tmp_path, rows, name="points.csv"):
    path = tmp_path / name
    header = "station,elevation,n" if rows.shape[1] == 3 else "station,elevation"
    lines = [header] + [",".join("" if math.isnan(v) else repr(float(v)) for v in row) for row in rows]
    path.write_text("\n".join(lines) + "\n")
    return path


CASES = [  # points, n, banks, alpha, Q, i
    (COMPOUND, 0.03, None, None, 3, 0.001),
    (COMPOUND, 0.03, None, None, 2, 0.001),
    (COMPOUND, 0.03, (100, 104), None, 3, 0.001),
    (COMPOUND, 0.03, (100, 104), 1.1, 40, 0.0005),
    (NATURAL, None, None, None, 50, 0.001),
    (NATURAL, None, (8, 22), 1.0, 5, 0.002),
]


def cli_case(calc, tmp_path, points, n, banks, alpha, Q, i, *extra):
    args = ["--section", "surveyed", "--points", write_points(tmp_path, points), "--Q", Q, "--i", i]
    if n is not None:
        args += ["--n", n]
    if banks is not None:
        args += ["--banks", f"{banks[0]},{banks[1]}"]
    if alpha is not None:
        args += ["--alpha", alpha]
    return calc(*args, *extra)


@pytest.mark.parametrize("points,n,banks,alpha,Q,i", CASES)
def test_every_depth_equals_the_command_line(calc, tmp_path, points, n, banks, alpha, Q, i):
    s = velmora.SurveyedSection(points, n=n, banks=banks, alpha=alpha)
    r = s.solve(Q, i)
    done = cli_case(calc, tmp_path, points, n, banks, alpha, Q, i, "--json")
    assert done.returncode == 0, done.stderr
    j = json.loads(done.stdout)
    assert r["error"] == 0
    assert list(r["critical_depths"]) == j["criticalDepths"]
    assert list(r["critical_energies"]) == j["criticalEnergies"]
    assert list(r["critical_alphas"]) == j["criticalAlphas"]
    assert list(r["critical_slopes"]) == j["criticalSlopes"]
    assert r["least_energy"] == j["criticalIndex"]
    assert (r["hk"], r["ik"], r["h0"]) == (j["hk"], j["ik"], j["h0"])
    assert list(r["normal_depths"]) == j["normalDepths"]
    assert s.datum == j["datum"]
    assert [list(p) for p in s.parts] == [[p["from"], p["to"], p["n"]] for p in j["parts"]]
    assert s.alpha == j["alpha"]
    # the least-energy minimum is named, and the normal depths are each a root
    assert r["critical_energies"][r["least_energy"]] == r["critical_energies"].min()
    assert list(s.normal_depths(Q, i)["normal_depths"]) == j["normalDepths"]
    K = s.elements(r["normal_depths"])["K"]
    np.testing.assert_allclose(K * math.sqrt(i), Q, rtol=1e-9)


def test_a_compound_section_has_several_depths():
    s = velmora.SurveyedSection(COMPOUND, n=0.03)
    assert len(s.critical_depths(3)["critical_depths"]) == 2
    assert len(s.normal_depths(2, 0.001)["normal_depths"]) == 3
    assert s.normal_depths(2, 0.001)["h0"] == s.normal_depths(2, 0.001)["normal_depths"][0]


def test_a_csv_file_gives_the_section_of_its_rows(tmp_path):
    from_file = velmora.SurveyedSection.from_csv(write_points(tmp_path, NATURAL), banks=[8, 22])
    from_rows = velmora.SurveyedSection(NATURAL, banks=[8, 22])
    np.testing.assert_array_equal(from_file.points, from_rows.points)
    assert from_file.solve(50, 0.001)["h0"] == from_rows.solve(50, 0.001)["h0"]
    # the bank stations are points of the section
    assert {8.0, 22.0} <= set(from_rows.points[:, 0])


def test_elements_of_a_trapezoid():
    # bottom 2 m at elevation 0 from station 3 to 5, side slopes 1.5, n 0.02
    s = velmora.SurveyedSection([[0, 2], [3, 0], [5, 0], [8, 2]], n=0.02)
    h = np.array([[0.5, 1.0, 1.5], [0.25, 2.0, 3.0]])
    e = s.elements(h)
    assert e["A"].shape == h.shape
    A = (2 + 1.5 * h) * h
    P = 2 + 2 * h * math.sqrt(1 + 1.5 ** 2)
    # above the end points (2 m) the section goes on between vertical walls
    above = h > 2
    A = np.where(above, (2 + 1.5 * 2) * 2 + 8 * (h - 2), A)
    P = np.where(above, 2 + 2 * 2 * math.sqrt(1 + 1.5 ** 2) + 2 * (h - 2), P)
    np.testing.assert_allclose(e["A"], A, rtol=1e-12)
    np.testing.assert_allclose(e["chi"], P, rtol=1e-12)
    np.testing.assert_allclose(e["B"], np.where(above, 8, 2 + 3 * h), rtol=1e-12)
    np.testing.assert_allclose(e["R"], A / P, rtol=1e-12)
    np.testing.assert_allclose(e["K"], A * (A / P) ** (2 / 3) / 0.02, rtol=1e-12)
    np.testing.assert_allclose(e["level"], h, rtol=1e-12)
    # the centroid's depth below the surface: h^2 (b / 2 + m h / 3) / A
    inside = ~above
    ybar = h * h * (2 / 2 + 1.5 * h / 3) / ((2 + 1.5 * h) * h)
    np.testing.assert_allclose(e["centroid_depth"][inside], ybar[inside], rtol=1e-12)
    assert (e["alpha"] == velmora.DEFAULT_ALPHA).all() and s.alpha == velmora.DEFAULT_ALPHA
    assert s.left_wall_wet(2.5) and not s.left_wall_wet(1.5)
    # no depth, no elements
    assert all(math.isnan(v) for v in (s.elements(0)["A"], s.elements(-1)["K"], s.elements(math.nan)["B"]))


def test_rating_table_equals_the_command_line_and_the_solved_cases(calc, tmp_path):
    s = velmora.SurveyedSection(NATURAL, banks=(8, 22))
    t = s.rating_table(0.001, Q_from=0, Q_to=60, steps=6)
    assert t["error"][0] == ErrorKind.ZERO_DISCHARGE and math.isnan(t["h0"][0])
    for k in range(1, 7):
        r = s.solve(t["Q"][k], 0.001)
        assert (t["h0"][k], t["hk"][k]) == (r["h0"], r["hk"])
    done = calc("table", "--section", "surveyed", "--points", write_points(tmp_path, NATURAL), "--banks", "8,22",
                "--i", "0.001", "--Q-from", "0", "--Q-to", "60", "--steps", "6")
    printed = [line.split(",") for line in done.stdout.splitlines()[1:]]
    assert [row[1] for row in printed[1:]] == [f"{h:.4f}" for h in t["h0"][1:]]
    by_depth = s.rating_table(0.001, depth_from=1, depth_to=3, steps=4)
    np.testing.assert_allclose([s.solve(Q, 0.001)["h0"] for Q in by_depth["Q"]], [1, 1.5, 2, 2.5, 3], atol=1e-9)


def test_a_case_without_answer_carries_its_error():
    s = velmora.SurveyedSection(NATURAL)
    for Q, kind in ((0, ErrorKind.ZERO_DISCHARGE), (-1, ErrorKind.NEGATIVE_DISCHARGE),
                    (math.nan, ErrorKind.NUMBER_TOO_LARGE)):
        r = s.solve(Q, 0.001)
        assert r["error"] == kind and math.isnan(r["hk"]) and math.isnan(r["h0"])
        assert len(r["critical_depths"]) == 0 and r["least_energy"] is None
    flat = s.solve(50, 0)
    assert flat["error"] == 0 and math.isnan(flat["h0"]) and len(flat["normal_depths"]) == 0
    assert s.normal_depths(50, 0)["error"] == ErrorKind.FLAT_OR_ADVERSE_SLOPE
    assert s.critical_depths(50)["hk"] == flat["hk"]


def error(kind, detail=""):
    return velmora.error_message(kind, "en", detail)


@pytest.mark.parametrize("points,options,message", [
    ([[0, 1], [1, 0]], {"n": 0.03}, error(ErrorKind.SURVEY_TOO_FEW_POINTS, "2")),
    ([], {"n": 0.03}, error(ErrorKind.SURVEY_TOO_FEW_POINTS, "0")),
    ([[0, 1], [2, 0], [1, 1]], {"n": 0.03}, error(ErrorKind.SURVEY_OVERHANG, "3")),
    ([[0, 1], [1, math.nan], [2, 1]], {"n": 0.03}, error(ErrorKind.SURVEY_COORDINATE_MISSING, "2")),
    ([[0, 1], [1, math.inf], [2, 1]], {"n": 0.03}, error(ErrorKind.SURVEY_COORDINATE_NOT_FINITE, "2")),
    ([[0, 1], [1, 1], [2, 1]], {"n": 0.03}, error(ErrorKind.SURVEY_NO_LOW_POINT)),
    ([[0, 1], [1, 0], [2, 1]], {}, error(ErrorKind.SURVEY_ROUGHNESS_MISSING, "1")),
    ([[0, 1, 0.03], [1, 0, -0.03], [2, 1, 0.03]], {}, error(ErrorKind.SURVEY_ROUGHNESS_NOT_POSITIVE, "2")),
    ([[0, 1, 0.03], [1, 0, 0.03], [2, 1, 0.03]], {"n": 0.03}, error(ErrorKind.SURVEY_ROUGHNESS_TWICE)),
    ([[0, 1], [1, 0], [2, 1]], {"n": 0}, error(ErrorKind.ZERO_ROUGHNESS)),
    ([[0, 1], [1, 0], [2, 1]], {"n": -0.03}, error(ErrorKind.NEGATIVE_ROUGHNESS)),
    ([[0, 1], [1, 0], [2, 1]], {"n": 0.03, "banks": (1.5, 0.5)}, error(ErrorKind.SURVEY_BANKS_OUTSIDE, "1.5,0.5")),
    ([[0, 1], [1, 0], [2, 1]], {"n": 0.03, "banks": (0, 3)}, error(ErrorKind.SURVEY_BANKS_OUTSIDE, "0.0,3.0")),
    ([[0, 1], [1, 0], [2, 1]], {"n": 0.03, "banks": (1,)},
     error(ErrorKind.INVALID_ARGUMENT, "banks must be two stations (left, right), not (1,)")),
    ([[0, 1], [1, 0], [2, 1]], {"n": 0.03, "alpha": -1}, error(ErrorKind.INVALID_ALPHA, "-1.0")),
    ([0, 1, 2], {"n": 0.03}, error(ErrorKind.INVALID_ARGUMENT,
                                   "points must be an (N, 2) array of station, elevation or (N, 3) with n, "
                                   "not shape (3,)")),
    ([["a", 1], [1, 0], [2, 1]], {"n": 0.03}, error(ErrorKind.INVALID_ARGUMENT,
                                                    "points must be a number or an array of numbers, not "
                                                    "[['a', 1], [1, 0], [2, 1]]")),
])
def test_points_that_make_no_section_raise(points, options, message):
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection(points, **options)
    assert str(raised.value) == message


@pytest.mark.parametrize("content", [
    "station,elevation\n0,1\n2,0\n1,1\n",      # overhang on line 4
    "station,height\n0,1\n1,0\n2,1\n",         # unknown column
    "station,elevation\n0,1\n1,x\n2,1\n",      # not a number
    "station,elevation,n\n0,1,0.03\n1,0,0\n2,1,\n",  # n zero on line 3
])
def test_a_points_file_that_makes_no_section_raises_the_command_lines_message(calc, tmp_path, content):
    path = tmp_path / "bad.csv"
    path.write_text(content)
    n = None if ",n" in content else 0.03
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection.from_csv(path, n=n)
    args = ["--section", "surveyed", "--points", path, "--Q", 1, "--i", 0.001] + (["--n", n] if n else [])
    done = calc(*args)
    assert done.returncode != 0
    assert str(raised.value) == done.stderr.strip()
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection.from_csv(tmp_path / "missing.csv", n=0.03)
    assert str(raised.value) == error(ErrorKind.INPUT_UNREADABLE, str(tmp_path / "missing.csv"))


SOLVE_FOR = [  # points, n, banks, unknown, depth, Q, i
    (COMPOUND, 0.03, (100, 104), "Q", 1.5, None, 0.001),
    (COMPOUND, 0.03, None, "i", 0.8, 3, None),
    (COMPOUND, 0.03, (100, 104), "n", 1.2, 10, 0.0005),
    (NATURAL, None, (8, 22), "Q", 2.5, None, 0.002),
    (NATURAL, None, None, "i", 1.5, 20, None),
]


@pytest.mark.parametrize("points,n,banks,unknown,depth,Q,i", SOLVE_FOR)
def test_solve_for_equals_the_command_line(calc, tmp_path, points, n, banks, unknown, depth, Q, i):
    s = velmora.SurveyedSection(points, n=n, banks=banks)
    r = s.solve_for(unknown, depth, Q=Q, i=i)
    done = cli_case(calc, tmp_path, points, n, banks, None, 7 if Q is None else Q, 7 if i is None else i,
                    "--solve-for", unknown, "--depth", depth, "--json")
    assert done.returncode == 0, done.stderr
    j = json.loads(done.stdout)
    assert r["error"] == 0
    assert r["value"] == j["solveFor"]["value"]
    assert min(abs(r["normal_depths"] - depth)) <= 1e-6
    assert list(r["normal_depths"]) == j["normalDepths"]
    assert list(r["critical_depths"]) == j["criticalDepths"]
    assert (r["hk"], r["ik"], r["h0"]) == (j["hk"], j["ik"], j["h0"])


@pytest.mark.parametrize("unknown,depth,Q,i,kind", [
    ("Q", 1.5, None, 0, ErrorKind.FLAT_OR_ADVERSE_SLOPE),
    ("Q", -1, None, 0.001, ErrorKind.DEPTH_NOT_POSITIVE),
    ("i", 1.5, 0, None, ErrorKind.ZERO_DISCHARGE),
    ("n", 1.5, -3, 0.001, ErrorKind.NEGATIVE_DISCHARGE),
])
def test_solve_for_without_answer_carries_the_command_lines_error(calc, tmp_path, unknown, depth, Q, i, kind):
    s = velmora.SurveyedSection(COMPOUND, n=0.03)
    r = s.solve_for(unknown, depth, Q=Q, i=i)
    assert r["error"] == kind
    assert math.isnan(r["value"]) and math.isnan(r["h0"])
    done = cli_case(calc, tmp_path, COMPOUND, 0.03, None, None, 0 if Q is None else Q, 0 if i is None else i,
                    "--solve-for", unknown, "--depth", depth)
    assert done.returncode == 1
    assert done.stderr.strip() == velmora.error_message(kind)


def test_solve_for_what_the_command_line_refuses_raises(calc, tmp_path):
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection(NATURAL).solve_for("n", 1.5, Q=10, i=0.001)
    done = cli_case(calc, tmp_path, NATURAL, None, None, None, 10, 0.001, "--solve-for", "n", "--depth", 1.5)
    assert done.returncode == 2
    assert str(raised.value) == done.stderr.strip() == velmora.error_message(ErrorKind.SURVEY_ROUGHNESS_NOT_UNIFORM)
    with pytest.raises(ValueError, match="does not apply"):
        velmora.SurveyedSection(COMPOUND, n=0.03).solve_for("F", 1.5, Q=10, i=0.001)
    with pytest.raises(ValueError, match="Invalid argument"):
        velmora.SurveyedSection(COMPOUND, n=0.03).solve_for("h", 1.5, Q=10, i=0.001)


# ---------------------------------------------------------------- US customary units

FT = 0.3048


@pytest.mark.parametrize("points,n,banks,alpha,Q,i", CASES)
def test_a_section_in_feet_equals_the_command_line(calc, tmp_path, points, n, banks, alpha, Q, i):
    # the same numbers read as ft, ft3/s and the 1.486 formula's n
    s = velmora.SurveyedSection(points, n=n, banks=banks, alpha=alpha, units="us")
    assert (s.units, s.g) == ("us", velmora.US_GRAVITY)
    r = s.solve(Q, i)
    done = cli_case(calc, tmp_path, points, n, banks, alpha, Q, i, "--units", "us", "--json")
    assert done.returncode == 0, done.stderr
    j = json.loads(done.stdout)
    assert r["error"] == 0
    assert j["units"]["length"] == "ft" and j["units"]["g"] == s.g
    assert list(r["critical_depths"]) == j["criticalDepths"]
    assert list(r["critical_slopes"]) == j["criticalSlopes"]
    assert (r["hk"], r["ik"], r["h0"]) == (j["hk"], j["ik"], j["h0"])
    assert list(r["normal_depths"]) == j["normalDepths"]
    assert [list(p) for p in s.parts] == [[p["from"], p["to"], p["n"]] for p in j["parts"]]
    K = s.elements(r["normal_depths"])["K"]
    np.testing.assert_allclose(K * math.sqrt(i), Q, rtol=1e-9)
    from_file = velmora.SurveyedSection.from_csv(write_points(tmp_path, points), n=n, banks=banks, alpha=alpha,
                                                 units="us")
    assert from_file.solve(Q, i)["h0"] == r["h0"]


def test_a_trapezoid_in_feet_is_the_six_shape_trapezoid_in_feet():
    # bottom 6 ft, side slopes 1.5, 8 ft deep
    points = [[0, 8], [12, 0], [18, 0], [30, 8]]
    for g in (None, 32.2):
        s = velmora.SurveyedSection(points, n=0.014, units="us", g=g)
        r = s.solve(350, 0.001)
        shape = velmora.depths("trapezoid", 350, 0.014, 6, 0.001, m=1.5, units="us", g=g, method="converged")
        for name in ("hk", "h0", "ik"):
            assert r[name] == pytest.approx(getattr(shape, name), rel=1e-9), name
        # n solved for is the one typed, the 1.486 formula's
        assert s.solve_for("n", r["h0"], Q=350, i=0.001)["value"] == pytest.approx(0.014, rel=1e-12)
        assert s.solve_for("Q", r["h0"], i=0.001)["value"] == pytest.approx(350, rel=1e-12)
    # g given to a method overrides the section's
    us = velmora.SurveyedSection(points, n=0.014, units="us")
    assert us.solve(350, 0.001, g=32.2)["hk"] == velmora.SurveyedSection(points, n=0.014, units="us",
                                                                        g=32.2).solve(350, 0.001)["hk"]
    assert us.critical_depths(350)["hk"] == us.solve(350, 0.001)["hk"]


def test_metres_and_feet_agree_once_n_matches_mannings_factor():
    # 1.486 ft^(1/3)/s is not 1 m^(1/3)/s: the metric n that gives the same
    # conveyance is n / (1.486 * 0.3048^(1/3)); with g the same, every depth converts
    n_metric = 0.03 / (1.486 * FT ** (1 / 3))
    # with the banks too E has a second minimum, at bank-full, where dE/dh jumps
    for banks, minima in ((None, 2), ((100, 104), 2)):
        si = velmora.SurveyedSection(COMPOUND, n=n_metric, banks=banks, g=velmora.US_GRAVITY * FT)
        us = velmora.SurveyedSection(COMPOUND / FT, n=0.03, banks=banks and (banks[0] / FT, banks[1] / FT),
                                     units="us")
        a, b = si.solve(3, 0.001), us.solve(3 / FT ** 3, 0.001)
        assert len(a["critical_depths"]) == len(b["critical_depths"]) == minima
        np.testing.assert_allclose(b["critical_depths"] * FT, a["critical_depths"], rtol=1e-9)
        np.testing.assert_allclose(b["critical_slopes"], a["critical_slopes"], rtol=1e-9)
        np.testing.assert_allclose(b["normal_depths"] * FT, a["normal_depths"], rtol=1e-9)
        np.testing.assert_allclose(us.elements(2 / FT)["K"] * FT ** 3, si.elements(2)["K"], rtol=1e-12)
    t_si = si.rating_table(0.001, Q_from=1, Q_to=5, steps=2)
    t_us = us.rating_table(0.001, Q_from=1 / FT ** 3, Q_to=5 / FT ** 3, steps=2)
    np.testing.assert_allclose(t_us["h0"] * FT, t_si["h0"], rtol=1e-9)
    np.testing.assert_allclose(t_us["V"] * FT, t_si["V"], rtol=1e-9)


@pytest.mark.parametrize("options,message", [
    ({"units": "imperial"}, error(ErrorKind.INVALID_ARGUMENT, 'units must be "si" or "us", not "imperial"')),
    ({"units": 1}, error(ErrorKind.INVALID_ARGUMENT, "units must be a string, not 1")),
    ({"units": "us", "g": 0}, error(ErrorKind.INVALID_GRAVITY, "0.0")),
])
def test_units_or_g_not_understood_raise(options, message):
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection(COMPOUND, n=0.03, **options)
    assert str(raised.value) == message
    with pytest.raises(ValueError) as raised:
        velmora.SurveyedSection(COMPOUND, n=0.03, units="us").solve(3, 0.001, g=-1)
    assert str(raised.value) == error(ErrorKind.INVALID_GRAVITY, "-1.0")
