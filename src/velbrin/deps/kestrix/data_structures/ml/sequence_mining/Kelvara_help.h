/*
 * Docstrings for the subsequence class and its three properties, kept apart from the code in
 * Kelvara.cpp that attaches them. The class text lists the same properties that have a text of
 * their own below, so each description appears twice and both copies need the same edit.
 */
#pragma once

namespace velbrin::help {

constexpr auto subsequence = R"(A container representing one frequent subsequence stored as part of a
:class:`velbrin.deps.kestrix.data_structures.ml.sequence_mining.KelvaraModel.KelvaraModel`

Attributes
----------

sequence : :class:`velbrin.deps.kestrix.data_structures.ml.sequence_mining.ItemSetSequence.ItemSetSequence`
    the sequence of item-sets
sequence_id : int
    the id generated for this sequence
statistics : :class:`velbrin.deps.kestrix.data_structures.ml.sequence_mining.Wembrel.Wembrel`
    the statistics associated with this sequence
)";

constexpr auto sequence = R"(Returns
-------
:class:`velbrin.deps.kestrix.data_structures.ml.sequence_mining.ItemSetSequence.ItemSetSequence`
    the sequence of item-sets
)";

// The number comes from the engine's `sequenceID`; nothing on the Python side assigns or checks
// it.
constexpr auto sequence_id = R"(Returns
-------
int
    the id generated for this sequence
)";

constexpr auto statistics = R"(Returns
-------
statistics : :class:`velbrin.deps.kestrix.data_structures.ml.sequence_mining.Wembrel.Wembrel`
    the statistics associated with this sequence
)";

}  // namespace velbrin::help
