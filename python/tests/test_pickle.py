"""Objects that travel: every object and result of the package pickles and
deep-copies, and what comes back gives the same answers to the bit; a state
that is not one raises ValueError."""

import copy
import json
import os
import pickle

import numpy as np
import pytest

import velmora

HERE = os.path.dirname(os.path.abspath(__file__))
RIVER = os.path.join(HERE, "..", "..", "docs", "examples", "reach.json")

TWO_TERRACES = [[0, 3], [1, 1.01], [100, 1], [101, 0], [103, 0], [104, 1], [200, 1.01], [201, 3]]
ROUGH_SEGMENTS = [[0, 12, 0.06], [10, 9, 0.06], [30, 8.5, 0.035], [32, 6, 0.035], [44, 6.2, 0.035],
                  [46, 8.6, 0.08], [70, 9.2, 0.08], [80, 12, np.nan]]


def round_trips(obj):
    """obj through every pickle protocol that carries extension types, twice
    over the highest, and through deepcopy."""
    for protocol in range(2, pickle.HIGHEST_PROTOCOL + 1):
        yield f"pickle protocol {protocol}", pickle.loads(pickle.dumps(obj, protocol))
    twice = pickle.loads(pickle.dumps(pickle.loads(pickle.dumps(obj, -1)), -1))
    yield "pickled twice", twice
    yield "deepcopy", copy.deepcopy(obj)


def section_answers(s):
    return {
        "solve": s.solve(3, 0.001), "solve g": s.solve(3, 0.001, g=9.81), "critical": s.critical_depths(40),
        "normal": s.normal_depths(2, 0.001), "solve_for Q": s.solve_for("Q", 1.2, i=0.001),
        "solve_for i": s.solve_for("i", 1.2, Q=5),
        "elements": s.elements(np.linspace(0.1, 2.5, 25)),
        "rating by Q": s.rating_table(0.001, Q_from=0.5, Q_to=60, steps=12),
        "rating by depth": s.rating_table(0.001, depth_from=0.2, depth_to=2.4, steps=12),
        "points": s.points, "parts": s.parts, "alpha": s.alpha, "datum": s.datum, "units": s.units, "g": s.g,
        "walls": (s.left_wall_wet(2.5), s.right_wall_wet(2.5)),
        "profile": vars(velmora.profile(s, 3, i=0.001, length=2000, step=100, downstream_depth=1.6)),
    }


def from_csv(tmp_path):
    path = tmp_path / "points.csv"
    path.write_text("station,elevation,n\n" + "\n".join(f"{x},{z},{'' if np.isnan(n) else n}"
                                                        for x, z, n in ROUGH_SEGMENTS) + "\n")
    return velmora.SurveyedSection.from_csv(path, banks=(30, 46))


SECTIONS = {
    "one n, banks": lambda tmp: velmora.SurveyedSection(TWO_TERRACES, n=0.03, banks=(1, 104)),
    "n per segment, alpha, US units, g": lambda tmp: velmora.SurveyedSection(ROUGH_SEGMENTS, alpha=1.1, units="us",
                                                                             g=32.2),
    "points file, banks": from_csv,
}


@pytest.mark.parametrize("name", SECTIONS)
def test_a_surveyed_section_travels(name, tmp_path, bits):
    s = SECTIONS[name](tmp_path)
    expected = section_answers(s)
    if s.parts and len({n for _, _, n in s.parts}) == 1:
        expected["solve_for n"] = s.solve_for("n", 1.2, Q=5, i=0.001)
    for how, back in round_trips(s):
        assert type(back) is velmora.SurveyedSection
        got = section_answers(back)
        if "solve_for n" in expected:
            got["solve_for n"] = back.solve_for("n", 1.2, Q=5, i=0.001)
        bits(expected, got, f"{name}, {how}")


def drop_reach():
    """A mixed-flow reach of rectangles over a drop: a jump, a notice."""
    sections = [{"name": f"C{k}", "x": 10.0 * k, "n": 0.02,
                 "points": [[0, 5 + z], [0, z], [10, z], [10, 5 + z]]}
                for k, z in enumerate([3.2, 3.0] + [0.0005 * (210 - 10 * k) for k in range(21)])]
    return {"regime": "mixed", "sections": sections,
            "profiles": [{"name": "Q20", "Q": 20}, {"name": "Q30", "Q": 30}],
            "upstream": {"type": "critical"}, "downstream": {"type": "known", "level": 1.35}}


def with_weir():
    doc = drop_reach()
    doc["regime"] = "subcritical"
    del doc["upstream"]
    doc["structures"] = [{"after": "C10", "kind": "weir", "crest": "broad", "width": 10, "height": 0.8,
                          "crest_elevation": 1.7}]
    return doc


REACHES = {
    "the example river, a file": lambda: velmora.Reach(RIVER),
    "the same in US units": lambda: velmora.Reach(RIVER, units="us"),
    "a dict, mixed flow over a drop": lambda: velmora.Reach(drop_reach()),
    "a weir between sections": lambda: velmora.Reach(with_weir()),
    "from arrays": lambda: velmora.Reach.from_arrays(
        ["A", "B", "C"], [0, 150, 300], [np.array(TWO_TERRACES, dtype=float) + [0, 0.3 - 0.15 * k]
                                         for k in range(3)],
        n=0.03, profiles={"low": 2, "high": 40}, downstream={"type": "normal", "slope": 0.001}),
}


@pytest.mark.parametrize("name", REACHES)
def test_a_reach_travels(name, bits):
    r = REACHES[name]()
    expected = {"names": r.names, "x": r.x, "profiles": r.profiles, "repr": repr(r), "solve": r.solve(),
                "zh": r.solve("zh")}
    assert any(p["error"] == 0 for p in expected["solve"])
    for how, back in round_trips(r):
        assert type(back) is velmora.Reach
        bits(expected, {"names": back.names, "x": back.x, "profiles": back.profiles, "repr": repr(back),
                        "solve": back.solve(), "zh": back.solve("zh")}, f"{name}, {how}")


RESULTS = {
    "depths with texts": lambda: velmora.depths(["rect", "circle", "u"], 10, 0.014, [2, 0.5, 1], 0.001,
                                                theta0=180, texts=True),
    "describe_flow": lambda: velmora.describe_flow("trapezoid", [0, 1, 2], 10, 2, 1.5),
    "solve_for": lambda: velmora.solve_for("n", "rect", [1, 2], Q=10, F=3, i=0.001, method="converged"),
    "rating_table": lambda: velmora.rating_table("rect", 0.014, 2, 0.001, Q_from=5, Q_to=20, steps=3),
    "profile with a jump": lambda: velmora.profile("rect", 10, 0.014, 3, 0.02, length=100, step=10,
                                                   downstream_depth=2.0, upstream_depth=0.3),
    "profile under a weir": lambda: velmora.profile("rect", 5, 0.014, 3, 0.001, length=500, step=50,
                                                    downstream_control="weir:crest=broad,width=3,height=1.2"),
    "weir": lambda: velmora.weir("broad", head=[0.5, 1.0], width=3, height=0.6, tailwater=[None, 0.9]),
    "gate": lambda: velmora.gate(Q=[2, 4], opening=0.5, width=3),
    "orifice": lambda: velmora.orifice(head=[1, 2], diameter=0.3),
    "culvert": lambda: velmora.culvert("square-edge-headwall", 25, diameter=0.9, Q=[0.45, 0.9]),
    "reach solve": lambda: velmora.Reach(with_weir()).solve(),
    "an error kind": lambda: velmora.ErrorKind.PIPE_OVER_CAPACITY,
}


def plain(result):
    """A result as plain values: an object's attributes as a dict."""
    return vars(result) if isinstance(result, velmora.Profile) else result


@pytest.mark.parametrize("name", RESULTS)
def test_a_result_travels(name, bits):
    result = RESULTS[name]()
    for how, back in round_trips(result):
        assert type(back) is type(result)
        bits(plain(result), plain(back), f"{name}, {how}")


def test_a_profile_keeps_its_summary_and_length():
    p = RESULTS["profile with a jump"]()
    back = pickle.loads(pickle.dumps(p))
    assert back.summary() == p.summary() and len(back) == len(p) and repr(back) == repr(p)
    assert back.jump is not None and back.classes == ["S3", "S1"]


def test_a_state_that_is_not_one_is_refused():
    surveyed, reach = velmora._core.Surveyed, velmora._core.Reach
    version, *good = velmora.SurveyedSection(TWO_TERRACES, n=0.03)._s.__getstate__()
    backwards = [good[0][::-1].copy()] + good[1:]
    text = json.dumps(drop_reach()).encode()
    cases = [
        (surveyed, "not a tuple"), (surveyed, ()), (surveyed, (version,)), (surveyed, (version, *good[:7])),
        (surveyed, (version, np.zeros((3, 2)), *good[1:])), (surveyed, (version, good[0], [1, 2], *good[2:])),
        (surveyed, (version, *backwards)), (surveyed, (version, *good[:6], "mars", good[7])),
        (reach, (version, text)), (reach, (version, b"{", "si")), (reach, (version, b"{}", "si")),
        (reach, (version, text, "mars")), (reach, (version, text.replace(b'"n": 0.02', b'"n": -1'), "si")),
    ]
    for kind, state in cases:
        blank = kind.__new__(kind)
        with pytest.raises(ValueError):
            blank.__setstate__(state)


@pytest.mark.parametrize("obj", [lambda: velmora.SurveyedSection(TWO_TERRACES, n=0.03)._s,
                                 lambda: velmora.Reach(drop_reach())._r])
def test_another_versions_object_is_refused_by_name(obj):
    """Its answers could differ in the last digits: the client and every
    worker must run the same version."""
    o = obj()
    version, *items = o.__getstate__()
    assert version == velmora.__version__
    blank = type(o).__new__(type(o))
    with pytest.raises(ValueError, match=f"was pickled by velmora 0.0.1 and this is velmora {velmora.__version__}: install the same version"):
        blank.__setstate__(("0.0.1", *items))


def test_a_refused_state_says_why():
    blank = velmora._core.Reach.__new__(velmora._core.Reach)
    with pytest.raises(ValueError, match="profiles"):
        blank.__setstate__((velmora.__version__, b'{"sections": []}', "si"))
    with pytest.raises(ValueError, match="not the pickled state of a reach"):
        blank.__setstate__((velmora.__version__,))
