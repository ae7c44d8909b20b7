import jpype
import pytest

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures import Observation, Prediction
from velbrin.deps.kestrix.data_structures.observations.BoundQuillon import BoundQuillon
from velbrin.deps.kestrix.data_structures.observations.Segment import Segment


def test_each_kind_of_engine_value_has_its_type_code_and_finds_its_way_back(bridge, engine):
    series = kestrix.time_series([1.0, 2.0], ticks=[5, 6])
    kinds = [
        (series.segment(2).collect().first().value._j_segment, 2, Segment),
        (series.collect()._j_observations, 3, BoundQuillon),
        (engine.core.observation.Observation(1, 2.0), 4, Observation),
        (engine.core.utils.Pair(1, "a"), 5, tuple),
        (engine.core.utils.Prediction(1.0, 0.0, 2.0, 0.5), 6, Prediction),
        (jpype.JString("text"), 7, str),
    ]
    for peer, code, cls in kinds:
        for given_code in (None, code, float(code)):
            value, found = bridge.cast_to_py_if_necessary(peer, given_code)
            assert (type(value), repr(found)) == (cls, str(code))
            assert str(bridge.cast_to_j_if_necessary(value)) == str(peer)
        assert bridge.cast_to_py_if_necessary(peer, 0)[0] is peer
        assert [bridge.cast_to_py_if_necessary(peer, unknown) for unknown in (1, 8, "x")] == [None] * 3

    for other in (5, 2.5, True, None, b"x", series._j_ts):
        assert bridge.cast_to_py_if_necessary(other) == (other, 0)
        assert bridge.cast_to_j_if_necessary(other) is other


def test_containers_convert_recursively_except_inside_tuples(bridge, engine):
    nested = bridge.cast_to_j_if_necessary([[1, 2], {"k": ["v"]}, (3, 4, "dropped")])
    assert [type(item) for item in nested] == [
        jpype.JClass("java.util.ArrayList"),
        jpype.JClass("java.util.HashMap"),
        engine.core.utils.Pair,
    ]
    assert (list(nested[0]), list(nested[1]["k"]), nested[2].right()) == ([1, 2], ["v"], 4)
    assert bridge.convert_to_java_set([1, 1, "1"]).size() == 2


def test_what_cannot_be_converted_raises(bridge):
    endless = []
    endless.append(endless)
    for value, error in [
        ((1,), IndexError),
        ((1, [2]), TypeError),
        ([object()], TypeError),
        (endless, RecursionError),
    ]:
        with pytest.raises(error):
            bridge.cast_to_j_if_necessary(value)
    with pytest.raises(TypeError):
        bridge.convert_to_java_list(iter([1]))


@pytest.mark.parametrize(
    ("values", "element"),
    [
        ([1, 2], "int"),
        ([1.5], "double"),
        ([True], "boolean"),
        (["a"], "java.lang.String"),
        ([None], "java.lang.Object"),
    ],
)
def test_the_python_type_chooses_the_array(bridge, values, element):
    array = bridge.convert_to_primitive_java_array(values, type(values[0]))
    assert (array.getClass().getComponentType().getName(), list(array)) == (element, values)


def test_java_objects_are_recognised(bridge):
    items = bridge.convert_to_java_list([])
    assert bridge.is_java_obj(items) and not bridge.is_java_obj(3)
    assert bridge.is_instance_of_java_class(items, "java.util.ArrayList")
    assert not bridge.is_instance_of_java_class(items, "java.util.List")
