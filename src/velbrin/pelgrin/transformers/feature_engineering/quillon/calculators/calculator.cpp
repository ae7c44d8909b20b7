/*
 * Turns the description of a calculator into a function of the module, with its parameters, help
 * text and wrapped body. A call first has its options converted; for prepared input the series is
 * then checked and cleaned before the calculator's own body runs. Arguments travel by position,
 * `x` first, then the options as declared, then `ignore_nan` where there is one, and both wrappers
 * rely on that order.
 */
#include "calculator.h"

#include <sstream>

namespace velbrin {
namespace {

// Ends each line with a newline whether or not `text` does; an empty text gives an empty result.
std::string indented(std::size_t depth, const std::string& text) {
    std::string result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) result += std::string(depth, ' ') + line + '\n';
    return result;
}

std::string help_text(const Calculator& calculator) {
    std::string parameters = std::string("x (numpy array, required): ") + calculator.series_help + '\n';
    for (const Option& option : calculator.options) parameters += std::string(option.help) + '\n';
    if (calculator.input != Input::series_alone) {
        parameters += std::string("ignore_nan (boolean, optional): ") + calculator.ignore_nan_help;
    }
    return '\n' + indented(4, calculator.summary) + "    Parameters:\n" + indented(8, parameters) +
           "    Return:\n" + indented(8, calculator.returns) + "    ";
}

// Takes one argument more than the calculator's body: the trailing `ignore_nan`, which is used
// here and not passed on.
Body with_prepared_series(const Calculator& calculator) {
    return {
        calculator.body.arity() + 1, [body = calculator.body, min_length = calculator.min_length,
                                      too_short = calculator.too_short](std::span<const Object> arguments) {
            std::vector<Object> values(arguments.begin(), arguments.end() - 1);
            Object& x = values.front();
            x = global("check_single_dimensional_array")(x);
            if (arguments.back()) x = global("remove_nan_single_dimensional_array")(x);
            // The length counts after any removal: with a minimum of 2, [1, NaN] gives `too_short`
            // if `ignore_nan` is true, and reaches the body if it is false.
            if (len(x) >= min_length) return body(values);
            return std::visit([](auto result) { return Object(result); }, too_short);
        }
    };
}

// No option is a complex number, but NumPy would hand a calculator that asks for a real number the real part
// of one, where a Python complex is refused.
Body with_python_complex_options(Body body, std::size_t option_count) {
    return {body.arity(), [body, option_count](std::span<const Object> arguments) {
                std::vector<Object> values(arguments.begin(), arguments.end());
                // Starts at 1 to leave the series alone, and the count stops it short of
                // `ignore_nan`.
                for (Object& option : std::span(values).subspan(1, option_count))
                    option = python_complex(option);
                return body(values);
            }};
}

}  // namespace

void Calculators::add(const Calculator& calculator) const {
    std::vector<Parameter> parameters{"x"};
    for (const Option& option : calculator.options)
        parameters.emplace_back(option.name, option.default_value);
    // Where the input is neither `series_alone` nor `prepared`, the calculator's own body receives
    // `ignore_nan` as its last argument.
    if (calculator.input != Input::series_alone) parameters.emplace_back("ignore_nan", true);
    module.def({
        .name = calculator.name,
        .parameters = parameters,
        .doc = help_text(calculator),
        .body = with_python_complex_options(
            calculator.input == Input::prepared ? with_prepared_series(calculator) : calculator.body,
            calculator.options.size()),
    });
}

}  // namespace velbrin
