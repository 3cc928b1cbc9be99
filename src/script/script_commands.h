// The editor commands of the script: create a component, a ground symbol or a
// wire, and change a property of a component already created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class vrn_circuit;
class vrn_element;
class vrn_vprobe;
class vrn_iprobe;
struct vrn_coupling;
struct terminal_pair;

// The answers the layout asks of the circuit for every element, each found in
// an index made once per script rather than by a scan of every probe or
// element per question (a scan made the script grow with the square of the
// zero-volt sources or voltage switches). The circuit must stay as it is
// while the lookups are used.
class script_lookups {
public:
    explicit script_lookups(const vrn_circuit& circuit);

    // True for the zero-volt source that carries a current probe: a voltage
    // source of value exactly 0 whose name some current probe of the circuit
    // measures, at the same two terminals.
    bool is_ammeter(const vrn_element& element) const;

    // The element that controls a switch, or null. A current switch names its
    // control source (null when it names none; same_orientation untouched). A
    // voltage switch looks for an element across its control nodes: an element
    // named with "I" wins at once, else the last one named with "V", else the
    // first other one, in the order of the circuit's elements (the switch
    // itself among them); same_orientation then tells whether the element found
    // runs from the positive to the negative control node (untouched when none
    // is found). Any other element has none.
    const char* control_element_name(const vrn_element& element, bool& same_orientation) const;

private:
    // The elements across one pair of nodes, taken in either direction, that a
    // voltage switch can be controlled by.
    struct spanning {
        const vrn_element* first_current = nullptr;  // the first named with "I"
        const vrn_element* last_voltage = nullptr;   // the last named with "V"
        const vrn_element* first = nullptr;          // the first of any name
    };

    // The current probes by the name of the element they measure.
    std::unordered_multimap<std::string_view, const vrn_iprobe*> probes_;
    // Every pair of control nodes of a voltage switch (the smaller node in the
    // high half), with the elements across it.
    std::unordered_map<std::uint64_t, spanning> spans_;
};

// Where and how an editor object is drawn, in the schematic's drawing units.
struct placement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Rotation in quarter turns: -1, 0, 1 or 2; 2 is drawn as 0 degrees with the
    // flip inverted. Elements drawn off the axes may carry codes up to 5, which
    // are written as they come (code × 90 degrees).
    std::int32_t angle_code = 0;
    bool flip = false;
};

// Numbers every item of every script: each new item takes the next value. Never
// reset, so ids keep growing across imports in one process; 64 bits wide, so
// that they never wrap however many imports a host process makes. Every id is
// written as a whole number.
extern std::int64_t next_item_id;
// The drawing length of one editor grid step; one grid step is written as
// 0.00254 (a tenth of an inch in metres). 1 at load; set per script.
extern std::int32_t grid_unit;
// The editor page every object goes on.
extern std::int32_t page_number;

// The editor coordinate of a drawing coordinate: v × 0.00254 / grid_unit, the
// y direction unchanged.
double editor_coordinate(std::int64_t v);

// One object of the script: a component, or the script's own item, which
// carries the working placement, the circuit being drawn, and the id written
// for grounds and for the wires of the wire list. Every operation returns false
// and writes nothing while no script file is open.
struct script_item {
    // Takes the next item id.
    script_item(const char* component_name, vrn_circuit* drawn);
    // A blank item: id 0, no name, no circuit; it takes no item id, so the
    // caller numbers it.
    script_item() = default;

    // ---- Commands ----

    // The attributes list shared by components and grounds: page, position,
    // angle and flip.
    bool emit_attributes(const placement& where);
    // One CreateComponent command, then its leads: a negative lead draws two
    // leads of length -lead, in direction and in direction + 2; a positive lead
    // one in direction; 0 none. Each lead starts 2 grid steps from the
    // placement point. Refused once the item has been created.
    bool create_component(const placement& where, std::int32_t lead, std::int32_t direction);
    // One CreateGround command for this item's id, then one lead of length lead
    // in the placement's angle code, 1 grid step out. Does not mark the item
    // created.
    bool create_ground(const placement& where, std::int32_t lead);
    // One CreateWire command through count points; false (nothing written) for
    // fewer than two. Points are taken wide so that a lead beyond the 32-bit
    // drawing range is still written where it lies.
    bool create_wire(const std::int64_t* xs, const std::int64_t* ys, int count);
    // The same through points in the drawing's own 32-bit coordinates.
    bool create_wire(const std::int32_t* xs, const std::int32_t* ys, int count);
    // A straight two-point wire from offset grid steps beside the placement
    // point outwards, length drawing units long: direction 0 runs towards +x, 1
    // towards +y, 2 towards -x, 3 towards -y (taken modulo 4). Nothing for a
    // length of 0 or below.
    bool draw_lead(const placement& where, std::int64_t length, std::int32_t direction, std::int32_t offset);
    // One ChangeProperty command setting property to value on the component
    // "CompInst@<name>;<id>", where a positive id_override and a non-null
    // name_override replace the item's own. False (nothing written) for an empty
    // value.
    bool change_property(const char* property, const char* value, std::int64_t id_override = 0,
                         const char* name_override = nullptr);
    // The value with "%g", the unit (if any) appended, through change_property.
    bool change_number_property(const char* property, double value, const char* unit,
                                std::int64_t id_override = 0, const char* name_override = nullptr);

    // ---- Layout (script_layout.cpp), operations of the script's own item ----

    // Draws element index of the circuit as its editor component centred between
    // its two terminals, its leads out to the terminals along the line between
    // them, and its property changes. False when nothing
    // is drawn for it: a controlled source or bar, an empty slot, or a terminal
    // that is not in the terminal table. The element takes an item id in every
    // case.
    bool write_element_component(std::int32_t index);
    // One "VoltmeterG" beside the probe's terminal, rotated by its stored angle,
    // and its name. False when the terminal is not in the terminal table.
    bool write_voltmeter(const vrn_vprobe& probe);
    // One ground symbol beside the pair's terminal, rotated by the pair's angle in
    // degrees, carrying this item's id. False when the terminal is not in the
    // terminal table.
    bool write_ground(const terminal_pair& ground);
    // One wire of the wire list between the positions of its two terminals,
    // carrying this item's id. False when either terminal is not in the terminal
    // table.
    bool write_wire(const terminal_pair& ends);
    // Stacks one model component per distinct model name (names compared
    // exactly), then one "IndM" per coupling, in columns five grid steps right of
    // the drawing. The first model that write_model_component refuses ends the
    // step: no later model and no coupling is drawn, and the result is false.
    // False too when the terminal table is empty, since the columns have no
    // place then.
    bool write_models_and_couplings();
    // One model component (diode, voltage or current switch model) from a
    // ".MODEL" text, with the parameters that differ from the editor's defaults.
    // False for any other model kind (nothing written), and for a switch model
    // with a negative hysteresis (after its component and name).
    bool write_model_component(const char* text);
    // One "IndM" component with the coupling's name, inductors and factor.
    bool write_coupling(const vrn_coupling& coupling);
    // The script_lookups answers for this item's circuit, through lookups when
    // it is set; false and null while the item has no circuit.
    bool is_ammeter(const vrn_element& element) const;
    const char* control_element_name(const vrn_element& element, bool& same_orientation) const;

    std::int64_t id = 0;
    std::string name;  // the editor's component name; empty for the script's own item
    bool created = false;
    placement where;  // working placement of the script's own item
    vrn_circuit* circuit = nullptr;
    // The lookups of the circuit, made once for the whole script by its writer;
    // null: every element drawn makes its own (for components drawn alone).
    const script_lookups* lookups = nullptr;
};
