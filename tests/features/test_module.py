"""The module and its functions behave as if they were written in Python."""

import concurrent.futures
import copy
import inspect
import multiprocessing
import pickle
import pydoc
import re

import numpy as np
import pytest

from fresh_process import run_python
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

NAMES = [name for name in vars(functions) if not name.startswith("__")]
DEFINED = [name for name in NAMES if type(getattr(functions, name)) is type(functions.mean)]
CALCULATORS = [getattr(functions, name) for name in DEFINED if not name.startswith("_")]


def test_the_namespace_is_imports_then_constants_then_functions():
    assert (len(DEFINED), len(CALCULATORS)) == (143, 139)
    assert NAMES[38:] == ["LEPS", "THRESHOLD_TO_USE_FFT", *DEFINED]
    assert [DEFINED[i] for i in (0, 17, 45, 46, 98, 99, 103, 142)] == [
        *("mean", "trend_slop", "autocor_length", "outlier_segment_count"),
        *("has_duplicate", "approximate_entropy", "_roll", "identity"),
    ]
    assert repr((functions.LEPS, functions.THRESHOLD_TO_USE_FFT)) == "(1e-20, 1250)"


def test_the_imports_bind_the_libraries_and_helpers_in_order():
    import math

    import scipy.special
    import scipy.stats
    import statsmodels.tsa.stattools

    from velbrin.pelgrin.transformers.utils import feature_engineering_utils

    assert NAMES[:38] == [
        *(
            "math",
            "np",
            "pd",
            "sp",
            "warnings",
            "itertools",
            "scipy",
            "statistics",
            "linregress",
            "stattools",
        ),
        *("anderson", "curve_fit", "interp1d", "moment", "trim_mean", "norm", "uniform", "mode", "gmean"),
        *("zscore", "AR", "acf", "adfuller", "pacf", "LinAlgError", "MissingDataError", "cov", "corrcoef"),
        *(
            "factorial",
            "log",
            "periodogram",
            "welch",
            "dct",
            "get_Haar_Wavelet",
            "check_single_dimensional_array",
        ),
        *("remove_nan_single_dimensional_array", "remove_zero_single_dimensional_array", "Messages"),
    ]
    assert (functions.math, functions.np, functions.sp, functions.scipy) == (math, np, scipy.special, scipy)
    assert functions.stattools is statsmodels.tsa.stattools and functions.log is math.log
    assert functions.linregress is scipy.stats.linregress and functions.acf is statsmodels.tsa.stattools.acf
    assert (
        functions.check_single_dimensional_array is feature_engineering_utils.check_single_dimensional_array
    )
    assert functions.__doc__ == "\n.. module:: functions\n   :synopsis: Functions for feature extraction.\n"


def test_defaults_are_constants_and_private_functions_have_their_help():
    defaults = {name: getattr(functions, name).__defaults__ for name in DEFINED}
    assert defaults["quantile"] == (0.5, True) and defaults["autocor_length"] == (None, True)
    assert defaults["ratio_beyond_r_sigma"] == defaults["large_standard_deviation"] == (2.0, True)
    assert defaults["mean"] == (True,) and type(defaults["ratio_beyond_r_sigma"][0]) is float
    allowed = (bool, type(None), int, float, str)
    assert all(type(value) in allowed for values in defaults.values() for value in values or ())
    private = [name for name in DEFINED if name.startswith("_")]
    assert private == ["_roll", "_estimate_friedrich_coefficients", "_fft_aggregated", "_time_delay_embed"]
    # The embedding is the one private function without even a blank help text.
    assert [getattr(functions, name).__doc__ for name in private] == ["\n    "] * 3 + [None]


def test_every_calculator_has_the_common_signature_and_help_layout():
    for calculator in CALCULATORS:
        name, (x, *options) = calculator.__name__, inspect.signature(calculator).parameters.values()
        assert (calculator.__qualname__, calculator.__module__) == (name, functions.__name__)
        assert str(x) == "x"
        assert (calculator.__defaults__ or ()) == tuple(option.default for option in options)
        if name not in ("count_nan", "identity"):
            assert str(options[-1]) == "ignore_nan=True"
        layout = r"\n(    .+\n)+    Parameters:\n(        .+\n)+    Return:\n(        .+\n)+    "
        assert re.fullmatch(layout, calculator.__doc__), name
        for option in options:
            assert re.search(rf"^        {option.name}\b", calculator.__doc__, re.MULTILINE), name


def test_help_shows_the_signature_and_text():
    assert functions.quantile.__doc__ == (
        "\n    Computes quartile of distribution in an array.\n    Parameters:\n"
        "        x (numpy array, required): array of numbers.\n"
        "        q (float, required): quantile value for the distribution. Default 0.5\n"
        "        ignore_nan (boolean, optional): if True, then NaN are ignored.\n"
        "    Return:\n        float.\n    "
    )
    page = pydoc.plain(pydoc.render_doc(functions)).partition("FUNCTIONS")[2]
    assert "quantile(x, q=0.5, ignore_nan=True)\n        Computes quartile" in page


@pytest.mark.parametrize(
    ("args", "kwargs"),
    [((), {}), ((), {"q": 1}), ((1, 2, 3, 4), {}), ((1,), {"x": 1}), ((1,), {"unheard_of": 1})],
)
def test_wrong_arguments_get_pythons_own_error(args, kwargs):
    def quantile(x, q=0.5, ignore_nan=True): ...

    errors = []
    for function in (quantile, functions.quantile):
        with pytest.raises(TypeError) as raised:
            function(*args, **kwargs)
        errors.append(str(raised.value))
    assert errors[0].endswith(errors[1]) and errors[1].startswith("quantile()")


@pytest.mark.parametrize(
    ("ignore_nan", "count"), [(None, 2), (0, 2), ([], 2), ("no", 1), ([0], 1), (np.True_, 1)]
)
def test_ignore_nan_is_an_ordinary_truth_test(ignore_nan, count):
    assert functions.count(ignore_nan=ignore_nan, x=[1, np.nan]) == count


def test_module_names_are_looked_up_at_each_call(monkeypatch):
    monkeypatch.setattr(functions, "quantile", lambda *arguments: arguments)
    assert functions.quantile_25("unchecked", "flag") == ("unchecked", 0.25, "flag")

    monkeypatch.delattr(functions, "np")
    assert np.isnan(functions.mean([]))
    with pytest.raises(NameError, match="name 'np' is not defined"):
        functions.mean([1])


def test_calculators_pickle_by_reference_into_worker_processes():
    assert all(pickle.loads(pickle.dumps(f)) is f is copy.deepcopy(f) for f in CALCULATORS)
    with concurrent.futures.ProcessPoolExecutor(1, multiprocessing.get_context("spawn")) as pool:
        assert list(pool.map(functions.abs_energy, [[1, 2], [3]])) == [5, 9]


def test_loading_fails_with_the_imports_own_error_then_silences_warnings():
    printed = run_python(f"""
        import importlib, sys, warnings

        sys.modules["statistics"] = None
        try:
            importlib.import_module("{functions.__name__}")
        except ModuleNotFoundError as error:
            print(error.name)
        del sys.modules["statistics"]

        importlib.import_module("{functions.__name__}")
        warnings.showwarning = print
        warnings.warn("unseen", RuntimeWarning)
        print("jpype" in sys.modules)
    """)
    assert printed.split() == ["statistics", "False"]
