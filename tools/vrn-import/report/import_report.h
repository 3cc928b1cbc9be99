// What one import found, collected through the exported functions and from the
// circuit record before the record is released; the report writers read only this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/sparse_tables.h"
#include "cli/options.h"
#include "deck/waveforms.h"
#include "diagnostics/diagnostics.h"

struct winding_result {
    std::string name;    // as declared, without the leading L
    bool found = false;  // CheckWinding's answer
};

// The elements of a report, kept compact: a large circuit has tens of
// thousands. Each element's numbers stand in a row of fixed size; its texts
// (name, node names, model name, line, model text) one after another in the
// table's one character store, which the row points into by offset, so that
// a copy or a move of the table keeps every text. Rows read through
// element_view. Against a row of six strings it saves a fifth of a large
// import's memory (bench/, whole process at 50,000 machine elements: peak
// 53 -> 42 MiB).
class element_table {
public:
    // The numbers of one element.
    struct numbers {
        std::int32_t index = 0;
        std::int32_t kind = 0;
        std::int32_t node1 = 0;
        std::int32_t node2 = 0;
        std::int32_t source_type = 0;
        bool in_tree = false;
        bool winding = false;
        double value = 0;
        double initial_value = 0;
    };
    // The texts of one element, in the order the store keeps them.
    enum text_part {
        text_name,
        text_node1,
        text_node2,
        text_model,
        text_line,
        text_model_text,
        k_text_parts
    };

    class view;
    class iterator;

    // Room for the rows of elements elements.
    void reserve(std::size_t elements) { rows_.reserve(elements); }
    // Adds an element whose texts are given in text_part order.
    void add(const numbers& element, const std::string_view (&texts)[k_text_parts]);

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    view operator[](std::size_t i) const;
    iterator begin() const;
    iterator end() const;

private:
    struct row {
        numbers n;
        std::size_t start = 0;                   // the first character of its texts in chars_
        std::uint32_t sizes[k_text_parts] = {};  // the size of each text
    };

    std::vector<row> rows_;
    std::string chars_;  // the texts of the rows, one after another
};

// One element of a table, read in place: the numbers of its row, its texts
// as views into the table's store, valid while the table is unchanged.
class element_table::view {
public:
    view(const element_table& table, std::size_t index)
        : row_(&table.rows_[index]), chars_(table.chars_.data())
    {
    }

    std::int32_t index() const { return row_->n.index; }
    std::int32_t kind() const { return row_->n.kind; }
    std::int32_t node1() const { return row_->n.node1; }
    std::int32_t node2() const { return row_->n.node2; }
    double value() const { return row_->n.value; }
    double initial_value() const { return row_->n.initial_value; }
    bool in_tree() const { return row_->n.in_tree; }
    bool winding() const { return row_->n.winding; }
    std::int32_t source_type() const { return row_->n.source_type; }

    std::string_view name() const { return text(text_name); }
    std::string_view node1_name() const { return text(text_node1); }
    std::string_view node2_name() const { return text(text_node2); }
    std::string_view model() const { return text(text_model); }
    std::string_view line() const { return text(text_line); }
    std::string_view model_text() const { return text(text_model_text); }

private:
    std::string_view text(text_part part) const
    {
        std::size_t start = row_->start;
        for (int p = 0; p < part; ++p)
            start += row_->sizes[p];
        return std::string_view(chars_ + start, row_->sizes[part]);
    }

    const row* row_;
    const char* chars_;
};

class element_table::iterator {
public:
    using value_type = view;
    using difference_type = std::ptrdiff_t;

    iterator(const element_table& table, std::size_t index) : table_(&table), index_(index) {}
    view operator*() const { return view(*table_, index_); }
    iterator& operator++()
    {
        ++index_;
        return *this;
    }
    iterator operator+(std::size_t steps) const { return iterator(*table_, index_ + steps); }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

private:
    const element_table* table_;
    std::size_t index_;
};

inline element_table::view element_table::operator[](std::size_t i) const
{
    return view(*this, i);
}

inline element_table::iterator element_table::begin() const
{
    return iterator(*this, 0);
}

inline element_table::iterator element_table::end() const
{
    return iterator(*this, rows_.size());
}

using element_view = element_table::view;

struct source_entry {
    std::string name;
    std::int32_t type = 0;
};

struct coupling_entry {
    std::string name;
    std::string inductor1;
    std::string inductor2;
    double factor = 0;
};

struct transient_settings {
    double step = 0;
    double stop = 0;
    double start = 0;
    double max_step = 0;
};

// The editor script of a schematic import: where it goes, whether it was
// written whole, and why not.
struct script_result {
    std::string path;
    bool written = false;
    std::string reason;  // empty when written
};

struct import_report {
    std::string file;  // the circuit path as given on the command line
    bool ok = false;
    std::string error;  // the import's message; empty when ok
    // The import got as far as the file: it was read or the reader tried to
    // open it. False when the path was refused before (no extension, one of
    // no circuit file kind, too long).
    bool file_reached = false;
    std::vector<winding_result> windings;
    element_table elements;  // filled slots only, in slot order
    std::int32_t node_count = 0;
    std::vector<std::int32_t> node_ids;
    std::vector<std::int32_t> tree;           // one flag per element slot; empty when not built
    loop_matrix_rows loops;                   // the record's rows, taken over; empty when not built
    std::vector<std::string> inductors;       // GetInductorName
    std::vector<source_entry> sources;        // GetSourceType
    std::vector<std::string> current_probes;  // GetCurrentProbe
    std::vector<std::string> voltage_probes;  // GetVoltageProbe
    std::vector<std::string> probe_lines;     // write_line of each voltage probe, then each current probe
    std::vector<coupling_entry> couplings;
    transient_settings transient;
    double temperature = 27.0;
    double nominal_temperature = 27.0;
    // What the message does not say: where in the file, which parts of the
    // circuit, what the file probably did not mean, why each source follows
    // what it follows, which windings share a loop; and the author's name of
    // every node (diagnostics.node_names, by node number), which the readable
    // reports, the graph and the deck show.
    circuit_diagnostics diagnostics;
    std::string spice_deck;  // the imported circuit as a SPICE deck; empty when the import failed
    // Present for a schematic (.ckt) whose reader ran; absent for a netlist.
    std::optional<script_result> script;
    std::vector<std::string> spice_warnings;  // what the deck could not do as the circuit says
    waveform_samples waveforms;               // taken only when asked for and the import succeeded
};

// What a run makes of the circuit besides the report.
struct export_request {
    std::optional<double> speed_rpm;           // --speed
    std::int32_t points = 0;                   // samples per waveform; 0: no waveforms taken
    std::int32_t max_samples = k_max_samples;  // a waveform's own samples at most (lower in tests)
    // The parts that cost a text per element and that only some reports show;
    // a run leaves out what it does not show.
    bool element_texts = true;  // each element's line and model text, and the probes' lines
    bool spice_deck = true;     // the SPICE deck of a successful import and its warnings
    // Leave the circuit record to the end of the process instead of releasing
    // it element by element: for a process that ends after its report, whose
    // memory the system takes back at once. The next import releases it too.
    bool keep_record = false;
};

// Declares the windings, imports the circuit file and collects the report, then
// releases every list and, unless request keeps it, the circuit. Drives the same exported functions a
// host calls, in the host's order.
// After a successful import the report carries the SPICE deck made with
// request's speed, and the sampled waveforms when request asks for points.
import_report run_import(const std::string& path, std::vector<winding_option> windings,
                         const export_request& request = {});

// Readable names of the kind and source type codes.
const char* kind_name(std::int32_t kind);
const char* source_type_name(std::int32_t type);
