/*
 * Docstrings for the statistics class and its four properties, attached in Wembrel.cpp. Each
 * property is described in the class text and again in its own text, so a change of meaning has to
 * be made in both places.
 */
#pragma once

namespace velbrin::help {

constexpr auto statistics = R"(A container representing the statistics of a frequent subsequence

This class provides various statistics on the FSM subsequence, this is associated with a FSM subsequence.
The statistics range from coverage to inter-arrival statistics, which serve to analyse the time spent between
transitions from one element of the subsequence to the next.

Attributes
----------
original_size : int
    indicating the number of sequences that match the FSM subsequence
binary_match_normalized_frequency : int
    indicating number of matches, where any number of matches for a given sequence counts as a single match
coverage : float
    The coverage (binary_match_normalized_frequency / original_size) of the set for the FSM subsequence
inter_arrival_statistics : list
    inter-arrival timing statistics for the FSM sequence
)";

constexpr auto original_size = R"(Returns
-------
int
    indicating the number of sequences that match the FSM subsequence
)";

// Matches are counted per sequence: if three sequences contain the subsequence 4, 0 and 1 times,
// the result is 2, not 5.
constexpr auto frequency = R"(Returns
-------
int
    indicating number of matches, where any number of matches for a given sequence counts as a single match
)";

// With a frequency of 2 and an original size of 8, the coverage is 2 / 8 = 0.25.
constexpr auto coverage = R"(Returns
-------
float
    The coverage (binary_match_normalized_frequency / original_size) of the set for the FSM subsequence
)";

constexpr auto inter_arrivals = R"(Returns
-------
list
    inter-arrival timing statistics for the FSM sequence
)";

}  // namespace velbrin::help
