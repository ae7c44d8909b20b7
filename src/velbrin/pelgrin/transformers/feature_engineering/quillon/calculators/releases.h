// What the releases of the libraries spell differently.
#pragma once

#include "calculator.h"

namespace velbrin {

struct Keywords {
    Name percentile_method = "interpolation";
    Name moment_order = "moment";
    Name acf_adjusted = "unbiased";
};

// As the installed releases spell them.
const Keywords& keywords();

// Whether NumPy sums a long array of doubles in blocks of its buffer size, as its older releases do.
bool double_sums_in_blocks();

// Tries out the libraries that the module has imported, and replaces its `AR` if that cannot be built.
void settle_releases(const Module& module);

}  // namespace velbrin
