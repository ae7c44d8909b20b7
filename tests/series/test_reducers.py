"""What the reducers compute."""

from collections import Counter
from math import inf, nan

import jpype
import numpy as np
import pandas as pd
import pytest
from numpy.testing import assert_allclose
from scipy import integrate, stats
from statsmodels.tsa.stattools import acf, adfuller, grangercausalitytests
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

import reducer_definitions as plain
from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.cross_language import heap
from velbrin.deps.kestrix.functions import reducers

RANDOM = np.random.RandomState(7)
TICKS = np.cumsum(RANDOM.randint(1, 5, 60))
# Halves, so that values repeat and fall on the edges of bins.
X, Y = np.round(RANDOM.gamma(2, 2, (2, 60))) / 2 - 1
NOISE = RANDOM.normal(size=5000)
WINDOW = 20
STATISTICS = ("min", "max", "mean", "std", "median")


def gap(a, b):
    return abs(a.value - b.value)


def engine_gap(a, b):
    return abs(a.getValue() - b.getValue())


def adf_statistic(x, lag):
    return adfuller(x, maxlag=lag, regression="ct", autolag=None)[0]


def granger_p_value(x, y, lag):
    return grangercausalitytests(np.c_[x, y], [lag])[lag][0]["ssr_ftest"][1]


def bin_counts(x):
    return np.histogram(x, 6, (0, 3))[0]


# A factory, its arguments, and the expected result for the values x at the ticks t.
OF_ONE = [
    ("sum", (), lambda x, t: x.sum()),
    ("average", (), lambda x, t: x.mean()),
    ("min", (), lambda x, t: x.min()),
    ("max", (), lambda x, t: x.max()),
    ("median", (), lambda x, t: np.median(x)),
    ("percentile", (37,), lambda x, t: np.percentile(x, 37)),
    ("percentile", (98.5,), lambda x, t: np.percentile(x, 98.5)),
    ("percentile", (100,), lambda x, t: x.max()),
    ("standard_deviation", (), lambda x, t: pd.Series(x).std()),
    ("skewness", (), lambda x, t: pd.Series(x).skew()),
    ("kurtosis", (), lambda x, t: pd.Series(x).kurt()),
    ("describe", (), lambda x, t: pd.Series(x).agg(list(STATISTICS))),
    ("abs_energy", (), lambda x, t: x @ x),
    ("energy_ratio", (8,), lambda x, t: x @ x / 8),
    ("abs_sum_of_changes", (), lambda x, t: np.abs(np.diff(x)).sum()),
    ("c3", (2,), lambda x, t: np.mean(x[:-4] * x[2:-2] * x[4:])),
    ("auto_correlation", (), lambda x, t: acf(x, nlags=len(x) - 1, fft=False)),
    ("fft", (), lambda x, t: np.abs(np.fft.fft(x))),
    ("entropy", (), lambda x, t: stats.entropy(list(Counter(x).values()))),
    ("distance_variance", (), lambda x, t: plain.distance_covariance(x, x)),
    ("integral", (), lambda x, t: integrate.trapezoid(x, t)),
    ("regression", (), lambda x, t: np.polyfit(t, x, 1)),
    ("regression", (False,), lambda x, t: [t @ x / (t @ t), 0]),
    ("histogram", (0, 3, 6), lambda x, t: bin_counts(x)),
    ("histogram", (0, 3, 6, True), lambda x, t: bin_counts(x) / bin_counts(x).sum()),
    ("cdf", (0, 3, 6), lambda x, t: bin_counts(x).cumsum() / bin_counts(x).sum()),
    ("adf", (), lambda x, t: adf_statistic(x, int(np.cbrt(len(x) - 1))) < -3.45),
    ("adf", (1, -3), lambda x, t: adf_statistic(x, 1) < -3),
    ("count", (), lambda x, t: len(x)),
    ("count_by_value", (), lambda x, t: list(Counter(x).items())),
    ("has_duplicate", (), lambda x, t: len(set(x)) < len(x)),
    ("has_duplicate", (2,), lambda x, t: np.sum(x == 2) > 1),
]

# The same for the values x and y of two series.
OF_TWO = [
    ("correlation", (), lambda x, y: np.corrcoef(x, y)[0, 1]),
    ("cross_correlation", (), lambda x, y: np.correlate(x, y, "full")),
    ("convolve", (), np.convolve),
    ("sbd", (), lambda x, y: 1 - np.correlate(x, y, "full").max() / np.sqrt((x @ x) * (y @ y))),
    ("granger", (3,), lambda x, y: granger_p_value(x, y, 3)),
    ("distance_covariance", (), plain.distance_covariance),
    ("distance_correlation", (), plain.distance_correlation),
    ("mutual_information", (), plain.mutual_information),
    ("dl", (), plain.edit_distance),
    ("dl", (lambda a, b: np.sign(a) == np.sign(b),), lambda x, y: plain.edit_distance(*np.sign([x, y]))),
    ("jaro_winkler", (), plain.jaro_winkler),
    ("manhattan", (engine_gap,), lambda x, y: np.abs(x - y).sum()),
    ("dtw", (gap,), plain.warping_distance),
    ("sakoe_chiba_dtw", (gap, 2), lambda x, y: plain.warping_distance(x, y, lambda i, j: abs(i - j) <= 2)),
    (
        "itakura_parralelogram_dtw",
        (gap, 3.3, 40),
        lambda x, y: plain.warping_distance(x, y, plain.parallelogram(len(x), 3.3, 0.7)),
    ),
]

CASES = [
    pytest.param(name, arguments, expected, columns, id=name)
    for table, columns in [(OF_ONE, [X]), (OF_TWO, [X, Y])]
    for name, arguments, expected in table
]


def numbers(result):
    """Any reducer's result as an array, be it the engine's own object or its Python form."""
    if hasattr(result, "items"):
        result = list(map(tuple, result.items()))
    elif hasattr(result, "left"):
        result = [result.left(), result.right()]
    elif hasattr(result, "median"):
        fields = [getattr(result, name) for name in STATISTICS]
        result = [field() if callable(field) else field for field in fields]
    return np.array(result, dtype=float)


def reduce(reducer, *columns, ticks=None):
    first, *other = (kestrix.time_series(list(column), ticks) for column in columns)
    return first.reduce(*other, reducer)


def assert_gives(result, expected, rtol=1e-9, atol=1e-11):
    assert numbers(result).shape == np.shape(expected)
    assert_allclose(numbers(result), np.array(expected, dtype=float), rtol=rtol, atol=atol)


def assert_fails(reducer, *columns, message, ticks=None):
    with pytest.raises(TSErrorWithMessage) as failure:
        reduce(reducer, *columns, ticks=ticks)
    assert message in str(failure.value.__context__)


def test_the_tables_leave_out_no_factory():
    factories = {name for name in vars(reducers) if name[0].islower()}
    assert {name for name, _, _ in OF_ONE + OF_TWO} == factories
    assert len(factories) == 40


@pytest.mark.parametrize("name, arguments, expected, columns", CASES)
def test_reducer_equals_its_definition_on_series_and_segments(name, arguments, expected, columns):
    reducer = getattr(reducers, name)(*arguments)
    inputs = [*columns, TICKS][:2]
    assert_gives(reduce(reducer, *columns, ticks=TICKS), expected(*inputs))

    first, *other = (kestrix.time_series(column, TICKS).segment(WINDOW, WINDOW) for column in columns)
    results = first.transform(*other, reducer).materialize()
    assert [result.time_tick for result in results] == list(TICKS[::WINDOW])
    for result, *windows in zip(results, *(column.reshape(-1, WINDOW) for column in inputs)):
        assert_gives(result.value, expected(*windows))


OF_EMPTY = {
    **dict.fromkeys(["sum", "abs_energy", "energy_ratio", "abs_sum_of_changes", "integral", "count"], 0),
    **dict.fromkeys(["dl", "jaro_winkler", "manhattan", "dtw"], 0),
    **dict.fromkeys(["sakoe_chiba_dtw", "itakura_parralelogram_dtw"], 0),
    **dict.fromkeys(["fft", "auto_correlation", "cross_correlation", "convolve", "count_by_value"], []),
    **dict.fromkeys(["adf", "has_duplicate"], False),
    "describe": [nan] * 5,
    "regression": [nan, nan],
    "histogram": [0] * 6,
    "cdf": [nan] * 6,
}
FIRST_CASES = list({case.id: case for case in reversed(CASES)}.values())
OF_ANY_VALUES = {"count", "count_by_value", "has_duplicate", "dl", "jaro_winkler"}
OF_OBSERVATIONS = {"manhattan", "dtw", "sakoe_chiba_dtw", "itakura_parralelogram_dtw"}


def cases_without(names):
    return [case for case in FIRST_CASES if case.id not in names]


@pytest.mark.parametrize("name, arguments, _, columns", FIRST_CASES)
def test_a_statistic_that_an_empty_series_lacks_is_nan(name, arguments, _, columns):
    result = reduce(getattr(reducers, name)(*arguments), *([] for _ in columns))
    assert_gives(result, OF_EMPTY.get(name, nan))


@pytest.mark.parametrize(
    "name, arguments, _, columns", cases_without(OF_ANY_VALUES | {"histogram", "cdf", "adf"})
)
def test_nan_spreads(name, arguments, _, columns):
    spoilt = np.where(np.arange(60) == 30, nan, columns[-1])
    result = numbers(reduce(getattr(reducers, name)(*arguments), *columns[:-1], spoilt))
    assert np.isnan(result).sum() == min(result.size, 60)


@pytest.mark.parametrize("name, arguments, _, columns", cases_without(OF_ANY_VALUES | OF_OBSERVATIONS))
def test_a_missing_value_is_an_error_that_names_its_tick(name, arguments, _, columns):
    spoilt = [[1.0, 2.0], [1.0, None]][-len(columns) :]
    assert_fails(getattr(reducers, name)(*arguments), *spoilt, ticks=[5, 17], message="tick 17")


def test_text_is_not_read_as_a_number():
    assert_fails(reducers.sum(), [1, "2"], message="tick 1 is not a number")


@pytest.mark.parametrize(
    "name, arguments, columns, expected",
    [
        ("sum", (), [[1, 2.5, 2**40]], 2**40 + 3.5),
        ("sum", (), [[1, inf, 2]], inf),
        ("average", (), [[inf, -inf]], nan),
        ("median", (), [[inf, 1, 2]], 2),
        ("standard_deviation", (), [[1, inf]], nan),
        # Too short
        ("standard_deviation", (), [[1]], nan),
        ("skewness", (), [[1, 2]], nan),
        ("kurtosis", (), [[1, 2, 4]], nan),
        ("regression", (), [[1]], [nan, nan]),
        ("c3", (2**31 - 1,), [[1, 2, 3]], nan),
        ("adf", (2**31 - 1,), [X], False),
        ("granger", (3,), [X[:10], Y[:10]], nan),
        ("dtw", (gap,), [[1], []], nan),
        # Constant, at a value that the rounded mean misses
        ("standard_deviation", (), [[0.1] * 7], 0),
        ("skewness", (), [[0.1] * 7], 0),
        ("kurtosis", (), [[0.1] * 7], 0),
        ("auto_correlation", (), [[0.1] * 3], [nan] * 3),
        ("correlation", (), [[0.1] * 60, Y], nan),
        ("distance_correlation", (), [[0.1] * 60, Y], 0),
        ("sbd", (), [[0, 0], [1, 2]], nan),
        # Regressors that depend on each other
        ("adf", (), [np.arange(60) / 10], False),
        ("granger", (2,), [X, X], 1),
        ("granger", (2,), [X[:-1], X[1:]], 0),
        # Unequal lengths
        ("convolve", (), [[1, 2, 3], [1, 10]], [1, 12, 23, 30]),
        ("cross_correlation", (), [[1, 10], [1, 2, 3]], [3, 32, 21, 10]),
        ("dtw", (gap,), [[1, 2, 2, 4], [1, 2, 5]], 1),
        # Bins
        ("histogram", (0, 1, 10), [[0.3, 0.6, 0.7, 1, -0.0]], [1, 0, 1, 0, 0, 1, 1, 0, 0, 1]),
        ("histogram", (0, 1, 2, True), [[0.2, nan, inf, 1.5]], [1, 0]),
        ("histogram", (1, 1, 2), [[0.4, 0.5, 1, 1.5]], [1, 2]),
        # Values of any type
        ("dl", (), ["kitten", "sitting"], 3),
        ("dl", (), ["abcd", "bacd"], 1),
        ("dl", (), ["ca", "abc"], 3),
        ("dl", (), [[1, nan, None], [1.0, nan, None]], 0),
        ("jaro_winkler", (), ["MARTHA", "MARHTA"], 7 / 180),
        ("jaro_winkler", (), ["DIXON", "DICKSONX"], 14 / 75),
        ("jaro_winkler", (), ["a", "a"], 0),
        ("jaro_winkler", (), ["ab", ""], 1),
        ("entropy", (), ["abab"], np.log(2)),
        ("count_by_value", (), [[1, 1.0, nan, nan, 2]], [(1, 2), (nan, 2), (2, 1)]),
        ("has_duplicate", (), [[2**60, 2**60 + 1]], False),
        ("has_duplicate", (0,), [[0, 1, 1]], False),
        ("has_duplicate", ("a",), ["aba"], True),
    ],
)
def test_hand_worked_values(name, arguments, columns, expected):
    assert_gives(reduce(getattr(reducers, name)(*arguments), *columns), expected)


@pytest.mark.parametrize("origin, unit", [(1e9, 1), (0, 1e150), (0, 1e-150)])
@pytest.mark.parametrize(
    "name, arguments, expected, columns",
    cases_without({case.id for case in CASES} - {"skewness", "kurtosis", "correlation", "granger"}),
)
def test_shape_depends_on_neither_origin_nor_unit(name, arguments, expected, columns, origin, unit):
    result = reduce(getattr(reducers, name)(*arguments), *(origin + unit * column for column in columns))
    assert_gives(result, expected(X, Y))


def test_spread_keeps_its_digits_far_from_zero():
    assert_gives(reduce(reducers.standard_deviation(), X + 1e9), X.std(ddof=1))


def test_ticks_keep_their_digits_as_epoch_nanoseconds():
    epoch = 1_700_000_000_000_000_000
    slope, intercept = np.polyfit(TICKS, X, 1)
    assert_gives(reduce(reducers.regression(), X, ticks=epoch + TICKS), [slope, intercept - slope * epoch])
    assert_gives(reduce(reducers.integral(), X, ticks=epoch + TICKS), integrate.trapezoid(X, TICKS))
    assert_gives(reduce(reducers.integral(), [1, 1], ticks=[-5 * epoch, 5 * epoch]), 10.0 * epoch)


@pytest.mark.parametrize("size", [1, 2, 3, 1024, 4999])
def test_fft_takes_any_length(size):
    assert_gives(reduce(reducers.fft(), NOISE[:size]), np.abs(np.fft.fft(NOISE[:size])))


def non_finite_cases():
    """Series with NaN, or with one or two infinities, at the ends and inside, of lengths of all kinds."""
    for size in [*range(1, 21), 31, 64, 97, 100, 128, 1000]:
        places = sorted({0, 1, size // 3, size // 2, size - 1} & set(range(size)))
        spoilers = [{p: nan} for p in places] + [{p: sign} for p in places for sign in (inf, -inf)]
        spoilers += [{p: inf, q: sign} for p in places for q in places if p < q for sign in (inf, -inf)]
        for spoiler in spoilers:
            x = np.sin(np.arange(size)) + 2
            x[list(spoiler)] = list(spoiler.values())
            yield x


def test_fft_of_non_finite_values_agrees_with_numpy_bin_by_bin():
    # NumPy's own butterflies subtract infinite partial sums at some lengths, giving NaN in bins that grow
    # without bound; those bins are infinite here. Elsewhere the results agree: a bin is NaN where the input
    # holds a NaN, or where its infinities cancel, which the transform of their signs shows.
    for x in non_finite_cases():
        with np.errstate(invalid="ignore"):
            numpy_result = np.abs(np.fft.fft(x))
        signs = np.where(np.isinf(x), np.sign(x), 0)
        limit = np.where(np.isnan(x).any() | (np.abs(np.fft.fft(signs)) < 1e-9), nan, inf)
        result = numbers(reduce(reducers.fft(), x))
        np.testing.assert_array_equal(result, limit, err_msg=str(x))
        assert (
            np.isinf(result[np.isinf(numpy_result)]).all() and np.isnan(numpy_result[np.isnan(result)]).all()
        )


def test_long_convolutions_keep_nan_and_infinity_in_their_places():
    x, y = NOISE.copy(), NOISE[:2100].copy()
    x[[3, 5, -2]] = nan, nan, -inf
    assert_gives(reduce(reducers.convolve(), x, y), np.convolve(x, y))
    assert_gives(reduce(reducers.cross_correlation(), y, x), np.correlate(y, x, "full"))


@pytest.mark.parametrize("size, lag, used", [(64, None, 3), (65, None, 4), (200, 0, 0), (20, 7, 7)])
def test_adf_turns_at_the_statistic(size, lag, used):
    walk = NOISE[:size].cumsum()
    statistic = adf_statistic(walk, used)
    assert reduce(reducers.adf(lag, statistic + 1e-4), walk + 1e9)
    assert not reduce(reducers.adf(lag, statistic - 1e-4), walk + 1e9)


def test_granger_has_a_direction_and_keeps_tiny_p_values():
    cause = NOISE[1:501]
    effect = NOISE[:500] + NOISE[-500:]
    assert_gives(reduce(reducers.granger(2), effect, cause), granger_p_value(effect, cause, 2), atol=0)
    assert_gives(reduce(reducers.granger(2), cause, effect), granger_p_value(cause, effect, 2), atol=0)


@pytest.mark.parametrize(
    "name, arguments, picture",
    [
        ("dtw", (), "### ###"),
        ("sakoe_chiba_dtw", (0,), "#.. .#. ..#"),
        ("sakoe_chiba_dtw", (1,), "##... ###.. .###. ..###"),
        ("sakoe_chiba_dtw", (2**31 - 1,), "### ###"),
        ("itakura_parralelogram_dtw", (0.5, 10), "###.. ..###"),
        ("itakura_parralelogram_dtw", (2, 0), "#.... ###.. ##### ..### ....#"),
        ("itakura_parralelogram_dtw", (2, -60), "##... .##.. .###. ..##. ...##"),
    ],
)
def test_warping_asks_once_for_each_cell_of_its_band(name, arguments, picture):
    rows = picture.split()
    asked = []

    def cost(a, b):
        asked.append((a.time_tick, b.time_tick))
        return 1

    assert reduce(getattr(reducers, name)(cost, *arguments), rows, rows[0]) == max(len(rows), len(rows[0]))
    assert asked == [(i, j) for i, row in enumerate(rows) for j, cell in enumerate(row) if cell == "#"]


def test_edit_distance_asks_once_for_each_pair():
    asked = []
    reduce(reducers.dl(lambda a, b: asked.append(f"{a}{b}") or a == b), "ab", "bac")
    assert asked == ["ab", "aa", "ac", "bb", "ba", "bc"]


@pytest.mark.parametrize(
    "left, right, cost", [("a", "ab", 2), ("ab", "a", 3), ("ab", "ac", 4), ("ab", "ba", 0.5)]
)
def test_edit_distance_charges_what_its_matcher_asks(left, right, cost):
    engine = reducers._get_context().packages.time_series.transforms.reducers.distance
    methods = {
        "match": lambda a, b: a == b,
        "getInsertCost": lambda value: 2,
        "getDeleteCost": lambda value: 3,
        "getSubstituteCost": lambda value: 4,
        "getTransposeCost": lambda value: 0.5,
    }
    matcher = jpype.JProxy(engine.dl.algorithm.IMatcher, dict=methods)
    assert reduce(engine.DistanceReducers.dl(matcher), left, right) == cost


@pytest.mark.parametrize("name", ["dl", "dtw", "manhattan"])
def test_the_error_of_a_callback_is_kept(name):
    def broken(a, b):
        raise LookupError("no such cost")

    assert_fails(getattr(reducers, name)(broken), [1], [2], message="no such cost")


@pytest.mark.parametrize(
    "name, arguments, message",
    [
        ("correlation", (), "same length, not 4 and 2"),
        ("distance_covariance", (), "same length"),
        ("distance_correlation", (), "same length"),
        ("mutual_information", (), "same length"),
        ("granger", (1,), "same length"),
        ("manhattan", (engine_gap,), "same length"),
        ("sakoe_chiba_dtw", (gap, 1), "admits no path"),
    ],
)
def test_series_that_cannot_be_paired_are_refused(name, arguments, message):
    assert_fails(getattr(reducers, name)(*arguments), [1, 2, 3, 4], [1, 2], message=message)


@pytest.mark.parametrize(
    "name, arguments, message",
    [
        ("percentile", (-1,), "quantile"),
        ("percentile", (100.5,), "quantile"),
        ("percentile", (nan,), "quantile"),
        ("adf", (-1,), "lag"),
        ("adf", (None, nan), "p_value"),
        ("granger", (0,), "lag"),
        ("c3", (-1,), "lag"),
        ("energy_ratio", (0,), "sum_squares"),
        ("histogram", (0, 1, 0), "num_divisions"),
        ("histogram", (1, 0, 2), "range"),
        ("cdf", (0, inf, 2), "range"),
        ("cdf", (1e16, 1e16 + 2, 8), "too narrow"),
        ("sakoe_chiba_dtw", (gap, -1), "constraint"),
        ("itakura_parralelogram_dtw", (gap, -1, 0), "constraint"),
        ("itakura_parralelogram_dtw", (gap, 1, 100), "center_offset_percentage"),
    ],
)
def test_a_parameter_out_of_range_is_refused_at_once(name, arguments, message):
    with pytest.raises(jpype.JException, match=message):
        getattr(reducers, name)(*arguments)


@pytest.mark.parametrize("make", [reducers.dl, reducers.dtw], ids=["dl", "dtw"])
def test_a_distance_is_asked_a_row_at_a_time_and_stops_at_a_failing_pair(make, monkeypatch):
    checks, asked = [], []
    monkeypatch.setattr(heap, "check", checks.append)

    def function(left, right):
        asked.append((left, right))
        if len(asked) == 3000:
            raise ZeroDivisionError
        return 0.0

    series = kestrix.time_series(np.arange(100.0))
    with pytest.raises(TSErrorWithMessage) as caught:
        series.reduce(series, make(function))
    assert isinstance(caught.value.__context__, ZeroDivisionError)
    # The heap is checked before each run. A row of 100 pairs is one run, unless a slow run had the next ones
    # shortened, but never more than a few.
    assert len(asked) == 3000 and 30 <= len(checks) < 300, len(checks)
