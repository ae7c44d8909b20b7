/*
 * Turns a parameter list into names, star flags and defaults, and matches the arguments of a
 * vectorcall to them. On success bind appends one value per parameter to bound, in declaration
 * order; otherwise it raises TypeError through refuse. From the same data describe builds an
 * inspect.Signature. Named parameters have to come first, then `*`, then `**`, since indexes below
 * named_ are taken for named ones.
 */
#include "native/signature.h"

#include <string_view>

#include "native/errors.h"
#include "native/lookup.h"

namespace velbrin {
namespace {

[[noreturn]] void refuse(const Object& function_name, const Object& reason) {
    raise("TypeError", function_name + "() " + reason);
}

std::string counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string too_many(std::size_t required, std::size_t named, std::size_t given) {
    // With 1 required, 2 named and 3 given, this reads: takes from 1 to 2 positional arguments but
    // 3 were given.
    const std::string taken = required == named ? counted(named, "positional argument")
                                                : "from " + std::to_string(required) + " to " +
                                                      std::to_string(named) + " positional arguments";
    return "takes " + taken + " but " + std::to_string(given) + (given == 1 ? " was" : " were") + " given";
}

std::string too_few(const std::vector<std::string>& missing) {
    std::string text = "missing " + counted(missing.size(), "required positional argument") + ": ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // Two names read 'a' and 'b'; three read 'a', 'b', and 'c'.
        if (i > 0) text += missing.size() == 2 ? " " : ", ";
        if (i > 0 && i + 1 == missing.size()) text += "and ";
        text += '\'' + missing[i] + '\'';
    }
    return text;
}

}  // namespace

Signature::Signature(std::span<const Parameter> parameters) {
    std::vector<Object> values;
    for (const Parameter& parameter : parameters) {
        // The number of leading stars gives the kind: 0 for x, 1 for *args, 2 for **kwargs. Only
        // the name after them is kept.
        const std::size_t stars = std::string_view(parameter.name).find_first_not_of('*');
        names_.push_back(Object::steal(PyUnicode_InternFromString(parameter.name + stars)));
        named_ += stars == 0;
        takes_args_ |= stars == 1;
        takes_kwargs_ |= stars == 2;
        // Values are stored without their index, so parameters with defaults must be the last of
        // the named ones.
        if (parameter.default_value) values.push_back(*parameter.default_value);
    }
    if (!values.empty()) defaults = tuple(values);
}

void Signature::bind(const Object& function_name, std::span<PyObject* const> positional, PyObject* keywords,
                     std::vector<Object>& bound) const {
    // The usual call: positional arguments alone, the rest left to their defaults.
    if (!keywords && size() == named_ && positional.size() <= named_ && positional.size() >= required()) {
        for (PyObject* argument : positional) bound.push_back(Object::borrow(argument));
        for (std::size_t i = positional.size(); i < named_; ++i) bound.push_back(default_at(i));
        return;
    }

    // Null marks a named parameter that has no argument yet, which is how repeats and gaps are
    // found below.
    std::vector<PyObject*> slots(named_, nullptr);
    std::vector<Object> args;
    for (std::size_t i = 0; i < positional.size(); ++i) {
        if (i < named_) {
            slots[i] = positional[i];
        } else {
            args.push_back(Object::borrow(positional[i]));
        }
    }

    // In a vectorcall the values of the keywords follow the positional arguments.
    const Object kwargs = takes_kwargs_ ? dict() : Object();
    for (Py_ssize_t k = 0; keywords && k < PyTuple_GET_SIZE(keywords); ++k) {
        const Object keyword = Object::borrow(PyTuple_GET_ITEM(keywords, k));
        // For f(1, b=2) positional has size 1, and the value of b lies at index 1, just past the
        // end of the span.
        PyObject* value = positional.data()[positional.size() + k];
        // Names are compared with Python's own !=, by value, so a keyword need not be the interned
        // string.
        std::size_t i = 0;
        while (i < named_ && names_[i] != keyword) ++i;
        if (i < named_) {
            if (slots[i]) refuse(function_name, "got multiple values for argument '" + keyword + "'");
            slots[i] = value;
        } else {
            if (!takes_kwargs_) refuse(function_name, "got an unexpected keyword argument '" + keyword + "'");
            kwargs.set_item(keyword, Object::borrow(value));
        }
    }
    // Tested after the keywords, so a repeated or unexpected keyword is reported ahead of surplus
    // positional arguments.
    if (!args.empty() && !takes_args_) refuse(function_name, too_many(required(), named_, positional.size()));

    std::vector<std::string> missing;
    for (std::size_t i = 0; i < named_; ++i) {
        if (slots[i]) {
            bound.push_back(Object::borrow(slots[i]));
        } else if (i >= required()) {
            bound.push_back(default_at(i));
        } else {
            // Collected rather than refused at once, so that the error can name every missing
            // argument.
            missing.push_back(as_string(names_[i]));
        }
    }
    if (!missing.empty()) refuse(function_name, too_few(missing));
    // The extras follow the named values, as an empty tuple or dict if there were none.
    if (takes_args_) bound.push_back(tuple(args));
    if (takes_kwargs_) bound.push_back(kwargs);
}

Object Signature::describe(const Object& annotations) const {
    const Object inspect = import_module("inspect");
    const Object parameter = inspect.attr("Parameter"), empty = parameter.attr("empty");
    const Object parameters = list();
    for (std::size_t i = 0; i < size(); ++i) {
        const Object kind = i < named_                   ? parameter.attr("POSITIONAL_OR_KEYWORD")
                            : i == named_ && takes_args_ ? parameter.attr("VAR_POSITIONAL")
                                                         : parameter.attr("VAR_KEYWORD");
        // Parameter.empty stands for no default, because None is itself a possible default.
        const Object default_value = required() <= i && i < named_ ? default_at(i) : empty;
        parameters.call("append", parameter(names_[i], kind, kw("default", default_value)));
    }
    return inspect.call("Signature", parameters,
                        kw("return_annotation", annotations.call("get", "return", empty)));
}

}  // namespace velbrin
