"""Options for the JVM that users set in the environment, tried before the JVM starts in this process.

For some options that it refuses, such as a heap too small to start in (`-Xmx64`, a missing unit), the JVM
ends the whole process as it starts: exit status 1, no exception, no atexit callback. So where the environment
holds options, they are first given to the `java` launcher of the same installation, which refuses them the
same way, in a process of its own.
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

# Seconds. A JVM that waits longer, for a debugger to attach, say, gives no verdict: it is stopped, and the
# start goes on. Java takes a few hundredths of a second to refuse or accept.
_PATIENCE = 10


def check(jvm_path, options):
    """Raise `RuntimeError` where the JVM at `jvm_path`, started with `options`, would refuse the options that
    the environment gives it: the error names the variable, the option and Java's reason. Does nothing where
    the environment gives none, or where no launcher can tell."""
    given = {name: os.environ[name] for name in VARIABLES if os.environ.get(name, "").strip()}
    if not given:
        return
    # The library lies in lib/server of the installation.
    launcher = Path(jvm_path).parents[2] / "bin" / "java"
    if not launcher.is_file():
        return
    refusal = _refusal(launcher, options, given)
    if refusal is None:
        return
    # The first option that, with those before it, makes Java refuse to start.
    for position, name in enumerate(given):
        text = given[name]
        for option in _OPTION.finditer(text):
            tried = {**dict(list(given.items())[:position]), name: text[: option.end()]}
            reason = _refusal(launcher, options, tried)
            if reason is not None:
                raise RuntimeError(
                    f"Java refuses the option {option.group()} of {name}={text!r}, so the time-series engine "
                    f"cannot start: {reason}"
                )
    raise RuntimeError(
        " and ".join(f"{name}={text!r}" for name, text in given.items())
        + f" keeps Java from starting, so the time-series engine cannot start: {refusal}"
    )


def _refusal(launcher, options, variables):
    """Java's reason for refusing to start with these options and variables, or None where it starts."""
    ignored = (*VARIABLES, "JDK_JAVA_OPTIONS")
    environment = {name: value for name, value in os.environ.items() if name not in ignored}
    try:
        # Without the file of counters that it would write in the temporary directory, the JVM starts sooner.
        tried = subprocess.run(
            [str(launcher), *options, "-XX:-UsePerfData", "-version"],
            env={**environment, **variables},
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            errors="replace",
            timeout=_PATIENCE,
        )
    except (OSError, subprocess.TimeoutExpired):
        return None
    # Java refuses with status 1. Another, such as a kill for want of memory beside this process, says nothing
    # of the options.
    if tried.returncode != 1:
        return None
    lines = (tried.stdout + tried.stderr).splitlines()
    reasons = [line.strip() for line in lines if line.strip() and not line.startswith(_NOT_A_REASON)]
    return "; ".join(reasons) or "Java gave no reason"
