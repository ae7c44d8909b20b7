"""Carbon dioxide at Mauna Loa, 1958 to 2001: fill gaps, cut years, reduce, compute features, forecast."""

import datetime

import numpy as np
from statsmodels.datasets import co2

from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.functions import interpolators, reducers
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

WEEK = datetime.timedelta(weeks=1)

record = co2.load_pandas().data["co2"]
start = record.index[0].to_pydatetime()
print(f"The record has {len(record)} weeks, {functions.count_nan(record)} of them without a measurement.")

# Nothing is computed yet: each step only describes a series.
weekly = kestrix.time_series(record, granularity=WEEK, start_time=start)
filled = weekly.fillna(interpolators.prev(), null_value=np.nan).cache()
years = filled.segment(52, step=52)
yearly_mean = years.transform(reducers.average())

print("\nThe first gap, filled with the week before it:")
filled.print(start + 5 * WEEK, start + 7 * WEEK)


def year_of(observation):
    """The calendar year in the middle of the 52 weeks that begin at the observation."""
    return (start + (observation.time_tick + 26) * WEEK).year


print("\nEvery seventh year, with its mean from the engine and three features from the calculators:")
print("year   mean ppm   amplitude   peak week   weeks in a row above the mean")
for year, mean in list(zip(years.collect(), yearly_mean.collect()))[::7]:
    values = [week.value for week in year.value]
    peak_week = round(functions.first_location_of_maximum(values) * 52)
    strike = functions.longest_strike_above_mean(values)
    print(
        f"{year_of(year)} {mean.value:10.1f} {functions.amplitude(values):11.2f} {peak_week:11} {strike:31}"
    )

means = [mean.value for mean in yearly_mean.collect()]
print(f"\nThe yearly mean rose by {functions.trend_slop(means):.2f} ppm a year.")

print("\nThe next years, with 90 % bounds:")
print("year   mean ppm   from      to")
for forecast in yearly_mean.forecast(6, forecasters.auto(10), confidence=0.9):
    expected = forecast.value
    print(
        f"{year_of(forecast)} {expected.value:10.1f} {expected.lower_bound:6.1f} {expected.upper_bound:7.1f}"
    )
