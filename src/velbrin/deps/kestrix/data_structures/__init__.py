"""Series, observations and the objects around them."""

from velbrin.deps.kestrix.data_structures.forecasting.Prediction import Prediction
from velbrin.deps.kestrix.data_structures.observations.Observation import Observation

__all__ = ["Observation", "Prediction"]
