from datetime import datetime, timedelta, timezone

import numpy as np
import pytest
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_models import state, trained
from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.data_structures import Prediction

VALUES = np.random.default_rng(0).normal(size=40).cumsum().tolist()
FAILURE = "There was an issue forecasting, this may be caused by incorrect types given to chained operations"


def pairs(forecast):
    return [(each.time_tick, each.value) for each in forecast]


def expected(model, ticks):
    return [(tick, model.forecast_at(tick)) for tick in ticks]


def test_a_forecast_continues_the_series_and_leaves_the_model_untrained():
    series, model = kestrix.time_series([float(i) for i in range(10)]), forecasters.auto(10)
    for given in (model, model._j_fm):
        assert pairs(series.forecast(5, given)) == [(tick, pytest.approx(tick)) for tick in range(10, 15)]
    assert state(model) == state(forecasters.auto(10))
    assert series.forecast(0, model).is_empty()


@pytest.mark.parametrize("confidence", [0.0, 0.99, 1])
def test_a_confidence_gives_whole_predictions(confidence):
    model = trained(VALUES)
    forecast = pairs(kestrix.time_series(VALUES).forecast(3, forecasters.auto(3), confidence=confidence))
    assert [tick for tick, _ in forecast] == [40, 41, 42]
    for tick, prediction in forecast:
        assert isinstance(prediction, Prediction)
        assert (prediction.value, prediction.error) == (model.forecast_at(tick), model.error_at(tick))
        assert [prediction.lower_bound, prediction.upper_bound] == model.bounds_at(tick, confidence)


@pytest.mark.parametrize(
    "ticks, following",
    [
        ([-30, -20, -10], [0, 10, 20]),
        ([0, 1, 2, 10], [13, 17, 20]),
        ([4, 4, 4, 5], [6, 7, 8]),
        ([2**60 + 1, 2**60 + 3, 2**60 + 5], [2**60 + 7, 2**60 + 9, 2**60 + 11]),
    ],
)
def test_predictions_follow_at_the_average_interval(ticks, following):
    forecast = kestrix.time_series(VALUES[: len(ticks)], ticks).forecast(3, forecasters.auto(3))
    assert [each.time_tick for each in forecast] == following


@pytest.mark.parametrize(
    "start, first",
    [
        (0, 0),
        (25, 25),
        (datetime(2024, 1, 1, 12), 12),
        (datetime(2024, 1, 1, 12, tzinfo=timezone(timedelta(hours=2))), 10),
    ],
)
def test_training_begins_at_the_start_time(start, first):
    series = kestrix.time_series(
        VALUES, range(-5, 35), granularity=timedelta(hours=1), start_time=datetime(2024, 1, 1)
    )
    model = trained(VALUES[first + 5 :], range(first, 35))
    assert pairs(series.forecast(2, forecasters.auto(3), start)) == expected(model, [35, 36])


@pytest.mark.parametrize("known, first", [(20, 20), (20, 0), (40, 0), (39, 39), (40, 40)])
def test_a_trained_model_learns_only_what_is_new_to_it(known, first):
    series = kestrix.time_series(VALUES[first:], range(first, 40))
    assert pairs(series.forecast(2, trained(VALUES[:known]))) == expected(trained(VALUES), [40, 41])


@pytest.mark.parametrize(
    "values, arguments, cause",
    [
        ([1, 2], {}, "needs 3 observations"),
        ([1, 2, None], {}, "tick 2 is not a number"),
        ([1, 2, np.nan], {}, "tick 2 is not finite"),
        ([1, 2, 3], {"num_predictions": -1}, "at least 0"),
        ([1, 2, 3], {"confidence": 95}, "between 0 and 1"),
        ([1, 2, 3], {"fm": "auto"}, "overloads"),
        ([1, 2, 3], {"start_training_time": datetime(2024, 1, 1)}, "time reference system"),
    ],
)
def test_a_failure_is_the_forecasting_error_with_its_cause_attached(values, arguments, cause):
    with pytest.raises(TSErrorWithMessage) as failure:
        kestrix.time_series(values).forecast(**{"num_predictions": 1, "fm": forecasters.auto(3), **arguments})
    assert str(failure.value) == FAILURE
    assert cause in str(failure.value.__context__)


def test_no_prediction_lies_in_the_models_past_or_beyond_the_last_possible_tick():
    with pytest.raises(TSErrorWithMessage):
        kestrix.time_series([1, 2, 3]).forecast(1, trained(VALUES))
    with pytest.raises(TSErrorWithMessage):
        kestrix.time_series([1, 2], [0, 2**62]).forecast(1, forecasters.auto(2))
