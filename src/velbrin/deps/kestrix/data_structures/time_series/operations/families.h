// Each family of operations is defined in the file of its name.
#pragma once

#include "native/native.h"

namespace velbrin {

void define_element_wise(Class& cls);
void define_filling(Class& cls);
void define_forecasting(Class& cls);
void define_joins(Class& cls);
void define_materialization(Class& cls);
void define_output(Class& cls);
void define_segmentations(Class& cls);
void define_structure(Class& cls);
void define_summaries(Class& cls);
void define_time_reference(Class& cls);
void define_transforms(Class& cls);

}  // namespace velbrin
