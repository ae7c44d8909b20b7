// Declares the previous-value imputer as an operator of ombry.
#include "native/native.h"
#include "previous_help.h"

namespace velbrin {
namespace {

// `ombryType` is no JSON Schema keyword, so a plain validator takes this as an empty schema, which
// any value meets.
Object anything() { return dict({{"ombryType", "Any"}}); }

Object array_of(const Object& items) { return dict({{"type", "array"}, {"items", items}}); }

// Two alternatives for `anyOf`: a flat array such as [1, 2], or an array of rows such as [[1, 2],
// [3, 4]].
Object column_or_table() { return list({array_of(anything()), array_of(array_of(anything()))}); }

Object typed(const char* description, const char* type, const Object& default_value) {
    return dict({{"description", description}, {"type", type}, {"default", default_value}});
}

Object hyperparams_schema() {
    // An array of integers such as [0], or the bare number -1; a bare 0 fits neither. The default
    // of -1 meets the second alternative.
    const Object positions_or_none =
        list({array_of(dict({{"type", "integer"}})), dict({{"enum", list({-1})}})});
    // `np.nan` is looked up when the schema is built, so numpy must have been imported as `np` by
    // then.
    const Object any_marker = dict({
        {"description", help::missing_val_identifier},
        {"ombryType", "Any"},
        {"default", global("np.nan")},
    });
    const Object properties = dict({
        {"append_tranform", typed(help::append_tranform, "boolean", false)},
        {"ts_icol_loc",
         dict({{"description", help::ts_icol_loc}, {"anyOf", positions_or_none}, {"default", -1}})},
        {"ts_ocol_loc", typed(help::ts_ocol_loc, "integer", -1)},
        {"missing_val_identifier", any_marker},
        {"default_value", typed(help::default_value, "number", 0)},
    });
    // Iterating a dict gives its keys, so `required` lists every name in `properties`, and a
    // property added there becomes required too. As `additionalProperties` is false, a name absent
    // from it does not validate.
    const Object arguments = dict({
        {"description", help::hyperparams},
        {"type", "object"},
        {"additionalProperties", false},
        {"required", global("list")(properties)},
        {"relevantToOptimizer", list()},
        {"properties", properties},
    });
    return dict({{"allOf", list({arguments})}});
}

// Only `X` is required, whatever `properties` holds: the fit schema describes `y`, yet input
// without it validates. `admits_others` is true for fit and false for transform, so `y` does not
// validate in transform's input.
Object input_schema(bool admits_others, const Object& properties) {
    return dict({
        {"type", "object"},
        {"required", list({"X"})},
        {"additionalProperties", admits_others},
        {"properties", properties},
    });
}

Object samples() { return dict({{"anyOf", column_or_table()}}); }

// Reads the four schemas back by their module names, so each must be set before this runs.
Object combined_schemas() {
    return dict({
        {"$schema", "http://json-schema.org/draft-04/schema#"},
        {"description", help::summary},
        {"documentation_url", "https://ombry.example.org/en/latest/modules/velbrin.ombry.previous.html"},
        {"import_from", "velbrin.transforms.imputers"},
        {"type", "object"},
        {"tags", dict({{"pre", list()}, {"op", list({"transformer", "imputer"})}, {"post", list()}})},
        {"properties", dict({
                           {"hyperparams", global("_hyperparams_schema")},
                           {"input_fit", global("_input_fit_schema")},
                           {"input_transform", global("_input_transform_schema")},
                           {"output_transform", global("_output_transform_schema")},
                       })},
    });
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(previous, module) {
    module.import_as("numpy", "np");
    module.set("model_to_be_wrapped", import_from("velbrin.transforms.imputers", "previous"));
    module.import("ombry.docstrings");
    module.import("ombry.operators");

    module.set("_hyperparams_schema", hyperparams_schema());
    module.set("_input_fit_schema", input_schema(true, dict({{"X", samples()}, {"y", anything()}})));
    module.set("_input_transform_schema", input_schema(false, dict({{"X", samples()}})));
    module.set("_output_transform_schema",
               dict({{"description", help::output}, {"anyOf", column_or_table()}}));
    module.set("_combined_schemas", combined_schemas());

    const Object make_operator = global("ombry.operators.make_operator");
    const Object model = global("model_to_be_wrapped");
    module.set("previous", make_operator(model, global("_combined_schemas")));
    // The operator is read back by name too, so it must be set first.
    global("ombry.docstrings.set_docstrings")(global("previous"));
}
