/*
 * Docstrings for the matcher class and its `matches` method, which Nobrant.cpp attaches when it
 * defines them.
 */
#pragma once

namespace velbrin::help {

constexpr auto matcher = R"(
    Matcher function for itemset where given an itemset and a time-series, if the itemset matches in the
    time-series, return a time series, otherwise if there is no match, return None
)";

// Both item-set types named here have their own branch in `find_matches`; accepting a third means
// extending that choice as well as this text.
constexpr auto matches = R"(finds the matching between itemset and observation-collection

Parameters
----------
itemset : FrequentItemSet or DiscriminatoryItemSet
    the itemset
py_series : :class:`velbrin.deps.kestrix.data_structures.observations.ObservationCollection.ObservationCollection`
    the series

Returns
-------
:class:`velbrin.deps.kestrix.data_structures.observations.ObservationCollection.ObservationCollection`
    a time series, otherwise if there is no match, return None
)";

}  // namespace velbrin::help
