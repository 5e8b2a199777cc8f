# The compiled half of the package. Its functions are called only by the
# typed wrappers in __init__.py, which are the interface to read.
from typing import Any

def __getattr__(name: str) -> Any: ...
