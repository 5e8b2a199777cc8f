"""What the test files share: the built velmora-calc (VELMORA_CALC) run in
English."""

import os
import subprocess

import pytest

CALC = os.environ.get("VELMORA_CALC", "velmora-calc")


def run_calc(*args, stdin=None, lang="C"):
    return subprocess.run([CALC, *map(str, args)], input=stdin, capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": lang})


@pytest.fixture
def calc():
    return run_calc
