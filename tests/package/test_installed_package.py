"""The package as a user meets it. These tests also run against the wheel, outside the checkout."""

import doctest
import importlib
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
