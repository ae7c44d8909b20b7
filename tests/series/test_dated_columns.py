"""The README's recipe for a pandas column indexed by dates, on data sets with steps of every length."""

import datetime as dt
import importlib

import pandas as pd
import pytest

from velbrin.deps.kestrix import time_series


def first_days(years, months):
    return pd.to_datetime(pd.DataFrame({"year": years.astype(int), "month": months, "day": 1}))


def statsmodels_column(name):
    """A column of a data set that ships with statsmodels, indexed by its dates."""
    data = importlib.import_module(f"statsmodels.datasets.{name}").load_pandas().data
    if name in ("co2", "elec_equip"):
        return pd.Series(data.iloc[:, 0].to_numpy(), index=pd.DatetimeIndex(data.index).rename(None))
    if name == "macrodata":
        return pd.Series(data["realgdp"].to_numpy(), index=first_days(data["year"], 3 * data["quarter"] - 2))
    year, values = {"nile": ("year", "volume"), "sunspots": ("YEAR", "SUNACTIVITY")}[name]
    return pd.Series(data[values].to_numpy(), index=first_days(data[year], 1))


def counted(column, freq, **time_reference):
    """The series of the column, its dates counted as ticks in steps of `freq`, and those steps."""
    steps = pd.date_range(column.index[0], column.index[-1], freq=freq)
    ticks = steps.get_indexer(column.index)
    if (ticks < 0).any():
        raise ValueError("a date of the column is not on the steps")
    return time_series(column, ticks=ticks, **time_reference), steps


def dated(series, steps):
    frame = series.to_df(dtype=False, precise_float=True)
    return frame.set_index(steps[frame["timestamp"].to_numpy()])["value"]


DATA_SETS = {
    "weekly co2, with gaps": ("co2", "W-SAT"),
    "monthly elec_equip": ("elec_equip", "MS"),
    "quarterly macrodata": ("macrodata", "QS"),
    "yearly nile": ("nile", "YS"),
    "309 years of sunspots": ("sunspots", "YS"),
}


@pytest.mark.parametrize("thinned", [False, True], ids=["every date", "dates missing"])
@pytest.mark.parametrize("name, freq", DATA_SETS.values(), ids=DATA_SETS)
def test_a_dated_column_comes_back_the_same(name, freq, thinned):
    column = statsmodels_column(name)
    if thinned:
        column = column[[i % 7 not in (2, 3) for i in range(len(column))]]
    series, steps = counted(column, freq)
    pd.testing.assert_series_equal(dated(series, steps), column.rename("value"), check_freq=False)


def test_every_float_and_every_order_of_dates_comes_back_the_same():
    dates = pd.to_datetime([f"2024-0{month}-01" for month in (3, 1, 6, 2, 5, 4)])
    column = pd.Series([1 / 3, 2**0.5, 123456789.12345679, 0.1, 1e300, -2.5], index=dates).sort_index()
    series, steps = counted(column, "MS")
    pd.testing.assert_series_equal(dated(series, steps), column.rename("value"), check_freq=False)


def test_a_date_off_the_steps_is_refused():
    column = pd.Series([1.0, 2.0, 3.0], index=pd.to_datetime(["2024-01-01", "2024-02-01", "2024-02-15"]))
    with pytest.raises(ValueError, match="not on the steps"):
        counted(column, "MS")


def test_a_step_of_fixed_length_also_makes_date_times_ranges():
    column = statsmodels_column("co2")
    week = dt.timedelta(weeks=1)
    first = column.index[0].to_pydatetime()
    series, steps = counted(column, "W-SAT", granularity=week, start_time=first)
    start, end = steps[100].to_pydatetime(), steps[110].to_pydatetime()
    assert [o.value for o in series[start, end]] == pytest.approx(column[start:end].tolist(), nan_ok=True)
