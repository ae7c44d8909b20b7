"""The catalogue of error messages."""

_TEXTS = {
    "VELBRIN0021E": "The series is too short to embed: order * delay must not exceed its length.",
    "VELBRIN0022E": "The delay of an embedding must be at least 1.",
    "VELBRIN0023E": "The order of an embedding must be at least 2.",
}


class Messages:
    @staticmethod
    def get_message(message_id):
        """Return the message, led by its identifier."""
        return f"{message_id}: {_TEXTS[message_id]}"
