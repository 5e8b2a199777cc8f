"""The package's annotations serve a user who type-checks: a script using
every entry point passes mypy --strict, and the package itself passes mypy."""

import os
import subprocess
import sys

import velmora

HERE = os.path.dirname(__file__)


def mypy(tmp_path, *args):
    package_root = os.path.dirname(os.path.dirname(velmora.__file__))
    env = {**os.environ, "MYPYPATH": package_root}
    return subprocess.run([sys.executable, "-m", "mypy", "--cache-dir", str(tmp_path), *args],
                          capture_output=True, text=True, env=env, cwd=tmp_path)


def test_a_strictly_typed_script_checks(tmp_path):
    done = mypy(tmp_path, "--strict", os.path.join(HERE, "typed_use.py"))
    assert done.returncode == 0, done.stdout + done.stderr


def test_the_package_checks(tmp_path):
    done = mypy(tmp_path, "-p", "velmora")
    assert done.returncode == 0, done.stdout + done.stderr
