import datetime as dt
import inspect
import os

import numpy as np
import pandas as pd
import pytest
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon

from fresh_process import run_python
from sample_series import HIGHEST, LOWEST, ListReader, pairs, values
from velbrin.deps.kestrix import time_series

BIG = 2**53 + 1  # no float holds it


@pytest.mark.parametrize(
    "given, expected",
    [
        ([1.5, float("nan"), float("-inf")], [1.5, float("nan"), float("-inf")]),
        ([LOWEST, BIG, HIGHEST], [LOWEST, BIG, HIGHEST]),
        ([BIG, 0.5, True, None, "a\0é😀"], [BIG, 0.5, True, None, "a\0é😀"]),
        ([True, False], [True, False]),
        ((x for x in range(2)), [0, 1]),
        ([], []),
        ([np.bool_(True), np.uint8(200), np.float32(0.5), np.str_("a")], [True, 200, 0.5, "a"]),
        ([[1, [np.bool_(False)]], {"k": (1, "a")}], [[1, [False]], {"k": (1, "a")}]),
        ([(1, 2, 3), ([1], {2: None}), np.arange(2)], [(1, 2), ([1], {2: None}), [0, 1]]),
        (np.arange(6.0)[::-2], [5.0, 3.0, 1.0]),
        (np.frombuffer(np.array([1.5]).tobytes()), [1.5]),
        (np.array([1, 2], dtype=">i2"), [1, 2]),
        (np.array([HIGHEST], dtype=np.uint64), [HIGHEST]),
        (np.array([0.5], dtype=np.float16), [0.5]),
        (np.array([0.5], dtype=np.longdouble), [0.5]),
        (np.array([True, False]), [True, False]),
        (np.array(["a", "bc"]), ["a", "bc"]),
        (np.ma.array([1, 2], mask=[False, True]), [1, None]),
        (pd.Series([1.5, 2.5], index=[7, 3]), [1.5, 2.5]),
        (pd.Series([BIG, None], dtype="Int64"), [BIG, None]),
        (pd.Series(["a", None]), ["a", None]),
        (pd.Series([2, 1], dtype="category"), [2, 1]),
        (pd.array([1.5, pd.NA, 3.0], dtype="Float64"), [1.5, None, 3.0]),
        (pd.array([BIG, pd.NA], dtype="Int64"), [BIG, None]),
        (pd.array([True, pd.NA], dtype="boolean"), [True, None]),
        (pd.array([1, 2], dtype="Int64"), [1, 2]),
        (pd.array([False], dtype="boolean"), [False]),
    ],
)
def test_values_come_back_exactly_and_as_plain_python(given, expected):
    found = pairs(time_series(given))
    # The text tells 1 from 1.0 and True, and takes NaN for NaN.
    assert repr(found) == repr(list(enumerate(expected)))
    assert [(type(tick), type(value)) for tick, value in found] == [(int, type(value)) for value in expected]


@pytest.mark.parametrize(
    "arguments, error, message",
    [
        (([1, 2], [0]), ValueError, "1 ticks for 2 values"),
        (([1], [0.5]), TypeError, "ticks must be integers"),
        (([1, 2], [0, None]), TypeError, "ticks must be integers"),
        (([1], pd.to_datetime(["2020-01-01"])), TypeError, "ticks must be integers"),
        (([1, 2], [-1, HIGHEST + 1]), OverflowError, None),
        (([1], np.array([HIGHEST + 1], dtype=np.uint64)), OverflowError, "64-bit"),
        (([-1, HIGHEST + 1],), OverflowError, "64-bit"),
        (([[2**70]],), OverflowError, "64-bit"),
        ((np.zeros((2, 2)),), ValueError, "one dimension"),
        ((np.array([1j]),), TypeError, "complex"),
        ((np.array([1], dtype="datetime64[ns]"),), TypeError, "datetime64"),
        (([1, object()],), TypeError, "object"),
        (([(1,)],), ValueError, "two items"),
        (("abc",), TypeError, "list or an array"),
        (({1: 2},), TypeError, "list or an array"),
        ((ListReader([]), [1]), ValueError, "own ticks"),
        (([1], None, dt.timedelta(microseconds=999)), Exception, "granularity"),
    ],
)
def test_what_cannot_be_a_series_is_refused(arguments, error, message):
    with pytest.raises(error, match=message):
        time_series(*arguments)


def test_a_series_too_large_for_the_heap_is_a_memory_error_after_which_the_engine_goes_on():
    printed = run_python(
        """
        import numpy as np
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix.functions import reducers
        try:
            kestrix.time_series(np.zeros(20_000_000))
        except MemoryError as error:
            print(type(error.__cause__).__name__)
        print(kestrix.time_series([1.0, 2.0]).map(lambda v: 2 * v).reduce(reducers.sum()))
        """,
        env={**os.environ, "JAVA_TOOL_OPTIONS": "-Xmx64m"},
    )
    assert printed.splitlines() == ["java.lang.OutOfMemoryError", "6.0"]


def test_ticks_are_sorted_and_equal_ones_keep_their_order():
    series = time_series(list("abcd"), np.array([HIGHEST, 2, LOWEST, 2]))
    assert pairs(series) == [(LOWEST, "c"), (2, "b"), (2, "d"), (HIGHEST, "a")]


def test_a_series_does_not_follow_the_array_it_was_made_from():
    array = np.arange(2.0)
    series = time_series(array)
    array[:] = 9
    assert values(series) == [0.0, 1.0]


def test_a_collection_is_indexed_by_position():
    collection = time_series([1.0, 2.0, 3.0], [10, 20, 30]).collect()
    assert (len(collection), collection.is_empty()) == (3, False)
    assert pairs([collection.first(), collection[-2], collection.last()]) == pairs(collection)
    assert pairs(collection[::-2]) == [(30, 3.0), (10, 1.0)]
    assert str(collection) == "[(10,1.0),(20,2.0),(30,3.0)]"
    for look in (lambda: collection[3], lambda: collection[-4], time_series([]).collect().first):
        with pytest.raises(IndexError):
            look()


def test_a_reader_is_read_lazily_and_only_where_asked():
    reader = ListReader((tick, tick / 2) for tick in range(10, 20))
    series = time_series(reader).map(lambda value: value * 2)
    assert reader.requests == []
    assert values(series[12:13]) == [12.0, 13.0]
    assert values(series.materialize(18, 99, True)) == [18.0, 19.0]
    assert values(series[50:60]) == []
    assert len(series) == 10
    assert reader.requests == [(12, 13, False), (18, 19, True), (10, 19, False)]


def test_a_reader_may_answer_with_an_iterator(tsc):
    adapter = tsc.java_bridge.java_implementations.Lomrey(ListReader([(1, "a"), (4, "b")]))
    series = Quillon(tsc, tsc.packages.time_series.core.series.Quillon.read(adapter, None))
    assert pairs(series) == [(1, "a"), (4, "b")]


SIGNATURES = """
    __init__(self, tsc, j_ts, trs=None)
    write(self, start=None, end=None, inclusive=False)
    with_trs(self, granularity=datetime.timedelta(microseconds=1000), start_time=datetime.datetime(1970, 1, 1, 0, 0, tzinfo=datetime.timezone.utc))
    map_observation(self, func)
    map(self, func)
    map_with_index(self, func)
    flatmap(self, func)
    filter(self, func)
    concat(self, other_time_series)
    __add__(self, other)
    lag(self, lag_amount)
    shift(self, shift_amount, default_value=None)
    cache(self, cache_size=None)
    uncache(self)
    count(self, inclusive=False)
    collect(self, inclusive=False)
    get_values(self, start, end, inclusive=False)
    materialize(self, start=None, end=None, inclusive=False)
    print(self, start=None, end=None, inclusive=False, human_readable=True)
    to_df(self, inclusive=False, **kwargs)
    __str__(self)
    __repr__(self)
    __len__(self)
"""  # noqa: E501


def test_the_operations_take_their_parameters_in_their_order():
    expected = [line.strip() for line in SIGNATURES.strip().splitlines()]
    names = [signature.split("(")[0] for signature in expected]
    assert [name for name in vars(Quillon) if name in names] == names
    assert [f"{name}{inspect.signature(getattr(Quillon, name))}" for name in names] == expected
