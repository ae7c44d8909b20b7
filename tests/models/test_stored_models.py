import copy
import pickle
import subprocess
import sys
import zlib

import jpype
import numpy as np
import pytest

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
    object.__new__(type(model)).__setstate__({key: text})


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
        ("item sets", "metadata ", "metadata %d800", "metadata is not valid Unicode"),
        ("item sets", "metadata ", "metadata %dc00", "metadata is not valid Unicode"),
        ("item sets", "item b\n", "item %de00%d83d\n", "item is not valid Unicode"),
    ],
)
def test_only_the_form_that_the_writer_writes_is_read(kind, genuine, forged, complaint):
    text = text_of(MODELS[kind]())
    assert genuine in text
    with pytest.raises(jpype.JException, match=complaint):
        restore(MODELS[kind](), resealed(text.replace(genuine, forged, 1)))


def test_a_model_restored_with_the_largest_count_goes_on_learning():
    model = trained(VALUES)
    text = text_of(model).replace("count 50\n", f"count {2**53}\n", 1)
    restored = object.__new__(type(model))
    restored.__setstate__({"j_fm": resealed(text)})
    for tick in range(50, 60):
        restored.update_model(tick, 1.0)
    assert f"count {2**53 + 10}\n" in text_of(restored)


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
