import inspect
from decimal import Decimal

import numpy as np
import pandas as pd
import pytest

from velbrin.pelgrin.transformers.feature_engineering.quillon import functions
from velbrin.pelgrin.transformers.utils.feature_engineering_utils import check_single_dimensional_array

nan = np.nan


@pytest.mark.parametrize(
    ("given", "expected"),
    [
        ([1, 2], [1, 2]),
        ((1.5, 2), [1.5, 2.0]),
        (range(2), [0, 1]),
        ([True, False], [1, 0]),
        (np.array([200, 100], dtype=np.uint8), [200, 100]),
        (np.array([2**63 - 1], dtype=np.uint64), [2**63 - 1]),
        (np.array([2**63, 1], dtype=np.uint64), [2.0**63, 1.0]),
        ([2**70, -1], [2.0**70, -1.0]),
        (np.array([1, 2], dtype=">f4"), [1.0, 2.0]),
        (np.arange(6)[::-3], [5, 2]),
        (np.array([[1], [2]]), [1, 2]),
        (np.frombuffer(b"\0" + np.float64(2.5).tobytes(), offset=1), [2.5]),
        (np.ma.masked_equal([1, -999], -999), [1.0, nan]),
        ([1, None, Decimal("2.5")], [1.0, nan, 2.5]),
        (pd.Series([1, 2], index=[9, 8]), [1, 2]),
        (pd.Series([1, 2], dtype="Int64"), [1, 2]),
        (pd.Series([1, None], dtype="Int64"), [1.0, nan]),
        (pd.Series([True, None], dtype="boolean"), [1.0, nan]),
        (pd.DataFrame({"only": [1.0, nan]}), [1.0, nan]),
        ([], np.array([], dtype=np.float64)),
    ],
)
def test_a_series_becomes_contiguous_int64_or_float64(given, expected):
    checked = check_single_dimensional_array(given)
    assert type(checked) is np.ndarray and checked.flags.c_contiguous and checked.flags.aligned
    assert checked.dtype == np.array(expected).dtype
    np.testing.assert_array_equal(checked, expected)


@pytest.mark.parametrize("dtype", [np.int64, np.float64])
def test_a_fitting_array_is_not_copied(dtype):
    x = np.arange(5, dtype=dtype)
    assert check_single_dimensional_array(x) is x


@pytest.mark.parametrize(
    "given", [3.0, None, np.ones((2, 2)), np.ones((1, 3)), [[1], [2, 3]], pd.DataFrame({"a": [1], "b": [2]})]
)
def test_a_table_or_scalar_is_a_value_error(given):
    with pytest.raises(ValueError, match="expected a one-dimensional series"):
        check_single_dimensional_array(given)


@pytest.mark.parametrize(
    "given", ["12", ["1", "2"], pd.Series(["1"]), [1j], [1, None, 1j], np.array([1], dtype="datetime64[s]")]
)
def test_what_is_not_real_numbers_is_a_type_error(given):
    with pytest.raises(TypeError, match="expected a series of real numbers"):
        check_single_dimensional_array(given)


def outcome(calculator, x, **options):
    try:
        return repr(calculator(x, **options))
    except Exception as error:
        return type(error), str(error)


REAL_OPTIONS = [
    (name, option.name, option.default)
    for name, calculator in vars(functions).items()
    if type(calculator).__module__ == "velbrin" and not name.startswith("_")
    for option in list(inspect.signature(calculator).parameters.values())[1:]
    if type(option.default) in (int, float)
]


# NumPy would hand a calculator that asks for a real number the real part alone, with a warning that the
# module silences; some calculators compute with a Python complex, and then must give the same.
@pytest.mark.parametrize(
    ("name", "option", "default"), REAL_OPTIONS, ids=[f"{name}-{option}" for name, option, _ in REAL_OPTIONS]
)
def test_a_numpy_complex_option_is_taken_as_the_python_complex(name, option, default):
    calculator, x = getattr(functions, name), np.random.default_rng(0).normal(size=40)
    expected = outcome(calculator, x, **{option: complex(default, 1)})
    for kind in (np.complex64, np.complex128, np.clongdouble, np.array):
        assert outcome(calculator, x, **{option: kind(complex(default, 1))}) == expected
