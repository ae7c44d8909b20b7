import datetime as dt

import pytest
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_series import ticks
from velbrin.deps.kestrix import time_series

UTC = dt.timezone.utc
START = dt.datetime(1990, 1, 1)
HOUR, DAY = dt.timedelta(hours=1), dt.timedelta(days=1)


def hourly():
    return time_series(range(6), granularity=HOUR, start_time=START)


def at(hour, minute=0, offset=0):
    return START.replace(hour=hour, minute=minute, tzinfo=dt.timezone(offset * HOUR))


def days_shown(series):
    return [line.split()[1][:10] for line in str(series).splitlines()]


def test_a_coarser_system_gathers_ticks():
    daily = time_series([1.0, 2.0, 3.0, 4.0, 5.0], granularity=DAY, start_time=START)
    assert days_shown(daily.with_trs(7 * DAY)) == ["1989-12-28"] * 3 + ["1990-01-04"] * 2
    assert days_shown(daily.with_trs(7 * DAY, START)) == ["1990-01-01"] * 5
    assert ticks(daily.with_trs(2 * DAY, START + 3 * DAY)) == [-2, -1, -1, 0, 0]


@pytest.mark.parametrize("microseconds, tick", [(1_001_000, 1000), (1_001_999, 1000), (1500, 1_001_000)])
def test_a_granularity_counts_its_whole_milliseconds(microseconds, tick):
    source = time_series([1], [1_001_000], start_time=dt.datetime(1970, 1, 1))
    assert ticks(source.with_trs(dt.timedelta(microseconds=microseconds))) == [tick]


def test_the_system_is_carried_by_its_own_series_and_shown_by_those_derived():
    series = hourly().with_trs(DAY, START)
    assert (series.trs.granularity, series.trs.start_time) == (DAY, START.replace(tzinfo=UTC))
    assert series.lag(1).trs is None
    assert set(days_shown(series.lag(1))) == {"1990-01-02"}


@pytest.mark.parametrize(
    "start, end, expected",
    [
        (START + HOUR, START + 3 * HOUR, [1, 2, 3]),
        (at(3, offset=2), at(0, offset=-2), [1, 2]),
        (at(1, 30), at(2, 59), [1, 2]),
        (at(6, offset=2), None, [4, 5]),
        (None, START + HOUR, [0, 1]),
        (4, at(5), [4, 5]),
    ],
)
def test_date_times_bound_a_range(start, end, expected):
    assert ticks(hourly().materialize(start, end)) == expected


def test_a_pair_of_date_times_slices_and_a_slice_of_them_says_to_write_the_pair():
    assert ticks(hourly()[at(1), at(2)]) == [1, 2]
    for wrong in (slice(at(1), at(2)), slice(at(1), None), slice(None, at(2)), slice(1, at(2))):
        with pytest.raises(TypeError, match=r"write ts\[start, end\] for a range of date-times"):
            hourly()[wrong]


def test_dates_need_a_system_with_a_positive_granularity():
    with pytest.raises(Exception, match="no time reference system"):
        time_series([1]).with_trs()
    with pytest.raises(TSErrorWithMessage) as caught:
        time_series([1]).materialize(START, START)
    assert "no time reference system" in str(caught.value.__context__)
    for granularity in (dt.timedelta(microseconds=999), -DAY):
        with pytest.raises(Exception, match="granularity must be"):
            hourly().with_trs(granularity)
