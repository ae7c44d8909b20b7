// The descriptions in the operator's schemas. Callers see them as data, so their spelling stays as it is.
#pragma once

namespace velbrin::help {

// `constexpr` gives each text internal linkage, so several sources can include this header without
// clashing definitions. The blank line inside the string sets the reStructuredText link target
// apart from the sentence that refers to it.
constexpr auto summary = "Operator from `velbrin`_.\n\n.. _`velbrin`: https://example.org/project/velbrin";

// Describes the object that holds the arguments, the only entry of the schema's `allOf`.
constexpr auto hyperparams =
    "This first object lists all constructor arguments with their types, but omits constraints for "
    "conditional hyperparameters.";

// A raw string keeps its line breaks and indentation, so re-indenting these lines changes the text
// that callers read.
constexpr auto append_tranform =
    R"(When set to True applies transformation on the last column and appends all
original columns to the right of the transformed column. So output will have columns in order,
                input:
                timestamp, col_a
                output
                timestamp, transformed_col_a, col_a
                input:
                timestamp, col_a, col_b
                output
                timestamp, transformed_col_b, col_a, col_b
If append_tranform is set to False, on transformed column along with timestamp will be returned and original columns
will be dropped.
                input:
                timestamp, col_a
                output
                timestamp, transformed_col_a)";

// The schema pairs this with an array of integers or the number -1, so the first column is given
// as [0], not 0.
constexpr auto ts_icol_loc =
    R"(This parameter tells the forecasting modeling the absolute location of the timestamp column.
For specifying time stamp location put value in array e.g., [0] if 0th column is time stamp. The array is to support
multiple timestamps in future. If ts_icol_loc = -1 that means no timestamp is provided and all data is
time series. With ts_icol_loc=-1, the model will assume all the data is ordered and equally sampled.)";

// Unlike `ts_icol_loc`, this goes with a single integer in the schema, -1 by default.
constexpr auto ts_ocol_loc =
    R"(This parameter tells the interpolator the absolute location of the timestamp column location in the output of the
interpolator, if set to -1 then timestamp will not be includeded otherwise it will be included on specified column
number. if ts_ocol_loc is specified outside range i.e., < 0 or > 'total number of columns' then timestamp is
appended at 0 i.e., the first column in the output of the interpolator.)";

constexpr auto missing_val_identifier = "Missing value to be imputed.";

// Goes with a number in the schema, 0 by default.
constexpr auto default_value =
    R"(This is the default value that will be used by interpolator in cases where it is needed,
e.g., in case of fill interpolator it is filled with default_value.)";

constexpr auto output = "Features; the outer array is over samples.";

}  // namespace velbrin::help
