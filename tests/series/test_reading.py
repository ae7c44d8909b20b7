"""Reading a computed collection by iteration, position and slice, many observations to one engine call."""

from concurrent.futures import ThreadPoolExecutor

import jpype
import pytest

from sample_models import trained
from sample_series import HIGHEST, LOWEST, pairs
from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters, time_series
from velbrin.deps.kestrix.data_structures import Observation
from velbrin.deps.kestrix.data_structures.cross_language.values import read_value, to_observation
from velbrin.deps.kestrix.data_structures.observations.BoundQuillon import BLOCK

NAN = float("nan")


def one_by_one(tsc, collection):
    """The observations as a reader that asks the engine for each tick and value would build them."""
    j_observations = collection._j_observations
    positions = range(len(collection))
    return [to_observation(tsc, j_observations.tickAt(i), j_observations.valueAt(i)) for i in positions]


def described(observation):
    """All that a user can see of an observation; repr tells 1 from 1.0 and True, and NaN from None."""
    return (
        type(observation),
        type(observation.time_tick),
        observation.time_tick,
        type(observation.value),
        repr(observation.value),
        str(observation),
    )


def assert_same(found, expected, tsc):
    assert list(map(described, found)) == list(map(described, expected))
    for mine, theirs in zip(found, expected):
        assert mine._j_observation.equals(theirs._j_observation)
        # The peer takes part in the engine like that of an observation a user builds.
        assert tsc.java_bridge.cast_to_j_if_necessary(mine).equals(theirs._j_observation)


def segments():
    return time_series([1.0, 2.0, 3.0, 4.0]).segment(2).collect()


def predictions():
    values = [float(i % 5) for i in range(12)]
    return time_series(values).forecast(3, forecasters.auto(3), confidence=0.9)


@pytest.mark.parametrize(
    "collection",
    [
        lambda: time_series([0.5, NAN, -0.0, float("inf")], [LOWEST, -1, 0, HIGHEST]).collect(),
        lambda: time_series([LOWEST, 2**53 + 1, HIGHEST]).collect(),
        lambda: time_series([True, False]).collect(),
        lambda: time_series(["a\0é😀", "", "b"]).collect(),
        lambda: time_series([None, None]).collect(),
        lambda: time_series([1, 1.5, True, None, "a"], [3, 3, 3, 4, 9]).collect(),
        lambda: time_series([[1, [False]], {"k": (1, "a")}, (1, 2, 3), ([1.0], {2: None}), []]).collect(),
        lambda: time_series([kestrix.observation(7, 2.5)]).collect(),
        segments,
        predictions,
        lambda: time_series([]).collect(),
    ],
    ids="floats ints bools texts nones mixed containers observation segments predictions empty".split(),
)
def test_observations_read_in_blocks_equal_those_read_one_by_one(tsc, collection):
    collection = collection()
    expected = one_by_one(tsc, collection)
    assert_same(list(collection), expected, tsc)
    assert_same(collection[::-1], expected[::-1], tsc)
    assert_same([collection[i] for i in range(-len(collection), len(collection))], expected + expected, tsc)


def test_the_values_inside_wrappers_come_back_in_their_wrappers():
    found = segments()
    assert [(each.start, each.end, pairs(each)) for each in (o.value for o in found)] == [
        (0, 1, [(0, 1.0), (1, 2.0)]),
        (1, 2, [(1, 2.0), (2, 3.0)]),
        (2, 3, [(2, 3.0), (3, 4.0)]),
    ]
    model = trained([float(i % 5) for i in range(12)])
    assert [o.value.value for o in predictions()] == [model.forecast_at(tick) for tick in (12, 13, 14)]


def test_read_observations_go_back_to_the_engine_as_they_came(tsc):
    collection = time_series([1, 2.5, None, "a", [1, (2, 3)], {"k": 1.0}, True], range(10, 17)).collect()
    rebuilt = tsc.java_bridge.builder().add_all(list(collection)).result()
    assert rebuilt._j_observations.toString() == collection._j_observations.toString()
    assert all(rebuilt._j_observations.get(i).equals(o._j_observation) for i, o in enumerate(collection))
    mapped = time_series([0.5, "b"]).map_observation(lambda o: o).collect()
    assert pairs(mapped) == [(0, 0.5), (1, "b")]


def test_an_observation_that_a_user_builds_is_still_checked():
    with pytest.raises(TypeError, match="Not supportted type for `value`") as caught:
        Observation(kestrix.observation(1, 1)._tsc, "not a tick", 1.0)
    assert caught.value.__cause__ is None and caught.value.__suppress_context__


# Over three blocks, with a change of kind inside the last, so that blocks and their kinds must line up.
SIZE = 2 * BLOCK + 5
VALUES = [i / 4 for i in range(2 * BLOCK)] + [7, None, "x", True, 0.5]


@pytest.fixture(scope="module")
def long_collection():
    return time_series(VALUES, range(0, 3 * SIZE, 3)).collect()


@pytest.mark.parametrize(
    "index",
    [
        slice(None),
        slice(None, None, -1),
        slice(BLOCK - 1, BLOCK + 2),
        slice(5, -5, 3),
        slice(-3, None),
        slice(None, None, BLOCK + 1),
        slice(None, None, -BLOCK),
        slice(SIZE - 1, 0, -700),
        slice(10, 2),
        slice(-SIZE * 2, SIZE * 2, 2 * BLOCK),
    ],
)
def test_a_slice_takes_the_positions_that_a_list_would(long_collection, index):
    expected = list(zip(range(0, 3 * SIZE, 3), VALUES))
    assert pairs(long_collection[index]) == expected[index]


def test_iteration_and_positions_reach_across_blocks(long_collection):
    expected = list(zip(range(0, 3 * SIZE, 3), VALUES))
    assert pairs(long_collection) == expected
    for position in (0, BLOCK - 1, BLOCK, -1, -6, -SIZE):
        assert pairs([long_collection[position]]) == [expected[position]]
    assert [type(o.value) for o in long_collection[-5:]] == [int, type(None), str, bool, float]
    for position in (SIZE, -SIZE - 1):
        with pytest.raises(IndexError):
            long_collection[position]


def test_a_loop_over_positions_reads_what_iteration_reads(long_collection):
    expected = list(zip(range(0, 3 * SIZE, 3), VALUES))
    assert pairs([long_collection[i] for i in range(SIZE)]) == expected
    assert pairs([long_collection[i] for i in reversed(range(SIZE))]) == expected[::-1]
    assert pairs([long_collection[i] for i in [5, BLOCK + 7, 6, 4, -1, 0]]) == [
        expected[i] for i in [5, BLOCK + 7, 6, 4, -1, 0]
    ]


def test_each_reading_gets_values_of_its_own():
    collection = time_series([[1], {"k": [2]}, 0.5]).collect()
    for position in (0, 1, 0, 1):
        found = collection[position].value
        assert found in ([1], {"k": [2]})
        (found.append if isinstance(found, list) else found["k"].append)(9)
    assert [o.value for o in collection] == [[1], {"k": [2]}, 0.5]
    assert [collection[i].value for i in range(3)] == [[1], {"k": [2]}, 0.5]


def test_threads_may_read_one_collection_at_once(long_collection):
    expected = list(zip(range(0, 3 * SIZE, 3), VALUES))
    with ThreadPoolExecutor(4) as pool:
        readings = list(pool.map(lambda step: pairs(long_collection[::step]), [1, -1, 1, 2, -3, 1, 1, 5]))
    assert readings == [expected[::step] for step in [1, -1, 1, 2, -3, 1, 1, 5]]


# Texts that the engine made: Java's can hold half of a surrogate pair, which Python text never does.
def java_text(*units):
    text = jpype.JClass("java.lang.StringBuilder")()
    for unit in units:
        text.appendCodePoint(unit)
    return text.toString()


def high():
    return java_text(0xD83D)


def low():
    return java_text(0xDE00)


def built_by_engine(tsc, values):
    builder = tsc.java_bridge.builder()
    for tick, value in enumerate(values):
        builder.add((tick * 10, value))
    return builder.result()


def alone(tsc, collection, position):
    """What reading one position by itself gives: its tick and value, or the type and text of its error."""
    j_value = collection._j_observations.valueAt(position)
    try:
        return position * 10, read_value(tsc, j_value)
    except Exception as error:
        return type(error), str(error)


def at(collection, position):
    """What indexing gives: the tick and value, or the type and text of the error."""
    try:
        observation = collection[position]
    except Exception as error:
        return type(error), str(error)
    return observation.time_tick, observation.value


def iterated(observations):
    """The outcomes of an iteration: each observation, then the error that ended it, if any."""
    found, iterator = [], iter(observations)
    while True:
        try:
            observation = next(iterator)
        except StopIteration:
            return found
        except Exception as error:
            return [*found, (type(error), str(error))]
        found.append((observation.time_tick, observation.value))


def sliced(collection, index):
    """What a slice gives: a list of ticks and values, or the one error that it raised."""
    try:
        return pairs(collection[index])
    except Exception as error:
        return [(type(error), str(error))]


def holds_engine_value(collection, position):
    """Whether the engine observation built late for a read observation holds the engine's own value."""
    peer = collection[position]._j_observation
    j_observations = collection._j_observations
    tick, value = j_observations.tickAt(position), j_observations.valueAt(position)
    return peer.getTimeTick() == tick and jpype.java.util.Objects.equals(peer.getValue(), value)


def failed(outcome):
    return isinstance(outcome[0], type)


def up_to_error(outcomes):
    end = next((i + 1 for i, each in enumerate(outcomes) if failed(each)), len(outcomes))
    return outcomes[:end]


def as_list(outcomes):
    return next(([each] for each in outcomes if failed(each)), outcomes)


@pytest.mark.parametrize(
    "values, readable",
    [
        (lambda: [high(), low(), "abc", "def"], {2: "abc", 3: "def"}),
        (lambda: ["abc", "def", java_text(0xDC00), "ghi"], {0: "abc", 1: "def", 3: "ghi"}),
        (
            lambda: [java_text(0x61, 0xD83D), java_text(0xDE00, 0x62), "😀", java_text(0xD83D, 0xDE00)],
            {2: "😀", 3: "😀"},
        ),
        (lambda: [java_text(0xDE00, 0xD83D), "abc", java_text(0xDBFF, 0xDBFF)], {1: "abc"}),
        (
            lambda: [1.5, high(), 2, "a😀", None, low(), True, "é\0", jpype.java.util.List.of(low()), 2.5],
            {0: 1.5, 2: 2, 3: "a😀", 4: None, 6: True, 7: "é\0", 9: 2.5},
        ),
    ],
    ids=[
        "a pair split in two",
        "a lone low half",
        "halves inside texts",
        "halves out of order",
        "among numbers",
    ],
)
def test_each_text_made_by_the_engine_reads_in_a_block_as_it_reads_alone(tsc, values, readable):
    collection = built_by_engine(tsc, values())
    size = len(collection)
    expected = [alone(tsc, collection, i) for i in range(size)]
    assert {i: expected[i][1] for i in readable} == readable
    assert not any(failed(expected[i]) for i in readable)
    assert [at(collection, i) for i in range(size)] == expected
    assert [at(collection, i) for i in reversed(range(size))] == expected[::-1]
    assert iterated(collection) == up_to_error(expected)
    for index in (slice(None), slice(None, None, -1), slice(1, None, 2)):
        assert sliced(collection, index) == as_list(expected[index])
    for start in readable:
        stop = next((i for i in range(start, size) if i not in readable), size)
        assert pairs(collection[start:stop]) == expected[start:stop]
    for position in range(size):
        assert sliced(collection, slice(position, position + 1)) == [expected[position]]
        if not failed(expected[position]):
            assert holds_engine_value(collection, position)


def test_texts_on_both_sides_of_a_block_edge_keep_their_positions(tsc):
    edge = BLOCK
    values = [float(i) for i in range(2 * BLOCK + 3)]
    values[edge - 2 : edge + 2] = ["abc", high(), low(), "def"]
    values[-3:] = [java_text(0xDC00), "😀", "ghi"]
    collection = built_by_engine(tsc, values)
    expected = [alone(tsc, collection, i) for i in range(len(values))]
    assert [expected[i][1] for i in (edge - 2, edge + 1, -2, -1)] == ["abc", "def", "😀", "ghi"]
    assert [at(collection, i) for i in range(len(values))] == expected
    assert [at(collection, i) for i in reversed(range(len(values)))] == expected[::-1]
    assert iterated(collection) == up_to_error(expected)
    reaches = slice(edge + 1, -3), slice(None, edge - 1), slice(edge - 2, None, 3), slice(None, None, -1)
    for index in reaches:
        assert sliced(collection, index) == as_list(expected[index])
    assert all(holds_engine_value(collection, i) for i in (edge - 2, edge + 1, len(values) - 1))


def test_a_function_is_never_handed_a_text_that_python_cannot_hold(tsc):
    text, given = java_text(0xDE00, 0xD83D), []
    series = time_series(["a", "x", "c"]).map(lambda value: text if value == "x" else value)
    with pytest.raises(UnicodeDecodeError) as caught:
        series.map(lambda value: given.append(value) or value).count()
    assert caught.value.encoding == "utf-16-le" and given == ["a"]
