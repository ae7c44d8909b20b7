import copy
import json
import pickle
import pydoc

import jsonschema
import numpy as np
import pytest
from velbrin.ombry.previous import previous

from ombry.operators import make_operator
from velbrin.ombry import previous as declaration
from velbrin.transforms import imputers

ANY = {"ombryType": "Any"}
COLUMN = {"type": "array", "items": ANY}
COLUMN_OR_TABLE = [COLUMN, {"type": "array", "items": COLUMN}]
HYPERPARAMETERS = {
    "append_tranform": {"description": "...", "type": "boolean", "default": False},
    "ts_icol_loc": {
        "description": "...",
        "anyOf": [{"type": "array", "items": {"type": "integer"}}, {"enum": [-1]}],
        "default": -1,
    },
    "ts_ocol_loc": {"description": "...", "type": "integer", "default": -1},
    "missing_val_identifier": {"description": "...", "ombryType": "Any", "default": np.nan},
    "default_value": {"description": "...", "type": "number", "default": 0},
}
ARGUMENTS = {
    "description": "...",
    "type": "object",
    "additionalProperties": False,
    "required": list(HYPERPARAMETERS),
    "relevantToOptimizer": [],
    "properties": HYPERPARAMETERS,
}
COMBINED = {
    "$schema": "http://json-schema.org/draft-04/schema#",
    "description": "...",
    "documentation_url": "https://ombry.example.org/en/latest/modules/velbrin.ombry.previous.html",
    "import_from": "velbrin.transforms.imputers",
    "type": "object",
    "tags": {"pre": [], "op": ["transformer", "imputer"], "post": []},
    "properties": {
        "hyperparams": {"allOf": [ARGUMENTS]},
        "input_fit": {
            "type": "object",
            "required": ["X"],
            "additionalProperties": True,
            "properties": {"X": {"anyOf": COLUMN_OR_TABLE}, "y": ANY},
        },
        "input_transform": {
            "type": "object",
            "required": ["X"],
            "additionalProperties": False,
            "properties": {"X": {"anyOf": COLUMN_OR_TABLE}},
        },
        "output_transform": {"description": "...", "anyOf": COLUMN_OR_TABLE},
    },
}


def without_prose(schema):
    return {key: "..." if key == "description" else value for key, value in schema.items()}


def test_the_schemas_are_valid_and_keep_their_entries_in_order():
    combined = declaration._combined_schemas
    jsonschema.Draft4Validator.check_schema(combined)
    # As text, the order of keys counts, and 0, 0.0 and False differ.
    outline = json.loads(json.dumps(combined), object_hook=without_prose)
    assert json.dumps(outline, indent=1) == json.dumps(COMBINED, indent=1)
    for name, schema in combined["properties"].items():
        assert schema is getattr(declaration, f"_{name}_schema")


def test_calling_the_operator_fills_in_the_defaults_and_gives_a_working_imputer():
    imputer = previous(default_value=9)
    assert isinstance(imputer, imputers.previous)
    assert imputer.fit([]).transform([np.nan, 1, np.nan]).tolist() == [9, 1, 1]
    # The class and its declaration each state the defaults.
    assert repr(vars(previous())) == repr(vars(imputers.previous()))


@pytest.mark.parametrize(
    "hyperparameters",
    [
        {"append_transform": True},
        {"append_tranform": 1},
        {"ts_icol_loc": 0},
        {"ts_icol_loc": ["when"]},
        {"ts_ocol_loc": 0.5},
        {"default_value": "0"},
    ],
)
def test_hyperparameters_outside_the_schema_are_refused(hyperparameters):
    with pytest.raises(jsonschema.ValidationError):
        previous(**hyperparameters)


def test_a_malformed_schema_makes_no_operator():
    with pytest.raises(jsonschema.SchemaError):
        make_operator(imputers.previous, {"properties": {"hyperparams": {"type": "table"}}})


@pytest.mark.parametrize("clone", [copy.copy, copy.deepcopy, lambda x: pickle.loads(pickle.dumps(x))])
def test_operators_and_their_instances_can_be_cloned(clone):
    assert clone(previous).__doc__ == previous.__doc__
    assert clone(clone(previous)(default_value=9)).transform([np.nan, 1]).tolist() == [9, 1]


def test_help_is_written_from_the_schemas():
    shown = pydoc.render_doc(previous)
    for text in (
        "Operator from `velbrin`_.",
        "ts_icol_loc : array of integer or -1, default -1",
        "Missing value to be imputed.",
        "X : array of Any or array of array of Any",
        "Features; the outer array is over samples.",
    ):
        assert text in shown
