"""`ar_coefficient`, and the class that stands in for statsmodels' `AR` where that has been withdrawn."""

import importlib.util

import numpy as np
import pytest
import statsmodels
from statsmodels.tools.sm_exceptions import MissingDataError
from statsmodels.tsa import ar_model

from feature_cases import call, cases, check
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
