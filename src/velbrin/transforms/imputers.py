"""Imputers: transforms that fill the missing values of a table."""

import numpy as np
import pandas as pd


class previous:
    """Fills each missing value with the last one before it in its column.

    Parameters
    ----------
    append_tranform : bool
        If false, every value column is replaced by its filled form. If true, only the last one is
        filled, and all the value columns follow it as they were.
    ts_icol_loc : list of int, or -1
        Where the timestamp columns are. "Before" then means earlier in time, though the rows keep
        their order. With -1 there is no timestamp, and the rows are taken to be in time order.
    ts_ocol_loc : int
        Where the timestamps go in the result. -1 leaves them out; any other position outside the
        result puts them first.
    missing_val_identifier : scalar
        The value that marks a gap. NaN and None each stand for all that pandas takes as missing.
    default_value : number
        Fills the gaps that have no value before them.
    """

    def __init__(
        self,
        append_tranform=False,
        ts_icol_loc=-1,
        ts_ocol_loc=-1,
        missing_val_identifier=np.nan,
        default_value=0,
    ):
        self.append_tranform = append_tranform
        self.ts_icol_loc = ts_icol_loc
        self.ts_ocol_loc = ts_ocol_loc
        self.missing_val_identifier = missing_val_identifier
        self.default_value = default_value

    def fit(self, X, y=None):
        """Return the imputer itself: it has nothing to learn."""
        return self

    def transform(self, X):
        """Return a filled copy of `X`, which is one column or a table of rows.

        pandas objects give pandas objects with the same index; lists and arrays give arrays. A column
        of integers gives integers once its gaps are filled; where floats would round them (beyond
        2**53, beside a float), the array holds them as Python integers.
        """
        table = _as_table(X)
        stamps, values = self._split(table)
        order = _time_order(stamps) if stamps else np.arange(len(table))

        if self.append_tranform:
            last = values[-1]
            columns = [self._filled(last, order).rename(f"transformed_{last.name}"), *values]
        else:
            columns = [self._filled(column, order) for column in values]
        if self.ts_ocol_loc != -1:
            place = self.ts_ocol_loc if 0 <= self.ts_ocol_loc <= len(columns) else 0
            columns[place:place] = stamps

        result = pd.concat(columns, axis=1)
        result.index = table.index
        return _in_form_of(X, result)

    def _split(self, table):
        """The timestamp columns and the value columns, indexed by row number."""
        columns = [column.reset_index(drop=True) for _, column in table.items()]
        places = [] if self.ts_icol_loc == -1 else self.ts_icol_loc
        if not all(0 <= place < len(columns) for place in places):
            raise ValueError(f"ts_icol_loc is {places}, but X has {len(columns)} column(s)")
        values = [column for place, column in enumerate(columns) if place not in places]
        if not values:
            raise ValueError("X has no column of values")
        return [columns[place] for place in places], values

    def _filled(self, column, order):
        missing = self._is_missing(column)[order]
        latest = np.maximum.accumulate(np.where(missing, -1, np.arange(len(order))))
        source = np.empty_like(order)
        source[order] = np.where(latest < 0, -1, order[latest])

        filled = column.take(source).reset_index(drop=True)
        leading = source < 0
        if not leading.any():
            return filled
        try:
            return filled.mask(leading, self.default_value)
        except (TypeError, ValueError):  # Categorical and nullable columns do not widen by themselves.
            return filled.astype(object).mask(leading, self.default_value)

    def _is_missing(self, column):
        marker = self.missing_val_identifier
        if not pd.api.types.is_scalar(marker):
            raise TypeError(f"missing_val_identifier must be a single value, not {marker!r}")
        missing = column.isna() if pd.isna(marker) else column == marker
        return missing.to_numpy(dtype=bool, na_value=False)


def _as_table(X):
    if isinstance(X, (pd.DataFrame, pd.Series)):
        return pd.DataFrame(X)
    # Left to itself, NumPy would turn the numbers of a list into text if its timestamps are text.
    array = X if isinstance(X, np.ndarray) else np.array(X, dtype=object)
    ragged = array.ndim == 1 and array.dtype == object and any(map(pd.api.types.is_list_like, array))
    if ragged or array.ndim not in (1, 2):
        raise ValueError("X must be one column of values, or a table of equally long rows")
    # The columns keep their Python values until filled: pandas would make floats of integers with gaps.
    return pd.DataFrame(array)


def _exact(column):
    """The column in the type that pandas infers for its values, unless that type would round them."""
    inferred = column.infer_objects()
    rounded = inferred.dtype.kind == "f" and column.dtype == object
    if rounded and any(_is_integer(value) and abs(int(value)) > 2**53 for value in column):
        return column
    return inferred


def _is_integer(value):
    return isinstance(value, (int, np.integer)) and not isinstance(value, (bool, np.bool_))


def _time_order(stamps):
    """The row numbers from the earliest row to the latest; equal timestamps keep their order."""
    # Dates written as text do not sort alphabetically.
    stamps = [_exact(s) for s in stamps]
    keys = [pd.to_datetime(s, utc=True) if pd.api.types.infer_dtype(s) == "string" else s for s in stamps]
    if any(key.isna().any() for key in keys):
        raise ValueError("X has a row without a timestamp")
    return np.lexsort([key.rank(method="dense") for key in reversed(keys)])


def _in_form_of(X, table):
    if isinstance(X, pd.DataFrame):
        return table
    if isinstance(X, pd.Series):
        return table.iloc[:, 0].rename(X.name) if table.shape[1] == 1 else table
    table = pd.concat([_exact(column) for _, column in table.items()], axis=1)
    array = table.to_numpy(copy=True)
    # Nanosecond timestamps would be rounded in an array of floats.
    if array.dtype.kind == "f" and (table.select_dtypes("integer").abs() > 2**53).any(axis=None):
        array = table.to_numpy(dtype=object)
    flat = table.shape[1] == 1 and np.ndim(X[:1]) == 1
    return array[:, 0] if flat else array
