"""The package as a user meets it. These tests also run against the wheel, outside the checkout."""

import ast
import doctest
import importlib
import inspect
import re
import textwrap
from pathlib import Path

import pytest

from fresh_process import run_python
from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.functions import interpolators, reducers

ROOT = Path(__file__).parents[2]
STRUCTURES = """
    cross_language.corvane cross_language.Gantrel observations.Observation observations.Orvatine io.Drawvane
    io.Lomrey time_series.Quillon forecasting.Vantor ml.itemset_mining.Brennick ml.itemset_mining.Nobrant
    ml.sequence_mining.Kelvara ml.sequence_mining.Wembrel
"""
MODULES = [
    "velbrin.pelgrin.transformers.feature_engineering.quillon.functions",
    "velbrin.deps.kestrix.exceptions",
    "velbrin.deps.kestrix.functions.reducers",
    "velbrin.ombry.previous",
    *(f"velbrin.deps.kestrix.data_structures.{name}" for name in STRUCTURES.split()),
]


def run_examples(name, text, names):
    examples = doctest.DocTestParser().get_doctest(text, names, name, None, 0)
    results = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE).run(examples)
    assert not results.failed
    return results.attempted


@pytest.mark.parametrize("module", MODULES)
def test_a_module_is_a_shared_library_that_imports_first_and_starts_no_jvm(module):
    printed = run_python(f"""
        import importlib
        module = importlib.import_module("{module}")
        import jpype
        print(type(module.__loader__).__name__, jpype.isJVMStarted())
    """)
    assert printed == "ExtensionFileLoader False"


def test_the_examples_in_the_help_texts_hold():
    names = {
        "kestrix": kestrix,
        "forecasters": forecasters,
        "interpolators": interpolators,
        "reducers": reducers,
    }
    attempted = 0
    for module in map(importlib.import_module, MODULES):
        for cls in (
            value for value in vars(module).values() if getattr(value, "__module__", "") == module.__name__
        ):
            for documented in (cls, *vars(cls).values()):
                if getattr(documented, "__module__", "") == module.__name__:
                    attempted += run_examples(documented.__qualname__, documented.__doc__ or "", names)
    assert attempted


PAGES = ["README.md", "docs/engine.md", "docs/features.md", "docs/architecture.md"]

# A session runs as doctest runs the examples of the help texts, and exits with failure where one fails.
SESSION = """
    import doctest, sys
    session = doctest.DocTestParser().get_doctest(sys.stdin.read(), {}, "session", None, 0)
    results = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE).run(session)
    print(results.attempted)
    sys.exit(bool(results.failed))
"""


def blocks(language):
    """Each block of Python on the pages, as a reader would copy it, indented or not."""
    found = []
    for page in PAGES:
        text = (ROOT / page).read_text()
        pattern = rf"^( *)```{language}\n(.*?)^\1```"
        for number, (_, block) in enumerate(re.findall(pattern, text, re.DOTALL | re.MULTILINE), 1):
            found.append(pytest.param(textwrap.dedent(block), id=f"{page} {language} {number}"))
    return found


@pytest.mark.parametrize("session", blocks("pycon"))
def test_each_session_on_a_page_holds_in_a_fresh_interpreter(session):
    assert int(run_python(SESSION, input=session).splitlines()[-1]) > 0


@pytest.mark.parametrize("program", blocks("python"))
def test_each_program_on_a_page_runs_in_a_fresh_interpreter(program):
    run_python(program)


def test_the_example_tells_its_story():
    printed = run_python((ROOT / "examples" / "co2.py").read_text())
    assert "2284 weeks, 59 of them without a measurement" in printed
    assert re.search(r"^ *2006 +37\d\.\d +37\d\.\d", printed, re.MULTILINE)


# The host's functions and methods that call the engine, each in its module.
ENGINE_CALLING = """
    forecasters:auto functions.interpolators:fill functions.interpolators:prev functions.interpolators:next
    functions.segmenters:at_gaps functions.expressions:id functions.expressions:eq
    functions.transformers:difference
    data_structures.observations.TRS:TRS.__init__ data_structures.Stats:Stats.__init__
    data_structures.NumStats:NumStats.__init__ data_structures.forecasting.Prediction:Prediction.__eq__
    data_structures.observations.BoundQuillon:BoundQuillon.__repr__
"""


def test_functions_that_call_the_engine_introspect_as_written():
    for entry in ENGINE_CALLING.split():
        module_name, path = entry.split(":")
        module = importlib.import_module(f"velbrin.deps.kestrix.{module_name}")
        function = module
        for part in path.split("."):
            function = getattr(function, part)
        # The function itself, as its `def` made it: no wrapper stands between.
        assert type(function) is type(test_functions_that_call_the_engine_introspect_as_written), entry
        assert not hasattr(function, "__wrapped__"), entry
        assert inspect.getsourcefile(function) == module.__file__, entry
        node = next(
            node
            for node in ast.walk(ast.parse(Path(module.__file__).read_text()))
            if isinstance(node, ast.FunctionDef) and node.name == path.split(".")[-1]
        )
        assert inspect.getfullargspec(function).args == [argument.arg for argument in node.args.args], entry
        assert len(function.__defaults__ or ()) == len(node.args.defaults), entry
    assert inspect.getfullargspec(forecasters.auto).args == ["min_training_data"]
    trs = importlib.import_module("velbrin.deps.kestrix.data_structures.observations.TRS").TRS
    assert trs.__init__.__defaults__ == (None, None, None)
    prediction = importlib.import_module("velbrin.deps.kestrix.data_structures.forecasting.Prediction")
    assert inspect.getfullargspec(prediction.Prediction.value.fget).args == ["self"]


def test_the_gate_adds_no_public_name_to_any_module():
    import pkgutil

    import velbrin

    for found in pkgutil.walk_packages(velbrin.__path__, "velbrin."):
        if "._" in found.name:
            continue  # the gate's own module
        public = [name for name in vars(importlib.import_module(found.name)) if not name.startswith("_")]
        assert "through_gate" not in public and "gate" not in public, found.name
