"""The kernels give what their plain-Python twins give, to the last bit."""

import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import twins
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan, inf = np.nan, np.inf
rng = np.random.default_rng(7)
noise = rng.normal(size=40)

SERIES = {
    "long, with heavy tails": rng.standard_t(2, size=700),
    "walk": rng.normal(size=120).cumsum(),
    "outlying runs": np.r_[noise, 30, 31, -30, 32, noise, -33, 34],
    "tenths, where rounding decides what is near": rng.integers(-8, 8, size=90) / 10,
    "integers with ties": rng.integers(-3, 4, size=80),
    "integers beyond a double's digits": 2**60 + rng.integers(0, 3, size=30),
    "around the floor": np.array([0.0, -1e-21, 5.0, 1e-20, -0.0, 2e-20, -0.375, -1.0, 1.0]),
    "NaN inside": np.r_[noise[:9], nan, nan, noise[9:]],
    "NaN last": np.r_[noise, nan],
    "infinite": np.r_[noise[:9], inf, inf, noise[9:], -inf],
    "infinite last": np.r_[noise, inf],
    "constant": np.full(6, 0.1),
    "zeros": np.zeros(5, dtype=np.int64),
    "two values": np.array([1.0, 2.0]),
    "one value": np.array([3]),
}

OPTIONS = {
    "abs_energy": [()],
    "longest_strike_below_mean": [()],
    "longest_strike_above_mean": [()],
    "outlier_segment_count": [(), (1,), (2,), (0,), (-3,)],
    "small_kurtosis": [()],
    "quantize": [(), (1,), (4,)],
    "box_cox": [(), (0,), (-0.01,), (0.0100001,), (-2.5,)],
    "relative_differencing": [()],
    "ans_combe": [()],
    "fisher": [()],
    "lumpiness": [(), (1,), (7,), (19,), (300,), (0,)],
    "stability": [(), (3,), (8,), (129,), (-1,)],
    "median_crossing_points": [()],
    "mean_crossing_points": [()],
    "flat_spots": [()],
    "index_mass_quantile": [(), (0,), (0.9,), (1,), (1.5,)],
    "cid_ce": [()],
    "approximate_entropy": [(), (2, 0.3), (3, 1), (5, 2), (1, 0), (2, inf), (1, -1), (1, nan)],
}

# The twins' integer sums wrap around on these, and the twin of approximate_entropy takes seconds.
LEFT_OUT = {
    ("abs_energy", "integers beyond a double's digits"),
    ("index_mass_quantile", "integers beyond a double's digits"),
    ("approximate_entropy", "long, with heavy tails"),
}


@pytest.mark.parametrize("name", OPTIONS)
def test_kernel_agrees_with_its_twin(name):
    # NumPy's fourth power depends on the processor in its last bit.
    tolerance = 1e-14 if name == "small_kurtosis" else 0
    for label, x in SERIES.items():
        if (name, label) in LEFT_OUT:
            continue
        for options in OPTIONS[name]:
            actual = getattr(functions, name)(x, *options, ignore_nan=False)
            expected = getattr(twins, name)(x, *options)
            np.testing.assert_allclose(actual, expected, rtol=tolerance, err_msg=f"{label}, {options}")
            assert np.asarray(actual).dtype == np.asarray(expected).dtype, (label, options)


@pytest.mark.parametrize("name", ["lumpiness", "stability"])
@pytest.mark.parametrize(
    "x",
    [rng.integers(-(10**17), 10**17, size=30_000), rng.normal(size=30_000) + 1e6],
    ids=["int64", "float64"],
)
def test_tiles_longer_than_numpys_buffer_are_summed_as_numpy_sums_them(name, x):
    for width in (8192, 9000, 15_000):
        assert getattr(functions, name)(x, width) == getattr(twins, name)(x, width), width


def test_kernels_read_the_floor_when_called(monkeypatch):
    monkeypatch.setattr(functions, "LEPS", 2.0)
    assert functions.box_cox([1, 4], 0) == pytest.approx(np.log([2, 4]))
    assert list(functions.relative_differencing([-1, 3])) == [0, 0.5]


def test_approximate_entropy_of_a_long_series_nears_its_limit():
    # Two uniform values lie within r of each other with a chance of 2r, a little less near the ends.
    x = np.random.default_rng(1).uniform(size=100_000)
    assert functions.approximate_entropy(x, r=0.01) == pytest.approx(-np.log(0.02), abs=0.05)


@pytest.mark.parametrize(
    "call", ["approximate_entropy(np.zeros(3_000_000))", "approximate_entropy(np.zeros(30_000), m=10_000)"]
)
def test_ctrl_c_ends_a_kernel_that_would_run_for_an_hour(call):
    script = (
        "import signal, numpy as np\n"
        f"from {functions.__name__} import approximate_entropy\n"
        "signal.signal(signal.SIGINT, signal.default_int_handler)\n"
        "try:\n"
        "    print('started', flush=True)\n"
        f"    {call}\n"
        "except KeyboardInterrupt:\n"
        "    print('interrupted')\n"
    )
    with subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True) as child:
        try:
            assert child.stdout.readline() == "started\n"
            time.sleep(0.5)
            child.send_signal(signal.SIGINT)
            assert child.communicate(timeout=60)[0] == "interrupted\n"
        finally:
            child.kill()
