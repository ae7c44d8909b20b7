"""Observations, their builder, and the package's errors."""

import datetime
import inspect
import pickle
from types import SimpleNamespace

import pytest
from velbrin.deps.kestrix.exceptions import TSError, TSErrorWithMessage

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures import Observation


def pairs(observations):
    return [(observation.time_tick, observation.value) for observation in observations]


def test_an_observation_keeps_its_value_and_the_engine_a_copy(tsc):
    value = [1, "a"]
    observation = Observation(tsc, value=value, time_tick=1)
    value.append(2)
    assert observation.value is value
    assert str(observation) == repr(observation) == "TimeStamp: 1     Value: [1, a]"
    assert pairs([Observation(tsc), observation(5, 2.0)]) == [(-1, None), (5, 2.0)]
    assert str(inspect.signature(Observation)) == "(tsc, time_tick=-1, value=None)"
    with pytest.raises(AttributeError):
        observation.value = 0


def test_observations_match_by_equality_and_are_not_hashable():
    observation = kestrix.observation(1000, [1.5])
    assert (
        observation == kestrix.observation(int("1000"), [1.5]) == SimpleNamespace(time_tick=1000, value=[1.5])
    )
    for other in (kestrix.observation(1001, [1.5]), kestrix.observation(1000, [2.5]), None, 3):
        assert observation != other
    assert observation.__eq__(None) is NotImplemented
    with pytest.raises(TypeError):
        hash(observation)


@pytest.mark.parametrize(("tick", "value"), [(1, object()), (1.5, 1), ("1", 1), (2**63, 1)])
def test_what_the_engine_refuses_is_a_type_error(tick, value):
    with pytest.raises(TypeError, match="Not supportted type for `value`") as raised:
        kestrix.observation(tick, value)
    assert raised.value.__suppress_context__ and raised.value.__cause__ is None


def test_a_builder_collects_observations_and_pairs(bridge):
    builder = bridge.builder()
    assert builder.add_all([]) is builder and builder.is_empty()
    builder.add((1, "a", "ignored")).add(kestrix.observation(2, 2.0))
    first = builder.result()
    builder.add_all([(3, [3]), [4, None]]).add_all([kestrix.observation(5, 5), (6, 6)])
    assert len(builder) == 6 and bridge.builder().is_empty()
    assert pairs(builder.result())[2:] == [(3, [3]), (4, None), (5, 5), (6, 6)]
    assert builder.clear().is_empty()
    assert pairs(first) == [(1, "a"), (2, 2.0)]


def test_a_builder_keeps_what_was_added_before_a_failure(bridge):
    builder = bridge.builder()
    with pytest.raises(AttributeError):
        builder.add([5, 1.5])
    with pytest.raises(TypeError):
        builder.add_all([(1, 2.0), 7])
    assert pairs(builder.result()) == [(1, 2.0)]


@pytest.mark.parametrize(
    ("options", "shown"),
    [
        ({"granularity": datetime.timedelta(days=1)}, "1970-01-03T00:00Z"),
        ({"start_time": datetime.datetime(2020, 5, 6)}, "2020-05-06T00:00:00.002Z"),
    ],
)
def test_a_builder_completes_its_time_reference_system(bridge, options, shown):
    assert shown in str(bridge.builder().add((2, 1.0)).result(**options))


def test_an_error_shows_its_message_and_keeps_the_original():
    original = KeyError("why")
    error = TSErrorWithMessage("failed", original_exception=original)
    assert (str(error), error.args, error.original_exception) == ("failed", ("failed: 'why'",), original)
    assert isinstance(error, TSError) and issubclass(TSError, Exception)
    assert str(pickle.loads(pickle.dumps(error))) == "failed"
    assert (TSErrorWithMessage().args, TSErrorWithMessage().original_exception) == (("",), None)
