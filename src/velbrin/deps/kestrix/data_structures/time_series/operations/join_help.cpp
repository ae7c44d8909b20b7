// The help texts of the joins and aligns, which differ only in what their strategy says.
#include "join_strategies.h"

namespace velbrin {
namespace {

// Builds the docstring of a join or an align from one template and the fields of its Strategy, so
// the text follows the table. The head is filled in first, then a call is appended and the output
// that it should print, which is computed from two small arrays and not by running a join. Each
// parameter entry ends in a line break, which leaves a blank line before Returns, also when there
// are no entries. The printed lines must match the real output exactly, since they are run as
// tests.
constexpr const char* layout = R"({verb} two time-series based on a temporal {title} join strategy{filling}

The result has the time-ticks that occur in {kept}.

Parameters
----------
time_series : :class:`~velbrin.deps.kestrix.data_structures.time_series.Quillon.Quillon`
    the time-series to {verb} with
{parameters}
Returns
-------
{returns}

Examples
--------
>>> left = kestrix.time_series([1, 3, 4], ticks=[1, 3, 4])
>>> right = kestrix.time_series([1, 2, 3, 4], ticks=[2, 3, 4, 5])
)";

constexpr const char* join_func_entry = R"(join_func : func, optional
    makes the joined value of a left and a right value
    %s
)";

constexpr const char* interpolator_entry = R"(%s : func or interpolator, optional
    the %s time-series interpolator method to be used when a value doesn't exist at a given time-tick
    (default is fill with None)
)";

// The example's series at the ticks 1 to 5, the left filled from before and the right from after.
constexpr int left_values[] = {1, 1, 3, 4, 4}, right_values[] = {1, 1, 2, 3, 4};

Object head(const Strategy& strategy, const char* verb, Object parameters, const char* returns) {
    for (const Filler& filler : fillers(strategy)) {
        parameters = parameters + interpolator_entry % tuple({filler.parameter, filler.side});
    }
    const char* filling =
        strategy.filled == Filled::neither ? "" : " and optionally interpolate missing values";
    // str.format does not look inside the values that it inserts, so braces matter in the layout
    // alone, where a literal one has to be doubled.
    return Object(layout).call("format", kw("verb", verb), kw("title", strategy.title),
                               kw("filling", filling), kw("kept", strategy.kept),
                               kw("parameters", parameters), kw("returns", returns));
}

// For left_outer_join this gives ">>> joined = left.left_outer_join(right,
// interp_func=interpolators.next())".
Object example_call(const Strategy& strategy, const char* target, Name method) {
    Object arguments = "right";
    for (const Filler& filler : fillers(strategy)) {
        const char* interpolator = filler.side == "left" ? "prev" : "next";
        arguments = arguments + ", %s=interpolators.%s()" % tuple({filler.parameter, interpolator});
    }
    return ">>> %s = left.%s(%s)\n" % tuple({target, method, arguments});
}

Object example_output(const Strategy& strategy, const char* series, Object (*value_at)(int index)) {
    Object text = ">>> %s.print()\n" % tuple({series});
    for (int tick : strategy.example_ticks) {
        // The arrays start at tick 1, hence the minus one. For the inner join, tick 3 reads index
        // 2 and prints [3, 2], and tick 4 prints [4, 3].
        text = text + "TimeStamp: %d     Value: %s\n" % tuple({tick, value_at(tick - 1)});
    }
    return text;
}

}  // namespace

Object join_help(const Strategy& strategy) {
    // The wording alone depends on the strategy: list_pair_join supplies the same default to all
    // joins.
    const Object default_join = strategy.filled == Filled::neither
                                    ? "If None given, joined value will be in a list"
                                    : "(default is join to list where left is index 0, right is index 1)";
    return head(strategy, "join", join_func_entry % default_join, "Quillon\n    joined time-series") +
           example_call(strategy, "joined", strategy.join) +
           example_output(strategy, "joined", [](int i) { return list({left_values[i], right_values[i]}); });
}

// An align takes no join function, so no entry is passed, and its example prints both series of
// the tuple.
Object align_help(const Strategy& strategy) {
    return head(strategy, "align", "", "tuple\n    aligned time-series") +
           example_call(strategy, "left, right", strategy.align) +
           example_output(strategy, "left", [](int i) { return Object(left_values[i]); }) +
           example_output(strategy, "right", [](int i) { return Object(right_values[i]); });
}

}  // namespace velbrin
