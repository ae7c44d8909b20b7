"""A JVM starts once in a process, so these tests each have a process of their own."""

from types import SimpleNamespace
from unittest import mock

import pytest
from velbrin.deps.kestrix.data_structures.cross_language.corvane import JPypeJavaBridge

from fresh_process import run_python


def test_the_bridge_starts_and_stops_as_the_context_says(tsc):
    context = SimpleNamespace(is_jvm_active=True)
    bridge = JPypeJavaBridge(context)
    bridge._jpype = library = mock.Mock()
    bridge.startJVM()
    assert bridge.package_root is None

    context.is_jvm_active = False
    bridge.stopJVM()
    bridge.startJVM(classpath=["a"], other=1)
    assert bridge.package_root.time_series is tsc.packages.time_series
    assert bridge.java_implementations._java_bridge is bridge

    context.is_jvm_active = True
    bridge.stopJVM()
    bridge.stopJVM()
    assert library.mock_calls == [mock.call.startJVM(classpath=["a"], other=1), mock.call.shutdownJVM()]
    with pytest.raises(AttributeError):
        bridge.startJVM()


def test_the_bridge_does_not_load_without_jpype():
    printed = run_python("""
        import sys

        sys.modules["jpype"] = None  # as if it were not installed
        try:
            import velbrin.deps.kestrix.data_structures.cross_language.corvane
        except ImportError as error:
            print(error)
    """)
    assert "jpype" in printed


def test_threads_race_to_start_the_jvm_and_the_process_still_exits():
    printed = run_python("""
        from concurrent.futures import ThreadPoolExecutor
        from velbrin.deps import kestrix

        with ThreadPoolExecutor(4) as pool:
            print(*pool.map(lambda n: len(kestrix.time_series(range(n)).map(abs).collect()), range(8)))
    """)
    assert printed == "0 1 2 3 4 5 6 7"


def test_ctrl_c_raises_in_python_and_leaves_the_engine_usable():
    printed = run_python("""
        import os, signal, time
        from velbrin.deps import kestrix

        signal.signal(signal.SIGINT, signal.default_int_handler)  # A background job inherits it ignored.
        series = kestrix.time_series([1, 2])
        try:
            os.kill(os.getpid(), signal.SIGINT)
            for _ in range(6000):
                time.sleep(0.01)
        except KeyboardInterrupt:
            print(len(series.map(abs).collect()))
    """)
    assert printed == "2"


def test_deep_recursion_still_raises_once_java_runs():
    printed = run_python("""
        import functools, sys
        from velbrin.deps import kestrix

        kestrix.time_series([1])
        sys.setrecursionlimit(10_000)
        try:
            repr(functools.reduce(lambda inner, _: [inner], range(50_000)))
        except RecursionError:
            print("raised")
    """)
    assert printed == "raised"


@pytest.mark.parametrize(
    ("before", "message"),
    [
        ("kestrix.observation(0, 0)._tsc.java_bridge.stopJVM()", "cannot start twice"),
        ("jpype.startJVM()", "another library has already started"),
        ("kestrix.observation(0, 0); os.fork() and (os.wait(), os._exit(0))", "does not survive a fork"),
        ("jpype._jvmfinder.JVMFinder.get_jvm_path = no_java", "need Java 17 or later"),
    ],
)
def test_without_a_usable_jvm_the_error_says_why(before, message):
    printed = run_python(f"""
        import os, jpype
        from velbrin.deps import kestrix

        def no_java(finder):
            raise jpype.JVMNotFoundException()

        {before}
        try:
            kestrix.time_series([1])
        except RuntimeError as error:
            print(error, flush=True)
        os._exit(0)
    """)
    assert message in printed


# Java would end the process for the first four as it starts, and refuse the others with no reason given.
REFUSED_OPTIONS = [
    ("JAVA_TOOL_OPTIONS", "-Xmx64", "-Xmx64", "Too small maximum heap"),
    ("JAVA_TOOL_OPTIONS", "-Dnote='a b' -Xms2g -Xmx1g", "-Xmx1g", "Initial heap size set to a larger value"),
    ("JAVA_TOOL_OPTIONS", "-Xmx99999999g", "-Xmx99999999g", "Could not reserve enough space"),
    ("_JAVA_OPTIONS", "-Xmx1k", "-Xmx1k", "Too small maximum heap"),
    ("JAVA_TOOL_OPTIONS", "-Xmx0", "-Xmx0", "Invalid maximum heap size"),
    ("JAVA_TOOL_OPTIONS", "-Xmx1g -XX:+NoSuchOption", "-XX:+NoSuchOption", "Unrecognized VM option"),
]


def test_options_that_java_refuses_raise_and_leave_the_process_to_start_it_with_others():
    printed = run_python(f"""
        import atexit, os
        from velbrin.deps import kestrix

        atexit.register(print, "the exit ran its callbacks")
        for variable, options, _, _ in {REFUSED_OPTIONS!r}:
            os.environ[variable] = options
            try:
                kestrix.time_series([1])
            except RuntimeError as error:
                print(error)
            del os.environ[variable]
        os.environ["JAVA_TOOL_OPTIONS"] = "-Xmx256m"
        print(len(kestrix.time_series([1, 2])))
    """)
    *refusals, started, exited = printed.splitlines()
    assert len(refusals) == len(REFUSED_OPTIONS)
    for refusal, (variable, options, option, reason) in zip(refusals, REFUSED_OPTIONS):
        assert refusal.startswith(f"Java refuses the option {option} of {variable}={options!r}")
        assert reason in refusal
    assert (started, exited) == ("2", "the exit ran its callbacks")


# Java starts in these, but the engine does not: it hung in the collector in the first, and failed the start
# inside the process with a raw OutOfMemoryError in the others.
TOO_SMALL_FOR_THE_ENGINE = [
    ("-Xmx4m", "java.lang.OutOfMemoryError: Java heap space"),
    ("-Xmx8m", "java.lang.OutOfMemoryError: Java heap space"),
    ("-XX:MaxMetaspaceSize=1m", "Metaspace"),
]


@pytest.mark.parametrize(("options", "reason"), TOO_SMALL_FOR_THE_ENGINE)
def test_options_too_small_for_the_engine_raise_before_the_jvm_starts_and_leave_it_to_start_with_others(
    options, reason
):
    printed = run_python(
        f"""
        import atexit, os
        from velbrin.deps import kestrix

        atexit.register(print, "the exit ran its callbacks")
        os.environ["JAVA_TOOL_OPTIONS"] = {options!r}
        try:
            kestrix.time_series([1])
        except RuntimeError as error:
            print(error)
        del os.environ["JAVA_TOOL_OPTIONS"]
        print(len(kestrix.time_series([1, 2])))
        """,
        timeout=60,
    )
    refusal, started, exited = printed.splitlines()
    assert refusal.startswith(f"Java refuses the option {options} of JAVA_TOOL_OPTIONS={options!r}")
    assert reason in refusal
    assert (started, exited) == ("2", "the exit ran its callbacks")


def test_a_start_that_fails_inside_the_process_raises_with_the_reason_and_later_ones_say_why():
    # Without the trial, the JVM is created in this process, and the engine's start fails there.
    printed = run_python(
        """
        import atexit, os
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix.data_structures import java_options

        atexit.register(print, "the exit ran its callbacks")
        java_options.check = lambda *arguments: None
        for options in ("-Xmx8m", "-Xmx1g"):
            os.environ["JAVA_TOOL_OPTIONS"] = options
            try:
                kestrix.time_series([1])
            except RuntimeError as error:
                print(error)
        """,
        timeout=60,
    )
    failure, later, exited = printed.splitlines()
    assert failure.startswith("Java failed to start the time-series engine with JAVA_TOOL_OPTIONS='-Xmx8m'")
    assert failure.endswith("java.lang.OutOfMemoryError: Java heap space")
    assert "JAVA_TOOL_OPTIONS='-Xmx8m' (java.lang.OutOfMemoryError: Java heap space)" in later
    assert "a process cannot start it twice: start a new process" in later
    assert exited == "the exit ran its callbacks"


def test_a_trial_that_does_not_end_in_time_is_stopped_and_fails_the_start():
    # The agent holds the trial's JVM until a debugger attaches, which none does.
    printed = run_python(
        """
        import os
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix.data_structures import java_options

        java_options._PATIENCE = 1
        os.environ["JAVA_TOOL_OPTIONS"] = "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=0"
        try:
            kestrix.time_series([1])
        except RuntimeError as error:
            print(error)
        del os.environ["JAVA_TOOL_OPTIONS"]
        print(len(kestrix.time_series([1, 2])))
        """,
        timeout=60,
    )
    assert printed.splitlines() == [
        "JAVA_TOOL_OPTIONS='-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=0' keeps Java from "
        "starting the time-series engine: it had not started in 1 s, and was stopped",
        "2",
    ]
