"""Critical depth, critical slope and normal depth of steady uniform flow in
open channels, computed by Velmora's engine over NumPy arrays.

Every channel argument takes a number or an array; arrays broadcast against
each other as in NumPy. Numbers of any real dtype are taken (float32 and
integer arrays among them) and computed in float64: every result array is
float64, shaped like the broadcast arguments, but the ``error`` arrays, which
are int32; a scalar in every argument gives NumPy scalars out. Units are SI unless ``units="us"``: discharge Q in
m3/s, lengths (the section parameter F but the parabola's, depths) in m, the
arc angle theta0 in degrees; the roughness n (Manning), the bed slope i and
the side slope m have no unit.

The channel functions take the command line's model options as keywords:

    geometry  "classic" (default): the calculator's formulas; "exact": the
              parabola's exact arc length and pi to full precision in the
              circle and U sections (the straight-walled shapes are the same
              in both)
    units     "si" (default): m, m3/s, g = 9.8 m/s2; "us": ft, ft3/s,
              g = 32.174 ft/s2, Manning's V = (1.486 / n) R^(2/3) S^(1/2)
    g         gravitational acceleration in the units' length per s2; None for
              the units' default

With the defaults the results are the window's, digit for digit.

:func:`depths`, :func:`solve_for` and :func:`rating_table` also take
``method``: "classic" (default) finds the depths by the calculator's
iterations, which stop once a step is below 1e-5 (the normal depth may lie
up to about 1e-5, relative, from the root of Manning's equation);
"converged" makes every depth the root of its own equation to the last few
binary digits, on either geometry, for computing on with full precision.

:func:`profile` computes the water-surface profile of a reach (the command
line's ``profile``); :class:`SurveyedSection` holds a section given by
surveyed points (``--section surveyed``) and serves the profile too;
:class:`Reach` computes steady flow along a river reach of many surveyed
sections (the command line's ``reach``).

Sections, by name or by code::

    1 rect       F = bottom width
    2 trapezoid  F = bottom width, m = side slope (horizontal per vertical)
    3 triangle   m = side slope (F is not used)
    4 parabola   F = coefficient of the wall y = F x^2, 1/m
    5 u          F = radius of the bottom arc, theta0 = its central angle
    6 circle     F = radius of the pipe

Every object and result pickles and deep-copies, so that Dask,
multiprocessing and concurrent.futures can send it to other processes: a
:class:`SurveyedSection` or :class:`Reach` travels as what it was built from
and is built again on arrival, giving the same answers to the bit; it must
arrive at the same version of velmora (another raises ``ValueError``). The
array functions take ``threads=``, the most threads a large array is split
over (None: one per core), with the same results on any number.

A channel the engine cannot solve does not raise: its results are NaN and
its ``error`` holds the kind of error (0 for none), whose message
:func:`error_message` gives. :class:`ErrorKind` names every kind; its
numbers are stable (a kind keeps its number in every later version, and new
kinds take new ones), so stored numbers stay meaningful. Arguments that
cannot be understood at all (an unknown section name, shapes that do not
broadcast) raise ``ValueError`` with the catalogue's message.

Example::

    >>> import numpy as np, velmora
    >>> r = velmora.depths("trapezoid", Q=np.linspace(1, 20, 5), n=0.014, F=2, i=0.001, m=1.5)
    >>> r.h0            # normal depths, m
    >>> r.error         # 0 where solved
"""

from __future__ import annotations

import enum
import json
import math
import os
from typing import Any, Dict, List, Mapping, NamedTuple, Optional, Tuple, Union, cast

import numpy as np
from numpy.typing import ArrayLike, NDArray

from . import _core

__all__ = [
    "ErrorKind",
    "DepthResult",
    "DepthTexts",
    "depths",
    "describe_flow",
    "solve_for",
    "rating_table",
    "profile",
    "Profile",
    "SurveyedSection",
    "Reach",
    "unsteady",
    "UnsteadyRun",
    "culvert",
    "weir",
    "gate",
    "orifice",
    "error_message",
    "SECTION_NAMES",
    "DEFAULT_ALPHA",
    "GRAVITY",
    "US_GRAVITY",
]


def __dir__() -> List[str]:
    # The names a user of the package is meant to see, not the modules and
    # typing names it imports for itself (np, os, json, Any, Dict, ...).
    return sorted(__all__ + ["__version__", "__doc__", "__file__", "__name__", "__path__", "__spec__"])

#: The release, the same as ``velmora-calc --version`` prints.
__version__: str = _core.__version__

#: Section names in the order of their codes 1 to 6.
SECTION_NAMES = tuple(_core.SECTION_NAMES)
#: Kinetic-energy coefficient used when none is given.
DEFAULT_ALPHA = _core.DEFAULT_ALPHA
#: Acceleration of gravity the engine uses, m/s2.
GRAVITY = _core.GRAVITY
#: Acceleration of gravity in US customary units, ft/s2.
US_GRAVITY = _core.US_GRAVITY

#: The catalogue's kinds of error, by the number ``error`` arrays hold. The
#: numbers are stable from one version to the next.
#: Its members are made from the catalogue at import, which type checkers
#: cannot see: to them it is Any.
ErrorKind: Any = cast(Any, enum.IntEnum)(
    "ErrorKind", [(key.upper().replace("-", "_"), number) for number, key in _core.error_kinds()]
)


#: A section by name ("rect", "trapezoid", ...) or code 1 to 6, or an array of either.
Section = Union[str, int, ArrayLike]


def error_message(kind: int, lang: str = "en", detail: str = "") -> str:
    """The catalogue's message for an error kind (an int or :class:`ErrorKind`).

    ``lang`` is ``"en"`` for English or ``"zh"`` for simplified Chinese;
    ``detail`` fills the message's blank where the kind has one (a name, a
    value). Kind 0 (none) gives the empty text.
    """
    if isinstance(kind, bool) or not isinstance(kind, (int, np.integer)):
        raise TypeError(f"kind must be an int or an ErrorKind, not {kind!r}")
    for name, text in (("lang", lang), ("detail", detail)):
        if not isinstance(text, str):
            raise TypeError(f"{name} must be a string, not {text!r}")
    return _core.error_message(int(kind), lang, detail)


def _invalid(detail: str) -> ValueError:
    return ValueError(error_message(ErrorKind.INVALID_ARGUMENT, "en", detail))


def _section_codes(section: Any) -> NDArray[Any]:
    """Section codes 1 to 6 for names or codes, as an int32 array."""

    def code_of(value: Any) -> int:
        if isinstance(value, bytes):
            value = value.decode("utf-8", "replace")
        if isinstance(value, str):
            if _core.is_blank(value):
                raise ValueError(error_message(ErrorKind.MISSING_SECTION))
            code = _core.section_code(value)
            if code is None:
                raise ValueError(error_message(ErrorKind.UNKNOWN_SECTION, "en", value))
            return code
        try:
            number = float(value)
        except (TypeError, ValueError):
            raise TypeError(error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                          f"section must be a name or a code 1 to 6, not {value!r}")) from None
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


def _numbers(name: str, value: Any) -> NDArray[np.float64]:
    if value is None:
        value = 0.0
    try:
        return np.asarray(value, dtype=np.float64)
    except (TypeError, ValueError):
        raise _invalid(f"{name} must be a number or an array of numbers, not {value!r}") from None


def _channels(section: Any, **values: Any) -> Tuple[Dict[str, NDArray[Any]], Tuple[int, ...], int]:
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


def _shaped(a: NDArray[Any], shape: Tuple[int, ...]) -> Any:
    a = a.reshape(shape)
    return a[()] if a.ndim == 0 else a


def _alpha(alpha: Optional[ArrayLike]) -> ArrayLike:
    return DEFAULT_ALPHA if alpha is None else alpha


def _single(name: str, value: Any) -> float:
    a = _numbers(name, value)
    if a.ndim:
        raise _invalid(f"{name} must be a single number")
    return float(a)


def _model(geometry: str, units: str, g: Optional[float]) -> Tuple[str, str, Optional[float]]:
    """The model options as the compiled half takes them."""
    for name, value in (("geometry", geometry), ("units", units)):
        if not isinstance(value, str):
            raise _invalid(f"{name} must be a string, not {value!r}")
    return geometry, units, None if g is None else _single("g", g)


def _threads(threads: Any) -> int:
    """threads as the compiled loops take it: 0 for one per core."""
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or not 1 <= threads <= 1024:
        raise _invalid(f"threads must be a whole number from 1 to 1024, or None for every core, not {threads!r}")
    return int(threads)


def _method(method: Any) -> str:
    if not isinstance(method, str):
        raise _invalid(f"method must be a string, not {method!r}")
    return method


class DepthTexts(NamedTuple):
    """The three results as the window shows them (four decimals), arrays of str.
    Empty where the channel has an error; h0 shows -1.0001 on a flat or
    adverse bed, where there is no normal depth."""

    hk: NDArray[Any]
    ik: NDArray[Any]
    h0: NDArray[Any]


class DepthResult(NamedTuple):
    """Results of :func:`depths`, each shaped like the broadcast arguments."""

    hk: NDArray[Any]  #: critical depth, m
    ik: NDArray[Any]  #: critical slope
    h0: NDArray[Any]  #: normal depth, m; NaN on a flat or adverse bed (i <= 0)
    error: NDArray[Any]  #: int, the ErrorKind that stopped the channel, 0 for none
    texts: Optional[DepthTexts] = None  #: with texts=True


def depths(section: Section, Q: ArrayLike, n: ArrayLike, F: ArrayLike, i: ArrayLike, m: ArrayLike = 0.0,
           theta0: ArrayLike = 0.0, alpha: Optional[ArrayLike] = None, texts: bool = False, *,
           geometry: str = "classic", units: str = "si", g: Optional[float] = None,
           method: str = "classic", threads: Optional[int] = None) -> DepthResult:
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
    geometry, units, g   the model (see the module's help); lengths are in ft
             and Q in ft3/s with units="us"
    method   "classic": the calculator's iterations, whose depths are right
             to their four decimals; "converged": hk the root of
             alpha Q^2 B = g A^3, ik = Q^2 / K(hk)^2 at that depth and h0 the
             root of Q = K sqrt(i), each to the last few binary digits (the
             texts are the four decimals of these)
    threads  the most threads to split a large array over (None: one per
             core); every thread takes at least 4,096 channels, and the
             results are the same to the bit on any number of them

    Returns a :class:`DepthResult` of arrays hk (m), ik, h0 (m), error (int),
    NaN where there is no value; scalars in give NumPy scalars out. The same
    numbers as the window and velmora-calc give for the same inputs and
    options; large arrays are computed on every core. A channel the classic
    method refuses is refused by the converged one with the same kind.
    """
    model = _model(geometry, units, g)
    flat, shape, count = _channels(section, Q=Q, n=n, F=F, i=i, m=m, theta0=theta0, alpha=_alpha(alpha))
    r = _core.depths(flat["section"], flat["Q"], flat["n"], flat["F"], flat["i"], flat["m"],
                     flat["theta0"], flat["alpha"], count, bool(texts), *model, _method(method),
                     _threads(threads))
    text_arrays = None
    if texts:
        def unpack(key: str) -> Any:
            data, width = r[key]
            return _shaped(np.frombuffer(data, dtype=f"S{width}").astype(str), shape)

        text_arrays = DepthTexts(unpack("hk_text"), unpack("ik_text"), unpack("h0_text"))
    return DepthResult(_shaped(r["hk"], shape), _shaped(r["ik"], shape), _shaped(r["h0"], shape),
                       _shaped(r["error"], shape), text_arrays)


def describe_flow(section: Section, depth: ArrayLike, Q: ArrayLike, F: ArrayLike, m: ArrayLike = 0.0,
                  theta0: ArrayLike = 0.0, alpha: Optional[ArrayLike] = None, *, geometry: str = "classic",
                  units: str = "si", g: Optional[float] = None, threads: Optional[int] = None) -> Dict[str, Any]:
    """Hydraulic elements and flow at a given depth of each channel.

    depth is in m; the other arguments are as for :func:`depths`. Returns a
    dict of arrays: A flow area (m2), chi wetted perimeter (m), R hydraulic
    radius (m), B water-surface width (m), V mean velocity (m/s), Fr Froude
    number, E specific energy (m), and error (int ErrorKind, 0 for none). A
    channel whose flow cannot be described does not raise: its values are
    NaN and error names the cause (DEPTH_NOT_POSITIVE; DEPTH_ABOVE_SECTION
    above a pipe's crown or, with geometry "classic", where the parabola's
    perimeter series stops describing it; NEGATIVE_DISCHARGE, a dimension
    the section cannot have, INVALID_ALPHA).
    geometry, units and g are the model's (ft, ft2, ft/s with units="us");
    threads as for :func:`depths`.
    """
    model = _model(geometry, units, g)
    flat, shape, count = _channels(section, depth=depth, Q=Q, F=F, m=m, theta0=theta0, alpha=_alpha(alpha))
    r = _core.describe_flow(flat["section"], flat["depth"], flat["Q"], flat["F"], flat["m"],
                            flat["theta0"], flat["alpha"], count, *model, _threads(threads))
    return {name: _shaped(a, shape) for name, a in r.items()}


def solve_for(unknown: str, section: Section, depth: ArrayLike, Q: Optional[ArrayLike] = None,
              n: Optional[ArrayLike] = None, F: Optional[ArrayLike] = None, i: Optional[ArrayLike] = None,
              m: ArrayLike = 0.0, theta0: ArrayLike = 0.0, alpha: Optional[ArrayLike] = None, *,
              geometry: str = "classic", units: str = "si", g: Optional[float] = None,
              method: str = "classic", threads: Optional[int] = None) -> Dict[str, Any]:
    """The value of one input that makes ``depth`` (m) the normal depth.

    unknown is "Q" (discharge, m3/s), "i" (bed slope), "n" (roughness) or "F"
    (section parameter, m or for the parabola 1/m); its own argument is ignored and may be left out.
    The other arguments are as for :func:`depths`. Returns a dict of arrays:
    value (the unknown; NaN where none), hk (critical depth with it, m) and
    error (int ErrorKind, 0 for none). Each answer is checked by solving the
    channel again: the engine's normal depth with it is the given depth.
    geometry, units and g are the model's; n comes back as typed (with
    units="us" the n of the 1.486 formula). As on the command line, F is not
    solved for with geometry="exact" (ValueError). With method="converged"
    the answer is checked by the converged depths, whose normal depth must
    be the given one to 1e-9 (relative), and hk is their critical depth.
    threads as for :func:`depths`.
    """
    if unknown not in ("Q", "i", "n", "F"):
        raise _invalid(f"the unknown must be Q, i, n or F, not {unknown!r}")
    model = _model(geometry, units, g)
    flat, shape, count = _channels(section, depth=depth, Q=Q, n=n, F=F, i=i, m=m, theta0=theta0,
                                   alpha=_alpha(alpha))
    r = _core.solve_for(unknown, flat["section"], flat["depth"], flat["Q"], flat["n"], flat["F"],
                        flat["i"], flat["m"], flat["theta0"], flat["alpha"], count, *model, _method(method),
                        _threads(threads))
    return {name: _shaped(a, shape) for name, a in r.items()}


def rating_table(section: Union[str, int], n: float, F: float, i: float, m: float = 0.0, theta0: float = 0.0,
                 alpha: Optional[float] = None, *, Q_from: Optional[float] = None, Q_to: Optional[float] = None,
                 depth_from: Optional[float] = None, depth_to: Optional[float] = None, steps: int = 10,
                 geometry: str = "classic", units: str = "si", g: Optional[float] = None,
                 method: str = "classic", threads: Optional[int] = None) -> Dict[str, NDArray[Any]]:
    """A rating table of one channel as arrays, steps + 1 rows.

    Give either Q_from and Q_to (discharges, m3/s: the normal and critical
    depth of each) or depth_from and depth_to (normal depths, m: the
    discharge giving each). The other arguments are numbers, as for
    :func:`depths`. Returns a dict of arrays Q (m3/s), h0 (m), hk (m), V (m/s,
    at h0), Fr (at h0) and error (int ErrorKind, 0 for none); a row the
    engine cannot compute has NaN where it has no value. geometry, units and
    g are the model's, as for ``velmora-calc table``; method="converged"
    gives every row's depths converged, as :func:`depths` does; threads, as
    for :func:`depths`, splits a long table's rows.
    """
    model = _model(geometry, units, g)
    by_depth, start, stop = _range(Q_from, Q_to, depth_from, depth_to)
    code = _section_codes(section)
    if code.ndim:
        raise _invalid("a rating table is for one channel: section must be a single name or code")
    numbers = {}
    ends = ("depth_from", "depth_to") if by_depth else ("Q_from", "Q_to")
    for name, value in (("n", n), ("F", F), ("i", i), ("m", m), ("theta0", theta0), ("alpha", _alpha(alpha)),
                        (ends[0], start), (ends[1], stop)):
        a = _numbers(name, value)
        if a.ndim:
            raise _invalid(f"a rating table is for one channel: {name} must be a single number")
        numbers[name] = float(a)
    return _core.rating_table(int(code), numbers["n"], numbers["F"], numbers["i"], numbers["m"],
                              numbers["theta0"], numbers["alpha"], by_depth, numbers[ends[0]], numbers[ends[1]],
                              _steps(steps), *model, _method(method), _threads(threads))


def _range(Q_from: Optional[float], Q_to: Optional[float], depth_from: Optional[float],
           depth_to: Optional[float]) -> Tuple[bool, float, float]:
    """Whether a table runs over depths, and its two ends."""
    by_discharge = Q_from is not None or Q_to is not None
    by_depth = depth_from is not None or depth_to is not None
    if by_discharge == by_depth:
        raise _invalid("give either Q_from and Q_to or depth_from and depth_to")
    start, stop = (depth_from, depth_to) if by_depth else (Q_from, Q_to)
    if start is None or stop is None:
        raise _invalid("a range needs both its ends")
    return by_depth, start, stop


def _steps(steps: Any) -> int:
    if isinstance(steps, bool) or not isinstance(steps, (int, np.integer)):
        raise _invalid(f"steps must be a whole number, not {steps!r}")
    return int(steps)



class SurveyedSection:
    """A cross-section given by surveyed ground points, left to right.

    points   an (N, 2) array of station (across the channel, not
             decreasing) and elevation, with ``n`` the roughness of the
             whole section; or an (N, 3) array whose third column is Manning's
             n of the segment from each point to the next (the last row's is
             not used; NaN there is fine)
    n        Manning's n of the whole section, for an (N, 2) array
    banks    (left, right) bank stations that divide the section into a
             main channel and floodplains; None for no division
    alpha    the channel's kinetic-energy coefficient, used for the whole
             section; None: 1.05, and a section divided into parts of
             different conveyance (by banks or by n) derives its own at each
             depth
    units    "si" (default): stations, elevations and depths in m, Q in m3/s;
             "us": ft and ft3/s, n that of Manning's V = (1.486 / n)
             R^(2/3) S^(1/2), as with ``velmora-calc --units us``
    g        gravitational acceleration in the units' length per s2 that the
             methods take where they are given none; None for the units'
             default (9.8 m/s2 or 32.174 ft/s2)

    Water stands level across the whole section (pools behind a ridge are
    wet); above either end point the section goes on as a vertical wall.
    Depths are measured from the lowest point (``datum``). Every length in
    and out is in the section's units, and n is as given (with units="us"
    the n of the 1.486 formula), in :attr:`points`, :attr:`parts` and
    ``solve_for("n", ...)`` alike. The points are checked as the command line
    checks a points file; a problem raises ValueError with the catalogue's
    message, whose "line" is the row of ``points`` counted from 1.
    :meth:`from_csv` reads the command line's points file itself.
    """

    def __init__(self, points: ArrayLike, n: Optional[float] = None, banks: Optional[Tuple[float, float]] = None,
                 alpha: Optional[float] = None, *, units: str = "si", g: Optional[float] = None) -> None:
        rows = _numbers("points", points)
        if rows.size == 0:
            rows = rows.reshape(0, 2)
        self._s = _core.surveyed_from_array(rows, *self._options(n, banks, alpha, units, g))

    @classmethod
    def from_csv(cls, path: Union[str, "os.PathLike[str]"], n: Optional[float] = None,
                 banks: Optional[Tuple[float, float]] = None, alpha: Optional[float] = None, *,
                 units: str = "si", g: Optional[float] = None) -> "SurveyedSection":
        """The section of a points file as ``velmora-calc --points`` reads it:
        a header naming station, elevation and optionally n, then one point
        per line, in the lengths of ``units``. Problems raise ValueError with
        the command line's message."""
        self = cls.__new__(cls)
        self._s = _core.surveyed_from_file(os.fspath(path), *cls._options(n, banks, alpha, units, g))
        return self

    @staticmethod
    def _options(n: Optional[float], banks: Any, alpha: Optional[float], units: str,
                 g: Optional[float]) -> Tuple[Any, ...]:
        if banks is not None:
            b = _numbers("banks", banks)
            if b.shape != (2,):
                raise _invalid(f"banks must be two stations (left, right), not {banks!r}")
            banks = (float(b[0]), float(b[1]))
        n = None if n is None else _single("n", n)
        alpha = None if alpha is None else _single("alpha", alpha)
        _, units, g = _model("classic", units, g)
        return n, banks, alpha, units, g

    @property
    def units(self) -> str:
        """The section's units, "si" or "us"."""
        return cast(str, self._s.units)

    @property
    def g(self) -> float:
        """The gravitational acceleration the methods take where they are given none."""
        return cast(float, self._s.g)

    @property
    def datum(self) -> float:
        """Elevation of the lowest point (m, or ft): depth 0."""
        return self._s.datum

    @property
    def points(self) -> NDArray[np.float64]:
        """The points as computed, (N, 3): station, elevation, n of the
        segment to the next point (NaN on the last); bank stations are
        inserted as points."""
        return self._s.points

    @property
    def parts(self) -> List[Tuple[float, float, float]]:
        """The parts of the divided section: (from station, to station, n)."""
        return self._s.parts

    @property
    def alpha(self) -> Optional[float]:
        """The channel's energy coefficient; None where the parts derive it."""
        return None if self._s.derives_alpha else self._s.alpha

    def solve(self, Q: float, i: float, g: Optional[float] = None) -> Dict[str, Any]:
        """Every critical and normal depth for discharge Q (m3/s, or ft3/s)
        and bed slope i; g None for the section's :attr:`g`.

        Returns a dict: critical_depths (ascending: every local minimum of
        the specific energy), critical_energies, critical_alphas and
        critical_slopes (the critical slope at each), least_energy (index of
        the minimum of least energy, None where there is none), hk and ik (the
        critical depth and slope there), normal_depths (ascending, every
        root of Manning's equation; empty for i <= 0), h0 (the lowest; NaN
        for none) and error (int ErrorKind, 0 for none); depths and energies
        in m, or ft with units="us". A case without an answer does not raise:
        error names it and its values are NaN or empty.
        """
        return _as_arrays(self._s.solve(_single("Q", Q), _single("i", i), _gravity(g)))

    def solve_for(self, unknown: str, depth: float, Q: Optional[float] = None, i: Optional[float] = None,
                  g: Optional[float] = None) -> Dict[str, Any]:
        """The discharge, slope or roughness that makes depth (m, or ft) a
        normal depth, as ``velmora-calc --section surveyed --solve-for``
        finds it.

        unknown is "Q" (m3/s or ft3/s, from Q = K sqrt(i) at the depth; give
        i), "i" (from i = (Q / K)^2; give Q) or "n" (give Q and i; as typed,
        with units="us" the n of the 1.486 formula), this only for a section
        of one roughness (``n`` given, not an n column); the unknown's own
        argument is ignored. Returns the dict of :meth:`solve` for the case
        with the value found, and value (NaN for none). The case is solved
        again with the value, which must give the depth back. A case without
        an answer does not raise: error names it (the command line's message
        is :func:`error_message` of it). An unknown that is not one of these,
        F included, or n on a section of several roughnesses raises
        ValueError.
        """
        if not isinstance(unknown, str):
            raise _invalid(f"the unknown must be Q, i or n, not {unknown!r}")
        return _as_arrays(self._s.solve_for(unknown, _single("depth", depth), _single("Q", 0.0 if Q is None else Q),
                                            _single("i", 0.0 if i is None else i), _gravity(g)))

    def critical_depths(self, Q: float, g: Optional[float] = None) -> Dict[str, Any]:
        """The critical depths for discharge Q (m3/s, or ft3/s): the fields
        critical_*, least_energy, hk, ik and error of :meth:`solve`."""
        r = self.solve(Q, 0.0, g)
        return {k: v for k, v in r.items() if k.startswith("critical") or k in ("least_energy", "hk", "ik", "error")}

    def normal_depths(self, Q: float, i: float) -> Dict[str, Any]:
        """Every normal depth (ascending) for discharge Q and bed slope i: a
        dict of normal_depths, h0 (the lowest, NaN for none) and error (int
        ErrorKind: FLAT_OR_ADVERSE_SLOPE for i <= 0); m and m3/s, or ft and
        ft3/s."""
        return _as_arrays(self._s.normal_depths(_single("Q", Q), _single("i", i)))

    def elements(self, depth: ArrayLike, *, threads: Optional[int] = None) -> Dict[str, Any]:
        """The section at depth(s) (a number or an array): a dict of arrays
        A flow area (m2), chi wetted perimeter (m), B water-surface width (m),
        R hydraulic radius (m), K conveyance (m3/s, Q = K sqrt(Sf)), alpha the
        energy coefficient, centroid_depth (m below the surface) and level
        (water-surface elevation, m); ft, ft2 and ft3/s with units="us". NaN
        for a depth that is not positive. threads as for :func:`depths`."""
        h = _numbers("depth", depth)
        r = self._s.elements(np.ascontiguousarray(h).reshape(-1), int(h.size), _threads(threads))
        return {name: _shaped(a, h.shape) for name, a in r.items()}

    def rating_table(self, i: float, *, Q_from: Optional[float] = None, Q_to: Optional[float] = None,
                     depth_from: Optional[float] = None, depth_to: Optional[float] = None, steps: int = 10,
                     g: Optional[float] = None) -> Dict[str, NDArray[Any]]:
        """A rating table as arrays, steps + 1 rows, as ``velmora-calc table
        --section surveyed`` gives it: over discharges (Q_from, Q_to: the
        lowest normal depth and the critical depth of least energy) or over
        normal depths (depth_from, depth_to: Q = K sqrt(i)). Returns Q, h0,
        hk, V, Fr and error as for :func:`rating_table`, in the section's
        units; g None for the section's :attr:`g`."""
        by_depth, start, stop = _range(Q_from, Q_to, depth_from, depth_to)
        return self._s.rating_table(_single("i", i), _gravity(g), by_depth, _single("from", start),
                                    _single("to", stop), _steps(steps))

    def left_wall_wet(self, depth: float) -> bool:
        """Whether water at depth stands above the left end point."""
        return self._s.left_wall_wet(_single("depth", depth))

    def right_wall_wet(self, depth: float) -> bool:
        """Whether water at depth stands above the right end point."""
        return self._s.right_wall_wet(_single("depth", depth))


def _gravity(g: Optional[float]) -> Optional[float]:
    """g as a surveyed section's methods take it: None for the section's own."""
    return None if g is None else _single("g", g)


def _as_arrays(r: Dict[str, Any]) -> Dict[str, Any]:
    return {k: (np.asarray(v) if isinstance(v, list) else v) for k, v in r.items()}


class Profile:
    """A water-surface profile (see :func:`profile`).

    Arrays, one value per station, from the upstream end (x = 0) to the
    downstream end (x = length): x (m), z bed elevation i (length - x) (m),
    h depth (m), level z + h (m), V velocity (m/s), Fr Froude number, E
    specific energy (m), Sf friction slope, profile the class ("M1" ... "A3",
    "N" for uniform flow, "" where no profile reaches) and wet (False where no profile reaches:
    the values but x and z are NaN there). Lengths are ft with units="us".

    The summary: slope ("mild", "critical", "steep", "horizontal",
    "adverse"), hk, h0 (NaN for none) and ik of the channel, length,
    length_unit, branches (dicts: class, from, to, from_depth, to_depth,
    computed "upstream" or "downstream", end, near_normal), classes (the
    branches' class names), jump (None, or a dict: place "in-reach",
    "swept-out" or "drowned", x, y1, y2 sequent depths, Fr1, head_loss,
    length about 6.1 y2), notes (dicts: kind, key, message) and
    downstream_control, upstream_control (None, or the weir or gate that set
    that depth: a dict of structure "weir" or "gate", regime, head,
    reference (the weir height, 0 for a gate), depth, extrapolated and
    coefficients, as ``velmora-calc weir|gate --json`` gives them).
    """

    _ARRAYS = ("x", "z", "h", "level", "V", "Fr", "E", "Sf")
    x: NDArray[np.float64]
    z: NDArray[np.float64]
    h: NDArray[np.float64]
    level: NDArray[np.float64]
    V: NDArray[np.float64]
    Fr: NDArray[np.float64]
    E: NDArray[np.float64]
    Sf: NDArray[np.float64]
    wet: NDArray[np.bool_]
    profile: NDArray[np.str_]
    downstream_control: Optional[Dict[str, Any]]
    upstream_control: Optional[Dict[str, Any]]

    def __init__(self, r: Dict[str, Any]) -> None:
        for name in self._ARRAYS:
            setattr(self, name, r[name])
        index = r["class_index"]
        self.wet = index >= 0
        names = np.array([""] + list(r["class_names"]))
        self.profile = names[index.astype(np.intp) + 1]
        self.slope = r["slope"]
        self.hk, self.h0, self.ik = r["hk"], r["h0"], r["ik"]
        self.length, self.length_unit = r["length"], r["length_unit"]
        self.branches = r["branches"]
        self.classes = [b["class"] for b in self.branches]
        self.jump = r["jump"]
        self.notes = r["notes"]
        self.downstream_control = r["downstream_control"]
        self.upstream_control = r["upstream_control"]

    def summary(self) -> Dict[str, Any]:
        """Everything but the station arrays, as a dict."""
        keys = ("slope", "hk", "h0", "ik", "length", "length_unit", "branches", "classes", "jump", "notes",
                "downstream_control", "upstream_control")
        return {k: getattr(self, k) for k in keys}

    def __len__(self) -> int:
        return len(self.x)

    def __repr__(self) -> str:
        return f"<velmora.Profile {self.slope} slope, {len(self)} stations, classes {self.classes}>"


def profile(section: Union[str, int, "SurveyedSection"], Q: float, n: Optional[float] = None,
            F: Optional[float] = None, i: Optional[float] = None, m: float = 0.0, theta0: float = 0.0,
            alpha: Optional[float] = None, *, length: float, step: float, downstream_depth: Optional[float] = None,
            upstream_depth: Optional[float] = None, geometry: str = "classic", units: Optional[str] = None,
            g: Optional[float] = None, lang: str = "en",
            downstream_control: Union[str, Mapping[str, Any], None] = None,
            upstream_control: Union[str, Mapping[str, Any], None] = None) -> Profile:
    """The water-surface profile of a prismatic reach between its controls,
    as ``velmora-calc profile`` computes it.

    section  a section name or code (then n, F, i, m, theta0, alpha as for
             :func:`depths`, single numbers) or a :class:`SurveyedSection`
             (then Q and i; n, F, m, theta0 and alpha are the section's own
             and may not be given)
    Q        discharge, m3/s (ft3/s in US units)
    i        bed slope
    length   reach length, m (ft in US units)
    step     distance between stations, m; the downstream end is always a
             station (at most 1,000,000 stations)
    downstream_depth  depth at x = length, m (a weir, gate, reservoir):
             controls subcritical flow, computed upstream
    upstream_depth    depth at x = 0, m (below a sluice gate): controls
             supercritical flow, computed downstream; with both, the
             hydraulic jump stands where the momentum functions meet
    downstream_control  a weir or gate at x = length in place of
             downstream_depth: "weir:crest=broad,width=5,height=1" as the
             command line's --downstream-control, or a dict {"kind": "weir",
             "crest": "broad", "width": 5, "height": 1}; the keys are the
             options of ``velmora-calc weir|gate`` without dashes (tailwater
             over the crest as its --tailwater). The depth is the weir height
             plus the head at which it passes Q.
    upstream_control    a gate at x = 0 in place of upstream_depth
             ("gate:opening=0.5,width=3" or a dict; head= the gate's
             upstream depth, found from Q if not given): the flow starts at
             the contracted depth Cc e below it
    geometry, units, g  the model, as for :func:`depths` (units None: "si");
             a surveyed section is exact in either geometry and is in its
             own units, which units may name but not change, and g None is
             its :attr:`SurveyedSection.g`
    lang     language of the notes' messages, "en" or "zh"

    On a surveyed section the profile starts from the critical depth of
    least energy (the ``hk`` of :meth:`SurveyedSection.solve`) and the lowest
    normal depth. Where the parts derive alpha, the profile's Froude number
    counts the change of alpha with depth (Fr^2 = 1 - dE/dh), so that it is 1
    exactly at that critical depth.

    Returns a :class:`Profile`. Arguments that are not understood raise
    ValueError with the catalogue's message; so does a channel the engine
    cannot solve (a zero discharge, say) and a profile the engine refuses
    (no usable control, a control above a closed section's top): the message
    is the command line's, the notes before the error.
    """
    if length is None or step is None:
        raise _invalid("a profile needs length and step")
    reach = (_single("length", length), _single("step", step),
             None if downstream_depth is None else _single("downstream_depth", downstream_depth),
             None if upstream_depth is None else _single("upstream_depth", upstream_depth))
    controls = (_control_text("downstream_control", downstream_control),
                _control_text("upstream_control", upstream_control))
    lang = _text("lang", lang)
    if i is None:
        raise _invalid("a profile needs the bed slope i")
    if isinstance(section, SurveyedSection):
        given = [name for name, v in (("n", n), ("F", F), ("alpha", alpha)) if v is not None]
        given += [name for name, v in (("m", m), ("theta0", theta0)) if v not in (0, 0.0, None)]
        if given:
            raise ValueError(error_message(ErrorKind.SURVEY_OPTION_NOT_APPLICABLE, "en", given[0]))
        # a surveyed polygon is exact in either geometry; its points were read in its units
        units_key, _ = _core.model(*_model(geometry, section.units if units is None else units, g))
        if units_key != section.units:
            raise ValueError(error_message(ErrorKind.SURVEY_OPTION_NOT_APPLICABLE, "en", f'units="{units}"'))
        return Profile(_core.surveyed_profile(section._s, _single("Q", Q), _single("i", i), _gravity(g), reach[0],
                                              reach[1], reach[2], reach[3], lang, controls[0], controls[1]))
    code = _section_codes(section)
    if code.ndim:
        raise _invalid("a profile is for one channel: section must be a single name or code")
    values = {name: _single(name, 0.0 if v is None else v)
              for name, v in (("Q", Q), ("n", n), ("F", F), ("i", i), ("m", m), ("theta0", theta0),
                              ("alpha", _alpha(alpha)))}
    model = _model(geometry, "si" if units is None else units, g)
    return Profile(_core.profile(int(code), values["Q"], values["n"], values["F"], values["i"], values["m"],
                                 values["theta0"], values["alpha"], model[0], model[1], model[2],
                                 reach[0], reach[1], reach[2], reach[3], lang, controls[0], controls[1]))


def _control_text(name: str, control: Union[str, Mapping[str, Any], None]) -> Optional[str]:
    """A control as the command line writes it: a dict's "kind" before the
    colon, its other items as key=value (numbers as repr gives them)."""
    if control is None or isinstance(control, str):
        return control
    if not isinstance(control, Mapping):
        raise _invalid(f"{name} must be a text such as \"weir:crest=broad,width=5\" or a dict")
    items = dict(control)
    kind = items.pop("kind", None)
    if not isinstance(kind, str):
        raise _invalid(f'{name} needs "kind": "weir" or "gate"')
    def text(v: Any) -> str:
        if isinstance(v, bool):
            return "true" if v else "false"
        if isinstance(v, (int, float, np.integer, np.floating)):
            return repr(float(v))
        if isinstance(v, str) and "," not in v and "=" not in v:
            return v
        raise _invalid(f"{name}: {v!r} is not a number or a name")
    return kind + ":" + ",".join(f"{k}={text(v)}" for k, v in items.items())


def _json_ready(value, place: str = "$"):
    """A reach given in Python as the reach file's JSON takes it: NumPy
    arrays and numbers as lists and floats, tuples as lists, numbers that
    are not finite as null (which the reader refuses at their place)."""
    if isinstance(value, dict):
        out = {}
        for k, v in value.items():
            if not isinstance(k, str):
                raise _invalid(f"{place}: keys must be texts, not {k!r}")
            out[k] = _json_ready(v, f"{place}.{k}")
        return out
    if isinstance(value, np.ndarray):
        value = value.tolist()
    if isinstance(value, (list, tuple)):
        return [_json_ready(v, f"{place}[{i}]") for i, v in enumerate(value)]
    if isinstance(value, (bool, np.bool_)) or value is None or isinstance(value, str):
        return value if not isinstance(value, np.bool_) else bool(value)
    if isinstance(value, (int, np.integer)):
        return int(value)
    if isinstance(value, (float, np.floating)):
        v = float(value)
        return v if math.isfinite(v) else None
    raise _invalid(f"{place}: {type(value).__name__} is not a value a reach file holds")


class Reach:
    """A river reach: surveyed cross-sections from upstream to downstream and
    the profiles (discharges) computed along it by the standard step, as
    ``velmora-calc reach`` computes them.

    ``Reach(source, units="si")`` takes the reach file's content as a dict
    (the keys of the reach file: g, regime, friction, sections, profiles,
    downstream, upstream; NumPy arrays may stand for its lists, such as a
    section's points as an (N, 2) or (N, 3) array of station, elevation and
    n) or the path of a reach file. :meth:`from_arrays` builds one from a
    list of point arrays. With ``units="us"`` lengths are ft, discharges
    ft3/s, g defaults to 32.174 ft/s2 and n is Manning's with 1.486.

    A fault of the reach (an unknown key, a section out of order, an
    overhang, a missing n, a boundary the regime needs, a level below the
    bed) raises ValueError with the command line's message, naming the
    section or profile and the key.

    Example::

        >>> r = velmora.Reach({"sections": [...], "profiles": [{"name": "Q100", "Q": 850}],
        ...                    "downstream": {"type": "normal", "slope": 0.0008}})
        >>> q100 = r.solve()[0]
        >>> q100["level"]        # one water level per section, m
    """

    def __init__(self, source, *, units: str = "si"):
        if isinstance(source, (str, os.PathLike)):
            self._r = _core.reach_from_file(os.fspath(source), units)
        elif isinstance(source, dict):
            self._r = _core.reach_from_json(json.dumps(_json_ready(source), allow_nan=False), units)
        else:
            raise _invalid(f"a reach is a dict or the path of a reach file, not {type(source).__name__}")

    @classmethod
    def from_arrays(cls, names, x, points, *, profiles, n=None, banks=None, lengths=None, downstream=None,
                    upstream=None, regime: str = "subcritical", friction: str = "average-conveyance", g=None,
                    units: str = "si") -> "Reach":
        """A reach from arrays, one entry per section from upstream down:
        names, x (m along the reach), points (a list of (N, 2) or (N, 3)
        arrays), n (one number for every section, or one per section),
        banks ((K, 2): left and right bank stations), lengths ((K, 3): left
        overbank, channel, right overbank to the next section). profiles is
        a dict of name to discharge or a list of profile dicts as in the
        reach file; downstream and upstream are boundary dicts, such as
        {"type": "normal", "slope": 0.001}."""
        names = list(names)
        x = _numbers("x", x).reshape(-1)
        if len(x) != len(names) or len(points) != len(names):
            raise _invalid(f"names, x and points must have one entry per section: {len(names)}, {len(x)}, "
                           f"{len(points)}")
        per_section = {}
        for key, value in (("n", n), ("banks", banks), ("lengths", lengths)):
            if value is None:
                continue
            a = _numbers(key, value)
            if key == "n" and a.ndim == 0:
                a = np.full(len(names), float(a))
            if len(a) != len(names):
                raise _invalid(f"{key} must have one entry per section: {len(a)} for {len(names)}")
            per_section[key] = a
        sections = []
        for k, name in enumerate(names):
            s = {"name": name, "x": x[k], "points": np.asarray(points[k], dtype=np.float64)}
            for key, a in per_section.items():
                s[key] = a[k]
            sections.append(s)
        if isinstance(profiles, dict):
            profiles = [{"name": str(name), "Q": Q} for name, Q in profiles.items()]
        doc = {"regime": regime, "friction": friction, "sections": sections, "profiles": list(profiles)}
        if g is not None:
            doc["g"] = g
        for key, value in (("downstream", downstream), ("upstream", upstream)):
            if value is not None:
                doc[key] = value
        return cls(doc, units=units)

    @property
    def names(self) -> list:
        """The sections' names, upstream to downstream."""
        return self._r.names

    @property
    def x(self) -> np.ndarray:
        """Each section's distance along the reach, m (ft)."""
        return self._r.x

    @property
    def profiles(self) -> list:
        """The profiles' names."""
        return self._r.profiles

    def __len__(self) -> int:
        return len(self.names)

    def __repr__(self) -> str:
        return f"<velmora.Reach {len(self)} sections, profiles {self.profiles}>"

    def solve(self, lang: str = "en") -> list:
        """Every profile, as a list of dicts in the order given.

        Each holds name, Q, error (int ErrorKind, 0 for none) and message
        (empty for none); arrays of one value per section: x, Q (after the
        flow changes), bed (the lowest flowing point), level, depth,
        critical_level (of least specific energy), energy_level, V, Fr,
        alpha, area, top_width, Q_left, Q_channel, Q_right (the discharge of
        the left overbank, the main channel and the right overbank), Sf,
        friction_loss and eddy_loss (down to the next section),
        specific_force (Q^2/(gA) + A ybar); regime, a list of
        "subcritical", "supercritical" or "critical"; jumps (dicts:
        upstream, downstream, the sections it lies between; x, where the
        specific forces meet; upstream_level, downstream_level, Fr) and
        warnings (dicts: kind, key, section, message in lang, "en" or
        "zh"); structures (dicts: section, the one above the weir or gate
        whose level it set; structure, regime, crest_elevation,
        tailwater_level, head, level, extrapolated, coefficients). A
        profile that cannot be computed does not raise: its error names why
        and its arrays are empty."""
        return self._r.solve(_text("lang", lang))


def _head_or_Q(head: Optional[ArrayLike], Q: Optional[ArrayLike], neither: str,
               both: str) -> Tuple[bool, NDArray[np.float64], Tuple[int, ...]]:
    """Whichever of head and Q a structure was given, as its compiled loop
    takes it: whether by head, the values flat and contiguous, and their
    shape for the results. ValueError with the text neither or both where
    it was given not exactly one."""
    if (head is None) == (Q is None):
        raise _invalid(both if head is not None else neither)
    values = _numbers("head", head) if head is not None else _numbers("Q", Q)
    return head is not None, np.ascontiguousarray(values.reshape(-1)), values.shape


def culvert(inlet: str, length: float, *, barrel: str = "circular", material: str = "concrete",
            diameter: Optional[float] = None, span: Optional[float] = None, rise: Optional[float] = None,
            barrels: int = 1, slope: float = 0.0, n: Optional[float] = None, ke: Optional[float] = None,
            Q: Optional[ArrayLike] = None, head: Optional[ArrayLike] = None, tailwater: Optional[float] = None,
            allow_extrapolation: bool = False, units: str = "si", g: Optional[float] = None,
            downstream_velocity: float = 0.0, threads: Optional[int] = None) -> Dict[str, Any]:
    """The headwater of a culvert for each discharge Q, or the discharge for
    each headwater ``head`` (measured from the inlet invert), as
    ``velmora-calc culvert`` computes them: inlet control by the FHWA HDS-5
    equations, outlet control by the energy balance through the barrel.

    barrel "circular" (diameter) or "box" (span, rise); material "concrete"
    or "cmp"; inlet one of the inlet types of that barrel (the command's
    help lists them); tailwater is the depth over the outlet invert (None: a
    free outfall). Give exactly one of Q and head, a number or an array.

    Returns a dict of arrays shaped like the input: Q, head, HWi, HWo, X, V
    (NaN where not computed; HWo NaN where the barrel runs supercritical
    from the inlet), extrapolated (bool), regime ("inlet-control" or
    "outlet-control") and error (the message, "" where computed) as object
    arrays, and the ke and n used. A fault of the culvert itself (a
    dimension that is not positive, an unknown inlet) raises ValueError.
    threads as for :func:`depths`.
    """
    by_head, flat, shape = _head_or_Q(head, Q, "give exactly one of Q and head", "give exactly one of Q and head")

    def optional(name: str, value: Any) -> Optional[float]:
        return None if value is None else _real(name, value)

    r = _core.culvert(_text("barrel", barrel).strip().lower(), _text("material", material).strip().lower(),
                      _text("inlet", inlet).strip(), optional("diameter", diameter), optional("span", span),
                      optional("rise", rise), _real("barrels", barrels), _real("length", length),
                      _real("slope", slope), optional("n", n), optional("ke", ke),
                      flat, by_head,
                      optional("tailwater", tailwater), bool(allow_extrapolation),
                      _text("units", units).strip().lower(), optional("g", g),
                      _real("downstream_velocity", downstream_velocity),
                      _threads(threads))
    out: Dict[str, Any] = {}
    for key in ("Q", "head", "HWi", "HWo", "X", "V", "extrapolated"):
        out[key] = np.asarray(r[key]).reshape(shape)
    for key in ("regime", "error"):
        out[key] = np.array(r[key], dtype=object).reshape(shape)
    out["ke"] = float(r["ke"])
    out["n"] = float(r["n"])
    return out
# The arguments of weir, gate and orifice that take a name; the rest take a number.
_STRUCTURE_NAMES = frozenset({"crest", "entrance", "gate", "pier", "abutment"})


def _real(name: str, value: Any) -> float:
    """A single number given for ``name``: TypeError for anything else, by
    the argument's name (a bool is no number here, a text neither)."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        value = value[()]
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating)):
        raise TypeError(error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                      f"{name} must be a number, not {value!r}"))
    return float(value)


def _text(name: str, value: Any) -> str:
    if not isinstance(value, str):
        raise TypeError(error_message(ErrorKind.INVALID_ARGUMENT, "en",
                                      f"{name} must be a string, not {value!r}"))
    return value


def _structure_options(options: Dict[str, Any]) -> List[Tuple[str, str]]:
    """The arguments given, as the texts the library's structure builder
    reads: names as they are, numbers written to round-trip exactly."""
    given: List[Tuple[str, str]] = []
    for key, value in options.items():
        if value is None:
            continue
        if key == "allow_extrapolation":
            if value:
                given.append((key, "true"))
        elif key in _STRUCTURE_NAMES:
            given.append((key, _text(key, value)))
        else:
            given.append((key, repr(_real(key, value))))
    return given


def _structure(kind: str, options: Dict[str, Any], head: Optional[ArrayLike], Q: Optional[ArrayLike],
               tailwater: Optional[ArrayLike], units: str, lang: str, threads: Optional[int] = None) -> Dict[str, Any]:
    by_head, flat, shape = _head_or_Q(head, Q, "give head or Q", "give head or Q, not both")
    tw = np.ascontiguousarray(_numbers("tailwater", math.nan if tailwater is None else tailwater).reshape(-1))
    texts = _structure_options(options)
    units = _text("units", units).strip().lower()
    lang = _text("lang", lang)
    r = _core.structure(kind, texts, flat, by_head, tw, units, lang, _threads(threads))
    out: Dict[str, Any] = {
        "Q": _shaped(r["Q"], shape),
        "head": _shaped(r["head"], shape),
        "tailwater": _shaped(r["tailwater"], shape),
        "regime": np.array(r["regime"], dtype=object).reshape(shape),
        "extrapolated": _shaped(r["extrapolated"], shape),
        "coefficients": {name: _shaped(a, shape) for name, a in r["coefficients"].items()},
        "error": _shaped(r["error"], shape),
        "message": np.array(r["message"], dtype=object).reshape(shape),
    }
    return out


def weir(crest: str, head: Optional[ArrayLike] = None, Q: Optional[ArrayLike] = None, *,
         width: Optional[float] = None, bays: Optional[int] = None, height: Optional[float] = None,
         tailwater: Optional[ArrayLike] = None, entrance: Optional[str] = None,
         downstream_height: Optional[float] = None, approach_width: Optional[float] = None,
         design_head: Optional[float] = None, notch_angle: Optional[float] = None, pier: Optional[str] = None,
         abutment: Optional[str] = None, m: Optional[float] = None, epsilon: Optional[float] = None,
         sigma: Optional[float] = None, mu: Optional[float] = None, g: Optional[float] = None,
         alpha: Optional[float] = None, units: str = "si", allow_extrapolation: bool = False,
         lang: str = "en", threads: Optional[int] = None) -> Dict[str, Any]:
    """Discharge over a weir at each head, or the head for each discharge,
    as ``velmora-calc weir`` computes them.

    crest      "sharp", "broad", "practical" (WES ogee) or "vnotch"
    head       head H over the crest (the notch's vertex), m; or
    Q          discharge, m3/s: the head that passes it is found
    width      width b of one bay, m; bays the number n of bays
    height     weir height P of the crest above the approach bed, m
    tailwater  tailwater depth over the crest, m (negative below it; None: free)
    entrance   broad crest: "square" (default) or "rounded"
    design_head  practical crest: Hd, m (m from the WES curve, md = 0.502)
    pier, abutment  shapes for the side contraction epsilon: pier "square",
               "semicircular", "pointed"; abutment "square", "rounded", "streamlined"
    m, epsilon, sigma, mu  given coefficients override the formulas (mu: a
               V-notch's Cd)
    alpha      of the approach velocity head (default 1; 0 neglects it)
    units      "si" (m, m3/s, g = 9.8) or "us" (ft, ft3/s, g = 32.174)

    Returns a dict of arrays shaped as head or Q: Q, head, tailwater, regime
    ("free", "submerged"), extrapolated, coefficients (a dict of arrays by
    name: m, epsilon, sigma, H0, v0, ...; NaN where a row has none), error
    (int ErrorKind, 0 for none) and message. A head outside a formula's
    range is an error unless allow_extrapolation. threads as for
    :func:`depths`.
    """
    options: Dict[str, Any] = dict(crest=crest, width=width, bays=bays, height=height, entrance=entrance,
                                   downstream_height=downstream_height, approach_width=approach_width,
                                   design_head=design_head, notch_angle=notch_angle, pier=pier, abutment=abutment,
                                   m=m, epsilon=epsilon, sigma=sigma, mu=mu, g=g, alpha=alpha,
                                   allow_extrapolation=allow_extrapolation)
    return _structure("weir", options, head, Q, tailwater, units, lang, threads)


def gate(head: Optional[ArrayLike] = None, Q: Optional[ArrayLike] = None, *, opening: float,
         width: float, gate: str = "sluice", bays: Optional[int] = None, tailwater: Optional[ArrayLike] = None,
         approach_width: Optional[float] = None, lip_angle: Optional[float] = None, radius: Optional[float] = None,
         pivot_height: Optional[float] = None, pier: Optional[str] = None, abutment: Optional[str] = None,
         mu: Optional[float] = None, cc: Optional[float] = None, sigma: Optional[float] = None,
         epsilon: Optional[float] = None, m: Optional[float] = None, g: Optional[float] = None,
         alpha: Optional[float] = None, units: str = "si", allow_extrapolation: bool = False,
         lang: str = "en", threads: Optional[int] = None) -> Dict[str, Any]:
    """Discharge under a sluice or radial gate on a flat bed at each upstream
    depth, or the depth for each discharge, as ``velmora-calc gate`` computes
    them: gate flow up to e/H = 0.65 (regime "gate-flow" or
    "gate-flow-submerged"), then a short transition to the smaller of gate
    and weir flow ("gate-weir-transition", ...), weir flow above
    ("weir-flow", ...).

    head       upstream depth H over the sill, m; or Q, m3/s
    opening    gate opening e, m; width b of one bay, m
    tailwater  tailwater depth over the sill, m (None: free outflow)
    lip_angle  radial gate: theta, degrees (or radius and pivot_height)
    mu, cc, sigma  given coefficients override the formulas and tables

    Returns the dict :func:`weir` returns (coefficients e_over_H, mu, Cc, hc,
    hc_sequent, sigma, H0, v0, ...).
    """
    options: Dict[str, Any] = dict(gate=gate, opening=opening, width=width, bays=bays,
                                   approach_width=approach_width, lip_angle=lip_angle, radius=radius,
                                   pivot_height=pivot_height, pier=pier, abutment=abutment, mu=mu, cc=cc,
                                   sigma=sigma, epsilon=epsilon, m=m, g=g, alpha=alpha,
                                   allow_extrapolation=allow_extrapolation)
    return _structure("gate", options, head, Q, tailwater, units, lang, threads)


def orifice(head: Optional[ArrayLike] = None, Q: Optional[ArrayLike] = None, *, area: Optional[float] = None,
            diameter: Optional[float] = None, mu: Optional[float] = None, tailwater: Optional[ArrayLike] = None,
            g: Optional[float] = None, units: str = "si", lang: str = "en",
            threads: Optional[int] = None) -> Dict[str, Any]:
    """Discharge of an orifice at each head over its centre, or the head for
    each discharge, as ``velmora-calc orifice`` computes them: free
    Q = mu A sqrt(2 g H), submerged (tailwater over the top of the opening)
    Q = mu A sqrt(2 g z), z = H - tailwater; mu = 0.62 unless given.

    Returns the dict :func:`weir` returns (coefficients mu, A, H_over_d, z).
    """
    options: Dict[str, Any] = dict(area=area, diameter=diameter, mu=mu, g=g)
    return _structure("orifice", options, head, Q, tailwater, units, lang, threads)



class UnsteadyRun(NamedTuple):
    """An unsteady run, as ``velmora-calc unsteady --json`` gives it: t (the
    kept times), x and bed (one per cell), h, level and Q (arrays of times x
    cells), stations (a list of dicts with x and the arrays t, h, level, Q),
    max (the envelope: x, level, Q, t_level, t_arrival, one per cell;
    t_arrival NaN where no front came), volume (initial, inflow, outflow,
    final, error), steps, and ritter_peak_Q beside a dam break on a dry bed
    in a rectangle (else None). It pickles."""

    t: NDArray[np.float64]
    x: NDArray[np.float64]
    bed: NDArray[np.float64]
    h: NDArray[np.float64]
    level: NDArray[np.float64]
    Q: NDArray[np.float64]
    stations: List[Dict[str, Any]]
    max: Dict[str, Any]
    volume: Dict[str, float]
    steps: int
    ritter_peak_Q: Optional[float]


def unsteady(source, *, units: str = "si") -> UnsteadyRun:
    """A flood routed or a dam broken along a channel or river.

    ``source`` is the unsteady-flow file's content as a dict (g, channel or
    reach or reach_file, initial, boundaries, lateral, dx, duration,
    output_times, stations, output_every; NumPy arrays may stand for lists)
    or the path of such a file; a relative reach_file is found beside the
    file, or in the working directory for a dict. A fault raises ValueError
    with the command line's message, naming the key's place.

    Example::

        >>> run = velmora.unsteady({"channel": {"length": 10, "width": 1},
        ...     "initial": {"dam_break": {"x0": 5, "h_up": 0.005, "h_down": 0.001}},
        ...     "boundaries": {"upstream": {"kind": "wall"}, "downstream": {"kind": "free"}},
        ...     "dx": 0.01, "duration": 6, "output_times": [6]})
        >>> run.h.shape          # (1, 1000): times x cells
    """
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8", errors="replace")
        except OSError:
            raise ValueError(error_message(ErrorKind.INPUT_UNREADABLE, "en", path)) from None
        base = os.path.dirname(os.path.abspath(path))
    elif isinstance(source, dict):
        text = json.dumps(_json_ready(source), allow_nan=False)
        base = os.getcwd()
    else:
        raise _invalid(f"an unsteady run is a dict or the path of a file, not {type(source).__name__}")
    d = _core.unsteady_run(text, base, units)
    return UnsteadyRun(d["t"], d["x"], d["bed"], d["h"], d["level"], d["Q"], list(d["stations"]), dict(d["max"]),
                       dict(d["volume"]), int(d["steps"]), d.get("ritter_peak_Q"))
