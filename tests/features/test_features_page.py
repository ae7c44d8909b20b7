"""The page that defines the calculators keeps up with the module."""

import inspect
import re
from pathlib import Path

from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

PAGE = Path(__file__).parents[2] / "docs" / "features.md"
CALCULATORS = [
    value
    for name, value in vars(functions).items()
    if type(value) is type(functions.mean) and not name.startswith("_")
]


def listed_rows():
    listing = PAGE.read_text().split("\n## All calculators\n")[1]
    rows = re.findall(r"^\| `(\w+)` \|([^|]*)\|", listing, re.MULTILINE)
    return [(name, cell.strip()) for name, cell in rows]


def options(calculator):
    parameters = list(inspect.signature(calculator).parameters.values())[1:]
    if not parameters or parameters[-1].name != "ignore_nan":
        return "(no `ignore_nan`)"
    return ", ".join(f"`{p.name}={p.default!r}`".replace("'", '"') for p in parameters[:-1])


def test_the_page_lists_every_calculator_once_in_module_order_with_its_options():
    rows = listed_rows()
    assert [name for name, _ in rows] == [calculator.__name__ for calculator in CALCULATORS]
    assert [cell for _, cell in rows] == [options(calculator) for calculator in CALCULATORS]
