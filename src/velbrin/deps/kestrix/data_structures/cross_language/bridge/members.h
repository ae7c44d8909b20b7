// The members of the module's three classes.
#pragma once

#include "native/native.h"

namespace velbrin {

void define_lifecycle(Class& bridge);
void define_conversions(Class& bridge);
void define_factories(Class& implementations);
void define_package_roots(Class& packages);

}  // namespace velbrin
