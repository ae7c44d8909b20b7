"""`ar_coefficient`, and the class that stands in for statsmodels' `AR` where that has been withdrawn."""

import importlib.util
import json

import numpy as np
import pytest
import statsmodels
from statsmodels.tools.sm_exceptions import MissingDataError
from statsmodels.tsa import ar_model

from feature_cases import call, cases, check
from fresh_process import run_python
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan = np.nan
noise = np.random.default_rng(2).normal(size=200)
# x[t] = 1 + 2 x[t - 1] - 3 x[t - 2]
recurrence = [1, 2, 2, -1, -7, -10, 2, 35]

has_own_ar = statsmodels.__version__.startswith("0.12")


@cases(
    (call("ar_coefficient", recurrence, 0, 2), 1.0),
    (call("ar_coefficient", recurrence, k=2), 2.0),
    (call("ar_coefficient", recurrence, -1, 2), -3.0),
    (call("ar_coefficient", recurrence, 3, 2), nan),
    (call("ar_coefficient", [1, 2, 6], 0, 0), 3.0),
    # Four values give the order 2, and so two equations for three parameters.
    (call("ar_coefficient", [1, 2, nan, 4, 3]), (np.linalg.pinv([[1, 2, 1], [1, 4, 2]]) @ [4, 3])[1]),
    (call("ar_coefficient", [1, nan, 2, 4, 3, 5], ignore_nan=False), MissingDataError),
    (call("ar_coefficient", recurrence, k=2.0), TypeError),
)
def test_coefficient_of_a_least_squares_fit(case, expected):
    check(case, expected)


@cases(
    (call("ar_coefficient", [5] * 9, 2, 3), nan),
    (call("ar_coefficient", [5] * 9, 3, 3), 0.0),
    (call("ar_coefficient", [5] * 9, 4, 3), nan),
    (call("ar_coefficient", recurrence, k=2**70), nan),
)
def test_failed_fit_gives_nan_but_zero_for_the_last_lag(case, expected):
    check(case, expected)


def test_statsmodels_class_is_used_where_it_works():
    assert (functions.AR is ar_model.AR) == has_own_ar


@pytest.fixture(scope="module")
def stand_in():
    def withdrawn(values):
        raise NotImplementedError

    with pytest.MonkeyPatch.context() as patch:
        patch.setattr(ar_model, "AR", withdrawn)
        fresh = importlib.util.module_from_spec(functions.__spec__)
        functions.__spec__.loader.exec_module(fresh)
    return fresh.AR


SERIES = {
    "even length": noise,
    "odd length": noise[:51],
    "walk far from zero": 1e6 + noise[:60].cumsum(),
    "integers": np.array(recurrence),
    "sine": np.sin(np.arange(60) / 3),
    "line": np.arange(20.0),
    "constant": np.full(10, 2.0),
    "one constant lag": np.array([1.0, 2, 2, 2, 2, 2, 2, 3]),
    "zeros": np.zeros(10),
    "NaN": np.r_[noise[:5], nan, noise[5:12]],
    "NaN last": np.r_[noise[:12], nan],
    "infinite": np.r_[noise[:5], np.inf, noise[5:12]],
}


@pytest.mark.skipif(not has_own_ar, reason="needs the class of statsmodels 0.12 to compare with")
@pytest.mark.parametrize("label", SERIES)
def test_stand_in_fits_as_statsmodels_did(label, stand_in):
    x = list(SERIES[label])
    for order in (0, 1, 3, len(x) // 2, len(x) - 2, len(x) - 1, len(x)):
        try:
            expected = ar_model.AR(x).fit(maxlag=order, solver="mle").params
        except (ValueError, MissingDataError) as error:
            with pytest.raises(type(error)):
                stand_in(x).fit(maxlag=order, solver="mle")
        else:
            actual = stand_in(x).fit(maxlag=order, solver="mle").params
            np.testing.assert_allclose(actual, expected, rtol=1e-7, atol=1e-8, err_msg=f"order {order}")


@pytest.mark.parametrize("error", [np.linalg.LinAlgError, ValueError])
def test_a_failed_fit_counts_as_a_list_of_as_many_nan_as_the_order(error, monkeypatch):
    fits = []

    class Failing:
        def __init__(self, values):
            assert type(values) is list
            self.values = values

        def fit(self, **options):
            fits.append((len(self.values), options))
            raise error

    monkeypatch.setattr(functions, "AR", Failing)
    x = np.r_[noise[:10], nan, noise[10:20]]
    assert [functions.ar_coefficient(x, coeff) for coeff in (9, 10, 11)] == pytest.approx(
        [nan, 0.0, nan], nan_ok=True
    )
    assert [functions.ar_coefficient(x, coeff, 0) for coeff in (0, 1)] == pytest.approx(
        [0.0, nan], nan_ok=True
    )
    assert fits == [(20, {"maxlag": 10, "solver": "mle"})] * 3 + [(20, {"maxlag": 0, "solver": "mle"})] * 2


inf, Missing = np.inf, "MissingDataError"
ALONG = [0.3, -1.2, 0.8, 2, -0.5, 1.1, -0.7, 0.4, 1.5, -0.9]
# What statsmodels 0.12.2's `AR` gives, with a LAPACK that returns, for one value of the first 6, 7 or 10 of
# `ALONG` replaced. The columns: (k, coeff) = (None, 1), (1, 0), (1, 1), (2, 0), (2, 1), (2, 2). A -inf among
# the lags fails the fit, a NaN or +inf among them fails statsmodels' check, and one in the last value, which
# no lag holds, spreads through the fit.
AMONG_THE_LAGS = ("first", "middle", "second last")
NON_FINITE_OUTCOMES = {
    **{(n, place, -inf): (nan, nan, 0.0, nan, nan, 0.0) for n in (6, 7, 10) for place in AMONG_THE_LAGS},
    **{(n, place, v): (Missing,) * 6 for n in (6, 7, 10) for place in AMONG_THE_LAGS for v in (inf, nan)},
    (6, "last", -inf): (inf, -inf, inf, -inf, inf, -inf),
    (6, "last", inf): (-inf, inf, -inf, inf, -inf, inf),
    (7, "last", -inf): (-inf, -inf, -inf, -inf, -inf, inf),
    (7, "last", inf): (inf, inf, inf, inf, inf, -inf),
    (10, "last", -inf): (-inf,) * 6,
    (10, "last", inf): (inf,) * 6,
    **{(n, "last", nan): (nan,) * 6 for n in (6, 7, 10)},
}

# Run in a process of its own under a time limit: where the guard is missing, some LAPACK builds never return
# from these fits, and do not answer Ctrl-C.
OUTCOMES_OF_CALLS = """
    import json, sys
    import numpy as np
    from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

    def outcome(name, *arguments, **keywords):
        try:
            return repr(float(getattr(functions, name)(*arguments, **keywords)))
        except Exception as error:
            return type(error).__name__

    rows = json.loads(sys.stdin.read())
    print(json.dumps([[outcome(*call[:-1], **call[-1]) for call in row] for row in rows]))
"""


def outcomes_in_fresh_process(rows):
    """For each row of calls `[name, arguments..., keywords]`, the results as text, or the errors' names."""
    return json.loads(run_python(OUTCOMES_OF_CALLS, timeout=120, input=json.dumps(rows)))


def with_one_replaced(n, place, value):
    x = ALONG[:n]
    x[{"first": 0, "middle": n // 2, "second last": n - 2, "last": n - 1}[place]] = value
    return x


def test_non_finite_values_give_what_statsmodels_0_12_gave_and_never_reach_lapack():
    options = [(None, 1), (1, 0), (1, 1), (2, 0), (2, 1), (2, 2)]
    rows = [
        [["ar_coefficient", with_one_replaced(*key), coeff, k, {"ignore_nan": False}] for k, coeff in options]
        for key in NON_FINITE_OUTCOMES
    ]
    expected = [[e if type(e) is str else repr(e) for e in row] for row in NON_FINITE_OUTCOMES.values()]
    assert dict(zip(NON_FINITE_OUTCOMES, outcomes_in_fresh_process(rows))) == dict(
        zip(NON_FINITE_OUTCOMES, expected)
    )


def test_series_that_made_the_fit_loop_give_nan():
    series = [np.log([0, 3, 5, 2, 4, 6, 1, 3]).tolist()] + [
        [-inf] + noise[: n - 1].tolist() for n in range(6, 31, 2)
    ]
    rows = [[["ar_coefficient", x, {}] for x in series]]
    assert outcomes_in_fresh_process(rows) == [["nan"] * len(series)]


@cases(
    # statsmodels 0.12 read the order -1 as one row without lags: the constant is the last value.
    (call("ar_coefficient", [0.3, -1.2, 0.8, 2, -0.5], -1, -1), -0.5),
    (call("ar_coefficient", [0.3, -1.2, 0.8, 2, -0.5], 0, -1), nan),
    (call("ar_coefficient", [0.3, -1.2, 0.8, 2, -0.5], -3, -2), 0.0),
    (call("ar_coefficient", recurrence, 0, True), TypeError),
    (call("ar_coefficient", recurrence, 0, False), TypeError),
)
def test_orders_that_statsmodels_0_12_read_its_own_way(case, expected):
    check(case, expected)


def test_other_fits_of_non_finite_values_give_what_a_returning_lapack_gives():
    # The Dickey-Fuller outcomes are those of statsmodels 0.12.2, the SVD's those of NumPy 1.21. Whether an
    # infinity leaves the drift's bins depends on the release of pandas; either way the drift is a number.
    walk = noise[:20].cumsum().tolist()
    names = ["augmented_dickey_fuller_teststat", "augmented_dickey_fuller_p_value"]
    names += ["augmented_dickey_fuller_used_lag", "svd_entropy", "friedrich_coefficients"]
    names.append("max_langevin_fixed_point")
    rows, expected = [], []
    for place, value in [(0, -inf), (1, inf), (10, -inf), (18, nan), (19, -inf), (19, nan)]:
        x = walk.copy()
        x[place] = value
        rows.append([[name, x, {"ignore_nan": False}] for name in names])
        used_lag = "nan" if place < 19 else "0.0"
        expected.append(["nan", "nan", used_lag, "nan" if value == value else "LinAlgError"])
    outcomes = outcomes_in_fresh_process(rows)
    assert [row[:4] for row in outcomes] == expected
    assert all(isinstance(float(drift), float) for row in outcomes for drift in row[4:])
