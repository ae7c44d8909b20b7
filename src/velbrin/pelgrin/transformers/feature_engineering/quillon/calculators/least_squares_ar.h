#pragma once

#include "calculator.h"

namespace velbrin {

// A class to stand in for the `AR` that statsmodels withdrew after 0.12, as far as
// `AR(values).fit(maxlag, solver).params` goes. Its successor `AutoReg` refuses a fit with fewer rows than
// parameters, which the default order of `ar_coefficient` asks for on every series of even length.
Object least_squares_ar();

// The lags from 1 to `order` of all values but the last, one row for each value that has them all.
Object lag_matrix(const Object& values, Py_ssize_t order);

// statsmodels checks a design only by the largest value of each column, so it lets -inf through to LAPACK,
// whose SVD never returns from a non-finite matrix in some builds (OpenBLAS 0.3.31 among them), and fails
// to converge in the others. Raises the LinAlgError of the latter, without asking LAPACK.
void refuse_non_finite(const Object& matrix);

}  // namespace velbrin
