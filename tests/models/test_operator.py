import copy
import json
import pickle
import pydoc

import jsonschema
import numpy as np
import pytest
from velbrin.ombry.previous import previous

import ombry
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


INDENT = " " * 16
SHAPES = [f"{INDENT}{line}" for line in ("input:", "timestamp, col_a", "output")]
DESCRIPTIONS = {
    "append_tranform": [
        "When set to True applies transformation on the last column and appends all",
        "original columns to the right of the transformed column. So output will have columns in order,",
        *SHAPES,
        f"{INDENT}timestamp, transformed_col_a, col_a",
        f"{INDENT}input:",
        f"{INDENT}timestamp, col_a, col_b",
        f"{INDENT}output",
        f"{INDENT}timestamp, transformed_col_b, col_a, col_b",
        "If append_tranform is set to False, on transformed column along with timestamp "
        "will be returned and original columns",
        "will be dropped.",
        *SHAPES,
        f"{INDENT}timestamp, transformed_col_a",
    ],
    "ts_icol_loc": [
        "This parameter tells the forecasting modeling the absolute location of the timestamp column.",
        "For specifying time stamp location put value in array e.g., [0] if 0th column is time stamp. "
        "The array is to support",
        "multiple timestamps in future. If ts_icol_loc = -1 that means no timestamp is provided "
        "and all data is",
        "time series. With ts_icol_loc=-1, the model will assume all the data is ordered "
        "and equally sampled.",
    ],
    "ts_ocol_loc": [
        "This parameter tells the interpolator the absolute location of the timestamp column location "
        "in the output of the",
        "interpolator, if set to -1 then timestamp will not be includeded otherwise it will be included "
        "on specified column",
        "number. if ts_ocol_loc is specified outside range i.e., < 0 or > 'total number of columns' "
        "then timestamp is",
        "appended at 0 i.e., the first column in the output of the interpolator.",
    ],
    "missing_val_identifier": ["Missing value to be imputed."],
    "default_value": [
        "This is the default value that will be used by interpolator in cases where it is needed,",
        "e.g., in case of fill interpolator it is filled with default_value.",
    ],
}


def test_the_descriptions_are_kept_to_the_letter():
    (arguments,) = declaration._hyperparams_schema["allOf"]
    assert {name: s["description"].split("\n") for name, s in arguments["properties"].items()} == DESCRIPTIONS
    assert arguments["description"] == (
        "This first object lists all constructor arguments with their types, but omits constraints for "
        "conditional hyperparameters."
    )
    assert declaration._output_transform_schema["description"] == "Features; the outer array is over samples."
    first, empty, target = declaration._combined_schemas["description"].split("\n")
    assert (first, empty) == ("Operator from `velbrin`_.", "")
    assert target.startswith(".. _`velbrin`: https://example.org/")


def test_the_module_binds_its_names_in_order():
    names = [name for name in vars(declaration) if not name.startswith("__")]
    assert names == [
        "np",
        "model_to_be_wrapped",
        "ombry",
        "_hyperparams_schema",
        "_input_fit_schema",
        "_input_transform_schema",
        "_output_transform_schema",
        "_combined_schemas",
        "previous",
    ]
    assert (declaration.np, declaration.model_to_be_wrapped) == (np, imputers.previous)
    assert declaration.ombry is ombry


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
