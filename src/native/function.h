// Functions with a C++ body that callers cannot tell from Python functions.
#pragma once

#include <functional>
#include <type_traits>

#include "native/object.h"
#include "native/signature.h"

namespace velbrin {

// The code of a function: a lambda that takes one Object for each value and returns an Object, something
// that converts to one, or nothing (None).
class Body {
public:
    using Code = std::function<Object(std::span<const Object>)>;

    Body(std::size_t arity, Code code) : arity_(arity), code_(std::move(code)) {}

    template <class Lambda>
        requires(!std::same_as<Lambda, Body>)
    Body(Lambda lambda) : Body(adapt(lambda, decltype(std::function(lambda))())) {
        static_assert(std::is_trivially_copyable_v<Lambda>,
                      "the cycle collector cannot see into a lambda: capture objects with closure()");
    }

    std::size_t arity() const { return arity_; }
    Object operator()(std::span<const Object> values) const { return code_(values); }

private:
    template <class Lambda, class Result, class... Values>
    static Body adapt(Lambda lambda, const std::function<Result(Values...)>&) {
        return {sizeof...(Values), [lambda](std::span<const Object> values) {
                    return spread(lambda, values, std::index_sequence_for<Values...>());
                }};
    }

    template <class Lambda, std::size_t... Index>
    static Object spread(const Lambda& lambda, [[maybe_unused]] std::span<const Object> values,
                         std::index_sequence<Index...>) {
        if constexpr (std::is_void_v<decltype(lambda(values[Index]...))>) {
            lambda(values[Index]...);
            return {};
        } else {
            return lambda(values[Index]...);
        }
    }

    std::size_t arity_;
    Code code_;
};

// What a `def` statement says. `*args` reaches the body as a tuple, `**kwargs` as a dict.
struct Function {
    Name name;
    std::vector<Parameter> parameters = {};
    Object doc = {};
    Body body;
};

// Makes the function in the running module. `prefix` begins its qualified name, and the body receives the
// `captured` objects ahead of its parameters.
Object make_function(const Function& function, const std::string& prefix, std::span<const Object> captured);

// A function made inside a call of the function named `enclosing`.
inline Object closure(const std::string& enclosing, std::initializer_list<Object> captured,
                      const Function& function) {
    return make_function(function, enclosing + ".<locals>.", captured);
}

// Tells a function from make_function which class `super()` starts from.
void set_defining_class(const Object& function, const Object& cls);

}  // namespace velbrin
