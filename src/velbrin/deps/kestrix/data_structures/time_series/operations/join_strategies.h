// The six ways of choosing the time ticks of a join or an align.
#pragma once

#include "native/native.h"

namespace velbrin {

enum class Filled { neither, left, right, both };

struct Strategy {
    Name join, engine_join, align, engine_align;
    Filled filled;
    // For the help texts: the strategy's name, the ticks that it keeps, and which those are in the example.
    const char *title, *kept;
    std::vector<int> example_ticks;
};

// clang-format off
inline const Strategy strategies[] = {
    {"inner_join", "innerJoin", "inner_align", "innerAlign", Filled::neither,
     "inner", "both series", {3, 4}},
    {"full_join", "fullJoin", "full_align", "fullAlign", Filled::both,
     "full", "either series", {1, 2, 3, 4, 5}},
    {"left_join", "leftJoin", "left_align", "leftAlign", Filled::right,
     "left", "the left series", {1, 3, 4}},
    {"right_join", "rightJoin", "right_align", "rightAlign", Filled::left,
     "right", "the right series", {2, 3, 4, 5}},
    {"left_outer_join", "leftOuterJoin", "left_outer_align", "leftOuterAlign", Filled::right,
     "left outer", "the left series alone", {1}},
    {"right_outer_join", "rightOuterJoin", "right_outer_align", "rightOuterAlign", Filled::left,
     "right outer", "the right series alone", {2, 5}},
};
// clang-format on

// An interpolator parameter, and the side whose missing values it supplies.
struct Filler {
    const char* parameter;
    std::string side;
};

inline std::vector<Filler> fillers(const Strategy& strategy) {
    if (strategy.filled == Filled::neither) return {};
    if (strategy.filled == Filled::both)
        return {{"left_interp_func", "left"}, {"right_interp_func", "right"}};
    return {{"interp_func", strategy.filled == Filled::left ? "left" : "right"}};
}

Object join_help(const Strategy& strategy);
Object align_help(const Strategy& strategy);

}  // namespace velbrin
