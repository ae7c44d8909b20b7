import copy

import numpy as np
import pandas as pd
import pytest
from numpy import nan
from numpy.testing import assert_array_equal

from velbrin.transforms.imputers import previous

# The columns are a, the timestamp, and b.
TABLE = [[1.0, 10, nan], [nan, 20, 5.0], [3.0, 30, nan]]
A, STAMP, B = np.transpose(TABLE)
FILLED_A, FILLED_B = [1, 1, 3], [0, 5, 5]


def impute(X, **hyperparameters):
    return previous(**hyperparameters).fit(X).transform(X)


def test_gaps_are_filled_as_pandas_fills_them_and_the_input_is_left_alone():
    rng = np.random.default_rng(0)
    table = np.where(rng.random((200, 4)) < 0.5, nan, rng.normal(size=(200, 4)))
    table[:, 3] = nan
    expected = pd.DataFrame(table).ffill().fillna(-7.5).to_numpy()
    for X in (table, table.tolist(), pd.DataFrame(table)):
        before = copy.deepcopy(X)
        assert_array_equal(impute(X, default_value=-7.5), expected)
        assert_array_equal(X, before)


@pytest.mark.parametrize(
    "X, hyperparameters, expected",
    [
        ([nan, 1, None, nan, 4], {}, [0, 1, 1, 1, 4]),
        ([None, 1, nan], {"missing_val_identifier": None}, [0, 1, 1]),
        ([[nan], [2]], {}, [[0], [2]]),
        ([], {}, []),
        (np.array([-1, 3, -1]), {"missing_val_identifier": -1, "default_value": 0.5}, [0.5, 3, 3]),
        ([2, -1, nan], {"missing_val_identifier": -1}, [2, 2, nan]),
        (["?", 2, "?"], {"missing_val_identifier": "?"}, [0, 2, 2]),
        ([1, nan], {"append_tranform": True}, [[1, 1], [1, nan]]),
    ],
)
def test_what_counts_as_missing_and_the_shape_of_the_result(X, hyperparameters, expected):
    result = impute(X, **hyperparameters)
    assert result.shape == np.shape(expected)
    assert_array_equal(result, expected)


BIG = 2**60 + 1  # beyond 2**53, where floats would round it


@pytest.mark.parametrize(
    "X, hyperparameters, dtype",
    [
        ([BIG, None, BIG + 2], {"missing_val_identifier": None}, np.int64),
        ([None, 1, nan, 3], {}, np.int64),
        ([nan, BIG], {"default_value": -BIG}, np.int64),
        (np.array([BIG, None, 2**70], dtype=object), {}, object),
        ([BIG, nan, 2.5], {}, object),
        ([BIG, -1], {"missing_val_identifier": -1, "default_value": 0.5}, np.int64),
        ([-1, BIG], {"missing_val_identifier": -1, "default_value": 0.5}, object),
        ([[BIG, 1.5], [None, nan]], {}, object),
        ([1.5, nan, 3], {}, np.float64),
    ],
)
def test_integers_come_back_exactly(X, hyperparameters, dtype):
    # By hand: pandas 1 makes floats of an object column as it fills it.
    marker = hyperparameters.get("missing_val_identifier", nan)
    expected, latest = [], None
    for row in np.array(X, dtype=object).reshape(len(X), -1):
        if latest is None:
            latest = [hyperparameters.get("default_value", 0)] * len(row)
        gap = pd.isna(row) if pd.isna(marker) else row == marker
        latest = [before if missing else value for before, value, missing in zip(latest, row, gap)]
        expected.append(latest)
    result = impute(X, **hyperparameters)
    assert result.dtype == dtype
    assert result.tolist() == np.array(expected, dtype=object).reshape(np.shape(X)).tolist()


@pytest.mark.parametrize(
    "append, place, columns",
    [
        (False, -1, [FILLED_A, FILLED_B]),
        (False, 0, [STAMP, FILLED_A, FILLED_B]),
        (False, 1, [FILLED_A, STAMP, FILLED_B]),
        (False, 2, [FILLED_A, FILLED_B, STAMP]),
        (False, 4, [STAMP, FILLED_A, FILLED_B]),
        (False, -2, [STAMP, FILLED_A, FILLED_B]),
        (True, -1, [FILLED_B, A, B]),
        (True, 0, [STAMP, FILLED_B, A, B]),
    ],
)
def test_the_layout_of_the_result(append, place, columns):
    result = impute(TABLE, append_tranform=append, ts_icol_loc=[1], ts_ocol_loc=place)
    assert_array_equal(result, np.transpose(columns))


@pytest.mark.parametrize(
    "stamps",
    [[30, 10, 20], ["1/20/2024", "1/9/2024", "1/10/2024"], [2**60 + 3, 2**60 + 1, 2**60 + 2]],
)
def test_before_means_earlier_in_time_and_timestamps_come_back_exactly(stamps):
    rows = [list(row) for row in zip(stamps, [nan, 1.5, 2.5])]
    result = impute(rows, ts_icol_loc=[0], ts_ocol_loc=0)
    assert result.tolist() == [list(row) for row in zip(stamps, [2.5, 1.5, 2.5])]


def test_pandas_objects_keep_their_index_names_and_types():
    frame = pd.DataFrame(
        {
            "when": pd.date_range("2024-01-01", periods=3, tz="UTC"),
            "kind": pd.Categorical(["x", None, "y"]),
            "count": pd.array([None, 2, None], dtype="Int64"),
        },
        index=[7, 7, 3],
    )
    expected = frame.assign(kind=pd.Categorical(["x", "x", "y"]), count=pd.array([0, 2, 2], dtype="Int64"))
    pd.testing.assert_frame_equal(impute(frame, ts_icol_loc=[0], ts_ocol_loc=0), expected)
    pd.testing.assert_series_equal(impute(frame["count"]), expected["count"])
    assert impute(frame["count"], default_value=0.5).tolist() == [0.5, 2, 2]
    appended = impute(frame, ts_icol_loc=[0], append_tranform=True)
    assert list(appended) == ["transformed_count", "kind", "count"]


@pytest.mark.parametrize(
    "X, hyperparameters, complaint",
    [
        ([[1, 2], [3]], {}, "equally long rows"),
        (np.zeros((2, 2, 2)), {}, "equally long rows"),
        (TABLE, {"ts_icol_loc": [3]}, "3 column"),
        ([1, 2], {"ts_icol_loc": [0]}, "no column of values"),
        (TABLE, {"ts_icol_loc": [0]}, "without a timestamp"),
        ([1, 2], {"missing_val_identifier": [1, 2]}, "single value"),
    ],
)
def test_unusable_input_is_refused(X, hyperparameters, complaint):
    with pytest.raises((TypeError, ValueError), match=complaint):
        impute(X, **hyperparameters)
