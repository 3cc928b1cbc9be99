/*
 * Turns drawing objects into lines of editor script. Each command checks that script_file is open,
 * emits its nested Array( ... ) text piece by piece through the script_text helpers and closes the
 * line with end_line. Components and grounds share one attributes list and then draw their leads
 * as separate wire commands, while both kinds of property change meet in one writer. Ids come from
 * the shared counter next_item_id; coordinates depend on the shared grid_unit, which has to be set
 * before the first command is written.
 */
#include "script/script_commands.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_text.h"

std::int64_t next_item_id = 0;
// Divisor of every coordinate written, so it must never be 0; write_editor_script replaces a grid
// step below 1 with 1.
std::int32_t grid_unit = 1;
std::int32_t page_number = 1;

double editor_coordinate(std::int64_t v)
{
    // With grid_unit 10, a drawing coordinate of 200 becomes 200 × 0.00254 / 10 = 0.0508, which is
    // 20 grid steps.
    return static_cast<double>(v) * 0.00254 / grid_unit;
}

namespace {

// An id as a whole number, every digit written: the same text wherever the id
// appears, in a command or in a property change's address.
struct id_text {
    // Filling digits is a side effect of computing length. The longest 64-bit value takes 20
    // characters with its sign, so 24 always suffice and the to_chars error needs no check.
    explicit id_text(std::int64_t id) : length(static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, id).ptr - digits)) {}
    // Points into this object, so the view may be used only while the id_text lives; a temporary
    // lasts until the end of the call it is passed to.
    std::string_view view() const { return {digits, length}; }

    char digits[24];
    std::size_t length;
};

// A number as emit_number writes it.
struct number_text {
    explicit number_text(double x) : length(format_number(x, digits)) {}
    std::string_view view() const { return {digits, length}; }

    char digits[k_number_text_size];
    std::size_t length;
};

}  // namespace

script_item::script_item(const char* component_name, vrn_circuit* drawn)
    : id(++next_item_id), name(component_name != nullptr ? component_name : ""), circuit(drawn)
{
}

// Writes a whole Array(...) but leaves the line open: the caller emits the command's start before
// it and calls end_line after it.
bool script_item::emit_attributes(const placement& at)
{
    if (script_file == nullptr)
        return false;
    emit_token("Array(");
    emit_quoted("NAME:Attributes", ", ");
    if (emit_quoted("Page:=", ", "))
        emit_number(page_number, ", ");
    if (emit_quoted("X:=", ", "))
        emit_number(editor_coordinate(at.x), ", ");
    if (emit_quoted("Y:=", ", "))
        emit_number(editor_coordinate(at.y), ", ");
    // Code 2 is a half turn, which the editor draws as an unrotated, mirrored symbol.
    const bool half_turn = at.angle_code == 2;
    // Code 2 with flip false is written as angle 0 and flip true; code 3 stays 270 degrees and
    // code -1 stays -90.
    const std::int32_t angle = half_turn ? 0 : at.angle_code;
    const bool flip = half_turn ? !at.flip : at.flip;
    if (emit_quoted("Angle:=", ", "))
        emit_number(angle * 90.0, ", ");
    return emit_flag("Flip:=", flip, ") ");
}

bool script_item::create_component(const placement& at, std::int32_t lead, std::int32_t direction)
{
    if (script_file == nullptr || created)
        return false;
    emit_token("oEditor.CreateComponent Array(");
    emit_quoted("NAME:ComponentProps", ", ");
    if (emit_quoted("Name:=", ", "))
        emit_quoted(name.c_str(), ", ");
    if (emit_quoted("Id:=", ", "))
        emit_quoted_pieces({id_text(id).view()}, "), ");
    emit_attributes(at);
    const bool written = end_line();
    // Set even when the line failed, so a second call never repeats the command. The leads below
    // do not affect the result, which speaks for the component's line only.
    created = true;
    if (lead < 0) {
        // Widened before the negation, because the lowest 32-bit value has no positive counterpart
        // in 32 bits.
        const std::int64_t length = -static_cast<std::int64_t>(lead);
        draw_lead(at, length, direction, 2);
        draw_lead(at, length, direction + 2, 2);
    } else if (lead > 0) {
        draw_lead(at, lead, direction, 2);
    }
    return written;
}

bool script_item::create_ground(const placement& at, std::int32_t lead)
{
    if (script_file == nullptr)
        return false;
    emit_token("oEditor.CreateGround Array(");
    emit_quoted("NAME:GroundProps", ", ");
    if (emit_quoted("Id:=", ", "))
        emit_quoted_pieces({id_text(id).view()}, "), ");
    emit_attributes(at);
    const bool written = end_line();
    // Shares the ground's id, as create_wire writes the id of the item it is called on. A lead of
    // 0 or below draws nothing.
    draw_lead(at, lead, at.angle_code, 1);
    return written;
}

bool script_item::create_wire(const std::int64_t* xs, const std::int64_t* ys, int count)
{
    if (script_file == nullptr || count < 2 || xs == nullptr || ys == nullptr)
        return false;
    emit_token("oEditor.CreateWire Array(");
    emit_quoted("NAME:WireData", ", ");
    if (emit_quoted("Id:=", ", "))
        emit_quoted_pieces({id_text(id).view()}, ", ");
    emit_quoted("Points:=", ", ");
    emit_token("Array(");
    for (int i = 0; i < count; ++i) {
        const number_text x(editor_coordinate(xs[i]));
        const number_text y(editor_coordinate(ys[i]));
        // Each point is one quoted text, "(x, y)". The last one also closes both the Points array
        // and the WireData array.
        emit_quoted_pieces({"(", x.view(), ", ", y.view(), ")"}, i + 1 < count ? ", " : ")), ");
    }
    emit_token("Array(");
    emit_quoted("NAME:Attributes", ", ");
    if (emit_quoted("Page:=", ", "))
        emit_number(page_number, ") ");
    return end_line();
}

bool script_item::create_wire(const std::int32_t* xs, const std::int32_t* ys, int count)
{
    if (script_file == nullptr || count < 2 || xs == nullptr || ys == nullptr)
        return false;
    // The checks above must come first: a null pointer or a negative count would make xs + count
    // an invalid range.
    const std::vector<std::int64_t> wide_xs(xs, xs + count);
    const std::vector<std::int64_t> wide_ys(ys, ys + count);
    return create_wire(wide_xs.data(), wide_ys.data(), count);
}

bool script_item::draw_lead(const placement& at, std::int64_t length, std::int32_t direction,
                            std::int32_t offset)
{
    if (script_file == nullptr || length <= 0)
        return false;
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // modulo: -1 becomes 3, and 5 becomes 1.
    const std::int32_t d = ((direction % 4) + 4) % 4;
    const std::int64_t sign = d < 2 ? 1 : -1;
    // From x = 100 with grid_unit 10, offset 2, length 30 and direction 2, start is -20 and the
    // wire runs from x = 80 to x = 50, y unchanged.
    const std::int64_t start = sign * grid_unit * offset;
    std::int64_t xs[2] = {at.x, at.x};
    std::int64_t ys[2] = {at.y, at.y};
    if (d % 2 == 0) {
        xs[0] += start;
        xs[1] = xs[0] + sign * length;
    } else {
        ys[0] += start;
        ys[1] = ys[0] + sign * length;
    }
    return create_wire(xs, ys, 2);
}

namespace {

// One ChangeProperty command setting property to the value the pieces make on
// the component "CompInst@<component>;<id>".
bool write_property_change(std::string_view component, std::int64_t id, const char* property,
                           std::initializer_list<std::string_view> value)
{
    emit_token("oEditor.ChangeProperty Array(");
    emit_quoted("NAME:AllTabs", ", ");
    emit_token("Array(");
    emit_quoted("NAME:PassedParameterTab", ", ");
    emit_token("Array(");
    emit_quoted("NAME:PropServers", ", ");
    emit_quoted_pieces({"CompInst@", component, ";", id_text(id).view()}, "), ");
    emit_token("Array(");
    emit_quoted("NAME:ChangedProps", ", ");
    emit_token("Array(");
    emit_quoted_pieces({"NAME:", property != nullptr ? property : ""}, ", ");
    emit_flag("OverridingDef:=", true, nullptr);
    if (emit_quoted("Value:=", ", "))
        emit_quoted_pieces(value, ")");
    // The closing parentheses follow the value on its line, unmeasured.
    write_script_text(")))");
    // Of the five arrays opened, PropServers closed after the address and the property's own array
    // after the value; the three just written close ChangedProps, PassedParameterTab and the
    // outermost.
    return end_line();
}

}  // namespace

bool script_item::change_property(const char* property, const char* value, std::int64_t id_override,
                                  const char* name_override)
{
    if (script_file == nullptr || value == nullptr || value[0] == '\0')
        return false;
    // An id_override of 0 or below means the item's own id, whereas an empty name_override still
    // replaces the name, since only null selects the item's own.
    return write_property_change(name_override != nullptr ? std::string_view(name_override) : std::string_view(name),
                                 id_override > 0 ? id_override : id, property, {value});
}

bool script_item::change_number_property(const char* property, double value, const char* unit,
                                         std::int64_t id_override, const char* name_override)
{
    if (script_file == nullptr)
        return false;
    // Kept in a local because the piece list below only views its digits. Number and unit become
    // one value without a space, so 10 and "ohm" give 10ohm.
    const number_text number(value);
    return write_property_change(name_override != nullptr ? std::string_view(name_override) : std::string_view(name),
                                 id_override > 0 ? id_override : id, property,
                                 {number.view(), unit != nullptr ? unit : ""});
}
