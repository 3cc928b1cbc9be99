/*
 * Keeps the defining text of each name and evaluates it only when an expression asks for it, so a
 * redefinition shows in every later evaluation. Substitution cuts the quoted parts out of a line
 * and passes each through evaluate_expression_text, which formats the value into one shared
 * buffer. That text has to be copied before the next evaluation. The overloads without a circuit
 * forward to g_circuit when it is set.
 */
#include "netlist/parameter_store.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "circuit/circuit.h"
#include "circuit/fixed_text.h"
#include "netlist/expression.h"

namespace {

// The result text of the last evaluate_expression_text.
char g_expression_text[512] = {};

// The store's names as the evaluator asks for them.
class store_names final : public expression_names {
public:
    // Copies the intrinsic values but refers to the store for names. One is built for each
    // evaluation, so changed intrinsics take effect at the next one.
    explicit store_names(const vrn_parameter_store& store) : store_(store)
    {
        time = store.intrinsic_time;
        temperature = store.intrinsic_temperature;
        frequency = store.intrinsic_frequency;
    }
    const std::string* definition(std::string_view name) const override { return store_.definition(name); }

private:
    const vrn_parameter_store& store_;
};

vrn_parameter_store& store_of(vrn_circuit& circuit)
{
    // The arguments run temperature, time, frequency; all are doubles, so a swapped pair would
    // still compile.
    if (!circuit.parameters)
        circuit.parameters.reset(new vrn_parameter_store(20.0, -1.0, 60.0));
    return *circuit.parameters;
}

}  // namespace

void vrn_parameter_store_deleter::operator()(vrn_parameter_store* store) const noexcept
{
    delete store;
}

vrn_parameter_store::vrn_parameter_store(double temperature, double time, double frequency)
    : intrinsic_temperature(temperature), intrinsic_time(time), intrinsic_frequency(frequency)
{
}

vrn_parameter_store::~vrn_parameter_store() = default;

void vrn_parameter_store::define_parameter(std::string_view name, std::string_view text)
{
    auto found = entries.find(name);
    if (found != entries.end()) {
        found->second.value_text = std::string(text);
        return;
    }
    vrn_parameter_entry entry;
    // The first name gets index 0, the second 1. A redefinition has returned above, so the indexes
    // have no gaps.
    entry.index = entry_count;
    entry.value_text = std::string(text);
    entries.emplace(std::string(name), std::move(entry));
    ++entry_count;
}

bool vrn_parameter_store::evaluate_expression(std::string_view text, double& value) const
{
    const expression_result result = evaluate_text(text, store_names(*this));
    if (result.status != expression_status::ok)
        return false;
    value = result.value;
    return true;
}

double vrn_parameter_store::evaluate_expression(std::string_view text) const
{
    // The call below leaves value untouched on failure, so this NaN is what the caller then gets.
    double value = std::numeric_limits<double>::quiet_NaN();
    (void)evaluate_expression(text, value);
    return value;
}

const std::string* vrn_parameter_store::definition(std::string_view name) const
{
    auto found = entries.find(name);
    // The pointer stays good while other names are added, since map entries do not move, but the
    // text behind it changes when the name is redefined.
    return found == entries.end() ? nullptr : &found->second.value_text;
}

void define_parameter(vrn_circuit& circuit, const char* name, const char* text)
{
    store_of(circuit).define_parameter(view_of(name), view_of(text));
}

const char* evaluate_expression_text(vrn_circuit& circuit, const char* text)
{
    if (text == nullptr)
        return nullptr;
    double value = 0.0;
    if (!store_of(circuit).evaluate_expression(text, value))
        return nullptr;
    // Sixteen significant digits without trailing zeros: 2.0 is written "2", a third
    // "0.3333333333333333".
    std::snprintf(g_expression_text, sizeof g_expression_text, "%.16G", value);
    return g_expression_text;
}

bool substitute_expressions(vrn_circuit& circuit, char* line, bool* too_long)
{
    if (too_long != nullptr)
        *too_long = false;
    if (line == nullptr || std::strchr(line, '\'') == nullptr)
        return true;
    // The new line is built apart from line, so a failure at a later quote leaves the original
    // whole. With GAIN defined as 5, "R1 1 2 'GAIN'" becomes "R1 1 2 5".
    std::string result;
    std::string expression;
    const char* p = line;
    for (;;) {
        const char* open = std::strchr(p, '\'');
        if (open == nullptr) {
            result.append(p);
            break;
        }
        result.append(p, open);
        const char* start = open + 1;
        const char* close = std::strchr(start, '\'');
        if (close == nullptr)
            expression.assign(start);
        else
            expression.assign(start, close);
        const char* value = evaluate_expression_text(circuit, expression.c_str());
        if (value == nullptr)
            return false;
        // Copied at once, because the next quoted expression overwrites the shared buffer.
        result.append(value);
        if (close == nullptr)
            break;
        p = close + 1;
    }
    // Checked before the copy back, which also needs room for the terminator.
    if (result.size() > k_text_max) {
        if (too_long != nullptr)
            *too_long = true;
        return true;
    }
    std::memcpy(line, result.c_str(), result.size() + 1);
    return true;
}

const char* evaluate_expression_text(const char* text)
{
    if (g_circuit == nullptr)
        return nullptr;
    return evaluate_expression_text(*g_circuit, text);
}

bool substitute_expressions(char* line, bool* too_long)
{
    if (g_circuit != nullptr)
        return substitute_expressions(*g_circuit, line, too_long);
    if (too_long != nullptr)
        *too_long = false;
    return line == nullptr || std::strchr(line, '\'') == nullptr;
}
