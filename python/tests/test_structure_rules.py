"""One rule for each structure: the same cases through velmora.weir, gate and
orifice and through ``velmora-calc weir|gate|orifice`` compute the same
numbers and refuse with the same words (the key spelled as each front-end
spells it), and wrong Python types are refused by the argument's name."""
import json
import os
import re
import subprocess

import pytest

import velmora

CALC = os.environ.get("VELMORA_CALC", "velmora-calc")


def cli(args):
    return subprocess.run([CALC, *args], capture_output=True, text=True, env={**os.environ, "LC_ALL": "C.UTF-8"})


def option(key):
    return "--" + key.replace("_", "-")


def cli_args(kind, kwargs):
    args = [kind]
    for key, value in kwargs.items():
        if key == "crest" and kind == "weir":
            args += ["--crest", value]
        else:
            args += [option(key), value if isinstance(value, str) else repr(float(value))]
    return args


def python_call(kind, kwargs):
    kw = dict(kwargs)
    if kind == "weir":
        return velmora.weir(kw.pop("crest"), **kw)
    return getattr(velmora, kind)(**kw)


def as_python_words(text):
    """The command line's option names written as Python's argument names."""
    return re.sub(r"--([a-z][a-z-]*)", lambda m: m.group(1).replace("-", "_"), text)


# (what, kind, arguments, the words of the refusal; None: computed)
CASES = [
    ("broad weir", "weir", dict(crest="broad", width=3, height=0.6, head=0.8), None),
    ("sharp weir drowned a little", "weir", dict(crest="sharp", width=2, height=1, head=0.4, tailwater=0.1), None),
    ("practical weir of three bays", "weir", dict(crest="practical", width=10, bays=3, height=8, design_head=3,
                                                   pier="semicircular", abutment="rounded", head=2.5), None),
    ("V-notch", "weir", dict(crest="vnotch", head=0.2), None),
    ("radial gate by its lip angle", "gate", dict(gate="radial", opening=0.5, width=3, lip_angle=60, head=2), None),
    ("sluice gate, head for a discharge", "gate", dict(opening=0.6, width=4, Q=8), None),
    ("orifice", "orifice", dict(diameter=0.3, head=2), None),
    ("V-notch given m", "weir", dict(crest="vnotch", head=0.3, m=0.4), "m does not apply"),
    ("sluice gate given a lip angle", "gate", dict(opening=0.5, width=3, lip_angle=60, head=2),
     "lip_angle does not apply"),
    ("bays not whole", "weir", dict(crest="broad", width=3, height=1, bays=2.5, pier="square", head=1),
     'Key "bays": "2.5" must be a whole number from 1 to 1000.'),
    ("epsilon above 1", "weir", dict(crest="practical", width=3, height=5, design_head=2, epsilon=2, head=1),
     'Key "epsilon": "2.0" must be greater than 0 and at most 1.'),
    ("width not finite", "weir", dict(crest="broad", width="inf", height=1, head=1),
     'Key "width": "inf" is not a finite number.'),
    ("width beyond any structure", "gate", dict(opening=0.5, width=1e300, head=2),
     'Key "width": "1e+300" is beyond 10000 m, larger than any structure built'),
    ("weir height below the bed", "weir", dict(crest="broad", width=3, height=-1, head=1),
     'Key "height": "-1.0" must be zero or a positive number.'),
    ("notch angle of 200 degrees", "weir", dict(crest="vnotch", notch_angle=200, head=0.2),
     'Key "notch_angle": "200.0" must be an angle in degrees greater than 0 and less than 180.'),
    ("lip angle of 100 degrees", "gate", dict(gate="radial", opening=0.5, width=3, lip_angle=100, head=2),
     'Key "lip_angle": "100.0" must be an angle in degrees greater than 0 and at most 90.'),
    ("unknown crest", "weir", dict(crest="flat", width=3, height=1, head=1),
     'Key "crest": "flat" is not a value it takes; use one of: sharp, broad, practical, vnotch.'),
    ("orifice by area and diameter", "orifice", dict(area=0.1, diameter=0.3, head=1),
     "area with diameter does not apply"),
    ("orifice of its own g and mu", "orifice", dict(diameter=0.3, head=1, g=9.81, mu=0.6), None),
    ("weir without its width", "weir", dict(crest="broad", height=1, head=1), "Missing input: the width b of one bay."),
]


@pytest.mark.parametrize("what,kind,kwargs,refusal", CASES, ids=[c[0] for c in CASES])
def test_python_and_the_command_line_compute_and_refuse_alike(what, kind, kwargs, refusal):
    py_kwargs = {k: float(v) if v == "inf" else v for k, v in kwargs.items()}
    run = cli(cli_args(kind, kwargs) + ["--json"])
    if refusal is None:
        assert run.returncode == 0, run.stderr
        r = python_call(kind, py_kwargs)
        answer = json.loads(run.stdout)
        assert r["error"] == 0 and r["message"] == ""
        assert r["Q"] == pytest.approx(answer["Q"], rel=1e-12)
        assert r["head"] == pytest.approx(answer["head"], rel=1e-12)
        assert r["regime"] == answer["regime"]
        return
    with pytest.raises(ValueError) as raised:
        python_call(kind, py_kwargs)
    assert refusal in str(raised.value)
    assert run.returncode == 2, run.stdout + run.stderr
    assert run.stdout == ""
    assert refusal in as_python_words(run.stderr), run.stderr


# A culvert through the same builder: (what, arguments, the words of the
# refusal, the command's exit status; None: computed). Its refusals keep the
# statuses the command had: 1 for a value out of range, 2 for an inlet its
# barrel has not.
CULVERT_CASES = [
    ("box culvert", dict(inlet="wingwall-30-75", length=25, barrel="box", span=0.75, rise=0.6, barrels=2,
                         slope=0.0084, ke=0.5, g=9.81, downstream_velocity=0.3, Q=1.8), None, 0),
    ("negative diameter", dict(inlet="projecting", length=25, material="cmp", diameter=-0.6, Q=1),
     'Key "diameter": "-0.6" must be a positive number.', 1),
    ("barrels not whole", dict(inlet="projecting", length=25, diameter=0.6, barrels=2.5, Q=1),
     'Key "barrels": "2.5" must be a whole number from 1 to 1000.', 1),
    ("negative entrance loss", dict(inlet="projecting", length=25, diameter=0.6, ke=-0.1, Q=1),
     'Key "ke": "-0.1" must be zero or a positive number.', 1),
    ("velocity below the outlet upstream", dict(inlet="projecting", length=25, diameter=0.6,
                                                downstream_velocity=-1, Q=1),
     'Key "downstream_velocity": "-1" must be zero or a positive number.', 1),
    ("barrel of no length", dict(inlet="projecting", length=0, diameter=0.6, Q=1),
     'Key "length": "0" must be a positive number.', 1),
    ("pipe wider than any structure", dict(inlet="projecting", length=25, diameter=2e4, Q=1),
     'Key "diameter": "20000" is beyond 10000 m', 1),
    ("g of zero", dict(inlet="projecting", length=25, diameter=0.6, g=0, Q=1),
     'Key "g": "0" must be a positive number.', 1),
    ("inlet of a box on a pipe", dict(inlet="wingwall-0", length=25, diameter=0.6, Q=1), '"wingwall-0" is not an inlet', 2),
]


def culvert_args(kwargs):
    args = ["culvert"]
    for key, value in kwargs.items():
        args += [option(key) if key != "Q" else "--Q", value if isinstance(value, str) else repr(float(value))]
    return args


@pytest.mark.parametrize("what,kwargs,refusal,status", CULVERT_CASES, ids=[c[0] for c in CULVERT_CASES])
def test_a_culvert_is_built_and_refused_alike(what, kwargs, refusal, status):
    run = cli(culvert_args(kwargs) + ["--json"])
    assert run.returncode == status, run.stdout + run.stderr
    kw = dict(kwargs)
    if refusal is None:
        r = velmora.culvert(kw.pop("inlet"), kw.pop("length"), **kw)
        assert r["head"] == json.loads(run.stdout)["head"]
        return
    with pytest.raises(ValueError) as raised:
        velmora.culvert(kw.pop("inlet"), kw.pop("length"), **kw)
    assert refusal in str(raised.value)
    assert refusal in as_python_words(run.stderr), run.stderr


def test_wrong_types_are_refused_by_the_arguments_name():
    cases = [
        (lambda: velmora.weir(5, head=1, width=3, height=1), TypeError, "crest"),
        (lambda: velmora.weir("broad", head=1, width="3", height=1), TypeError, "width"),
        (lambda: velmora.weir("broad", head=1, width=[3, 4], height=1), TypeError, "width"),
        (lambda: velmora.weir("broad", head=1, width=3, height=True), TypeError, "height"),
        (lambda: velmora.weir("broad", head=1, width=3, height=1, pier=2), TypeError, "pier"),
        (lambda: velmora.weir("broad", head="high", width=3, height=1), ValueError, "head"),
        (lambda: velmora.weir("broad", head=1, width=3, height=1, units=1), TypeError, "units"),
        (lambda: velmora.weir("broad", head=1, width=3, height=1, lang=None), TypeError, "lang"),
        (lambda: velmora.gate(head=2, opening=object(), width=3), TypeError, "opening"),
        (lambda: velmora.gate(head=2, opening=0.5, width=3, gate=1), TypeError, "gate"),
        (lambda: velmora.orifice(head=2, diameter="0.3"), TypeError, "diameter"),
        (lambda: velmora.culvert("projecting", "25", diameter=0.6, Q=1), TypeError, "length"),
        (lambda: velmora.culvert("projecting", 25, diameter=0.6, Q=1, barrels=[2]), TypeError, "barrels"),
        (lambda: velmora.culvert("projecting", 25, diameter=0.6, Q=1, tailwater="high"), TypeError, "tailwater"),
        (lambda: velmora.culvert(3, 25, diameter=0.6, Q=1), TypeError, "inlet"),
        (lambda: velmora.culvert("projecting", 25, diameter=0.6, Q=[[1], "x"]), ValueError, "Q"),
        # the channel functions alike
        (lambda: velmora.depths(None, 10, 0.014, 3, 0.001), TypeError, "section"),
        (lambda: velmora.depths({"a": 1}, 10, 0.014, 3, 0.001), TypeError, "section"),
        (lambda: velmora.rating_table("rect", 0.014, 3, 0.001, Q_from="one", Q_to=10), ValueError, "Q_from"),
        (lambda: velmora.profile("rect", 10, 0.014, 3, 0.001, length=100, step=10, downstream_depth=2, lang=None),
         TypeError, "lang"),
        (lambda: velmora.error_message("abc"), TypeError, "kind"),
        (lambda: velmora.error_message(1, "en", None), TypeError, "detail"),
    ]
    for call, error, name in cases:
        with pytest.raises(error) as raised:
            call()
        message = str(raised.value)
        assert name in message and "Unable to cast" not in message, message


def test_numbers_reach_the_law_exactly():
    # a width written to round-trip: the same discharge as the float given
    width = 0.1 + 0.2
    r = velmora.weir("broad", head=0.5, width=width, height=1)
    run = cli(["weir", "--crest", "broad", "--width", repr(width), "--height", "1", "--head", "0.5", "--json"])
    assert r["Q"] == json.loads(run.stdout)["Q"]
