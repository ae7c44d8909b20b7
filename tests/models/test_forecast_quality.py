import numpy as np
import pytest
from scipy import stats

from sample_models import trained
from velbrin.deps.kestrix import forecasters

SIZE = 3000
EVEN = np.arange(SIZE)
UNEVEN = np.random.default_rng(0).geometric(0.1, SIZE).cumsum()
BURSTS = np.where(EVEN % 100 == 0, 10_000, 1).cumsum()
NOISE = np.random.default_rng(1).normal(size=SIZE)


def replay(ticks, values):
    """The one-step error over that of repeating the last value, and the coverage of the 90 % bounds."""
    model = trained(values[:10], ticks[:10])
    errors, covered = [], []
    for tick, value in zip(ticks[10:].tolist(), values[10:].tolist()):
        lower, upper = model.bounds_at(tick, 0.9)
        errors.append(value - model.forecast_at(tick))
        covered.append(lower <= value <= upper)
        model.update_model(tick, value)
    return np.linalg.norm(errors) / np.linalg.norm(np.diff(values)[9:]), np.mean(covered)


# Knowing the level of white noise would give a ratio of 0.707; on a random walk nothing beats 1.
@pytest.mark.parametrize(
    "ticks, values, ratio_below",
    [
        pytest.param(EVEN, 50 + NOISE, 0.75, id="level"),
        pytest.param(EVEN, 0.3 * EVEN + NOISE, 0.75, id="trend"),
        pytest.param(EVEN, 0.5 * abs(EVEN - SIZE / 2) + NOISE, 0.8, id="trend that turns"),
        pytest.param(EVEN, NOISE.cumsum(), 1.03, id="random walk"),
        pytest.param(UNEVEN, 50 + NOISE, 0.75, id="uneven ticks"),
        pytest.param(BURSTS, 50 + NOISE, 0.75, id="bursts"),
        pytest.param(EVEN // 5, EVEN // 5 + NOISE, 0.75, id="repeated ticks"),
    ],
)
def test_the_model_learns_and_its_bounds_hold_what_they_promise(ticks, values, ratio_below):
    ratio, coverage = replay(ticks, values)
    assert ratio < ratio_below
    assert coverage == pytest.approx(0.9, abs=0.025)


@pytest.mark.parametrize("origin", [0, -1000, 1_700_000_000 * 10**9])
@pytest.mark.parametrize("offsets", [[0, 1], range(10), [0, 0, 1, 50, 50, 51, 400]])
def test_a_straight_line_is_continued(origin, offsets):
    model = trained([7 - 2.5 * t for t in offsets], [origin + t for t in offsets], min_training_data=2)
    assert model.forecast_at(origin + 1000) == pytest.approx(7 - 2500, rel=1e-12)


def test_a_single_value_is_repeated_without_bounds():
    model = trained([4.0], [100], min_training_data=1)
    assert model.forecast_at(10**6) == 4.0
    assert model.bounds_at(101, 0.5) == [-np.inf, np.inf]


@pytest.mark.parametrize("scale", [2.0**-700, 2.0**700])
def test_the_unit_of_the_values_does_not_matter(scale):
    plain, scaled = trained(NOISE[:50]), trained(NOISE[:50] * scale)
    np.testing.assert_allclose(scaled.bounds_at(60, 0.9), np.multiply(plain.bounds_at(60, 0.9), scale))


def test_bounds_widen_with_the_horizon_and_the_confidence():
    model = trained(NOISE[:300])
    widths = [[np.ptp(model.bounds_at(at, c)) for c in (0.1, 0.9, 0.999)] for at in (300, 301, 310, 1000)]
    assert (np.diff(widths, axis=0) > 0).all() and (np.diff(widths, axis=1) > 0).all()
    assert model.bounds_at(300, 0) == [model.forecast_at(300)] * 2
    assert model.bounds_at(300, 1) == [-np.inf, np.inf]


@pytest.mark.parametrize("size", [3, 4, 9, 30, 500])
def test_bounds_are_students_interval_around_the_forecast(size):
    model = trained(NOISE[:size])
    for confidence in (0.5, 0.9, 0.9999):
        expected = stats.t.interval(
            confidence, model.error_horizon_length, model.forecast_at(600), model.error_at(600)
        )
        assert model.bounds_at(600, confidence) == pytest.approx(expected, rel=1e-6)


def test_the_model_does_not_grow_with_its_training():
    model = forecasters.auto(3)
    untrained = len(model.__getstate__()["j_fm"])
    model.update_model(EVEN.tolist(), NOISE.tolist())
    assert len(model.__getstate__()["j_fm"]) < untrained + 20  # The counts gain some digits.
