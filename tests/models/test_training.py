import decimal
import doctest
import enum
import fractions
from concurrent.futures import ThreadPoolExecutor

import jpype
import numpy as np
import pytest
from velbrin.deps.kestrix.data_structures.forecasting.Vantor import Vantor

from sample_models import engine, state, trained
from velbrin.deps.kestrix import forecasters


def statistics(model):
    return (
        model.is_initialized(),
        model.average_interval,
        model.error_horizon_length,
        model.initial_time_updated,
        model.last_time_updated,
    )


def test_the_example_in_the_help_holds():
    example = doctest.DocTestParser().get_doctest(Vantor.__doc__, {}, "Vantor", None, 0)
    failed, attempted = doctest.DocTestRunner().run(example)
    assert attempted and not failed


def test_a_model_is_ready_after_enough_data_and_until_it_is_reset():
    model = forecasters.auto(3)
    assert statistics(model) == (False, -1, 0, -1, -1)
    model.update_model(10, 1.0)
    assert statistics(model) == (False, -1, 0, -1, 10)
    model.update_model(12, 3)
    assert statistics(model) == (False, 2, 0, -1, 12)
    assert model.bounds_at(20, 0.9) == [-np.inf, np.inf]
    assert np.isnan(model.error_at(20))
    with pytest.raises(jpype.JException, match="needs 3 observations to forecast, and has seen 2"):
        model.forecast_at(20)

    model.update_model(15, np.float64(2))
    assert statistics(model) == (True, 2.5, 1, 10, 15)
    assert repr(model) == str(model) == str(model._j_fm)
    model.reset_model()
    assert state(model) == state(forecasters.auto(3))


@pytest.mark.parametrize(
    "ticks, values",
    [
        ([], []),
        ([-5, 0, 0, 2**62 + 1], [0.1 + 0.2, -1e-300, 1.5e22, 10**25]),
        ([False, True], [True, np.False_]),
        (list(np.arange(50)), list(np.random.default_rng(0).normal(size=50))),
        ([np.uint8(1), np.int32(2)], [np.float32(1.5), np.int64(-3)]),
        ([0, 1, 2, 3], list(np.array([0.1, 0.7, 1.3, 2.9], dtype=np.float32))),  # not their shortest decimals
    ],
)
def test_a_batch_trains_as_its_pairs_do_one_by_one(ticks, values):
    model = forecasters.auto(3)
    assert model.update_model(ticks, values) is None
    assert state(model) == state(trained(values, ticks))


class Tick(enum.IntEnum):
    SECOND = 2


class Reading(float):
    def __repr__(self):
        return f"Reading({float(self)})"


def stands_for(element):
    """The plain number that an element stands for: a NumPy bool stays a truth value."""
    if isinstance(element, np.ndarray):
        return stands_for(element[()])
    if isinstance(element, (bool, np.bool_)):
        return bool(element)
    return int(element) if isinstance(element, (int, np.integer)) else float(element)


# The kinds of element that an update alone takes as they are, and the NumPy scalars that it takes only as
# the plain numbers that they stand for. A narrow float's repr is the shortest text of its own width.
ELEMENTS = [
    np.float16(0.1),
    np.float32(0.1),
    np.float64(0.1),
    np.longdouble(0.1),
    np.int8(-5),
    np.uint32(2**32 - 1),
    np.int64(-(2**63)),
    np.uint64(2**63 + 5),
    np.True_,
    np.False_,
    True,
    Tick.SECOND,
    Reading(0.1),
    fractions.Fraction(1, 3),
    decimal.Decimal("0.1"),
    np.array(0.1, dtype=np.float32),
    np.array(7, dtype=np.uint16),
    np.array(True),
]


@pytest.mark.parametrize("element", ELEMENTS, ids=[f"{type(e).__name__}({e!r})" for e in ELEMENTS])
def test_a_batch_learns_the_numbers_that_its_elements_stand_for(element):
    alone = element if isinstance(element, (int, float)) else stands_for(element)
    batch, one_by_one = forecasters.auto(3), forecasters.auto(3)
    batch.update_model([0, 1, 2, 3], [1.5, element, -2.0, element])
    for tick, value in enumerate([1.5, alone, -2.0, alone]):
        one_by_one.update_model(tick, value)
    assert state(batch) == state(one_by_one)
    if isinstance(stands_for(element), int) and stands_for(element) < 2**63:
        batch, one_by_one = forecasters.auto(3), forecasters.auto(3)
        batch.update_model([element, element], [1.0, 2.0])
        for value in (1.0, 2.0):
            one_by_one.update_model(int(stands_for(element)), value)
        assert state(batch) == state(one_by_one)


def test_an_update_alone_takes_no_numpy_number_but_the_float64_that_is_a_float():
    model = forecasters.auto(3)
    for timestamp, value in [(1, np.float32(0.5)), (1, np.int64(1)), (np.int64(1), 1.0), (1, np.True_)]:
        with pytest.raises(TypeError, match="2 lists or an int and float"):
            model.update_model(timestamp, value)
    model.update_model(1, np.float64(0.5))
    assert state(model) == state(trained([0.5], [1]))


@pytest.mark.parametrize(
    "timestamp, value, complaint",
    [
        ([5, 6], [1.0], "2 timestamps but 1 values"),
        ([5, 7, 6], [1, 2, 3], "backwards: 6 comes after 7"),
        (1, 1.0, "backwards: 1 comes after 2"),
        (5, np.nan, "tick 5 is not finite"),
        ([5, 6], [1.0, np.float64("inf")], 'finite number, not "inf"'),
        ([5, 6], [1.0, 10**400], "tick 6 is not finite"),
        ([5, 6], [1.7e308, -1.7e308], "too large"),
        ([5, 6], [1.0, None], 'finite number, not "None"'),
        ([5], ["1.0"], "finite number"),
        ([5, 6], [[1.0, 2.0]], "finite number"),
        ([5, 6.5], [1.0, 2.0], 'integer timestamp, not "6.5"'),
        ([5, 6.0], [1.0, 2.0], 'integer timestamp, not "6.0"'),
        ([5, fractions.Fraction(6)], [1.0, 2.0], "integer timestamp"),
        ([5, decimal.Decimal(6)], [1.0, 2.0], "integer timestamp"),
        ([5, 6], [1.0, decimal.Decimal("NaN")], 'finite number, not "nan"'),
        ([2**63], [1.0], "64 bits"),
    ],
)
def test_a_refused_update_leaves_the_model_as_it_was(timestamp, value, complaint):
    model = trained([1, 4, 2])
    before = state(model)
    with pytest.raises(jpype.JException, match=complaint):
        model.update_model(timestamp, value)
    assert state(model) == before


@pytest.mark.parametrize("text", ["", "[", "1.0", "[1.0", "[1.0, ]", "[1f]", "[0x1p3]", "[np.float64(1.0]"])
def test_malformed_batch_text_is_refused(text):
    with pytest.raises(jpype.JException, match="expected a"):
        engine().transforms.forecastors.PythonConnector.bulkTrain(trained([])._j_fm, "[1]", text)


@pytest.mark.parametrize(
    "timestamp, value", [(5.0, 1.0), ([1], 1.0), (1, [1.0]), ((1,), (1.0,)), (1, "1"), (np.int64(1), 1.0)]
)
def test_other_kinds_of_argument_are_a_type_error(timestamp, value):
    with pytest.raises(TypeError, match="^you must provide either 2 lists or an int and float$"):
        trained([]).update_model(timestamp, value)


def test_parameters_out_of_range_are_refused():
    with pytest.raises(jpype.JException, match="at least 1"):
        forecasters.auto(0)
    for confidence in (-0.1, 95, np.nan):
        with pytest.raises(jpype.JException, match="between 0 and 1"):
            trained([1, 4, 2]).bounds_at(5, confidence)


def test_updates_from_several_threads_are_all_kept():
    model = forecasters.auto(3)

    def train(_):
        model.update_model([0] * 2000, [1.0] * 2000)
        for _ in range(500):
            model.update_model(0, 1.0)

    with ThreadPoolExecutor(4) as pool:
        list(pool.map(train, range(4)))
    assert "observations=10000," in str(model)
