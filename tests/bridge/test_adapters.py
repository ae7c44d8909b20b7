"""Every adapter, called from Java through the interface that it implements."""

import inspect
import operator
from types import SimpleNamespace

import jpype
import numpy as np
import pytest
from velbrin.deps.kestrix.data_structures.io.Drawvane import Drawvane
from velbrin.deps.kestrix.data_structures.io.Lomrey import Lomrey
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures import Observation
from velbrin.deps.kestrix.data_structures.observations.BoundQuillon import BoundQuillon


@pytest.fixture
def from_java(bridge):
    """Makes an adapter, and gives a function that has Java's reflection call one of its methods."""

    def make(factory, wrapped, interface):
        adapter = getattr(bridge.java_implementations, factory)(wrapped)
        name = interface if interface.startswith("java.") else f"com.zandor.research.time_series.{interface}"
        methods = {str(method.getName()): method for method in jpype.JClass(name).class_.getMethods()}
        return lambda method, *arguments: methods[method].invoke(adapter, jpype.JObject[:](arguments))

    return make


def collection(*values):
    return kestrix.time_series(list(values)).collect()._j_observations


def values_of(observations):
    assert type(observations) is BoundQuillon
    return [observation.value for observation in observations]


@pytest.mark.parametrize("name", ["UnaryMapFunction", "NaryMapFunction"])
def test_a_map_function_converts_both_ways(from_java, name):
    call = from_java(name, lambda o: [type(o).__name__, o.time_tick], f"core.functions.{name}")
    assert list(call("evaluate", kestrix.observation(3, 1.0)._j_observation)) == ["Observation", 3]


def test_each_value_is_converted_as_its_own_kind(from_java, engine):
    values = ["a", None, 5, "b", engine.core.utils.Pair(1, 2), 2.5, kestrix.observation(1, 1)._j_observation]
    expected = ["a", None, 5, "b", (1, 2), 2.5, kestrix.observation(1, 1)]
    seen = []
    unary = from_java("FilterFunction", seen.append, "core.functions.FilterFunction")
    binary = from_java(
        "BinaryMapFunction", lambda *both: seen.extend(both), "core.functions.BinaryMapFunction"
    )
    for left, right, *wanted in zip(values, reversed(values), expected, reversed(expected)):
        seen.clear()
        unary("evaluate", left)
        binary("evaluate", left, right)
        assert seen == [wanted[0], *wanted]
        assert [type(value) is str for value in seen[1:]] == [type(value) is str for value in wanted]


OBJECTS = "java.lang.Object[]"


@pytest.mark.parametrize(
    "element, given, function, answer",
    [
        ("JDouble", [1.0, 2.0], lambda value: value * 2, ("double[]", [2.0, 4.0])),
        ("JDouble", [1.0, 2.0], lambda value: value if value < 2 else "b", (OBJECTS, [1.0, "b"])),
        ("JObject", [1.5, "a", None], lambda value: value, (OBJECTS, [1.5, "a", None])),
    ],
)
def test_a_map_function_answers_a_run_in_one_call(from_java, element, given, function, answer):
    call = from_java("UnaryMapFunction", function, "core.functions.UnaryMapFunction")
    found = call("evaluateAll", jpype.JArray(getattr(jpype, element))(given))
    assert (type(found).__name__, [str(v) if isinstance(v, jpype.JString) else v for v in found]) == answer


@pytest.mark.parametrize(
    "factory, given, function, answer",
    [
        ("FilterFunction", [("JDouble", [1.0, 2.0])], lambda value: value > 1, ("boolean[]", [False, True])),
        ("FilterFunction", [("JObject", [1.5, "a"])], lambda v: np.bool_(v == "a"), ("boolean[]", [0, 1])),
        ("FilterFunction", [("JDouble", [0.0, 2.0])], lambda value: value or "", (OBJECTS, ["", 2.0])),
        ("NaryMapFunction", [("JDouble", [1.0, 2.0])], lambda value: value * 2, ("double[]", [2.0, 4.0])),
        (
            "BinaryMapFunction",
            [("JDouble", [1.0, 2.0]), ("JLong", [5, 6])],
            lambda value, index: value + index,
            ("double[]", [6.0, 8.0]),
        ),
        (
            "BinaryMapFunction",
            [("JObject", ["a", None]), ("JLong", [5, 6])],
            lambda value, index: f"{value}{type(index).__name__}{index}",
            (OBJECTS, ["aint5", "Noneint6"]),
        ),
    ],
)
def test_functions_of_values_and_pairs_answer_a_run_in_one_call(from_java, factory, given, function, answer):
    call = from_java(factory, function, f"core.functions.{factory}")
    found = call("evaluateAll", *(jpype.JArray(getattr(jpype, element))(run) for element, run in given))
    assert (type(found).__name__, [str(v) if isinstance(v, jpype.JString) else v for v in found]) == answer


def test_a_proxy_without_the_run_methods_is_asked_one_value_at_a_time(engine):
    functions = engine.core.functions
    keep = jpype.JProxy(functions.FilterFunction, dict={"evaluate": lambda value: value > 1})
    add = jpype.JProxy(functions.BinaryMapFunction, dict={"evaluate": lambda a, b: a + b})
    double = jpype.JProxy(functions.UnaryMapFunction, dict={"evaluate": lambda value: 2 * value})
    j_ts = kestrix.time_series([1.0, 2.0, 3.0])._j_ts

    def values_of(series):
        collected = series.materialize(False)
        return [collected.valueAt(i) for i in range(collected.size())]

    assert values_of(j_ts.filter(keep)) == [2, 3]
    assert values_of(j_ts.innerJoin(j_ts, add)) == [2, 4, 6]
    assert values_of(j_ts.mapWithIndex(add)) == [1, 3, 5]
    assert values_of(j_ts.map(double)) == [2, 4, 6]


@pytest.mark.parametrize(
    "operate, expected",
    [
        (lambda series: series.map(lambda value: value), [None, 7, None, None]),
        (lambda series: series.filter(lambda value: True), [None, 7, None, None]),
        # Each pair converts its left and then its right; a run of positions shows only its first.
        (lambda series: series.map_with_index(lambda value, index: value), [None, None, 7, None, None]),
        (lambda series: series.inner_join(series, lambda a, b: b), [None, None, 7, 7, *[None] * 4]),
    ],
    ids=["map", "filter", "map_with_index", "inner_join"],
)
def test_the_kind_is_looked_for_only_when_the_class_changes(bridge, monkeypatch, operate, expected):
    codes, convert = [], bridge.cast_to_py_if_necessary
    series = operate(kestrix.time_series(["a", "b", 1.0, 2.0, "c"]))
    monkeypatch.setattr(
        bridge, "cast_to_py_if_necessary", lambda v, code: codes.append(code) or convert(v, code)
    )
    assert [observation.value for observation in series.collect()] == ["a", "b", 1.0, 2.0, "c"]
    # A value of code 0 is left as it is, so the second number needs no conversion at all.
    assert codes == expected


def test_only_none_is_an_empty_optional(from_java):
    interface = "core.functions.UnaryMapFunction"
    plain = from_java("UnaryMapFunctionResultingInOptional", lambda value: value, interface)
    assert [plain("evaluate", value).isPresent() for value in (None, 0, "")] == [False, True, True]

    paired = from_java(
        "UnaryMapFunctionTupleResultingInOptional", lambda key: key and (key, [1], 2), interface
    )
    assert paired("evaluate", None).isEmpty()
    pair = paired("evaluate", "key").get()
    assert (pair.left(), list(pair.right())) == ("key", [1])


def test_an_interpolator_sees_one_observation_on_each_side(from_java):
    call = from_java(
        "Interpolator",
        lambda h, f, tick: str([values_of(h), values_of(f), tick]),
        "core.functions.Interpolator",
    )
    assert call("interpolate", collection(1), collection(2), 7) == "[[1], [2], 7]"
    assert (call("getHistorySize"), call("getFutureSize")) == (1, 1)


def test_distances_and_matchers_receive_engine_objects(from_java):
    package = "transforms.reducers.distance"
    distance = from_java(
        "IObjectDistanceCalculator",
        lambda a, b: a.getValue() - b.getValue(),
        f"{package}.dtw.algorithm.IObjectDistanceCalculator",
    )
    assert distance("distance", *collection(5.0, 1.5)) == 3.5

    matcher = from_java("IMatcher", operator.lt, f"{package}.dl.algorithm.IMatcher")
    assert matcher("match", 1, 2) and not matcher("match", 2, 1)
    assert {matcher(f"get{edit}Cost", None) for edit in ("Insert", "Delete", "Substitute", "Transpose")} == {
        1.0
    }


def test_distances_and_matchers_answer_a_row_in_one_call(from_java, engine):
    package = "transforms.reducers.distance"
    distance = from_java(
        "IObjectDistanceCalculator",
        lambda a, b: a.getValue() - b.getValue(),
        f"{package}.dtw.algorithm.IObjectDistanceCalculator",
    )
    first, *others = collection(5.0, 1.5, 2.0)
    found = distance("distanceAll", first, jpype.JArray(engine.core.observation.Observation)(others))
    assert (type(found).__name__, list(found)) == ("double[]", [3.5, 3.0])

    answers = [(operator.lt, ("boolean[]", [0, 1])), (lambda a, b: a < b or "", (OBJECTS, ["", 1]))]
    for function, answer in answers:
        matcher = from_java("IMatcher", function, f"{package}.dl.algorithm.IMatcher")
        found = matcher("matchAll", 2, jpype.JArray(jpype.JObject)([1, 3]))
        found_values = [str(v) if isinstance(v, jpype.JString) else v for v in found]
        assert (type(found).__name__, found_values) == answer


@pytest.mark.parametrize(("arity", "count"), [("Unary", 1), ("Binary", 2)])
def test_a_transform_receives_its_series_wrapped_and_in_order(from_java, arity, count):
    def evaluate(*arguments):
        assert [type(series) for series in arguments[:count]] == [Quillon] * count
        assert arguments[count:] == (3, 4, True)
        return arguments[count - 1].collect()

    call = from_java(
        f"JavaToPython{arity}TransformFunction",
        SimpleNamespace(evaluate=evaluate),
        f"core.transform.python.Python{arity}TransformFunction",
    )
    series = [kestrix.time_series([position])._j_ts for position in range(count)]
    assert call("call", *series, 3, 4, True).valueAt(0) == count - 1


class Squares(Lomrey):
    closed = False

    def read(self, start, end, inclusive):
        return (kestrix.observation(tick, tick * tick) for tick in range(start, end + 1))

    def close(self):
        self.closed = True
        return "ignored"

    def start(self):
        return 0

    def end(self):
        return 99


@pytest.mark.parametrize(
    ("factory", "answer"), [("JavaLomrey", "java.util.List"), ("Lomrey", "java.util.Iterator")]
)
def test_both_ranged_readers_serve_the_engine(from_java, tsc, engine, factory, answer):
    reader = Squares()
    call = from_java(factory, reader, "core.io.Lomrey")
    assert isinstance(call("read", 2, 3, False), jpype.JClass(answer))
    assert (call("start"), call("end"), call("close"), reader.closed) == (0, 99, None, True)

    adapter = getattr(tsc.java_bridge.java_implementations, factory)(reader)
    assert values_of(Quillon(tsc, engine.core.series.Quillon.read(adapter, None))[2:3]) == [4, 9]


class Lines(Drawvane):
    def __init__(self, *batches):
        super().__init__()
        self.batches = list(batches)

    def poll(self):
        return self.batches.pop(0)

    def parse(self, message):
        if type(message) is str and "," in message:
            return Observation(self._tsc, *map(int, message.split(",")))


@pytest.mark.parametrize(
    ("factory", "interface"),
    [
        ("JavaDrawvane", "StreamLomrey"),
        ("JavaPushStreamLomrey", "StreamLomrey"),
        ("JavaPullStreamMultiLomrey", "StreamMultiLomrey"),
        ("JavaPushStreamMultiLomrey", "StreamMultiLomrey"),
    ],
)
def test_the_engine_pulls_from_a_stream(from_java, factory, interface):
    call = from_java(factory, Lines(("1,10", "noise", None, "2,20"), []), f"streaming.io.{interface}")
    assert [(o.getTimeTick(), o.getValue()) for o in call("read")] == [(1, 10), (2, 20)]
    assert call("read").isEmpty() and call("parse", "noise").isEmpty()
    assert call("parse", "3,30").get().getValue() == 30
    assert not call("isFinite") and not call("isFinished")


def test_a_supplier_hands_over_a_list(from_java):
    call = from_java("IteratorMessageSupplier", lambda: ("a", "b", "c"), "java.util.function.Supplier")
    assert list(call("get")) == ["a", "b", "c"]


@pytest.mark.parametrize(
    ("cls", "abstract"), [(Lomrey, {"read", "close", "start", "end"}), (Drawvane, {"parse", "poll"})]
)
def test_a_reader_must_define_every_abstract_method(cls, abstract):
    assert cls.__abstractmethods__ == abstract
    with pytest.raises(TypeError, match="abstract"):
        cls()


def test_sinks_receive_bound_series(from_java, bridge):
    received = []
    sink = SimpleNamespace(dump=lambda observations: received.append(observations) or "ignored")
    from_java("JavaDataSink", sink, "streaming.functions.DataSink")("dump", collection(1, 2))
    by_key = bridge.convert_to_java_map({"k": collection(3)})
    from_java("JavaMultiDataSink", sink, "streaming.functions.MultiDataSink")("dump", by_key)
    assert values_of(received[0]) == [1, 2]
    assert type(received[1]) is dict and values_of(received[1]["k"]) == [3]


def test_writers_receive_series_encoders_and_options(from_java, bridge):
    received = []
    writer = SimpleNamespace(write=lambda *arguments: received.append(arguments))
    upper, lower = (bridge.java_implementations.UnaryMapFunction(f) for f in (str.upper, str.lower))
    options = bridge.convert_to_java_map({"level": 9})
    by_key = bridge.convert_to_java_map({"k": collection(3)})
    from_java("JavaQuillonWriteFormat", writer, "core.io.QuillonWriteFormat")(
        "write", collection(1), upper, options
    )
    multi = from_java("JavaMultiQuillonWriteFormat", writer, "core.io.MultiQuillonWriteFormat")
    multi("write", by_key, lower, upper, options)

    (one, encode, one_options), (many, encode_key, encode_value, many_options) = received
    assert (values_of(one), values_of(many["k"])) == ([1], [3])
    assert repr([encode("aB"), encode_key("aB"), encode_value("aB")]) == "['AB', 'ab', 'AB']"
    assert one_options == many_options == {"level": 9}


def test_factory_calls_share_one_class_yet_give_independent_adapters(bridge):
    # A class a call would never be freed on JPype before 1.8.
    factories = bridge.java_implementations
    first, second = (factories.UnaryMapFunction(str) for _ in range(2))
    assert type(first) is type(second) and first is not second
    assert type(factories.FilterFunction(abs)) is not type(first)
    assert (
        first.evaluate.__qualname__
        == "JPypeJavaImplementations.UnaryMapFunction.<locals>.UnaryMapFunction.evaluate"
    )
    first.evaluate(bridge.cast_to_j_if_necessary("text"))
    second.evaluate(2.5)
    assert (first._obj_type, second._obj_type) == (7, 0)


# The holder's factories in their order: parameter, interface, and what the adapter keeps of the bridge and
# of its argument.
FACTORIES = """
    JavaLomrey py_reader_in core.io.Lomrey _java_bridge _py_reader
    JavaToPythonUnaryTransformFunction py_func_in core.transform.python.PythonUnaryTransformFunction _java_bridge _py_func
    JavaToPythonBinaryTransformFunction py_func_in core.transform.python.PythonBinaryTransformFunction _java_bridge _py_func
    Interpolator interpolator_f_in core.functions.Interpolator _java_bridge _interpolator_f
    FilterFunction f_in core.functions.FilterFunction _java_bridge _f
    UnaryMapFunction f_in core.functions.UnaryMapFunction _java_bridge _f
    BinaryMapFunction f_in core.functions.BinaryMapFunction _java_bridge _f
    NaryMapFunction f_in core.functions.NaryMapFunction _java_bridge _f
    IObjectDistanceCalculator func_in transforms.reducers.distance.dtw.algorithm.IObjectDistanceCalculator _func
    IMatcher func_in transforms.reducers.distance.dl.algorithm.IMatcher _func
    JavaDataSink python_data_sink_in streaming.functions.DataSink _java_bridge _python_data_sink
    JavaMultiDataSink python_multi_data_sink_in streaming.functions.MultiDataSink _java_bridge _python_multi_data_sink
    JavaQuillonWriteFormat python_time_series_writer_in core.io.QuillonWriteFormat _java_bridge _python_time_series_writer
    JavaMultiQuillonWriteFormat python_multi_time_series_writer_in core.io.MultiQuillonWriteFormat _java_bridge _python_time_series_writer
    Lomrey py_reader_in core.io.Lomrey _java_bridge _py_reader
    UnaryMapFunctionTupleResultingInOptional func_in core.functions.UnaryMapFunction _java_bridge _func
    UnaryMapFunctionResultingInOptional func_in core.functions.UnaryMapFunction _java_bridge _func
    IteratorMessageSupplier py_supplier_in java.util.function.Supplier _java_bridge _py_supplier
    JavaPullStreamMultiLomrey py_reader_in streaming.io.StreamMultiLomrey _py_reader
    JavaPushStreamMultiLomrey py_reader_in streaming.io.StreamMultiLomrey _py_reader
    JavaDrawvane py_reader_in streaming.io.StreamLomrey _py_reader
    JavaPushStreamLomrey py_reader_in streaming.io.StreamLomrey _py_reader
"""  # noqa: E501


def test_the_holder_has_twenty_two_factories_over_seventeen_interfaces(bridge):
    holder, wrapped = bridge.java_implementations, object()
    rows = [line.split() for line in FACTORIES.strip().splitlines()]
    assert [name for name in vars(type(holder)) if name[0].isupper()] == [row[0] for row in rows]
    for name, parameter, interface, *kept in rows:
        factory = getattr(holder, name)
        assert list(inspect.signature(factory).parameters) == [parameter]
        adapter = factory(wrapped)
        java_name = (
            interface if interface.startswith("java.") else f"com.zandor.research.time_series.{interface}"
        )
        implemented = jpype.JObject(adapter).getClass().getInterfaces()
        assert [str(cls.getName()) for cls in implemented] == [java_name]
        assert [key for key in vars(adapter) if key in kept] == kept
        assert ("_java_bridge" in vars(adapter)) == (len(kept) == 2)
        assert (getattr(adapter, kept[0]), getattr(adapter, kept[-1])) == (
            (bridge, wrapped) if len(kept) == 2 else (wrapped, wrapped)
        )
    assert len({row[2] for row in rows}) == 17
