import datetime as dt

import jpype
import numpy as np
import pytest
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_series import HIGHEST, pairs
from velbrin.deps.kestrix import time_series

START = dt.datetime(2020, 1, 1)
DAY = dt.timedelta(days=1)


class Recorder:
    def write(self, observations, encode_value, options):
        self.pairs = pairs(observations)
        self.texts = [encode_value(observation.value) for observation in observations]
        self.options = options


def test_printing_shows_one_observation_a_line(capsys):
    series = time_series([0.0, 1.0, 2.0, "a", [1, None]])
    series.print(2, 4)
    lines = ["TimeStamp: 2     Value: 2.0", "TimeStamp: 3     Value: a", "TimeStamp: 4     Value: [1, null]"]
    assert capsys.readouterr().out.splitlines() == lines
    assert str(series) == repr(series)
    assert str(series).splitlines()[2:] == lines


def test_printing_shows_dates_unless_told_not_to(capsys):
    series = time_series([1], [2], DAY, START)
    series.print()
    series.print(human_readable=False)
    assert capsys.readouterr().out == "TimeStamp: 2020-01-03T00:00Z     Value: 1\nTimeStamp: 2     Value: 1\n"


def half_pair():
    # Java's text may end in half of a surrogate pair; Python's never does.
    return jpype.java.lang.StringBuilder().appendCodePoint(ord("b")).appendCodePoint(0xD83D).toString()


FAILURES = {
    "a text that Python cannot hold": (lambda v: half_pair() if v == "c" else v, UnicodeDecodeError),
    "a function that raises": (lambda v: 1 / 0 if v == "c" else v, ZeroDivisionError),
}


@pytest.mark.parametrize("human_readable", [True, False])
@pytest.mark.parametrize("function, reason", FAILURES.values(), ids=FAILURES)
def test_printing_that_fails_prints_nothing(capsys, function, reason, human_readable):
    series = time_series(["a", "b", "c"]).map(function)
    for show in (lambda: series.print(human_readable=human_readable), lambda: str(series)):
        with pytest.raises(TSErrorWithMessage, match="^There was an issue collecting data") as caught:
            show()
        assert isinstance(caught.value.__context__, reason)
    assert capsys.readouterr().out == ""


@pytest.mark.parametrize(
    "name, message",
    [
        ("print", "start and end must both either be set or be None"),
        ("write", "start and end must be either both be specified or neither be specified"),
    ],
)
def test_one_bound_alone_is_refused(name, message):
    with pytest.raises(ValueError, match=message):
        getattr(time_series([1]), name)(start=0)


@pytest.mark.parametrize(
    "bounds, expected",
    [((), [0, 2, 4]), ((1, 3), [2]), ((1, 2, True), [0, 2]), ((START + DAY, START + 4 * DAY), [2, 4])],
)
def test_a_writer_gets_its_range(bounds, expected):
    writer = Recorder()
    time_series([0, 2, 4], [0, 2, 4], DAY, START).write(*bounds).save(writer)
    assert (writer.pairs, writer.options) == (list(zip(expected, expected)), {})


def test_a_writer_gets_an_encoder_and_its_options():
    writer = Recorder()
    time_series([1.5, ["a", (1, 2)]]).write().save(writer, {"path": "here", "header": True})
    assert writer.texts == ["1.5", "[a, (1, 2)]"]
    assert writer.options["path"].upper() == "HERE" and writer.options["header"] is True


def test_a_frame_has_a_row_for_each_observation():
    frame = time_series([1.0, 2.0, 3.0]).to_df()
    assert frame.to_dict("list") == {"timestamp": [0, 1, 2], "value": [1, 2, 3]}
    assert time_series([]).to_df().empty


def test_keywords_steer_how_pandas_reads_the_frame():
    series = time_series([1, 2], [100_000_000, 200_000_000])
    assert list(map(str, series.to_df()["timestamp"])) == ["1973-03-03 09:46:40", "1976-05-03 19:33:20"]
    assert series.to_df(convert_dates=False)["timestamp"].tolist() == [100_000_000, 200_000_000]
    with pytest.raises(TypeError, match="multiple values for keyword argument 'orient'"):
        series.to_df(orient="index")


def test_every_float_survives_in_a_frame():
    floats = [np.nan, np.inf, -np.inf, 1e300, -1e-300, 0.1 + 0.2]
    np.testing.assert_array_equal(time_series(floats).to_df(precise_float=True)["value"], floats)


def test_texts_and_nested_values_survive_in_a_frame():
    given = ['"quoted" \\ /', "\n\t\x01\x7f é😀", [1, [None, np.inf]], {'"': (True, "x"), 1: HIGHEST}]
    expected = given[:3] + [{'"': [True, "x"], "1": HIGHEST}]
    assert time_series(given).to_df()["value"].tolist() == expected
    segments = time_series([1, 2]).segment(2).to_df()["value"].tolist()
    assert segments == [[{"timestamp": 0, "value": 1}, {"timestamp": 1, "value": 2}]]
