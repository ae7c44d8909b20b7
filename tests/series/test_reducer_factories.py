"""The surface of the module `reducers`, and what its factories hand to the engine."""

import inspect
from unittest import mock

import pytest

from velbrin.deps.kestrix.functions import reducers

MATH = "transforms.reducers.math.MathReducers."
STATS = "transforms.reducers.stats.StatReducers."

SIGNATURES = """
    sum(); average(); correlation(); cross_correlation(); auto_correlation(); convolve(); fft();
    standard_deviation(); skewness(); kurtosis(); min(); max(); percentile(quantile); describe();
    adf(lag=None, p_value=-3.45); granger(lag); dl(func=None); jaro_winkler(); sbd(); dtw(func);
    sakoe_chiba_dtw(func, constraint); itakura_parralelogram_dtw(func, constraint, center_offset_percentage);
    manhattan(func); entropy(); distance_variance(); distance_covariance(); distance_correlation();
    mutual_information(); histogram(min, max, num_divisions, normalize=False); count_by_value(); median();
    integral(); cdf(min_value, max_value, num_divisions); abs_energy(); abs_sum_of_changes(); c3(lag);
    energy_ratio(sum_squares); regression(approximate_intercept=True); has_duplicate(duplicate_value=None);
    count()
"""


@pytest.fixture
def tsc(monkeypatch):
    context = mock.Mock()
    monkeypatch.setattr(reducers, "_get_context", lambda: context)
    return context


def test_the_module_holds_two_imports_and_the_factories_in_order():
    names = [name for name in vars(reducers) if not name.startswith("__")]
    assert names[:2] == ["_get_context", "Observation"]
    declared = [f"{name}{inspect.signature(getattr(reducers, name))}" for name in names[2:]]
    assert declared == [signature.strip() for signature in SIGNATURES.split(";")]


def test_help_texts():
    assert inspect.getdoc(reducers.percentile).splitlines() == [
        "result in the percentile of the values given a quantile",
        "",
        "Parameters",
        "----------",
        "quantile : double",
        "    the quantile to compute percentile at",
        "",
        "Returns",
        "-------",
        "unary-reducer",
        "    a percentile reducer that, when applied on a time-series or segment,",
        "    will result in the percentile of the values given a quantile",
    ]
    assert reducers.median.__doc__ is None
    assert (
        sum(getattr(reducers, name).__doc__ is not None for name in vars(reducers) if name[0].islower()) == 25
    )
    assert reducers.__doc__.startswith("\nmain entry point for all time-series reducers")


@pytest.mark.parametrize(
    "name, keywords, method, arguments",
    [
        ("min", {}, "transforms.reducers.math.PythonMathReducers.min", ()),
        ("histogram", {"max": 9, "num_divisions": 5, "min": 0}, MATH + "histogram", (0, 9, 5, False)),
        ("percentile", {"quantile": "x"}, MATH + "percentile", ("x",)),
        ("adf", {"p_value": 0.05}, STATS + "adf", (0.05,)),
        ("adf", {"lag": 0}, STATS + "adf", (0, -3.45)),
        ("dl", {}, "transforms.reducers.distance.DistanceReducers.dl", ()),
        ("has_duplicate", {}, "core.core_transforms.duplicate.DuplicateReducers.hasDuplicate", (None,)),
    ],
)
def test_a_factory_makes_one_call_on_the_context_of_the_moment(tsc, name, keywords, method, arguments):
    getattr(reducers, name)(**keywords)
    assert tsc.mock_calls == [("packages.time_series." + method, arguments, {})]


def test_a_warping_callback_keeps_its_context_and_looks_up_the_observation_class(tsc, monkeypatch):
    reducers.dtw(lambda *observations: observations)
    (callback,) = tsc.java_bridge.java_implementations.IObjectDistanceCalculator.call_args.args
    monkeypatch.delattr(reducers, "_get_context")
    monkeypatch.setattr(reducers, "Observation", lambda *fields: fields)
    first = mock.Mock(getTimeTick=lambda: 3, getValue=lambda: 1.5)
    second = mock.Mock(getTimeTick=lambda: 4, getValue=lambda: 2.0)
    assert callback(first, second) == ((tsc, 3, 1.5), (tsc, 4, 2.0))
    assert callback.__qualname__ == "dtw.<locals>.<lambda>"
