"""For what a process can do only once: import a module first, start the JVM, exit."""

import subprocess
import sys
import textwrap


def run_python(code, timeout=300, **options):
    """Run the code in a new interpreter, which must exit cleanly within `timeout` seconds, and return what it
    printed."""
    command = [sys.executable, "-c", textwrap.dedent(code)]
    finished = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **options)
    assert finished.returncode == 0, finished.stdout + finished.stderr
    return finished.stdout.strip()


def start_python(code, **options):
    """Start the code in a new interpreter, reading its output line by line, and return the process."""
    command = [sys.executable, "-c", textwrap.dedent(code)]
    return subprocess.Popen(command, stdout=subprocess.PIPE, text=True, **options)
