// Each family of calculators is defined in the file of its name.
#pragma once

#include "calculator.h"

namespace velbrin {

// Declares one function for each family, which adds that family's calculators to the module behind
// `calculators`. Some, such as `define_drifts` and `define_entropies`, also define private helper
// functions there, which their calculators look up by name when they run, not when they are
// defined. `Calculators` only refers to its module, so the module must outlive these calls. A new
// family needs a declaration here and a call where the module is set up.
void define_autocorrelations(const Calculators& calculators);
void define_autoregressions(const Calculators& calculators);
void define_changes(const Calculators& calculators);
void define_complexities(const Calculators& calculators);
void define_crossings(const Calculators& calculators);
void define_deviations(const Calculators& calculators);
void define_dispersions(const Calculators& calculators);
void define_distributions(const Calculators& calculators);
void define_drifts(const Calculators& calculators);
void define_entropies(const Calculators& calculators);
void define_locations(const Calculators& calculators);
void define_nonlinearities(const Calculators& calculators);
void define_outliers(const Calculators& calculators);
void define_proportions(const Calculators& calculators);
void define_quantiles(const Calculators& calculators);
void define_reoccurrences(const Calculators& calculators);
void define_segments(const Calculators& calculators);
void define_shapes(const Calculators& calculators);
void define_spectra(const Calculators& calculators);
void define_spectral_moments(const Calculators& calculators);
void define_statistics(const Calculators& calculators);
void define_transforms(const Calculators& calculators);
void define_trends(const Calculators& calculators);

}  // namespace velbrin
