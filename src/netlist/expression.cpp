/*
 * Evaluates an expression text to a double in a single pass, computing values while it reads and
 * building no tree. A parser walks one text; when it meets a defined name it asks the shared
 * evaluation for the value, which runs another parser over the defining text. The parsers of one
 * call thus share one status, one nesting depth, one step budget and one table of finished
 * parameters. A failure is noted in the evaluation and travels up as false, so a value may be used
 * only after a true return. Infinities and NaNs made by arithmetic travel on as ordinary values
 * until evaluate_text tests the final result.
 */
#include "netlist/expression.h"

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "circuit/text.h"

namespace {

// The ranges are spelled out instead of using std::isalpha, which depends on the locale and is
// undefined for negative char values.
bool is_letter(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool is_name_char(char c) noexcept
{
    return is_letter(c) || is_digit(c) || c == '_';
}

// True when name equals the lower-case word, in any case.
bool is_word(std::string_view name, const char* word) noexcept
{
    const std::size_t n = std::strlen(word);
    // Equal lengths keep name[i] in range below and stop a prefix such as "si" from matching
    // "sin".
    if (name.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

using one_argument = double (*)(double);

struct function_entry {
    const char* name;
    one_argument apply;
};

// Names here must be lower case, because is_word lowers only the name it is given. The lambdas
// pick the double overload of each std function, whose bare name would be ambiguous as a pointer.
// Angles are in radians.
const function_entry k_one_argument_functions[] = {
    {"sin", [](double x) { return std::sin(x); }},     {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},     {"asin", [](double x) { return std::asin(x); }},
    {"acos", [](double x) { return std::acos(x); }},   {"atan", [](double x) { return std::atan(x); }},
    {"sinh", [](double x) { return std::sinh(x); }},   {"cosh", [](double x) { return std::cosh(x); }},
    {"tanh", [](double x) { return std::tanh(x); }},   {"exp", [](double x) { return std::exp(x); }},
    {"log", [](double x) { return std::log(x); }},     {"log10", [](double x) { return std::log10(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},   {"abs", [](double x) { return std::fabs(x); }},
    {"floor", [](double x) { return std::floor(x); }}, {"ceil", [](double x) { return std::ceil(x); }},
};

// One evaluation: the nesting depth, the work left, and the parameters already
// evaluated (or under evaluation, which tells a cycle).
class evaluation {
public:
    // The source is held by reference and must outlive the evaluation; its budget is copied, so
    // the count starts anew for each evaluation.
    explicit evaluation(const expression_names& names) : names(names), steps_left(names.budget) {}

    // Evaluates a whole text; false with status set when it fails.
    bool evaluate_whole(std::string_view text, double& value);

    // Notes a failure (the first one counts) and returns false.
    bool fail(expression_status why)
    {
        // Keeping the first status means that a later failure noted while unwinding cannot hide
        // the original cause.
        if (status == expression_status::ok)
            status = why;
        return false;
    }

    // Counts one unit of work; false once the budget is spent.
    bool step() { return --steps_left >= 0 || fail(expression_status::over_budget); }

    bool enter()
    {
        // Depth 64 still passes and the 65th level fails. A refused level stays counted and
        // callers skip leave() for it, which does no harm because the failure ends the whole
        // evaluation.
        if (++depth > k_expression_depth)
            return fail(expression_status::too_deep);
        return true;
    }
    void leave() { --depth; }

    bool parameter_value(std::string_view name, double& value);

    const expression_names& names;
    expression_status status = expression_status::ok;

private:
    // An entry exists from the moment its text starts to be evaluated; done turns true only when
    // the value is ready. Meeting an entry that is not done means the name depends on itself.
    struct known_value {
        bool done = false;
        double value = 0.0;
    };
    // Spent by step(): a budget of n allows n steps. The text 1+2 costs three, one for each number
    // and one for the operator.
    std::int64_t steps_left;
    int depth = 0;
    // std::less<> lets find() take a string_view without building a string. Names are compared
    // exactly here, so two spellings that differ in case are evaluated separately.
    std::map<std::string, known_value, std::less<>> known;
};

// Reads one text by recursive descent. Every recursion into a nested sum passes
// through evaluation::enter, so the stack depth stays bounded.
class parser {
public:
    // The text is viewed, not copied, so it must stay alive until whole() returns.
    parser(evaluation& run, std::string_view text) : run_(run), text_(text) {}

    bool whole(double& value)
    {
        if (!sum(value))
            return false;
        skip_blanks();
        // Text left over after a complete sum is an error, as in "2 3" or "1)".
        return at_end() || run_.fail(expression_status::syntax_error);
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    // The '\0' given at the end matches none of the character tests, so the loops built on peek()
    // stop there without a bound check of their own.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    void skip_blanks()
    {
        while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    bool accept(char c)
    {
        // Blanks stay skipped even when c is not found, which is harmless between tokens. It also
        // makes "sin (0)" a call, just like "sin(0)".
        skip_blanks();
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // A sum one nesting level down: inside parentheses, arguments or exponents.
    bool nested_sum(double& value)
    {
        if (!run_.enter())
            return false;
        const bool ok = sum(value);
        run_.leave();
        return ok;
    }

    bool sum(double& value)
    {
        if (!product(value))
            return false;
        for (;;) {
            skip_blanks();
            const char op = peek();
            if (op != '+' && op != '-')
                return true;
            ++pos_;
            double right = 0.0;
            if (!run_.step() || !product(right))
                return false;
            // Folding into value as the terms arrive makes the operators left-associative: 10-4-3
            // goes through 6 to 3.
            value = op == '+' ? value + right : value - right;
        }
    }

    bool product(double& value)
    {
        if (!signed_value(value))
            return false;
        for (;;) {
            skip_blanks();
            const char op = peek();
            if (op != '*' && op != '/')
                return true;
            ++pos_;
            double right = 0.0;
            if (!run_.step() || !signed_value(right))
                return false;
            // A zero divisor is not tested here. With IEEE arithmetic 1/0 becomes infinity and may
            // still lead to a finite result: 1/(1/0) is 0.
            value = op == '*' ? value * right : value / right;
        }
    }

    // Leading signs are read in a loop, so a long run of them costs no stack.
    bool signed_value(double& value)
    {
        bool negative = false;
        for (;;) {
            skip_blanks();
            const char c = peek();
            if (c != '+' && c != '-')
                break;
            if (c == '-')
                negative = !negative;
            ++pos_;
            if (!run_.step())
                return false;
        }
        if (!power(value))
            return false;
        // The sign is applied after power() has returned, which is what makes it bind weaker than
        // "^".
        if (negative)
            value = -value;
        return true;
    }

    bool power(double& value)
    {
        if (!primary(value))
            return false;
        if (!accept('^'))
            return true;
        double exponent = 0.0;
        if (!run_.enter())
            return false;
        // Going back through signed_value allows a signed exponent and reads a chain from the
        // right: in 2^3^2 this call returns 9, then the base 2 is raised to it. Each further "^"
        // in a chain takes one more nesting level, hence the enter() above.
        const bool ok = signed_value(exponent);
        run_.leave();
        if (!ok)
            return false;
        value = std::pow(value, exponent);
        return true;
    }

    bool primary(double& value)
    {
        if (!run_.step())
            return false;
        skip_blanks();
        const char c = peek();
        if (c == '(') {
            ++pos_;
            if (!nested_sum(value))
                return false;
            return accept(')') || run_.fail(expression_status::syntax_error);
        }
        if (is_digit(c) || c == '.')
            return number(value);
        if (is_letter(c) || c == '_')
            return name(value);
        // Also reached at the end of the text, so an empty text and "2+" both fail here.
        return run_.fail(expression_status::syntax_error);
    }

    // A decimal number and the scale word written right after it.
    bool number(double& value)
    {
        const std::size_t start = pos_;
        std::size_t digits = 0;
        while (is_digit(peek())) {
            ++pos_;
            ++digits;
        }
        if (peek() == '.') {
            ++pos_;
            while (is_digit(peek())) {
                ++pos_;
                ++digits;
            }
        }
        // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
        if (digits == 0)
            return run_.fail(expression_status::syntax_error);
        if (peek() == 'e' || peek() == 'E') {
            std::size_t after = pos_ + 1;
            if (after < text_.size() && (text_[after] == '+' || text_[after] == '-'))
                ++after;
            // The exponent is taken only when a digit follows. Otherwise pos_ stays on the "e",
            // which is then read as a letter of the scale word: "1e+x" is the number "1e" plus x.
            if (after < text_.size() && is_digit(text_[after])) {
                pos_ = after;
                while (is_digit(peek()))
                    ++pos_;
            }
        }
        // A number beyond the double range, by itself or once scaled, reads as
        // no number in element values; here it is a value that is not finite.
        double unscaled = 0;
        if (!scan_decimal(std::string(text_.substr(start, pos_ - start)).c_str(), unscaled))
            return run_.fail(expression_status::not_finite);
        // Only letters belong to the scale word, so "10k5" stops after "10k" and the leftover 5
        // makes the text fail.
        while (is_letter(peek()))
            ++pos_;
        // The number and its scale word read the way element values are read.
        const std::string word(text_.substr(start, pos_ - start));
        value = parse_value(word.c_str());
        // A zero from a number above 1 is taken as out of range. A written 0 passes, since
        // unscaled is 0 too, and so does a small number that scales down to zero.
        if (value == 0 && std::fabs(unscaled) > 1)
            return run_.fail(expression_status::not_finite);
        return true;
    }

    bool name(double& value)
    {
        const std::size_t start = pos_;
        while (is_name_char(peek()))
            ++pos_;
        const std::string_view word = text_.substr(start, pos_ - start);
        // The parenthesis decides before any lookup: a parameter named sin is used by "sin" alone,
        // while "sin(" still calls the function.
        if (accept('('))
            return call(word, value);
        if (run_.names.definition(word) != nullptr)
            return run_.parameter_value(word, value);
        if (is_word(word, "pi")) {
            value = std::numbers::pi;
            return true;
        }
        if (is_word(word, "time")) {
            value = run_.names.time;
            return true;
        }
        if (is_word(word, "temp") || is_word(word, "temper")) {
            value = run_.names.temperature;
            return true;
        }
        if (is_word(word, "freq") || is_word(word, "hertz")) {
            value = run_.names.frequency;
            return true;
        }
        // An undefined name reads as 0.
        value = 0.0;
        return true;
    }

    // A function call whose "(" has been read.
    bool call(std::string_view function, double& value)
    {
        std::vector<double> arguments;
        // At least one argument is read, so "f()" fails in primary(). Arguments are evaluated
        // before the function is looked up, so a failure inside them is reported ahead of an
        // unknown function name.
        do {
            double argument = 0.0;
            if (!nested_sum(argument))
                return false;
            arguments.push_back(argument);
        } while (accept(','));
        if (!accept(')'))
            return run_.fail(expression_status::syntax_error);
        const std::size_t n = arguments.size();
        for (const function_entry& f : k_one_argument_functions) {
            if (is_word(function, f.name)) {
                if (n != 1)
                    return run_.fail(expression_status::syntax_error);
                value = f.apply(arguments[0]);
                return true;
            }
        }
        if (is_word(function, "atan2") || is_word(function, "pow")) {
            if (n != 2)
                return run_.fail(expression_status::syntax_error);
            value = is_word(function, "pow") ? std::pow(arguments[0], arguments[1])
                                             : std::atan2(arguments[0], arguments[1]);
            return true;
        }
        const bool is_min = is_word(function, "min");
        if (is_min || is_word(function, "max")) {
            if (n < 2)
                return run_.fail(expression_status::syntax_error);
            value = arguments[0];
            // fmin and fmax pass over a NaN when the other operand is a number, so min(sqrt(-1),
            // 3) is 3.
            for (std::size_t i = 1; i < n; ++i)
                value = is_min ? std::fmin(value, arguments[i]) : std::fmax(value, arguments[i]);
            return true;
        }
        // An unknown function is an error, unlike an unknown plain name, which reads as 0.
        return run_.fail(expression_status::syntax_error);
    }

    evaluation& run_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool evaluation::evaluate_whole(std::string_view text, double& value)
{
    parser p(*this, text);
    return p.whole(value);
}

bool evaluation::parameter_value(std::string_view name, double& value)
{
    auto found = known.find(name);
    if (found != known.end()) {
        // With a defined as b+1 and b as a, evaluating a enters b, which finds a here still
        // unfinished.
        if (!found->second.done)
            return fail(expression_status::cycle);
        value = found->second.value;
        return true;
    }
    const std::string* text = names.definition(name);
    if (text == nullptr) {
        // An undefined name reads as 0.
        value = 0.0;
        return true;
    }
    if (!step() || !enter())
        return false;
    // The text is copied: the evaluation holds no reference into the store.
    const std::string definition = *text;
    // The entry must be in the map before its text is evaluated, or a cycle would go unseen until
    // the depth bound. The reference stays valid while nested definitions add their own entries,
    // because std::map insertions do not move existing ones.
    auto& slot = known.emplace(std::string(name), known_value{}).first->second;
    double result = 0.0;
    const bool ok = evaluate_whole(definition, result);
    leave();
    if (!ok)
        return false;
    slot.done = true;
    slot.value = result;
    value = result;
    return true;
}

}  // namespace

expression_result evaluate_text(std::string_view text, const expression_names& names)
{
    // A fresh evaluation per call means that no parameter value is carried over, so a changed time
    // or definition takes effect on the next call.
    evaluation run(names);
    expression_result result;
    double value = 0.0;
    if (!run.evaluate_whole(text, value)) {
        result.status = run.status;
        return result;
    }
    // On failure here or above, result.value keeps its default of 0, so callers must look at the
    // status to tell it from a real zero.
    if (!std::isfinite(value)) {
        result.status = expression_status::not_finite;
        return result;
    }
    result.status = expression_status::ok;
    result.value = value;
    return result;
}
