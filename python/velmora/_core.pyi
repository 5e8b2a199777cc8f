# The compiled half of the package. Its functions are called only by the
# typed wrappers in __init__.py, which are the interface to read.
from typing import Any, Dict, List, Optional, Tuple

import numpy as np
from numpy.typing import NDArray

def culvert(barrel: str, material: str, inlet: str, diameter: Optional[float], span: Optional[float],
            rise: Optional[float], barrels: float, length: float, slope: float, n: Optional[float],
            ke: Optional[float], values: NDArray[np.float64], by_head: bool, tailwater: Optional[float],
            allow_extrapolation: bool, units: str, g: Optional[float], downstream_velocity: float,
            threads: int) -> Dict[str, Any]: ...

# the structure laws over flat arrays of heads or discharges
def structure(kind: str, options: List[Tuple[str, str]], values: Any, by_head: bool, tailwater: Any, units: str,
              lang: str, threads: int = 0) -> Dict[str, Any]: ...

# a profile of one channel; the controls as "weir:key=value,..." texts
def profile(code: int, Q: float, n: float, F: float, i: float, m: float, theta0: float, alpha: float,
            geometry: str, units: str, g: Optional[float], length: float, step: float,
            downstream: Optional[float], upstream: Optional[float], lang: str,
            downstream_control: Optional[str], upstream_control: Optional[str]) -> Dict[str, Any]: ...
def surveyed_profile(section: Any, Q: float, i: float, g: Optional[float], length: float, step: float,
                     downstream: Optional[float], upstream: Optional[float], lang: str,
                     downstream_control: Optional[str], upstream_control: Optional[str]) -> Dict[str, Any]: ...

# an unsteady run from its file's JSON; a relative reach_file is found in base_dir
def unsteady_run(text: str, base_dir: str, units: str) -> Dict[str, Any]: ...

def __getattr__(name: str) -> Any: ...  # incomplete: the rest is read through the wrappers
