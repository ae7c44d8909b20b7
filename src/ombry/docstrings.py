"""Help texts written from an operator's schemas."""

import textwrap


def set_docstrings(operator):
    """Write the operator's `__doc__`: its hyperparameters, and what `fit` and `transform` take and give."""
    schemas = operator.schemas["properties"]
    operator.__doc__ = "\n\n".join(
        [
            operator.schemas["description"],
            _section("Parameters", operator.hyperparameters),
            _section("Arguments of fit", schemas["input_fit"]["properties"]),
            _section("Arguments of transform", schemas["input_transform"]["properties"]),
            _section("Result of transform", {"result": schemas["output_transform"]}),
        ]
    )


def _section(title, entries):
    lines = [title, "-" * len(title)]
    for name, schema in entries.items():
        default = f", default {schema['default']!r}" if "default" in schema else ""
        lines.append(f"{name} : {_type_of(schema)}{default}")
        if "description" in schema:
            lines.append(textwrap.indent(schema["description"], "    "))
    return "\n".join(lines)


def _type_of(schema):
    if "anyOf" in schema:
        return " or ".join(map(_type_of, schema["anyOf"]))
    if "enum" in schema:
        return " or ".join(map(repr, schema["enum"]))
    if "items" in schema:
        return f"array of {_type_of(schema['items'])}"
    return schema.get("type", schema.get("ombryType", "Any"))
