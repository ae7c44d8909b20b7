from types import SimpleNamespace

from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language import heap
from velbrin.deps.kestrix.data_structures.cross_language.values import to_engine, to_python


class QuillonWriter:
    """A range of a series that is waiting to be written; see `Quillon.write`."""

    def __init__(self, tsc, j_writer):
        self._tsc = tsc
        self._j_writer = j_writer

    def save(self, writer, options=None):
        """Evaluate the range and call ``writer.write(observations, encode_value, options)`` once.

        `observations` is a `BoundQuillon`, `encode_value` gives the engine's text for a value, and
        `options` is a copy of the dict given here.
        """
        with _gate:
            tsc = self._tsc

            # The bridge hands over the encoder and the options in the engine's terms.
            def write(observations, encode, j_options):
                def encode_value(value):
                    with _gate:  # called by the user's writer, and so a call into the engine
                        return encode(to_engine(tsc, value))

                plain = {to_python(tsc, name): to_python(tsc, value) for name, value in j_options.items()}
                writer.write(observations, encode_value, plain)

            implementations = tsc.java_bridge.java_implementations
            j_format = implementations.JavaQuillonWriteFormat(SimpleNamespace(write=write))
            j_options = to_engine(tsc, dict(options or {}))
            try:
                self._j_writer.save(j_format, j_options)
            except Exception as error:
                heap.raise_memory_error(error, "what this evaluation computes")
                raise
