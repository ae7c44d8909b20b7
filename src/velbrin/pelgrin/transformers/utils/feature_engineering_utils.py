"""What turns a caller's input into the array that a calculator works on."""

import decimal
import numbers

import numpy as np
import pandas as pd

_INT64 = np.iinfo(np.int64)


def check_single_dimensional_array(x):
    """Return the series as a contiguous one-dimensional array, without a copy if it already is one.

    Integers and booleans become int64. Other real numbers, integers beyond int64 and series with missing
    values become float64, with NaN for what is missing. A single column counts as a series.

    Raises ValueError for a table or a scalar, and TypeError for values that are not real numbers.
    """
    values = _as_array(x)
    if values.ndim == 2 and values.shape[1] == 1:
        values = values[:, 0]
    if values.ndim != 1:
        found = f"an array of shape {values.shape}" if values.ndim else f"a single {type(x).__name__}"
        raise ValueError(f"expected a one-dimensional series or a single column, got {found}")
    if values.dtype.kind == "O":
        values = _from_objects(values)
    kind = values.dtype.kind
    if kind not in "biuf":
        found = "text" if kind in "SUT" else f"values of type {values.dtype}"
        raise TypeError(f"expected a series of real numbers, got {found}")
    integral = kind in "bi" or (kind == "u" and values.max(initial=0).item() <= _INT64.max)
    values = np.ascontiguousarray(values, dtype=np.int64 if integral else np.float64)
    return values if values.flags.aligned else values.copy()


def remove_nan_single_dimensional_array(x):
    """Return the values that are not NaN, in their order."""
    missing = np.isnan(x)
    return x[~missing] if missing.any() else x


def remove_zero_single_dimensional_array(x):
    """Return the values that are not zero, in their order."""
    return x[x != 0]


def _as_array(x):
    if isinstance(x, (str, bytes)):
        raise TypeError("expected a series of real numbers, got text")
    if isinstance(x, np.ma.MaskedArray) and np.ma.is_masked(x):
        return np.where(x.mask, None, x.data)
    try:
        return np.asarray(x)
    except ValueError as ragged:
        raise ValueError("expected a one-dimensional series, got nested sequences") from ragged


def _from_objects(values):
    plain = [_as_number(value) for value in values]
    fits = all(isinstance(number, int) and _INT64.min <= number <= _INT64.max for number in plain)
    return np.array(plain, dtype=np.int64 if fits and plain else np.float64)


def _as_number(value):
    if value is None or value is pd.NA:
        return np.nan
    if isinstance(value, (numbers.Integral, np.bool_)) and not isinstance(value, np.timedelta64):
        return int(value)
    if isinstance(value, (numbers.Real, decimal.Decimal)) and not isinstance(value, np.timedelta64):
        return float(value)
    if isinstance(value, (list, tuple, np.ndarray)):
        raise ValueError("expected a one-dimensional series, got nested sequences")
    raise TypeError(f"expected a series of real numbers, got a value of type {type(value).__name__}")
