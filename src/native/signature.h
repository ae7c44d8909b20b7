// Parameters, and the binding of arguments to them.
#pragma once

#include "native/object.h"

namespace velbrin {

// `"x"`, `{"q", 0.5}` with a default, `"*args"` or `"**kwargs"`.
struct Parameter {
    Parameter(const char* name) : name(name) {}
    Parameter(const char* name, Object default_value) : name(name), default_value(std::move(default_value)) {}

    const char* name;
    std::optional<Object> default_value;
};

// Named parameters, each positional or keyword, then perhaps `*args`, then perhaps `**kwargs`.
class Signature {
public:
    explicit Signature(std::span<const Parameter> parameters);

    std::size_t size() const { return names_.size(); }

    // A tuple for the last named parameters, or None.
    Object defaults;

    // Appends one value for each parameter to `bound`, from the arguments of a vectorcall, or raises the
    // TypeError that Python would raise for a function of that name.
    void bind(const Object& function_name, std::span<PyObject* const> positional, PyObject* keywords,
              std::vector<Object>& bound) const;

    // The `inspect.Signature`.
    Object describe(const Object& annotations) const;

private:
    // `__defaults__` may be replaced, by a tuple or None, so these are read at each call.
    std::size_t required() const {
        return named_ - (defaults.is_none() ? 0 : static_cast<std::size_t>(PyTuple_GET_SIZE(defaults.ptr())));
    }
    Object default_at(std::size_t position) const {
        return Object::borrow(PyTuple_GET_ITEM(defaults.ptr(), position - required()));
    }

    std::vector<Object> names_;
    std::size_t named_ = 0;
    bool takes_args_ = false;
    bool takes_kwargs_ = false;
};

}  // namespace velbrin
