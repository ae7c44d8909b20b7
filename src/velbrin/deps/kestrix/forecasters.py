"""Forecasting models, untrained."""

from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.cross_language.values import python_value
from velbrin.deps.kestrix.data_structures.forecasting.Vantor import Vantor


def auto(min_training_data):
    """Return a model that follows a level and a trend, and tunes itself as it learns.

    It is exponential smoothing whose weights are chosen by their running one-step error. It knows nothing
    of seasons.

    Parameters
    ----------
    min_training_data : int
        the number of observations that the model must see before it forecasts

    Returns
    -------
    Vantor
    """
    with _gate:
        tsc = get_or_create()
        models = tsc.packages.time_series.forecasting.models
        return Vantor(tsc, models.AutoSmoothing(python_value(min_training_data)))
