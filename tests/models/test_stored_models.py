import copy
import pickle
import subprocess
import sys
import zlib

import jpype
import numpy as np
import pytest
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.Brennick import Brennick

from sample_models import item_set_model, state, trained
from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.context import get_or_create

VALUES = np.random.default_rng(0).normal(size=50).cumsum()
AWKWARD_TEXT = " two\r\nlines, 100%0041 é \U0001f600 "
ITEM_SETS = [(["a", 2**63 - 1, 0.1, True, False], 0.1), ([AWKWARD_TEXT, ""], np.inf), (["b"], 2.0)]
MODELS = {
    "forecasting": lambda: trained(VALUES),
    "untrained": lambda: trained([]),
    "item sets": lambda: item_set_model(ITEM_SETS, metadata=AWKWARD_TEXT),
}


@pytest.fixture(params=MODELS)
def model(request):
    return MODELS[request.param]()


def text_of(model):
    (text,) = state(model).values()
    return text


def restore(model, text):
    (key,) = state(model)
    restored = object.__new__(type(model))
    restored.__setstate__({key: text})
    return restored


def peer(model):
    return getattr(model, "_j_fm", None) or model._j_model


def resealed(text):
    """The text with a checksum that fits, as a forger would write it."""
    content = text[: text.rindex("crc32")]
    return f"{content}crc32 {zlib.crc32(content.encode()):08x}\n"


def test_a_model_comes_back_bit_for_bit(model):
    restored = pickle.loads(pickle.dumps(model))
    assert state(restored) == state(model) and str(restored) == str(model)
    assert list(state(model)) in (["j_fm"], ["j_model"]) and type(text_of(model)) is str


def test_items_keep_their_types_and_their_text():
    restored = copy.deepcopy(MODELS["item sets"]())
    assert repr([(each.items, each.lift) for each in restored.discriminatory_item_sets]) == repr(ITEM_SETS)
    assert restored.metadata == AWKWARD_TEXT


def test_a_new_process_goes_on_where_the_pickle_left_off():
    script = """
import pickle, sys
model, item_sets = pickle.load(sys.stdin.buffer)
from velbrin.deps import kestrix
model.update_model(50, 1.25)
figures = [model.forecast_at(60), *model.bounds_at(60, 0.9)]
figures.append(item_sets.score(kestrix.time_series(["b"]).materialize()))
print(*(float(figure).hex() for figure in figures))
"""
    model, item_sets = trained(VALUES), MODELS["item sets"]()
    pickled = pickle.dumps((model, item_sets))
    output = subprocess.run([sys.executable, "-c", script], input=pickled, stdout=subprocess.PIPE, check=True)
    model.update_model(50, 1.25)
    score = item_sets.score(kestrix.time_series(["b"]).materialize())
    figures = [float.fromhex(figure) for figure in output.stdout.decode().split()]
    assert figures == [model.forecast_at(60), *model.bounds_at(60, 0.9), score]


def test_truncation_and_corruption_are_noticed_anywhere(model):
    text = text_of(model)
    places = [*range(0, len(text), 7), len(text) - 1]
    damaged = [text[:i] for i in places] + [text + "\n", text + text, None]
    damaged += [text[:i] + chr(ord(text[i]) ^ 1) + text[i + 1 :] for i in places]
    for each in damaged:
        with pytest.raises(jpype.JException, match="not a stored|truncated or corrupted"):
            restore(model, each)


@pytest.mark.parametrize(
    "kind, genuine, forged, complaint",
    [
        ("forecasting", "model 1", "model 2", "version 1"),
        ("forecasting", "forecasting", "item-set", "not a stored forecasting model"),
        ("forecasting", "smoothers 40", f"smoothers {2**53}", "alpha is missing"),
        ("forecasting", "smoothers 40", f"smoothers {2**53 + 1}", "beyond"),
        ("forecasting", "count 50", f"count {2**63 - 1}", "beyond"),
        ("forecasting", "smoothers 40", "smoothers 39", "surplus"),
        ("forecasting", "errors 48", "errors 51", "no training"),
        ("forecasting", "count 50", "count 49", "no ticks"),
        ("forecasting", "count 50", "count -50", "negative"),
        ("forecasting", "alpha 3f", "alpha 7f", "no smoother"),
        ("forecasting", "level ", "level 0", "not a number"),
        ("untrained", "first -1\nlast -1", "first 5\nlast 5", "no ticks"),
        ("item sets", "item-sets 3", f"item-sets {2**31 - 1}", "items is missing"),
        ("item sets", "items 5", "items -5", "negative"),
        ("item sets", "type text", "type java.lang.ProcessBuilder", "unknown type"),
        ("item sets", "item b", "item %00", "badly escaped"),
    ],
)
def test_a_forged_text_with_a_valid_checksum_is_still_read_strictly(kind, genuine, forged, complaint):
    model = MODELS[kind]()
    with pytest.raises(jpype.JException, match=complaint):
        restore(model, resealed(text_of(model).replace(genuine, forged, 1)))


@pytest.mark.parametrize(
    "kind, genuine, forged, complaint",
    [
        ("forecasting", "count 50\n", "count +50\n", "count is not an integer"),
        ("forecasting", "count 50\n", "count 050\n", "count is not an integer"),
        ("forecasting", "count 50\n", "count \u0665\u0660\n", "count is not an integer"),
        ("forecasting", "count 50\n", "count 50\r\n", "count is not an integer"),
        ("forecasting", "first 0\n", "first -0\n", "first is not an integer"),
        ("forecasting", "alpha 3f", "alpha 3F", "alpha is not a number"),
        ("item sets", "item b\n", "item b\r\n", "badly escaped"),
        ("item sets", "item b\n", "item %0062\n", "badly escaped"),
        ("item sets", "%00e9", "%00E9", "badly escaped"),
    ],
)
def test_only_the_form_that_the_writer_writes_is_read(kind, genuine, forged, complaint):
    text = text_of(MODELS[kind]())
    assert genuine in text
    with pytest.raises(jpype.JException, match=complaint):
        restore(MODELS[kind](), resealed(text.replace(genuine, forged, 1)))


def restored_with_count(count):
    """A model whose text says that it has learnt from `count` observations, far more than a test can give."""
    model = trained(VALUES)
    return restore(model, resealed(text_of(model).replace("count 50\n", f"count {count}\n", 1)))


def java_text(*units):
    """A Java text of these UTF-16 units; JPype carries no Python str with a surrogate to the engine."""
    lang = get_or_create().packages.java.lang
    text = lang.String()
    for unit in units:
        text = text.concat(lang.Character.toString(unit))
    return text


def item_set_model_created_at(date):
    tsc = get_or_create()
    mining, java = tsc.packages.time_series.ml.itemset_mining, tsc.packages.java
    item_sets = java.util.List.of(mining.DiscriminatoryItemSet(mining.ItemSet(["a"]), 1.0))
    return Brennick(tsc, mining.Brennick(item_sets, 0.5, "alarms", date))


def instant(milliseconds, nanoseconds=0):
    return get_or_create().packages.java.time.Instant.ofEpochMilli(milliseconds).plusNanos(nanoseconds)


LONGEST = "as many as it can keep count of"
# For each field that the reader checks, a model with a value at or just past each bound, made in the ways
# that a user has: building, updating, restoring. Without a complaint, whatever the model writes must read
# back equal; with one, the building or the update is refused and the model is as it was.
EDGES = {
    "least training data": (lambda: trained(VALUES, min_training_data=1), None, None),
    "too little training data": (lambda: trained([], min_training_data=0), None, "at least 1"),
    "most training data": (lambda: trained(VALUES, min_training_data=2**63 - 1), None, None),
    "too much training data": (lambda: trained([], min_training_data=2**63), None, "too big"),
    "no observations": (lambda: trained([]), None, None),
    "count reaching its bound": (
        lambda: restored_with_count(2**53 - 1),
        lambda m: m.update_model(50, 1.0),
        None,
    ),
    "count at its bound": (lambda: restored_with_count(2**53), None, None),
    "count past its bound": (lambda: restored_with_count(2**53), lambda m: m.update_model(50, 1.0), LONGEST),
    "count past its bound in a batch": (
        lambda: restored_with_count(2**53 - 1),
        lambda m: m.update_model([50, 51], [1.0, 2.0]),
        LONGEST,
    ),
    "ticks at the ends of 64 bits": (
        lambda: trained([1.0, 2.0, 4.0], ticks=[-(2**63), 0, 2**63 - 1]),
        None,
        None,
    ),
    "a tick past 64 bits": (lambda: trained([1.0]), lambda m: m.update_model(2**63, 1.0), "too big"),
    "a tick past 64 bits in a batch": (
        lambda: trained([1.0]),
        lambda m: m.update_model([2**63], [1.0]),
        "64 bits",
    ),
    "no gaps": (lambda: trained([1.0] * 5, ticks=[7] * 5), None, None),
    "errors at their memory": (lambda: trained(np.arange(250.0) % 7), None, None),
    "smoothers that diverge": (lambda: trained([1e308, 0, 1e308, 0]), None, None),
    "all smoothers diverge": (lambda: trained([1e308]), lambda m: m.update_model(1, -1e308), "too large"),
    "no item sets": (lambda: item_set_model([], metadata=""), None, None),
    "an empty item set": (lambda: item_set_model([([], 0.0)]), None, None),
    "integers at the ends of 64 bits": (lambda: item_set_model([([-(2**63), 2**63 - 1], 1.0)]), None, None),
    "an integer past 64 bits": (lambda: item_set_model([([2**63], 1.0)]), None, "too big"),
    "reals of every kind": (
        lambda: item_set_model([([np.nan, -0.0, np.inf, -np.inf, 5e-324, -1.7976931348623157e308], 1.0)]),
        None,
        None,
    ),
    "texts of any units": (
        lambda: item_set_model(
            [
                (
                    [
                        "",
                        "%",
                        java_text(0xD800),
                        java_text(0xDC00, 0xD83D),
                        java_text(0xD83D, 0xDE00, 0xDE00),
                    ],
                    1.0,
                )
            ]
        ),
        None,
        None,
    ),
    "metadata of any units": (
        lambda: item_set_model([], metadata=java_text(0xDFFF, 0x25, 0xDBFF)),
        None,
        None,
    ),
    "least lift": (lambda: item_set_model([(["a"], 0.0)]), None, None),
    "lift below 0": (lambda: item_set_model([(["a"], -5e-324)]), None, "0 or more"),
    "lift of NaN": (lambda: item_set_model([(["a"], np.nan)]), None, "0 or more"),
    "least support": (lambda: item_set_model(ITEM_SETS, min_support=0.0), None, None),
    "most support": (lambda: item_set_model(ITEM_SETS, min_support=1.0), None, None),
    "support below 0": (lambda: item_set_model(ITEM_SETS, min_support=-5e-324), None, "between 0 and 1"),
    "support above 1": (lambda: item_set_model(ITEM_SETS, min_support=1 + 2**-52), None, "between 0 and 1"),
    "earliest creation": (lambda: item_set_model_created_at(instant(-(2**63))), None, None),
    "latest creation": (lambda: item_set_model_created_at(instant(2**63 - 1)), None, None),
    "creation before the earliest": (
        lambda: item_set_model_created_at(instant(-(2**63), -1)),
        None,
        "whole number of milliseconds",
    ),
    "creation between milliseconds": (
        lambda: item_set_model_created_at(instant(0, 1)),
        None,
        "whole number of milliseconds",
    ),
    "creation after the latest": (
        lambda: item_set_model_created_at(instant(2**63 - 1, 10**6)),
        None,
        "whole number of milliseconds",
    ),
}


@pytest.mark.parametrize("make, change, complaint", EDGES.values(), ids=EDGES.keys())
def test_what_a_model_writes_reads_back_and_what_would_not_is_refused(make, change, complaint, tmp_path):
    if change is None and complaint:
        with pytest.raises((jpype.JException, OverflowError), match=complaint):
            make()
        return
    model = make()
    before = text_of(model)
    if complaint:
        with pytest.raises((jpype.JException, OverflowError), match=complaint):
            change(model)
        assert text_of(model) == before
    elif change:
        change(model)
    model.save(str(tmp_path / "model.txt"))
    for restored in (pickle.loads(pickle.dumps(model)), restore(model, (tmp_path / "model.txt").read_text())):
        assert text_of(restored) == text_of(model)
        # Compared in Java, as JPype cannot hand Python a text with a lone surrogate.
        assert peer(restored).toString().equals(peer(model).toString())


def test_saving_writes_the_stored_text_relative_to_the_current_directory(model, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    target = tmp_path / "model.txt"
    target.write_text("earlier" * 10_000)
    target.chmod(0o640)
    assert model.save("model.txt") is None
    assert target.read_text() == text_of(model)
    assert target.stat().st_mode & 0o777 == 0o640
    assert list(tmp_path.iterdir()) == [target]
    for unwritable in (tmp_path, tmp_path / "absent" / "model.txt"):
        with pytest.raises(jpype.JException):
            model.save(str(unwritable))
    with pytest.raises(jpype.JException, match="must not be None"):
        model.save(None)


def test_a_save_that_fails_halfway_leaves_the_earlier_file_intact(tmp_path):
    script = """
import resource, sys
from velbrin.deps.kestrix import forecasters
model = forecasters.auto(3)
resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
model.save(sys.argv[1])
"""
    target = tmp_path / "model.txt"
    target.write_text("earlier")
    result = subprocess.run([sys.executable, "-c", script, target], capture_output=True, text=True)
    assert "java.io.IOException" in result.stderr
    assert target.read_text() == "earlier"
    assert list(tmp_path.iterdir()) == [target]


def test_an_item_set_model_leaves_open_a_stream_that_it_was_given(tmp_path):
    model, io, target = MODELS["item sets"](), get_or_create().packages.java.io, tmp_path / "model.txt"
    file = io.FileOutputStream(str(target))
    model.save(io.BufferedOutputStream(file))
    assert target.read_text() == text_of(model)
    assert file.getFD().valid()
    file.close()


@pytest.mark.parametrize("fails", [False, True])
def test_an_item_set_model_closes_the_stream_that_it_opened(fails, tmp_path):
    class Peer:
        def save(self, stream):
            self.stream = stream
            if fails:
                raise OSError("disk full")

    model = MODELS["item sets"]()
    model._j_model = Peer()
    if fails:
        with pytest.raises(OSError, match="disk full"):
            model.save(str(tmp_path / "model.txt"))
    else:
        model.save(str(tmp_path / "model.txt"))
    assert not model._j_model.stream.getFD().valid()
