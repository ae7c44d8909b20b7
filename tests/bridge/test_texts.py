"""One rule for a Java text that Python cannot hold, wherever it is read: it is decoded from its UTF-16 units
strictly, and never changed into other characters."""

import contextlib
import io
import pickle

import pytest
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.Brennick import Brennick
from velbrin.deps.kestrix.data_structures.ml.sequence_mining.Kelvara import Kelvara
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_models import engine, item_set_model
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.FrequentItemSet import FrequentItemSet
from velbrin.deps.kestrix.functions import expressions, reducers


def java_text(*code_points):
    text = get_or_create().packages.java.lang.StringBuilder()
    for code_point in code_points:
        text.appendCodePoint(code_point)
    return text.toString()


# Each holds a half of a surrogate pair without its other half; JPype 1.4 would pair the first two into one
# character beyond the first 65,536, in either order.
UNHOLDABLE = {
    "low before high": (0x61, 0xDFFF, 0xDBFF, 0x62),
    "a lone high half": (0x62, 0xD83D),
    "a lone low half after a pair": (0xD83D, 0xDE00, 0xDE00),
    "two lows": (0xDC00, 0xDFFF),
    "two highs": (0xDBFF, 0xDBFF),
}
HOLDABLE = "a\U0001f600\U0010ffff\x00é"


def series_with(text):
    return time_series(["a", "x", "c"]).map(lambda value: text if value == "x" else value)


def printed(show):
    """What `show` printed. Where it fails, it must have printed nothing."""
    out = io.StringIO()
    try:
        with contextlib.redirect_stdout(out):
            show()
    except Exception:
        assert out.getvalue() == ""
        raise
    return out.getvalue()


def given_to_a_function(text, ask):
    given = []
    ask(series_with(text).map(lambda value: given.append(value) or value))
    return given


def found(series):
    """The first observation whose value is not "a"."""
    return series.find(expressions.eq(expressions.eq(expressions.id(), "a"), False))


def counted(series):
    return [str(key) for key in series.reduce(reducers.count_by_value())]


def pickled(model):
    return pickle.loads(pickle.dumps(model))


def stored(model, tmp_path):
    """The model as read back from the file that it saved."""
    model.save(str(tmp_path / "model.txt"))
    restored = object.__new__(Brennick)
    restored.__setstate__({"j_model": (tmp_path / "model.txt").read_text()})
    return restored


def with_item(text):
    return item_set_model([(["x", text], 2.0)])


def first_items(model):
    return model.discriminatory_item_sets[0].items


def frequent_with(text):
    mining = engine().ml.itemset_mining
    return FrequentItemSet(mining.FrequentItemSet(mining.ItemSet(["x", text]), 0.5))


def with_metadata(text):
    return item_set_model([(["x"], 2.0)], metadata=text)


def subsequence_with(text):
    ml = engine().ml
    sequence = ml.sequence_mining.ItemSetSequence([ml.itemset_mining.ItemSet(["x", text])])
    return Kelvara(ml.sequence_mining.Kelvara(1, sequence, ml.sequence_mining.Wembrel(1, 1, [])))


# Each way in which a Java text reaches Python, and whether the call hides the failure behind its fixed text,
# as an evaluation does, or raises it. Each gives something that holds the text as Python read it.
HIDDEN, RAISED = "hidden", "raised"
READERS = {
    "series values": (HIDDEN, lambda text, _: [o.value for o in series_with(text).materialize()]),
    "positions": (HIDDEN, lambda text, _: [series_with(text).materialize()[i].value for i in range(3)]),
    "slice": (HIDDEN, lambda text, _: [o.value for o in series_with(text)[0:2]]),
    "str of a collection": (HIDDEN, lambda text, _: str(series_with(text).materialize())),
    "str of a series": (HIDDEN, lambda text, _: str(series_with(text))),
    "print": (HIDDEN, lambda text, _: printed(series_with(text).print)),
    "segment values": (
        HIDDEN,
        lambda text, _: [o.value for s in series_with(text).segment(3).materialize() for o in s.value],
    ),
    "function argument, map": (
        HIDDEN,
        lambda text, _: [o.value for o in series_with(text).map(lambda value: value * 1).materialize()],
    ),
    "result of reduce": (HIDDEN, lambda text, _: counted(series_with(text))),
    "function argument, count": (RAISED, lambda text, _: given_to_a_function(text, lambda s: s.count())),
    "function argument, len": (RAISED, lambda text, _: given_to_a_function(text, len)),
    "to_df": (RAISED, lambda text, _: series_with(text).to_df(dtype=False)["value"].tolist()),
    "find": (RAISED, lambda text, _: [found(series_with(text)).value]),
    "items of an item set": (RAISED, lambda text, _: first_items(with_item(text))),
    "repr of an item set": (RAISED, lambda text, _: repr(with_item(text).discriminatory_item_sets[0])),
    "repr of a frequent item set": (RAISED, lambda text, _: repr(frequent_with(text))),
    "str of a model": (RAISED, lambda text, _: str(with_item(text))),
    "metadata": (RAISED, lambda text, _: with_metadata(text).metadata),
    "str of metadata": (RAISED, lambda text, _: str(with_metadata(text).metadata)),
    "pickled model's items": (RAISED, lambda text, _: first_items(pickled(with_item(text)))),
    "pickled model's str": (RAISED, lambda text, _: str(pickled(with_metadata(text)))),
    "stored model's items": (RAISED, lambda text, path: first_items(stored(with_item(text), path))),
    "stored model's metadata": (RAISED, lambda text, path: stored(with_metadata(text), path).metadata),
    "stored model's str": (RAISED, lambda text, path: str(stored(with_item(text), path))),
    "subsequence's item sets": (RAISED, lambda text, _: subsequence_with(text).sequence.item_sets[0]),
    "str of a subsequence": (RAISED, lambda text, _: str(subsequence_with(text))),
    "repr of a sequence": (RAISED, lambda text, _: repr(subsequence_with(text).sequence)),
}


@pytest.mark.parametrize("code_points", UNHOLDABLE.values(), ids=UNHOLDABLE)
@pytest.mark.parametrize("kind, reader", READERS.values(), ids=READERS)
def test_a_text_that_python_cannot_hold_is_refused_the_same_way_on_every_path(
    kind, reader, code_points, tmp_path
):
    text = java_text(*code_points)
    with pytest.raises((TSErrorWithMessage, UnicodeDecodeError)) as caught:
        reader(text, tmp_path)
    failure = caught.value
    if kind == HIDDEN:
        assert type(failure) is TSErrorWithMessage
        assert str(failure).startswith(("There was an issue collecting data", "There was an issue reducing"))
        failure = failure.__context__
    # Python's strict decoding of the text's units, whatever the JPype release.
    assert type(failure) is UnicodeDecodeError and failure.encoding == "utf-16-le"
    # What was decoded is the text, or a rendering that holds it.
    assert "".join(map(chr, code_points)).encode("utf-16-le", "surrogatepass") in failure.object


@pytest.mark.parametrize("kind, reader", READERS.values(), ids=READERS)
def test_a_text_that_python_can_hold_comes_back_unchanged_on_every_path(kind, reader, tmp_path):
    read = reader(java_text(*map(ord, HOLDABLE)), tmp_path)
    assert HOLDABLE in read


# A Python text with a surrogate, alone or inside a value, and the index of the value that holds it.
SURROGATES = {
    "a lone high half": (["a", "b\ud800"], 1),
    "a lone low half in a list": ([1.0, ["x", "\udc00"]], 1),
    "a key of a dict": ([{"\udc00": 1}], 0),
    "two halves that would pair": (["a", "b", "\ud83d\ude00"], 2),
}


@pytest.mark.parametrize("values, index", SURROGATES.values(), ids=SURROGATES)
def test_a_python_text_with_a_surrogate_is_refused_with_the_index_of_its_value(values, index):
    expected = f"surrogates not allowed; the value at index {index} holds this text"
    with pytest.raises(UnicodeEncodeError, match=expected) as caught:
        time_series(values)
    assert caught.value.encoding == "utf-16-le"


def test_texts_that_python_holds_reach_the_engine_unchanged():
    values = [HOLDABLE, "", "\x00", ["\U0010ffff", {"é": "\U0001f600"}]]
    assert [o.value for o in time_series(values).materialize()] == values
