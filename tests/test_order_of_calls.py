"""Steps that Python can observe happen in the order of their definition.

Each case rebinds names to wrappers that note their calls, makes one call, and lists the events that it
expects: the names called, in order, and the class of an error that ends the call.
"""

import builtins

import pytest

from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

x = [2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0]


class _Passing:
    """Stands for a module, and passes on every attribute that is not rebound on it."""

    def __init__(self, target):
        self._target = target

    def __getattr__(self, name):
        return getattr(self._target, name)


class Recorder:
    """Notes the calls of the names that it rebinds. The test restores them afterwards."""

    def __init__(self, monkeypatch):
        self.events = []
        self._monkeypatch = monkeypatch

    def note(self, event):
        self.events.append(event)

    def noting(self, event, function):
        def noted(*arguments, **keywords):
            self.note(event)
            return function(*arguments, **keywords)

        return noted

    def watch(self, *names, module=functions):
        """Rebinds `len`, a module-level or built-in name, or `np.std`, an attribute of a module-level name.

        Returns the module, so that a case can go on with the call.
        """
        for name in names:
            owner, _, attribute = name.rpartition(".")
            if owner:
                passing = getattr(module, owner)
                if not isinstance(passing, _Passing):
                    passing = _Passing(passing)
                    self._monkeypatch.setattr(module, owner, passing)
                setattr(passing, attribute, self.noting(name, getattr(passing, attribute)))
            else:
                original = getattr(module, name, None) or getattr(builtins, name)
                self._monkeypatch.setattr(module, name, self.noting(name, original), raising=False)
        return module


CASES = [
    ("count", lambda r: r.watch("len").count(x), ["len"]),
    ("rate_of_change", lambda r: r.watch("len", "float").rate_of_change(x), ["len", "len", "float"]),
    (
        "absoluate_sum_of_changes",
        lambda r: r.watch("np.diff", "abs", "np.sum").absoluate_sum_of_changes(x),
        ["np.diff", "abs", "np.sum"],
    ),
    (
        "mean_abs_change",
        lambda r: r.watch("np.diff", "abs", "np.mean").mean_abs_change(x),
        ["np.diff", "abs", "np.mean"],
    ),
    (
        "ratio_beyond_r_sigma",
        lambda r: r.watch("np.mean", "np.abs", "np.std", "np.sum", "len").ratio_beyond_r_sigma(x),
        ["np.mean", "np.abs", "np.std", "np.sum", "len"],
    ),
    (
        "large_standard_deviation",
        lambda r: r.watch("np.std", "np.max", "np.min").large_standard_deviation(x),
        ["np.std", "np.max", "np.min"],
    ),
    (
        "amplitude",
        lambda r: r.watch("np.sort", "math.ceil", "int").amplitude(x),
        ["np.sort", "math.ceil", "int"],
    ),
    (
        "rate_of_cumulative_sum",
        lambda r: r.watch("np.std", "np.mean", "np.cumsum", "np.max", "np.min").rate_of_cumulative_sum(x),
        ["np.std", "np.mean", "np.cumsum", "np.max", "np.min"],
    ),
    ("mean_variance", lambda r: r.watch("np.std", "np.mean").mean_variance(x), ["np.std", "np.mean"]),
    (
        "autocor_length",
        lambda r: r.watch("len", "int", "min", "stattools.acf", "np.exp").autocor_length(x),
        ["len", "int", "min", "stattools.acf", "np.exp"],
    ),
    (
        "autocor_length, refused",
        lambda r: r.watch("stattools.acf", "np.exp").autocor_length(x, "many"),
        ["stattools.acf", "TypeError"],
    ),
    (
        "median_buffer_range_percentage",
        lambda r: r.watch("np.median", "np.max", "np.min", "np.sum").median_buffer_range_percentage(x),
        ["np.median", "np.max", "np.min", "np.sum"],
    ),
    (
        "pair_slope_trend",
        lambda r: r.watch("np.diff", "np.where").pair_slope_trend(x, 4),
        ["np.diff", "np.where", "np.diff", "np.where"],
    ),
    (
        "percent_difference_flux_percentile",
        lambda r: r.watch("np.median", "np.percentile").percent_difference_flux_percentile(x),
        ["np.median", "np.percentile", "np.percentile"],
    ),
    (
        "pearson_skewness",
        lambda r: r.watch("np.mean", "np.median", "np.std").pearson_skewness(x),
        ["np.mean", "np.median", "np.std"],
    ),
    (
        "coefficient_variation",
        lambda r: r.watch("np.std", "np.mean").coefficient_variation(x, 2),
        ["np.std", "np.mean"],
    ),
    (
        "p_left",
        lambda r: r.watch("np.mean", "abs", "quantile", "np.std").p_left(x),
        ["np.mean", "abs", "quantile", "np.std"],
    ),
    (
        "symmetry_looking",
        lambda r: r.watch("np.mean", "np.median", "np.abs", "np.max", "np.min").symmetry_looking(x),
        ["np.mean", "np.median", "np.abs", "np.max", "np.min"],
    ),
    (
        "energy_ratio_by_chunks",
        lambda r: r.watch("np.sum", "np.array_split").energy_ratio_by_chunks(x, 4),
        ["np.sum", "np.array_split", "np.sum"],
    ),
]


@pytest.mark.parametrize(("name", "call", "expected"), CASES, ids=[case[0] for case in CASES])
def test_observable_steps_follow_the_definition(monkeypatch, name, call, expected):
    recorder = Recorder(monkeypatch)
    try:
        call(recorder)
    except Exception as error:
        recorder.note(type(error).__name__)
    assert recorder.events == expected
