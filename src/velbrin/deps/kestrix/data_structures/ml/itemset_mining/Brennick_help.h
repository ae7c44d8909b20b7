/*
 * These texts become the Python docstrings of the model class and its members, which Brennick.cpp
 * attaches as it defines them. They are raw strings, so their line breaks and underlines reach
 * Python's `help` exactly as typed. Being `constexpr` at namespace scope, they have internal
 * linkage, and several sources may include the header without clashing.
 */
#pragma once

namespace velbrin::help {

// The five attributes listed are the five properties that Brennick.cpp defines; a change to one
// side needs the same change on the other.
constexpr auto model = R"(A model of discriminatory item sets, as item-set mining generates them.

This package does not mine: the engine's model is built from item sets that are given to it.

Attributes
----------
min_support : float
    minimum support for fp-growth (between 0 and 1)
item_set_matcher : engine matcher
    the matcher function used in generating this model
creation_date : str
    time of creation of model
metadata : str
    any metadata to be stored with model
discriminatory_item_sets : list of DiscriminatoryItemSet
    all the item sets the model created
)";

constexpr auto min_support = R"(Returns
-------
float
    minimum support for fp-growth
)";

// The type reads "engine matcher" because the property hands out the engine's object itself,
// without a Python wrapper.
constexpr auto item_set_matcher = R"(Returns
-------
engine matcher
    the item-set matcher used in generating this model
)";

constexpr auto creation_date = R"(Returns
-------
str
    the time of creation of this model
)";

constexpr auto discriminatory_item_sets = R"(Returns
-------
list of DiscriminatoryItemSet
    all the item sets the model created
)";

constexpr auto metadata = R"(Returns
-------
str
    any metadata to be stored with model
)";

// With 10 item sets in the model, of which the threshold rules out 4 and 3 of the other 6 match,
// the score is 3 / 10 = 0.3, not 3 / 6 = 0.5.
constexpr auto score =
    R"(score a series by the number of matches over the total number of discriminatory itemsets

Parameters
----------
series : :class:`velbrin.deps.kestrix.data_structures.observations.BoundQuillon.BoundQuillon`
    the input realized time-series
threshold : float
    threshold for the lift, use only paths that have a threshold greater than this number

Returns
-------
float
    between 0 and 1.0, the ratio of the number of matched item sets to the total number of item sets in
    the model; those that the threshold rules out still count in the total
)";

// The two cases mirror the `str` test in `save`, which decides who closes the stream.
constexpr auto save = R"(save the model

Parameters
----------
path : str or java.io.OutputStream
    a file, which is emptied first and closed afterwards, or a stream, which is left open
)";

}  // namespace velbrin::help
