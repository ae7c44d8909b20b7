# Everything is installed into $(VENV), and built inside it, so that several stacks can stand side by side:
#   make test PYTHON=python3.9 VENV=.venv-oldest CONSTRAINTS=requirements/oldest.txt
PYTHON ?= python3
VENV ?= .venv
CONSTRAINTS ?=
WERROR ?= OFF
SANITIZE ?= OFF

bin := $(abspath $(VENV))/bin
pip_install := PATH="$(bin):$$PATH" "$(bin)/python" -m pip install --quiet $(CONSTRAINTS:%=--constraint %)
compiled_sources = $(shell find src engine -name '*.cpp' -o -name '*.h' -o -name '*.java')

.PHONY: example test bench install format check-format check-sanitized check-wheel

example: install
	"$(bin)/python" examples/co2.py

test: install
	"$(bin)/python" -m pytest -q

bench: install
	PYTHONPATH=tests "$(bin)/python" benchmarks/features.py
	"$(bin)/python" benchmarks/series.py

install: $(VENV)/build.installed
	@echo "Building velbrin; the first time takes a few minutes ..."
	SKBUILD_BUILD_DIR="$(VENV)/build" SKBUILD_CMAKE_DEFINE="VELBRIN_WERROR=$(WERROR);VELBRIN_SANITIZE=$(SANITIZE)" \
	  $(pip_install) --no-build-isolation ".[test]"

format: $(VENV)/format.installed
	@"$(bin)/clang-format" -i $(compiled_sources)
	"$(bin)/ruff" check --fix
	"$(bin)/ruff" format

check-format: $(VENV)/format.installed
	@"$(bin)/clang-format" --dry-run --Werror $(compiled_sources)
	"$(bin)/ruff" check
	"$(bin)/ruff" format --check

# The interpreter is not built with the sanitizers, so their runtime is preloaded, and with it the C++ runtime
# whose exceptions it intercepts. CPython never frees some of its memory, so leaks have tests of their own; the
# JVM handles SIGSEGV itself.
check-sanitized:
	$(MAKE) install VENV=$(VENV)-sanitized SANITIZE=ON
	LD_PRELOAD="$$($(CXX) -print-file-name=libasan.so) $$($(CXX) -print-file-name=libstdc++.so)" \
	  ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allocator_may_return_null=1 PYTHONMALLOC=malloc \
	  $(VENV)-sanitized/bin/python -m pytest -q --capture=sys tests/safety/test_hostile_input.py tests/bridge/test_adapters.py

check-wheel:
	scripts/prerequisites "$(PYTHON)"
	scripts/check-wheel "$(PYTHON)"

$(VENV)/pyvenv.cfg:
	scripts/prerequisites "$(PYTHON)"
	"$(PYTHON)" -m venv "$(VENV)"

$(VENV)/%.installed: requirements/%.txt $(VENV)/pyvenv.cfg
	$(pip_install) --requirement $<
	@touch $@
