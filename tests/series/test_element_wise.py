import numpy as np
import pytest
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_series import pairs, series_of, values
from velbrin.deps.kestrix import observation, time_series
from velbrin.deps.kestrix.functions import expressions

SAMPLE = [(10, 1.0), (20, 2.0), (30, 3.0)]


def is_two():
    return expressions.eq(expressions.id(), 2)


@pytest.mark.parametrize(
    "operate, expected",
    [
        (lambda s: s.map(lambda v: [v, str(v)]), [(10, [1, "1.0"]), (20, [2, "2.0"]), (30, [3, "3.0"])]),
        (lambda s: s.map(is_two()), [(10, False), (20, True), (30, False)]),
        (lambda s: s.map_with_index(lambda v, i: (v, i)), [(10, (1, 0)), (20, (2, 1)), (30, (3, 2))]),
        (lambda s: s.map_with_index(expressions.id()), SAMPLE),
        (
            lambda s: s.map_observation(lambda o: observation(-o.time_tick, o.value + 1)),
            [(-30, 4), (-20, 3), (-10, 2)],
        ),
        (lambda s: s.flatmap(lambda v: list(range(int(v) - 1))), [(20, 0), (30, 0), (30, 1)]),
        (lambda s: s.filter(lambda v: np.float64(v) > 2), [(30, 3)]),
        (lambda s: s.filter(lambda v: v % 2 or None), [(10, 1), (30, 3)]),
        (lambda s: s.filter(is_two()), [(20, 2)]),
        (lambda s: s.lag(2), [(12, 1), (22, 2), (32, 3)]),
        (lambda s: s.shift(2, -1.0), [(10, -1), (20, -1), (30, 1)]),
        (lambda s: s.shift(-1), [(10, 2), (20, 3), (30, None)]),
        (lambda s: s + series_of([(5, "a"), (20, "b")]), [(5, "a"), (10, 1), (20, 2), (20, "b"), (30, 3)]),
        (lambda s: s.uncache(), SAMPLE),
    ],
)
def test_an_operation_gives_a_new_series_and_leaves_its_source(operate, expected):
    source = series_of(SAMPLE)
    assert pairs(operate(source)) == expected
    assert pairs(source) == SAMPLE


def test_values_of_mixed_kinds_each_reach_the_function_as_their_own():
    mixed = ["a", None, 5, (1, 2), "b", 2.5]
    assert values(time_series(mixed).map(lambda value: value)) == mixed


def test_results_of_every_kind_come_back_as_the_function_gave_them():
    # Runs of float results first, then a kind that changes at every value.
    given = [
        2.5,
        2**53 + 1,
        -(2**63),
        True,
        None,
        "text",
        [1, "a"],
        (1, 2.0),
        {"k": 1.5},
        observation(5, "x"),
        np.float64(0.25),
        np.int64(2**62),
        np.bool_(False),
    ]
    expected = [*given[:10], 0.25, 2**62, False]

    def function(value):
        return value / 2 if value < 3000 else given[int(value) % len(given)]

    mapped = values(time_series(np.arange(4000.0)).map(function))
    wanted = [tick / 2 if tick < 3000 else expected[tick % len(given)] for tick in range(4000)]
    assert [(type(value), value) for value in mapped] == [(type(value), value) for value in wanted]


@pytest.mark.parametrize(
    "operate, reason",
    [
        (lambda s: s.flatmap(lambda value: value), "must return a list"),
        (lambda s: s.map_observation(lambda o: o.value), "must give observations"),
        (lambda s: s.map_observation(5), "not callable"),
        (lambda s: s.map(lambda value: object()), "type"),
    ],
)
def test_a_result_that_the_engine_cannot_use_fails_when_values_are_asked_for(operate, reason):
    series = operate(series_of(SAMPLE))
    with pytest.raises(TSErrorWithMessage) as caught:
        series.collect()
    assert reason in str(caught.value.__context__)


@pytest.mark.parametrize("name", ["map", "map_with_index", "filter", "transform", "to_segments", "fillna"])
def test_what_is_no_function_is_refused_at_once(name):
    operate = getattr(series_of(SAMPLE), name)
    with pytest.raises(TypeError):
        operate(5)
    with pytest.raises(Exception, match="must not be None|Ambiguous"):
        operate(None)


def test_results_are_plain_series_even_of_a_subclass(tsc):
    class Mine(Quillon):
        pass

    assert type(Mine(tsc, series_of(SAMPLE)._j_ts).lag(1)) is Quillon
