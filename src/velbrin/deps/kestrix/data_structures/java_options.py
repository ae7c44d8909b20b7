"""Options for the JVM that users set in the environment, tried before the JVM starts in this process.

For some options that it refuses, such as a heap too small to start in (`-Xmx64`, a missing unit), the JVM
ends the whole process as it starts: exit status 1, no exception, no atexit callback. A heap or a metaspace
that the JVM starts in but the engine does not fit in fails the start inside the process, or keeps the
collector busy there for minutes, and a process cannot start a JVM twice. So where the environment holds
options, a JVM of the same installation is first started with them in a process of its own, and runs the
engine's trial of its start.
"""

import os
import re
import subprocess
from pathlib import Path

# The variables that the JVM itself reads, in the order in which it reads them: the first before the options
# that it is started with, the second after them. The launcher alone reads JDK_JAVA_OPTIONS.
VARIABLES = ("JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS")

# As the JVM splits a variable: at white space outside quotes, which group and are dropped.
_OPTION = re.compile(r"""(?:[^\s'"]|'[^']*(?:'|\Z)|"[^"]*(?:"|\Z))+""")

# Lines of the launcher's that say no more than that it failed.
_NOT_A_REASON = (
    "Picked up ",
    "Error occurred during initialization of VM",
    "Error: Could not create the Java Virtual Machine.",
    "Error: A fatal exception has occurred. Program will exit.",
)

# Seconds. The trial takes a tenth of a second or two; one that takes longer is stopped, and the start fails,
# as the JVM would keep this process waiting as long or longer.
_PATIENCE = 10

_TRIAL = "com.zandor.research.time_series.core.utils.StartTrial"


class _Hang(Exception):
    """The trial did not end in time."""


def given():
    """The variables that give the JVM options, with their texts, in the order in which it reads them."""
    return {name: os.environ[name] for name in VARIABLES if os.environ.get(name, "").strip()}


def described(variables):
    """The variables as `NAME='text' and ...`, for a message."""
    return " and ".join(f"{name}={text!r}" for name, text in variables.items())


def check(jvm_path, options, engine_jar):
    """Raise `RuntimeError` where the JVM at `jvm_path`, started with `options`, would refuse the options that
    the environment gives it, or would not start the engine of `engine_jar` with them: the error names the
    variable, the option and Java's reason. Does nothing where the environment gives none, or where no
    launcher can tell."""
    variables = given()
    if not variables:
        return
    # The library lies in lib/server of the installation.
    launcher = Path(jvm_path).parents[2] / "bin" / "java"
    if not launcher.is_file():
        return
    trial = (launcher, options, engine_jar)
    try:
        refusal = _refusal(*trial, variables)
    except _Hang:
        raise RuntimeError(
            f"{described(variables)} keeps Java from starting the time-series engine: it had not started in "
            f"{_PATIENCE} s, and was stopped"
        ) from None
    if refusal is None:
        return
    # The first option that, with those before it, makes Java refuse to start.
    for position, name in enumerate(variables):
        text = variables[name]
        for option in _OPTION.finditer(text):
            tried = {**dict(list(variables.items())[:position]), name: text[: option.end()]}
            try:
                reason = _refusal(*trial, tried)
            except _Hang:
                reason = None
            if reason is not None:
                raise RuntimeError(
                    f"Java refuses the option {option.group()} of {name}={text!r}, so the time-series engine "
                    f"cannot start: {reason}"
                )
    raise RuntimeError(
        f"{described(variables)} keeps Java from starting, so the time-series engine cannot start: {refusal}"
    )


def _refusal(launcher, options, engine_jar, variables):
    """Java's reason for refusing to start the engine with these options and variables, or None where it
    starts. Raises `_Hang` where the trial does not end in time."""
    ignored = (*VARIABLES, "JDK_JAVA_OPTIONS")
    environment = {name: value for name, value in os.environ.items() if name not in ignored}
    try:
        # Without the file of counters that it would write in the temporary directory, the JVM starts sooner.
        tried = subprocess.run(
            [str(launcher), *options, "-XX:-UsePerfData", "-cp", engine_jar, _TRIAL],
            env={**environment, **variables},
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            errors="replace",
            timeout=_PATIENCE,
        )
    except subprocess.TimeoutExpired:
        raise _Hang() from None
    except OSError:
        return None
    # Java refuses with status 1, and the trial fails so. A signal, such as a kill for want of memory beside
    # this process, or another status says nothing of the options.
    if tried.returncode != 1:
        return None
    lines = (tried.stdout + tried.stderr).splitlines()
    reasons = [line.strip() for line in lines if line.strip() and not line.startswith(_NOT_A_REASON)]
    return "; ".join(reasons) or "Java gave no reason"
