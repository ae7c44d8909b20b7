"""Short series, large integers, wrong tuning arguments and interruptions."""

import math

import numpy as np
import pandas as pd
import pytest

from feature_cases import call, cases, check
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan, inf = np.nan, np.inf
x = np.random.default_rng(11).normal(size=30)

public = [
    name
    for name, value in vars(functions).items()
    if type(value) is type(functions.mean) and not name.startswith("_")
]
after_the_basics = public[public.index("outlier_segment_count") : public.index("identity")]

ZERO_WHEN_EMPTY = {
    "outlier_segment_count",
    "cumsum",
    "median_crossing_points",
    "mean_crossing_points",
    "variance_larger_than_standard_deviation",
    "has_duplicate_max",
    "has_duplicate_min",
    "has_duplicate",
    "time_reversal_asymmetry_statistic",
    "c3",
    "symmetry_looking",
    "sum_log_values",
    "count_nan",
}


def test_an_empty_series_gives_nan_or_the_integer_zero():
    for name in after_the_basics:
        result = getattr(functions, name)([] if name == "count_nan" else [nan, nan])
        if name in ZERO_WHEN_EMPTY:
            assert type(result) is int and result == 0, name
        else:
            assert isinstance(result, float) and math.isnan(result), name


@pytest.mark.parametrize("length", [1, 2, 3, 4, 5])
def test_a_short_series_fails_only_the_embedding(length):
    for name in after_the_basics:
        if length >= 3 or name not in ("perm_entropy", "svd_entropy"):
            getattr(functions, name)(x[:length])


@cases(
    (call("small_kurtosis", [1, 2, 4]), nan),
    (call("pair_slope_trend", [1, 2, 3]), nan),
    (call("pair_slope_trend", x, 0), nan),
    (call("katz_fd", [1]), nan),
    (call("partial_auto_correlation", [1]), nan),
    (call("approximate_entropy", [1]), nan),
    (call("approximate_entropy", [1, 2], 3), nan),
    (call("approximate_entropy", [1, 2], 4), 0.0),
    (call("friedrich_coefficients", [1]), nan),
    (call("max_langevin_fixed_point", [nan, nan, 1], ignore_nan=False), nan),
    (call("max_langevin_fixed_point", [1, nan], 1, ignore_nan=False), nan),
    (call("median_crossing_points", [1]), 0),
    (call("mean_crossing_points", [1]), 0),
)
def test_too_few_values_give_a_result(case, expected):
    check(case, expected)


@cases(
    (call("c3", [3_000_000] * 3), 2.7e19),
    (call("time_reversal_asymmetry_statistic", [0, 3_000_000, 3_000_000]), 2.7e19),
    (call("energy_ratio_by_chunks", [3 * 10**9, 4 * 10**9], 2), 0.64),
    (call("cid_ce", [0, 4 * 10**9]), 4e9),
    (call("cid_ce", [-(2**63), 2**63 - 1, -(2**63)]), 2**64.5),
    (call("petrosian_fd", np.array([1, 2, 1, 2, 1]) * 4 * 10**9), 1.10159),
    (call("index_mass_quantile", [2**62] * 4), 0.5),
    (call("approximate_entropy", [-(2**63), 2**63 - 1], r=1), np.log(2)),
)
def test_integers_do_not_wrap_around(case, expected):
    check(case, expected)


def test_energy_ratio_by_chunks_of_integers_takes_the_exact_total_while_it_fits():
    def defined(x, num_segments, segment_focus):
        return np.sum(np.array_split(x, num_segments)[segment_focus] ** 2.0) / np.sum(x**2)

    rng = np.random.default_rng(2024)
    one_past = np.array([94906267, 1])
    assert functions.energy_ratio_by_chunks(one_past, 2, 0) == defined(one_past, 2, 0)
    for _ in range(3_000):
        # Squares beyond a double's 53 bits, whose sum still fits in 64.
        length, num_segments = rng.integers(1, 40), rng.integers(1, 12)
        top = math.isqrt((2**63 - 1) // length)
        x = rng.integers(-top, top, size=length, endpoint=True)
        x[0] = rng.choice([-top, top])
        segment_focus = rng.integers(-num_segments, num_segments)
        actual = functions.energy_ratio_by_chunks(x, num_segments, segment_focus)
        assert actual == defined(x, num_segments, segment_focus), (x, num_segments, segment_focus)


@cases(
    (call("outlier_segment_count", x, 2.0), TypeError),
    (call("outlier_segment_count", x, 2**70), 0),
    (call("outlier_segment_count", x, -(2**70)), 0.0),
    (call("lumpiness", x, 2.0), TypeError),
    (call("lumpiness", x, 99.5), 0),
    (call("stability", x, 2**70), 0),
    (call("quantize", x, 50.0), TypeError),
    (call("quantize", x, 0), ValueError),
    (call("quantize", x, 10**9), ValueError),
    (call("histogram_mode", x, 10**9), ValueError),
    (call("friedrich_coefficients", x, r=10**9), nan),
    (call("max_langevin_fixed_point", x, m=10**5), ValueError),
    (call("piecewise_aggregate_mean", x, 2.0), TypeError),
    (call("piecewise_aggregate_mean", x, -(2**70)), []),
    (call("energy_ratio_by_chunks", [1, 2], 2**70), 0.8),
    (call("energy_ratio_by_chunks", x, 3, -4), IndexError),
    (call("energy_ratio_by_chunks", x, 3, 1.0), TypeError),
    (call("approximate_entropy", x, 0), ValueError),
    (call("approximate_entropy", x, 1.0), TypeError),
    (call("approximate_entropy", x, 2**70), 0.0),
    (call("auto_correlation", x, 2**70), nan),
    (call("partial_auto_correlation", x, 2**70), nan),
    (call("c3", x, 1.0), TypeError),
    (call("moments", x, inf), ValueError),
    (call("p_left", x, 2), ValueError),
    (call("mean_outlier_test", x, 101), nan),
    (call("std_outlier_test", x, "text"), nan),
    (call("proportion_within_std_mean", x, None), nan),
)
def test_wrong_tuning_arguments(case, expected):
    check(case, expected)


class Interrupting:
    def __mul__(self, *_, **__):
        raise KeyboardInterrupt

    __call__ = __mul__


@pytest.mark.parametrize(
    "case",
    [
        call("mean_outlier_test", x),
        call("std_outlier_test", x),
        call("flat_spots", x),
        call("proportion_within_std_mean", x, Interrupting()),
        call("proportion_within_std_median", x, Interrupting()),
    ],
    ids=lambda case: case.name,
)
def test_ctrl_c_never_becomes_a_value(case, monkeypatch):
    monkeypatch.setattr(np, "percentile", Interrupting())
    monkeypatch.setattr(pd, "cut", Interrupting())
    check(case, KeyboardInterrupt)


def test_arrays_returned_are_the_callers_own():
    for name in [*after_the_basics, "identity"]:
        result = getattr(functions, name)(x)
        if isinstance(result, np.ndarray):
            assert result.flags.writeable and not np.shares_memory(result, x), name
