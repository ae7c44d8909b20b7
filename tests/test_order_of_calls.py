"""Steps that Python can observe happen in the order of their definition.

Each case makes one call with a recorder and lists the events that it expects. The recorder rebinds names of
the calculators' module to wrappers that note their calls, and fakes of the series' objects note what happens
to them. An error that ends a call is noted by its class name.
"""

import builtins
import sys

import pytest
from velbrin.deps.kestrix.data_structures.cross_language.corvane import JPypeJavaBridge
from velbrin.deps.kestrix.data_structures.cross_language.Gantrel import Gantrel
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.transforms import BinaryTransform, UnaryTransform
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

x = [2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0]


class _Passing:
    """Stands for a module, and passes on every attribute that is not rebound on it."""

    def __init__(self, target):
        self._target = target

    def __getattr__(self, name):
        return getattr(self._target, name)


class Recorder:
    """Notes the calls of the names that it rebinds. The test restores them afterwards."""

    def __init__(self, monkeypatch):
        self.events = []
        self._monkeypatch = monkeypatch

    def note(self, event):
        self.events.append(event)

    # Fakes note their events as they would in a list.
    append = note

    def noting(self, event, function):
        def noted(*arguments, **keywords):
            self.note(event)
            return function(*arguments, **keywords)

        return noted

    def watch(self, *names, module=functions):
        """Rebinds `len`, a module-level or built-in name, or `np.std`, an attribute of a module-level name.

        Returns the module, so that a case can go on with the call.
        """
        for name in names:
            owner, _, attribute = name.rpartition(".")
            if owner:
                passing = getattr(module, owner)
                if not isinstance(passing, _Passing):
                    passing = _Passing(passing)
                    self._monkeypatch.setattr(module, owner, passing)
                setattr(passing, attribute, self.noting(name, getattr(passing, attribute)))
            else:
                original = getattr(module, name, None) or getattr(builtins, name)
                self._monkeypatch.setattr(module, name, self.noting(name, original), raising=False)
        return module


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
    ("count", lambda r: r.watch("len").count(x), ["len"]),
    ("rate_of_change", lambda r: r.watch("len", "float").rate_of_change(x), ["len", "len", "float"]),
    (
        "absoluate_sum_of_changes",
        lambda r: r.watch("np.diff", "abs", "np.sum").absoluate_sum_of_changes(x),
        ["np.diff", "abs", "np.sum"],
    ),
    (
        "mean_abs_change",
        lambda r: r.watch("np.diff", "abs", "np.mean").mean_abs_change(x),
        ["np.diff", "abs", "np.mean"],
    ),
    (
        "ratio_beyond_r_sigma",
        lambda r: r.watch("np.mean", "np.abs", "np.std", "np.sum", "len").ratio_beyond_r_sigma(x),
        ["np.mean", "np.abs", "np.std", "np.sum", "len"],
    ),
    (
        "large_standard_deviation",
        lambda r: r.watch("np.std", "np.max", "np.min").large_standard_deviation(x),
        ["np.std", "np.max", "np.min"],
    ),
    (
        "amplitude",
        lambda r: r.watch("np.sort", "math.ceil", "int").amplitude(x),
        ["np.sort", "math.ceil", "int"],
    ),
    (
        "rate_of_cumulative_sum",
        lambda r: r.watch("np.std", "np.mean", "np.cumsum", "np.max", "np.min").rate_of_cumulative_sum(x),
        ["np.std", "np.mean", "np.cumsum", "np.max", "np.min"],
    ),
    ("mean_variance", lambda r: r.watch("np.std", "np.mean").mean_variance(x), ["np.std", "np.mean"]),
    (
        "autocor_length",
        lambda r: r.watch("len", "int", "min", "stattools.acf", "np.exp").autocor_length(x),
        ["len", "int", "min", "stattools.acf", "np.exp"],
    ),
    (
        "autocor_length, refused",
        lambda r: r.watch("stattools.acf", "np.exp").autocor_length(x, "many"),
        ["stattools.acf", "TypeError"],
    ),
    (
        "median_buffer_range_percentage",
        lambda r: r.watch("np.median", "np.max", "np.min", "np.sum").median_buffer_range_percentage(x),
        ["np.median", "np.max", "np.min", "np.sum"],
    ),
    (
        "pair_slope_trend",
        lambda r: r.watch("np.diff", "np.where").pair_slope_trend(x, 4),
        ["np.diff", "np.where", "np.diff", "np.where"],
    ),
    (
        "percent_difference_flux_percentile",
        lambda r: r.watch("np.median", "np.percentile").percent_difference_flux_percentile(x),
        ["np.median", "np.percentile", "np.percentile"],
    ),
    (
        "pearson_skewness",
        lambda r: r.watch("np.mean", "np.median", "np.std").pearson_skewness(x),
        ["np.mean", "np.median", "np.std"],
    ),
    (
        "coefficient_variation",
        lambda r: r.watch("np.std", "np.mean").coefficient_variation(x, 2),
        ["np.std", "np.mean"],
    ),
    (
        "p_left",
        lambda r: r.watch("np.mean", "abs", "quantile", "np.std").p_left(x),
        ["np.mean", "abs", "quantile", "np.std"],
    ),
    (
        "symmetry_looking",
        lambda r: r.watch("np.mean", "np.median", "np.abs", "np.max", "np.min").symmetry_looking(x),
        ["np.mean", "np.median", "np.abs", "np.max", "np.min"],
    ),
    (
        "energy_ratio_by_chunks",
        lambda r: r.watch("np.sum", "np.array_split").energy_ratio_by_chunks(x, 4),
        ["np.sum", "np.array_split", "np.sum"],
    ),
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


@pytest.mark.parametrize(("name", "call", "expected"), CASES, ids=[case[0] for case in CASES])
def test_observable_steps_follow_the_definition(monkeypatch, name, call, expected):
    recorder = Recorder(monkeypatch)
    try:
        call(recorder)
    except Exception as error:
        recorder.note(type(error).__name__)
    assert recorder.events == expected
