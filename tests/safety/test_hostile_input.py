"""Whatever a caller does, a call ends in a value or a Python exception. CI adds the sanitizers."""

import inspect
import pickle

import numpy as np
import pytest

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.cross_language import corvane
from velbrin.deps.kestrix.data_structures.time_series import Quillon
from velbrin.deps.kestrix.functions import reducers
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan, inf = np.nan, np.inf
FLOATS = np.random.default_rng(0).normal(size=24)
INTEGERS = (FLOATS * 5).astype(np.int64)

SERIES = [
    [],
    [1],
    [nan],
    [0.0, -0.0],
    [1, 2, 3],
    [7] * 24,
    [nan] * 24,
    [inf, -inf, nan, 1.0] * 6,
    [inf] * 24,
    [1.7e308, -1.7e308, 5e-324] * 8,
    [2**63 - 1, -(2**63), 0] * 8,
    [2**64, 1, 10**400],
    np.full(24, 2**64 - 1, dtype=np.uint64),
    FLOATS[::-2],
    FLOATS.astype(">f8"),
    INTEGERS.astype(">i8"),
    FLOATS.astype(np.float16),
    np.broadcast_to(2.5, 24),
    np.frombuffer(FLOATS.tobytes()),
    np.frombuffer(b"\0" + INTEGERS.tobytes(), dtype=np.int64, offset=1),
    np.ones((3, 3)),
    np.float64(1),
    ["a", None],
    [1j],
    None,
]
TUNING = [
    0,
    -1,
    1,
    23,
    24,
    25,
    2**63 - 1,
    -(2**63),
    2**70,
    0.5,
    -1e308,
    1e308,
    nan,
    inf,
    None,
    "x",
    [],
    FLOATS,
]
IMPOSTORS = [None, -1, lambda *_, **__: None, lambda *_, **__: np.ones((2, 2)), lambda x, *_, **__: x]


def functions_of(module):
    return {name: value for name, value in vars(module).items() if type(value).__module__ == "velbrin"}


CALCULATORS = functions_of(functions)
# The public calculators that no other calculator calls.
UNCALLED = {name for name in CALCULATORS if not name.startswith(("_", "quantile"))}


def survive(function, *args, **kwargs):
    try:
        function(*args, **kwargs)
    except SystemError:  # How a defect in C++ shows, short of a crash.
        raise
    except Exception:
        pass


def tamperings(module, name):
    """Deletes the name, then binds it to one impostor after the other, pausing at each."""
    with pytest.MonkeyPatch.context() as patch:
        patch.delattr(module, name)
        yield
        for impostor in IMPOSTORS:
            patch.setattr(module, name, impostor, raising=False)
            yield


def names_of(module):
    return [name for name in vars(module) if not name.startswith("__")]


@pytest.mark.parametrize("name", CALCULATORS)
def test_calculators_survive_any_series_and_tuning(name):
    calculator = getattr(functions, name)
    _, *options = inspect.signature(calculator).parameters.values()
    required = {option.name: 2 for option in options if option.default is option.empty}
    for x in SERIES:
        before = repr(x)
        survive(calculator, x, **required)
        survive(calculator, x, **required, ignore_nan=False)
        assert repr(x) == before
    for option in options:
        for value in TUNING:
            for x in (FLOATS, INTEGERS):
                survive(calculator, x, **{**required, option.name: value})


@pytest.mark.parametrize("name", [name for name in names_of(functions) if name not in UNCALLED])
def test_calculators_survive_deleted_and_rebound_names(name):
    for _ in tamperings(functions, name):
        for calculator in CALCULATORS.values():
            survive(calculator, FLOATS)


def test_kernels_survive_arrays_that_were_never_checked(monkeypatch):
    monkeypatch.setattr(functions, "check_single_dimensional_array", lambda x: x)
    for calculator in CALCULATORS.values():
        for x in SERIES:
            survive(calculator, x, ignore_nan=False)


def test_series_operations_survive_wrong_arguments():
    series = kestrix.time_series([1.0, 2.0, 3.0])
    for operation in [*functions_of(Quillon.Quillon).values(), *functions_of(reducers).values()]:
        count = len(inspect.signature(operation).parameters)
        for value in (None, -1, 2**70, nan, "x", (), series, abs):
            survive(operation, *[value] * count)
            survive(operation, series, *[value] * (count - 1))


@pytest.mark.parametrize("module", [Quillon, corvane, reducers], ids=lambda module: module.__name__)
def test_series_survive_deleted_and_rebound_names(module):
    def use():
        series = kestrix.time_series(["a", (1, 2), [3]]).map(lambda value: value)
        survive(series.reduce, series, reducers.dtw(lambda a, b: 1.0))
        survive(series.left_join(series).segment(2).collect)
        series.map(lambda value: 1 / 0).collect()

    survive(use)
    for name in names_of(module):
        for _ in tamperings(module, name):
            survive(use)


def test_function_objects_survive_tampering():
    function = kestrix.observation(0, 0)._tsc.java_bridge.java_implementations.IMatcher(abs).match.__func__
    survive(type(function))
    survive(object.__new__, type(function))
    for attribute in dir(function):
        for value in (None, 1, function):
            survive(setattr, function, attribute, value)
            for use in (repr, function, inspect.signature, pickle.dumps):
                survive(use, function)
        survive(delattr, function, attribute)
