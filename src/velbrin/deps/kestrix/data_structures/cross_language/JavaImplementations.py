class JavaImplementations:
    """The base of a bridge's adapter factories."""

    def __init__(self, java_bridge):
        self._java_bridge = java_bridge
