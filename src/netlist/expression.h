// The evaluator of the expressions a netlist writes between single quotes and
// of the texts that .PARAM and .EXPRESSION give their names.
//
// Syntax, lowest precedence first:
//   sum      := product (("+" | "-") product)*
//   product  := signed (("*" | "/") signed)*
//   signed   := ("+" | "-")* power
//   power    := primary ("^" signed)?          right-associative: 2^3^2 is 512
//   primary  := number | name | name "(" sum ("," sum)* ")" | "(" sum ")"
// so -2^2 is -4 and 2^-1 is 0.5. Blanks and tabs may stand between tokens.
//
// Numbers are decimal, with an optional fraction and exponent, and may carry a
// scale word written directly after them, read as the netlist reads values:
// 10k, 2.2n, 1meg, 3mil, 10uF; a word the scale table does not know (V, OHM)
// scales by 1.
//
// Names start with a letter or "_" and go on with letters, digits and "_".
// A name followed by "(" calls a function, matched in any case: sin cos tan
// asin acos atan sinh cosh tanh exp log (natural) log10 sqrt abs floor ceil (one
// argument), atan2 pow (two), min max (two or more). Any other name is first
// looked up as a parameter (the source decides how names match; the netlist's
// store matches names exactly, case-sensitively). Its defining text is itself an
// expression, evaluated when the name is used, so definitions may refer to one
// another in any order; each name is evaluated at most once per evaluation.
// A name the source does not define may be a built-in name, matched in any
// case: the constant pi and the intrinsics time, temp (or temper) and freq (or
// hertz), which take the values the caller gives. A parameter therefore keeps
// its own value even when it is called freq or temp. Any other name evaluates
// to 0, so an expression that uses a name defined further down a file still
// has a value.
//
// An evaluation fails (no value) when a text does not parse, a definition refers
// back to itself, parentheses, exponents and definitions together nest deeper
// than k_expression_depth, the work exceeds the step budget, or the final value
// is not finite (a division by zero, the square root of a negative number).
// Nothing recurses deeper than the nesting bound, whatever the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How deep parentheses, function arguments, exponents and definitions may nest.
constexpr int k_expression_depth = 64;
// The default bound on the work of one evaluation, counted in tokens read and
// definitions entered.
constexpr std::int64_t k_expression_budget = 1000000;

// Where an evaluation finds the values it cannot read from the text itself.
class expression_names {
public:
    virtual ~expression_names() = default;
    // The defining text of a parameter, or null when the name is not defined.
    virtual const std::string* definition(std::string_view name) const = 0;
    double time = -1.0;
    double temperature = 20.0;
    double frequency = 60.0;
    std::int64_t budget = k_expression_budget;
};

enum class expression_status {
    ok,
    syntax_error,
    cycle,
    too_deep,
    over_budget,
    not_finite,
};

struct expression_result {
    expression_status status = expression_status::syntax_error;
    double value = 0.0;
};

// Evaluates text with the names of the given source.
expression_result evaluate_text(std::string_view text, const expression_names& names);
