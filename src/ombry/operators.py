"""Operators: classes whose hyperparameters are described by a JSON schema."""

import copy

from jsonschema import Draft4Validator
from jsonschema.exceptions import best_match


class Operator:
    """Builds instances of a class from hyperparameters that its schema accepts."""

    def __init__(self, implementation, schemas):
        self.implementation = implementation
        self.schemas = schemas
        self.__name__ = implementation.__name__

    @property
    def hyperparameters(self):
        """The schema of each hyperparameter, by name."""
        # The first clause lists them all; any others constrain their combinations.
        return self.schemas["properties"]["hyperparams"]["allOf"][0]["properties"]

    def __call__(self, **given):
        """Return an instance built from the given hyperparameters and the defaults of the others.

        Raises `jsonschema.ValidationError` if the schema refuses them.
        """
        defaults = {name: s["default"] for name, s in self.hyperparameters.items() if "default" in s}
        chosen = {**copy.deepcopy(defaults), **given}
        error = best_match(Draft4Validator(self.schemas["properties"]["hyperparams"]).iter_errors(chosen))
        if error is not None:
            raise error
        return self.implementation(**chosen)

    def __repr__(self):
        return f"<operator {self.__name__}>"


def make_operator(implementation, schemas):
    """Return the operator of a class that has `fit` and `transform`.

    `schemas` is a JSON Schema (draft 04) with the properties `hyperparams`, `input_fit`,
    `input_transform` and `output_transform`. Raises `jsonschema.SchemaError` if it is malformed.
    """
    Draft4Validator.check_schema(schemas)
    return Operator(implementation, schemas)
