"""Where the order of Python calls can be seen, it is the order in which the steps are defined.

A row is (name, a callable that performs the call given a recorder, the events expected). The recorder is a
list; fakes append what happens to them, in the order in which it happens.
"""

import sys

import pytest
from velbrin.deps.kestrix.data_structures.cross_language.corvane import JPypeJavaBridge
from velbrin.deps.kestrix.data_structures.cross_language.Gantrel import Gantrel
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.transforms import BinaryTransform, UnaryTransform


class Stop(Exception):
    """Ends a call at the event that raised it."""


class Probe:
    """Records each attribute read and each call, by its dotted path; `stop` names the event that raises."""

    def __init__(self, events, path, stop=None):
        self._events, self._path, self._stop = events, path, stop

    def _record(self, event):
        self._events.append(event)
        if event == self._stop:
            raise Stop(event)

    def __getattr__(self, name):
        path = f"{self._path}.{name}"
        self._record(path)
        return Probe(self._events, path, self._stop)

    def __call__(self, *arguments):
        self._record(f"{self._path}()")
        return Probe(self._events, f"{self._path}()", self._stop)


class Items(tuple):
    """A tuple that records which of its items are taken."""

    def __new__(cls, events, items):
        self = super().__new__(cls, items)
        self.events = events
        return self

    def __getitem__(self, index):
        self.events.append(f"[{index}]")
        return super().__getitem__(index)


class Sequence:
    """Indexable and iterable by indexing alone, without a length."""

    def __init__(self, events, items):
        self.events, self.items = events, items

    def __getitem__(self, index):
        self.events.append(f"[{index}]")
        return self.items[index]


def engine_value(events, members, stop):
    """An engine value of kind `members`: each member records its call, and `stop` raises."""

    def member(name, result):
        def call():
            events.append(name)
            if name == stop:
                raise Stop(name)
            return result

        return call

    return type("EngineValue", (), {name: staticmethod(member(name, result)) for name, result in members})()


def converted(code, members, stop):
    def perform(events):
        with pytest.raises(Stop):
            get_or_create().java_bridge.cast_to_py_if_necessary(engine_value(events, members, stop), code)

    return perform


def stopped_bridge_pair(events):
    bridge = JPypeJavaBridge(get_or_create())
    bridge._tsc = None  # as `stopJVM` leaves it
    try:
        bridge.cast_to_j_if_necessary((1,))
    except Exception as error:
        events.append(type(error).__name__)


def binary_map(events):
    bridge = get_or_create().java_bridge
    adapter = bridge.java_implementations.BinaryMapFunction(lambda a, b: None)

    class Bridge:
        def cast_to_py_if_necessary(self, value, code):
            events.append(f"convert {value} with _obj_type1 {adapter._obj_type1}")
            return bridge.cast_to_py_if_necessary(value, code)

        def cast_to_j_if_necessary(self, value):
            return value

    adapter._java_bridge = Bridge()
    adapter.evaluate("a", "b")
    events.append(f"kept {adapter._obj_type1} and {adapter._obj_type2}")


def transform_of(transform_class, others):
    def perform(events):
        class Transform(transform_class):
            def evaluate(self, *arguments):
                pass

        series = Probe(events, "self")
        Quillon.transform(series, *[Probe(events, name) for name in others], Transform())

    return perform


def materialize_without(bounds):
    """Which error `materialize` reports when `BoundQuillon` cannot be imported."""

    def perform(events):
        series = kestrix.time_series([1.0, 2.0])
        name = "velbrin.deps.kestrix.data_structures.observations.BoundQuillon"
        saved = sys.modules[name]
        sys.modules[name] = None
        try:
            series.materialize(*bounds)
        except ImportError:
            events.append("ImportError")
        except TSErrorWithMessage:
            events.append("TSErrorWithMessage")
        finally:
            sys.modules[name] = saved

    return perform


def builder_add(events):
    Gantrel.add(Probe(events, "self"), Items(events, (5, 1.5)))


def builder_add_all(events):
    builder = get_or_create().java_bridge.builder()
    builder.add_all(Sequence(events, [(1, 1.0), (2, 2.0)]))
    events.append(f"{len(builder)} added")


UNARY_TRANSFORM = [
    "self._tsc",
    "self._j_ts",
    "self._j_ts.transform",
    "self._tsc",
    "self._tsc.packages",
    "self._tsc.packages.time_series",
    "self._tsc.packages.time_series.core",
    "self._tsc.packages.time_series.core.transform",
    "self._tsc.packages.time_series.core.transform.python",
    "self._tsc.packages.time_series.core.transform.python.PythonUnaryTransform",
    "self._tsc",
    "self._tsc.java_bridge",
    "self._tsc.java_bridge.java_implementations",
    "self._tsc.java_bridge.java_implementations.JavaToPythonUnaryTransformFunction",
    "self._tsc.java_bridge.java_implementations.JavaToPythonUnaryTransformFunction()",
    "self._tsc.packages.time_series.core.transform.python.PythonUnaryTransform()",
    "self._j_ts.transform()",
]
BINARY_TRANSFORM = [
    *UNARY_TRANSFORM[:3],
    "other._j_ts",
    *[event.replace("Unary", "Binary") for event in UNARY_TRANSFORM[3:]],
]

CASES = [
    (
        "an engine segment's start before its end",
        converted(2, [("start", 1), ("end", 2)], "end"),
        ["start", "end"],
    ),
    (
        "an engine observation's tick before its value",
        converted(4, [("getTimeTick", 1), ("getValue", 2.0)], "getValue"),
        ["getTimeTick", "getValue"],
    ),
    ("a pair after a stop looks up the packages first", stopped_bridge_pair, ["AttributeError"]),
    (
        "a binary map converts both arguments before it keeps their codes",
        binary_map,
        ["convert a with _obj_type1 None", "convert b with _obj_type1 None", "kept 0 and 0"],
    ),
    (
        "a python transform is wrapped after the names are read",
        transform_of(UnaryTransform, []),
        UNARY_TRANSFORM,
    ),
    (
        "a binary python transform reads the other series before it is wrapped",
        transform_of(BinaryTransform, ["other"]),
        BINARY_TRANSFORM,
    ),
    (
        "an engine transform is handed on after the names are read",
        lambda events: Quillon.transform(Probe(events, "self"), Probe(events, "engine")),
        ["self._tsc", "self._j_ts", "self._j_ts.transform", "self._j_ts.transform()"],
    ),
    ("the whole series is materialized under the guard", materialize_without([]), ["TSErrorWithMessage"]),
    ("a range is materialized with the import unguarded", materialize_without([1, 2]), ["ImportError"]),
    (
        "a pair is added as its steps are given",
        builder_add,
        [
            "self._j_builder",
            "self._j_builder.add",
            "[0]",
            "self._tsc",
            "self._tsc.java_bridge",
            "self._tsc.java_bridge.cast_to_j_if_necessary",
            "[1]",
            "self._tsc.java_bridge.cast_to_j_if_necessary()",
            "self._j_builder.add()",
        ],
    ),
    (
        "adding all tests the first item, then iterates, and needs no length",
        builder_add_all,
        ["[0]", "[0]", "[1]", "[2]", "2 added"],
    ),
]


@pytest.mark.parametrize(("name", "perform", "expected"), CASES, ids=[case[0] for case in CASES])
def test_observable_steps_come_in_the_defined_order(name, perform, expected):
    events = []
    perform(events)
    assert events == expected
