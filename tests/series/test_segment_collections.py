import pytest
from velbrin.deps.kestrix.data_structures.observations.Orvatine import Orvatine

from sample_series import pairs, values
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.functions import reducers, transformers


@pytest.fixture
def segments(tsc):
    return Orvatine(tsc, time_series([1, 2, 4, 7, 11, 16]).segment(2, 2).collect()._j_observations)


def test_annotations_accumulate_and_leave_the_source_alone(segments):
    annotated = segments.add_segment_annotation("sum", reducers.sum())
    annotated = annotated.add_segment_annotation("count", reducers.count())
    assert [s.annotations for s in values(annotated)] == [{"sum": n, "count": 2} for n in (3, 11, 27)]
    assert [s.annotations for s in values(segments)] == [{}] * 3


def test_a_transformed_segment_keeps_its_bounds_and_annotations(segments):
    annotated = segments.add_segment_annotation("old", reducers.sum())
    assert [values(s) for s in values(annotated.transform_segments(transformers.difference()))] == [
        [1],
        [3],
        [5],
    ]
    last = annotated.transform_segments(
        transformers.difference(), {"new": reducers.sum(), "unit": "m"}
    ).last()
    assert (last.time_tick, last.value.start, last.value.end) == (4, 4, 5)
    assert last.value.annotations == {"old": 27, "new": 5, "unit": "m"}


def test_filtering_and_mapping_call_their_function_on_first_use(segments):
    kept = segments.filter(lambda segment: segment.first().value > 1)
    assert type(kept) is Orvatine
    assert pairs(kept.map_segments(lambda segment, tick: [tick, *values(segment)])) == [
        (2, [2, 4, 7]),
        (4, [4, 11, 16]),
    ]
    broken = segments.filter(5)
    with pytest.raises(TypeError, match="not callable"):
        len(broken)


def test_mapping_to_observations_gives_segments_again(segments):
    mapped = segments.map_segments(lambda segment, tick: time_series([0], [tick + 9]).collect())
    assert [(s.start, s.end, values(s)) for s in values(mapped)] == [(0, 9, [0]), (2, 11, [0]), (4, 13, [0])]


def test_flattening_merges_the_segments_of_each_key(segments):
    by_tick = segments.flatten()
    assert {key: values(part) for key, part in by_tick.items()} == {
        0: [1, 2],
        2: [4, 7],
        4: [11, 16],
    }
    by_key = segments.flatten(lambda segment: ["odd", segment.first().value % 2 == 1])
    assert pairs(by_key["odd", True]) == [(0, 1), (1, 2), (4, 11), (5, 16)]
    assert len(by_key) == 2


def test_values_that_are_no_segments_are_named(tsc):
    with pytest.raises(Exception, match="tick 3 is not a segment"):
        Orvatine(tsc, time_series([1.0], [3]).collect()._j_observations).flatten()
