"""Critical depth, critical slope and normal depth of steady uniform flow in
open channels, computed by Velmora's engine over NumPy arrays.

Every channel argument takes a number or an array; arrays broadcast against
each other as in NumPy. Units are SI: discharge Q in m3/s, lengths (the
section parameter F but the parabola's, depths) in m, the arc angle theta0 in degrees; the
roughness n (Manning), the bed slope i and the side slope m have no unit.

Sections, by name or by code::

    1 rect       F = bottom width
    2 trapezoid  F = bottom width, m = side slope (horizontal per vertical)
    3 triangle   m = side slope (F is not used)
    4 parabola   F = coefficient of the wall y = F x^2, 1/m
    5 u          F = radius of the bottom arc, theta0 = its central angle
    6 circle     F = radius of the pipe

A channel the engine cannot solve does not raise: its results are NaN and
its ``error`` holds the kind of error (0 for none), whose message
:func:`error_message` gives. Compare kinds with the members of
:class:`ErrorKind`, not with numbers: new kinds may renumber them. Arguments that cannot be understood at all (an
unknown section name, shapes that do not broadcast) raise ``ValueError``
with the catalogue's message.

Example::

    >>> import numpy as np, velmora
    >>> r = velmora.depths("trapezoid", Q=np.linspace(1, 20, 5), n=0.014, F=2, i=0.001, m=1.5)
    >>> r.h0            # normal depths, m
    >>> r.error         # 0 where solved
"""

from __future__ import annotations

import enum
from typing import NamedTuple, Optional

import numpy as np

from . import _core

__all__ = [
    "ErrorKind",
    "DepthResult",
    "DepthTexts",
    "depths",
    "describe_flow",
    "solve_for",
    "rating_table",
    "error_message",
    "SECTION_NAMES",
    "DEFAULT_ALPHA",
    "GRAVITY",
]

#: Section names in the order of their codes 1 to 6.
SECTION_NAMES = tuple(_core.SECTION_NAMES)
#: Kinetic-energy coefficient used when none is given.
DEFAULT_ALPHA = _core.DEFAULT_ALPHA
#: Acceleration of gravity the engine uses, m/s2.
GRAVITY = _core.GRAVITY

#: The catalogue's kinds of error, by the number ``error`` arrays hold.
ErrorKind = enum.IntEnum(
    "ErrorKind", [(key.upper().replace("-", "_"), number) for number, key in _core.error_kinds()]
)


def error_message(kind, lang: str = "en", detail: str = "") -> str:
    """The catalogue's message for an error kind (an int or :class:`ErrorKind`).

    ``lang`` is ``"en"`` for English or ``"zh"`` for simplified Chinese;
    ``detail`` fills the message's blank where the kind has one (a name, a
    value). Kind 0 (none) gives the empty text.
    """
    return _core.error_message(int(kind), lang, detail)


def _invalid(detail: str) -> ValueError:
    return ValueError(error_message(ErrorKind.INVALID_ARGUMENT, "en", detail))


def _section_codes(section) -> np.ndarray:
    """Section codes 1 to 6 for names or codes, as an int32 array."""

    def code_of(value) -> int:
        if isinstance(value, bytes):
            value = value.decode("utf-8", "replace")
        if isinstance(value, str):
            if not value.strip():
                raise ValueError(error_message(ErrorKind.MISSING_SECTION))
            code = _core.section_code(value)
            if code is None:
                raise ValueError(error_message(ErrorKind.UNKNOWN_SECTION, "en", value))
            return code
        number = float(value)
        if number != int(number) or not 1 <= number <= 6:
            raise ValueError(error_message(ErrorKind.UNKNOWN_SECTION, "en", f"{value}"))
        return int(number)

    if isinstance(section, (str, bytes)):
        return np.asarray(code_of(section), dtype=np.int32)
    try:
        given = np.asarray(section)
    except ValueError as e:
        raise _invalid(f"section: {e}") from None
    if given.dtype.kind in "iuf":
        with np.errstate(invalid="ignore"):
            bad = ~np.isin(given, np.arange(1, 7))
        if bad.any():
            raise ValueError(error_message(ErrorKind.UNKNOWN_SECTION, "en", f"{given[bad].flat[0]}"))
        return given.astype(np.int32)
    if given.dtype.kind == "O":  # names and codes mixed: one at a time
        return np.fromiter((code_of(v) for v in given.flat), np.int32, given.size).reshape(given.shape)
    if given.dtype.kind not in "US":
        raise _invalid(f"section must be names or codes, not {given.dtype}")
    names, where = np.unique(given, return_inverse=True)
    codes = np.array([code_of(n) for n in names], dtype=np.int32)
    return codes[where].reshape(given.shape)


def _numbers(name: str, value) -> np.ndarray:
    if value is None:
        value = 0.0
    try:
        return np.asarray(value, dtype=np.float64)
    except (TypeError, ValueError):
        raise _invalid(f"{name} must be a number or an array of numbers, not {value!r}") from None


def _channels(section, **values):
    """The arguments as flat arrays (single values stay single) and their
    broadcast shape."""
    arrays = {"section": _section_codes(section)}
    for name, value in values.items():
        arrays[name] = _numbers(name, value)
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays.values()))
    except ValueError:
        shapes = ", ".join(f"{name} {a.shape}" for name, a in arrays.items() if a.ndim)
        raise _invalid(f"the shapes do not broadcast together: {shapes}") from None
    count = int(np.prod(shape, dtype=np.int64))
    flat = {}
    for name, a in arrays.items():
        if a.size == 1:
            flat[name] = a.reshape(1)
        elif a.shape == shape:
            flat[name] = np.ascontiguousarray(a).reshape(-1)
        else:
            flat[name] = np.ascontiguousarray(np.broadcast_to(a, shape)).reshape(-1)
    return flat, shape, count


def _shaped(a: np.ndarray, shape):
    a = a.reshape(shape)
    return a[()] if a.ndim == 0 else a


def _alpha(alpha):
    return DEFAULT_ALPHA if alpha is None else alpha


class DepthTexts(NamedTuple):
    """The three results as the window shows them (four decimals), arrays of str.
    Empty where the channel has an error; h0 shows -1.0001 on a flat or
    adverse bed, where there is no normal depth."""

    hk: np.ndarray
    ik: np.ndarray
    h0: np.ndarray


class DepthResult(NamedTuple):
    """Results of :func:`depths`, each shaped like the broadcast arguments."""

    hk: np.ndarray  #: critical depth, m
    ik: np.ndarray  #: critical slope
    h0: np.ndarray  #: normal depth, m; NaN on a flat or adverse bed (i <= 0)
    error: np.ndarray  #: int, the ErrorKind that stopped the channel, 0 for none
    texts: Optional[DepthTexts] = None  #: with texts=True


def depths(section, Q, n, F, i, m=0.0, theta0=0.0, alpha=None, texts: bool = False) -> DepthResult:
    """Critical depth, critical slope and normal depth of each channel.

    section  name ("rect", "trapezoid", "triangle", "parabola", "u", "circle")
             or code 1 to 6, or an array of either
    Q        discharge, m3/s
    n        Manning roughness coefficient
    F        bottom width (m), parabola coefficient (1/m) or radius (m)
    i        bed slope (m per m); 0 or less: no normal depth
    m        side-slope coefficient (trapezoid, triangle)
    theta0   central angle of the U section's bottom arc, degrees
    alpha    kinetic-energy coefficient; None for 1.05
    texts    also return the window's four-decimal texts

    Returns a :class:`DepthResult` of arrays hk (m), ik, h0 (m), error (int),
    NaN where there is no value; scalars in give NumPy scalars out. The same
    numbers as the window and velmora-calc give for the same inputs; large
    arrays are computed on every core.
    """
    flat, shape, count = _channels(section, Q=Q, n=n, F=F, i=i, m=m, theta0=theta0, alpha=_alpha(alpha))
    r = _core.depths(flat["section"], flat["Q"], flat["n"], flat["F"], flat["i"], flat["m"],
                     flat["theta0"], flat["alpha"], count, bool(texts))
    text_arrays = None
    if texts:
        def unpack(key):
            data, width = r[key]
            return _shaped(np.frombuffer(data, dtype=f"S{width}").astype(str), shape)

        text_arrays = DepthTexts(unpack("hk_text"), unpack("ik_text"), unpack("h0_text"))
    return DepthResult(_shaped(r["hk"], shape), _shaped(r["ik"], shape), _shaped(r["h0"], shape),
                       _shaped(r["error"], shape), text_arrays)


def describe_flow(section, depth, Q, F, m=0.0, theta0=0.0, alpha=None) -> dict:
    """Hydraulic elements and flow at a given depth of each channel.

    depth is in m; the other arguments are as for :func:`depths`. Returns a
    dict of arrays: A flow area (m2), chi wetted perimeter (m), R hydraulic
    radius (m), B water-surface width (m), V mean velocity (m/s), Fr Froude
    number, E specific energy (m). A depth outside the section, or a
    coefficient that is not positive, gives NaN.
    """
    flat, shape, count = _channels(section, depth=depth, Q=Q, F=F, m=m, theta0=theta0, alpha=_alpha(alpha))
    r = _core.describe_flow(flat["section"], flat["depth"], flat["Q"], flat["F"], flat["m"],
                            flat["theta0"], flat["alpha"], count)
    return {name: _shaped(a, shape) for name, a in r.items()}


def solve_for(unknown: str, section, depth, Q=None, n=None, F=None, i=None, m=0.0, theta0=0.0,
              alpha=None) -> dict:
    """The value of one input that makes ``depth`` (m) the normal depth.

    unknown is "Q" (discharge, m3/s), "i" (bed slope), "n" (roughness) or "F"
    (section parameter, m or for the parabola 1/m); its own argument is ignored and may be left out.
    The other arguments are as for :func:`depths`. Returns a dict of arrays:
    value (the unknown; NaN where none), hk (critical depth with it, m) and
    error (int ErrorKind, 0 for none). Each answer is checked by solving the
    channel again: the engine's normal depth with it is the given depth.
    """
    if unknown not in ("Q", "i", "n", "F"):
        raise _invalid(f"the unknown must be Q, i, n or F, not {unknown!r}")
    flat, shape, count = _channels(section, depth=depth, Q=Q, n=n, F=F, i=i, m=m, theta0=theta0,
                                   alpha=_alpha(alpha))
    r = _core.solve_for(unknown, flat["section"], flat["depth"], flat["Q"], flat["n"], flat["F"],
                        flat["i"], flat["m"], flat["theta0"], flat["alpha"], count)
    return {name: _shaped(a, shape) for name, a in r.items()}


def rating_table(section, n, F, i, m=0.0, theta0=0.0, alpha=None, *, Q_from=None, Q_to=None,
                 depth_from=None, depth_to=None, steps: int = 10) -> dict:
    """A rating table of one channel as arrays, steps + 1 rows.

    Give either Q_from and Q_to (discharges, m3/s: the normal and critical
    depth of each) or depth_from and depth_to (normal depths, m: the
    discharge giving each). The other arguments are numbers, as for
    :func:`depths`. Returns a dict of arrays Q (m3/s), h0 (m), hk (m), V (m/s,
    at h0), Fr (at h0) and error (int ErrorKind, 0 for none); a row the
    engine cannot compute has NaN where it has no value.
    """
    by_discharge = Q_from is not None or Q_to is not None
    by_depth = depth_from is not None or depth_to is not None
    if by_discharge == by_depth:
        raise _invalid("give either Q_from and Q_to or depth_from and depth_to")
    start, stop = (depth_from, depth_to) if by_depth else (Q_from, Q_to)
    if start is None or stop is None:
        raise _invalid("a range needs both its ends")
    code = _section_codes(section)
    if code.ndim:
        raise _invalid("a rating table is for one channel: section must be a single name or code")
    numbers = {}
    for name, value in (("n", n), ("F", F), ("i", i), ("m", m), ("theta0", theta0), ("alpha", _alpha(alpha)),
                        ("from", start), ("to", stop)):
        a = _numbers(name, value)
        if a.ndim:
            raise _invalid(f"a rating table is for one channel: {name} must be a single number")
        numbers[name] = float(a)
    if isinstance(steps, bool) or not isinstance(steps, (int, np.integer)):
        raise _invalid(f"steps must be a whole number, not {steps!r}")
    return _core.rating_table(int(code), numbers["n"], numbers["F"], numbers["i"], numbers["m"],
                              numbers["theta0"], numbers["alpha"], by_depth, numbers["from"], numbers["to"],
                              int(steps))
