// The help texts of the reducer factories.
#pragma once

#include <string_view>

#include "native/native.h"

namespace velbrin::help {

constexpr const char* module = R"(
main entry point for all time-series reducers (given segment, return value)

Notes
-----
if used on a segment-time-series, you must call transform as the output will be a time-series.

if used on a non-segment-time-series, you must call reduce as the output will be a single value.
)";

// `name` becomes the type under the Returns heading, and `applied_on` completes the sentence below
// it.
struct Kind {
    const char* name;
    const char* applied_on;
};

constexpr Kind unary{"unary-reducer", "a time-series or segment"};
// Same type name as `unary`, but the sentence leaves segments out.
constexpr Kind unary_of_series{"unary-reducer", "a time-series"};
constexpr Kind binary{"binary-reducer", "two time-series or segments"};

// The parts from which `text_of` puts a help text together. `reducer` carries its own article, as
// in "a sum" or "an fft", because the sentence begins with it.
struct Entry {
    std::string_view factory;
    Kind kind;
    const char* reducer;
    const char* summary;
    // Null drops the whole Parameters section and also keeps the sentence under Returns from
    // breaking after its comma.
    const char* parameters = nullptr;
    // Repeats the summary unless a row gives its own wording, as `count_by_value` does. It must
    // stay declared after `summary`, from which it is initialized, and a row that sets it has to
    // fill in `parameters` too, with nullptr if there are none.
    const char* effect = summary;
};

// Begins with a line break because `text_of` appends it directly to the dashes of the heading; the
// parameter texts written out in the table do the same.
constexpr const char* distance_func = R"(
func : func
    a function which given two values, will return a value representing the distance)";

// Looked up by the Python name of the factory, and the first match counts. A factory without a
// row, such as `convolve`, gets None as its help.
constexpr Entry entries[] = {
    {"sum", unary, "a sum", "result in the sum of all values"},
    {"average", unary, "an average", "result in the average of all values"},
    {"correlation", binary, "a correlation",
     "result in the correlation value between both time-series/segments"},
    {"cross_correlation", binary, "a cross-correlation",
     "result in the cross correlation values (array) between both time-series/segments"},
    {"auto_correlation", unary, "an auto-correlation", "result in the auto-correlation at all lags"},
    {"fft", unary, "an fft", "result in a vector representing the frequency content from fft"},
    {"standard_deviation", unary, "a standard-deviation", "result in the standard-deviation computation"},
    {"skewness", unary, "a skewness", "result in the skewness (a measure of symmetry)"},
    {"kurtosis", unary, "a kurtosis",
     "result in the kurtosis (a measure of whether the values in the series are heavy-tailed or light "
     "tailed relative\nto normal distribution)"},
    {"min", unary, "a min", "result in the min of the values"},
    {"max", unary, "a max", "result in the max of the values"},
    {"percentile", unary, "a percentile", "result in the percentile of the values given a quantile", R"(
quantile : double
    the quantile to compute percentile at)"},
    {"describe", unary_of_series, "a describe",
     "result in the basic components of the time-series (~velbrin.deps.kestrix.data_structures.Stats.Stats)"},
    {"adf", unary, "an augmented-dickey-fuller-test",
     "test the null hypothesis that a unit root is present in a time-series sample", R"(
lag : int, optional
    the lag (default is floor(cubed_root(size-1)))
p_value : float, optional
    the adf p-value threshold, generally a p-value of less than 5% means you can reject the null hypothesis (default
    is -3.45))"},
    {"granger", binary, "a granger-causality-test",
     "test whether one time-series is useful in forecasting another", R"(
lag : int
    lag of the other time-series with respect to the calling time-series)"},
    {"dl", binary, "a demerau-levenstein distance", "perform the dl distance", R"(
func : func
    a function which given two values, will return a bool for whether the values match)"},
    {"jaro_winkler", binary, "a jaro-winkler distance", "perform the jaro winkler distance"},
    {"sbd", binary, "a shape-based distance", "calculate a distance based on time-series shape"},
    {"dtw", binary, "a dynamic-time-warped distance",
     "calculate the dtw distance of two time-series of varying speed", distance_func},
    {"manhattan", binary, "a simple manhattan distance", "calculate the point-wise manhattan distance",
     distance_func},
    {"entropy", unary_of_series, "an entropy", "calculate the entropy (average level of uncertainty)"},
    {"histogram", unary, "a histogram", "bucket values based on their place with the given range (min/max)",
     R"(
min : float
    lower bound for buckets
max : float
    upper bound for buckets
num_divisions : int
    number of buckets to return
normalize : bool, optional
    if True, will normalize the bucket values, otherwise bucket values will be counts)"},
    {"count_by_value", unary, "a count-by-value",
     "produce a dict of counts of each unique value in the time-series", nullptr,
     "return a dict of counts of each unique value"},
};

// Begins a new line, and moves every line that is not empty four blanks to the right.
inline std::string indented(std::string_view text) {
    // Even the first line is indented, so the result can follow a heading or open a docstring
    // directly.
    std::string lines = "\n    ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += text[i];
        // Blanks are added after a line break unless another one follows, so "a\n\nb" becomes "\n
        // a\n\n    b" with its middle line empty. A break at the very end is followed by four
        // blanks too, since nothing comes after it; that places the closing line of a docstring at
        // the indentation of the rest.
        if (text[i] == '\n' && !text.substr(i + 1).starts_with('\n')) lines += "    ";
    }
    return lines;
}

// For `sum` this gives the summary, then the Returns heading with "unary-reducer", and below it "a
// sum reducer that, when applied on a time-series or segment, will result in the sum of all
// values".
inline std::string text_of(const Entry& entry) {
    std::string text = entry.summary;
    if (entry.parameters) text = text + "\n\nParameters\n----------" + entry.parameters;
    // With a Parameters section the sentence continues on a new line after the comma; otherwise it
    // stays on one line unless the effect itself contains a break, as that of `kurtosis` does.
    const std::string sentence = std::string(entry.reducer) + " reducer that, when applied on " +
                                 entry.kind.applied_on + (entry.parameters ? ",\nwill " : ", will ") +
                                 entry.effect;
    // Just the sentence is indented here. `of_factory` indents the whole text again, so the
    // sentence ends up eight blanks deep and the type name above it four.
    return text + "\n\nReturns\n-------\n" + entry.kind.name + indented(sentence);
}

// None for a factory that has no help text.
inline Object of_factory(std::string_view factory) {
    // These two have no row in the table and are answered before the search, which would otherwise
    // give them None.
    if (factory == "sakoe_chiba_dtw" || factory == "itakura_parralelogram_dtw") return indented("todo\n");
    const auto entry = std::ranges::find(entries, factory, &Entry::factory);
    // The added line break makes `indented` end the text with a line of four blanks.
    return entry == std::end(entries) ? Object() : indented(text_of(*entry) + "\n");
}

}  // namespace velbrin::help
