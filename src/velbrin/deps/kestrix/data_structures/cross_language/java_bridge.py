class JavaBridge:
    """The base of bridges to the Java engine, whichever library they cross with."""

    def __init__(self, tsc):
        self._tsc = tsc

    @property
    def java_implementations(self):
        """The factories of the adapters through which the engine calls Python."""
        return self._java_apis

    def _is_java_obj(self, obj):
        return self.is_java_obj(obj)
