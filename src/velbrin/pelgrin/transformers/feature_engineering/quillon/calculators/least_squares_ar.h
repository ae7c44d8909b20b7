#pragma once

#include "calculator.h"

namespace velbrin {

// A class to stand in for the `AR` that statsmodels withdrew after 0.12, as far as
// `AR(values).fit(maxlag, solver).params` goes. Its successor `AutoReg` refuses a fit with fewer rows than
// parameters, which the default order of `ar_coefficient` asks for on every series of even length.
Object least_squares_ar();

}  // namespace velbrin
