"""What the test files share: the built velmora-calc (VELMORA_CALC) run in
English, and a comparison of results to the bit."""

import os
import struct
import subprocess

import numpy as np
import pytest

CALC = os.environ.get("VELMORA_CALC", "velmora-calc")


def run_calc(*args, stdin=None, lang="C"):
    return subprocess.run([CALC, *map(str, args)], input=stdin, capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": lang})


@pytest.fixture
def calc():
    return run_calc


def same_bits(a, b, place="result"):
    """Asserts that two results are the same to the bit: arrays of the same
    dtype, shape and bytes (NaN and -0.0 included), floats of the same
    bytes, and dicts, lists and tuples of such, item by item."""
    assert type(a) is type(b), f"{place}: {type(a).__name__} against {type(b).__name__}"
    if isinstance(a, np.ndarray):
        assert (a.dtype, a.shape) == (b.dtype, b.shape), f"{place}: {a.dtype}{a.shape} against {b.dtype}{b.shape}"
        if a.dtype.kind == "O":
            for k, (x, y) in enumerate(zip(a.flat, b.flat)):
                same_bits(x, y, f"{place}[{k}]")
        else:
            assert a.tobytes() == b.tobytes(), f"{place}: the arrays differ"
    elif isinstance(a, (float, np.floating)):
        assert struct.pack("<d", a) == struct.pack("<d", b), f"{place}: {a!r} against {b!r}"
    elif isinstance(a, dict):
        assert list(a) == list(b), f"{place}: keys {list(a)} against {list(b)}"
        for key in a:
            same_bits(a[key], b[key], f"{place}[{key!r}]")
    elif isinstance(a, (list, tuple)):
        assert len(a) == len(b), f"{place}: {len(a)} items against {len(b)}"
        for k, (x, y) in enumerate(zip(a, b)):
            same_bits(x, y, f"{place}[{k}]")
    else:
        assert a == b, f"{place}: {a!r} against {b!r}"


@pytest.fixture
def bits():
    return same_bits
