// The one circuit record: windings, paths, node table, elements in block order,
// probes, couplings, schematic geometry, topology matrices, settings and flags.
// Declared here: the record's lifetime and the lookups every subsystem uses. The
// readers, the checks and the script writer declare their operations on the
// record in their own folders' headers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "circuit/error_text.h"
#include "circuit/fixed_table.h"
#include "circuit/sparse_tables.h"
#include "elements/element_types.h"

class vrn_parameter_store;

// Releases the parameter store; defined beside the store, so that the record
// owns it without seeing its definition.
struct vrn_parameter_store_deleter {
    void operator()(vrn_parameter_store* store) const noexcept;
};

// Two schematic terminal ids, both -1 when constructed.
struct terminal_pair {
    std::int32_t first = -1;
    std::int32_t second = -1;
};

// The schematic's terminals, one row each: terminal id, node number, x, y.
// The table keeps the id column itself, so that it knows when an id changes:
// its lookup by id goes through an index of the ids, made at the first lookup
// after a change, and costs the same at any size.
struct terminal_table {
    std::int32_t count = 0;
    std::vector<std::int32_t> nodes;
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;

    // Makes n rows (nothing happens when n equals count); the rows are not filled.
    void resize_terms(std::int32_t n);
    // Releases every row.
    void clear_terms();
    // Keeps the first n rows of every column (fewer where a column is shorter)
    // and sets count to n.
    void keep_terms(std::int32_t n);
    // Adds a row after the last of every column and counts it.
    void append_term(std::int32_t id, std::int32_t node, std::int32_t x, std::int32_t y);

    // The rows that every column really holds: count, or fewer when a column
    // is shorter (a table filled through resize_terms holds count).
    std::size_t rows() const noexcept;

    // The id column, one entry for every row made (some may lie past rows()).
    const std::vector<std::int32_t>& ids() const noexcept { return ids_; }
    void set_id(std::size_t row, std::int32_t id);
    void set_all_ids(std::int32_t id);

    // The first of rows() rows whose id equals id, or -1: ids are matched by
    // value and the first row with an id wins. Makes the index when the ids
    // changed since the last lookup (which may run out of memory).
    std::int32_t find_row(std::int32_t id) const;

private:
    std::vector<std::int32_t> ids_;
    // Id to its first row among the first indexed_rows_ rows; valid only while
    // indexed_ holds, which every change of ids_ clears.
    mutable node_number_index index_;
    mutable std::size_t indexed_rows_ = 0;
    mutable bool indexed_ = false;
};

class vrn_circuit {
public:
    // Sets every default, empties g_error_text, and creates the circuit directory
    // below a non-empty project directory (a failure is ignored).
    vrn_circuit(const char* project_dir, const char* project_aux);
    ~vrn_circuit();

    vrn_circuit(const vrn_circuit&) = delete;
    vrn_circuit& operator=(const vrn_circuit&) = delete;

    // Records the node numbers of one branch in the node table, the ground first;
    // false with "Out of memory." when the table cannot grow.
    bool add_nodes(std::int32_t a, std::int32_t b);
    // True when every element that names a model has it resolved.
    bool check_models();

    // Index of the first filled slot whose name equals name exactly, or -1.
    int find_element(const char* name) const;
    int find_vprobe(const char* name) const;
    int find_iprobe(const char* name) const;

    // ---- Header and paths ----
    std::int32_t circuit_mode = 2;
    std::string project_dir;
    std::string circuit_dir;
    std::string circuit_base;

    // ---- Windings (from InitializeWinding) ----
    std::int32_t winding_count = 0;
    std::vector<std::string> winding_descriptors;        // "L%s IC=%G %d"; empty when none declared
    std::vector<std::uint8_t> winding_found;       // per host winding
    std::vector<std::uint8_t> winding_non_strand;  // per host winding
    std::int32_t winding_element_count = 0;        // winding inductors in slots 0..W-1

    // ---- Failure ----
    // What the last import of this record failed on, written with the message
    // (fail in error_text.h) and reset with it; none after a successful import.
    failure_record failure;

    // ---- Log ----
    std::FILE* debug_log = nullptr;  // never opened by the library; ClearMemory closes it

    // ---- Counts ----
    std::int32_t element_count = 0;  // slots in elements
    std::int32_t node_count = 0;     // entries in node_ids
    std::int32_t loop_count = 0;     // rows of loop_matrix
    std::int32_t vccs_count = 0;

    // ---- Circuit content ----
    std::vector<std::int32_t> node_ids;  // file node number per dense index; [0] is 0
    std::vector<double> node_voltages;   // filled only by a simulation side
    // element_count slots; a failed read may leave some of them empty.
    std::vector<std::unique_ptr<vrn_element>> elements;
    fixed_table<std::unique_ptr<vrn_coupling>> couplings;

    // ---- Schematic geometry ----
    std::vector<terminal_pair> wire_ends;
    fixed_table<terminal_pair> ground_terms;
    terminal_table terms;
    std::int32_t grid_step = 1;

    // What became of the editor script of the last schematic read: where it
    // goes, whether it was written whole, and why not. The exported functions
    // never report it (the script is a by-product of the import); the tool does.
    struct script_outcome {
        std::string path;  // empty until a schematic read starts
        bool written = false;
        std::string reason;  // empty when written
    };
    script_outcome script;

    // ---- Probes (not elements) ----
    fixed_table<std::unique_ptr<vrn_vprobe>> vprobes;
    fixed_table<std::unique_ptr<vrn_iprobe>> iprobes;

    // ---- Topology ----
    incidence_matrix incidence;            // node_count rows of element_count, two ends per column
    loop_matrix_rows loop_matrix;          // loop_count rows of element_count, nonzeros only
    std::vector<std::int32_t> tree_flags;  // element_count entries
    std::int32_t previous_node_count = 0;

    // The cell of the incidence matrix in row node, column element: +1, -1 or 0.
    std::int32_t incidence_entry(std::int32_t node, std::int32_t element) const
    {
        return incidence.entry(node, element);
    }
    // The cell of the loop matrix in row `row`, column element: +1, -1 or 0.
    std::int32_t loop_entry(std::int32_t row, std::int32_t element) const
    {
        return row < 0 ? 0 : loop_matrix.entry(static_cast<std::size_t>(row), element);
    }

    // ---- Transient and simulation settings ----
    double tran_start = 0;
    double tran_stop = 0;
    double tran_step = 0;
    double tran_max_step = 0;
    double temperature = 27.0;
    double nominal_temperature = 27.0;

    // ---- Mode flags ----
    bool allow_back_emf_names = false;
    bool reduced_line_form = true;
    bool initial_condition_network = false;
    bool diode_alt_model = true;
    bool host_source_types = true;

    // Settings the record carries with their defaults but nothing in the
    // library reads.
    struct unused_settings {
        bool init_flag_a = true;
        bool init_flag_b = false;
        std::string project_aux;  // the second directory the host passes
        std::int32_t spare_item_count = 0;
        double spare_time_a = 0;
        double spare_time_b = 0;
        double tran_spare = 0;
        double option_values[10] = {1e-12, 1e-14, 1e-12, 0, 0, 1e-4, 1e-4, 1e-4, 1e-13, 0.01};
        double option_value_20 = 20.0;
        double option_value_1u = 1e-6;
        std::int32_t option_limits[4] = {100, 50, 20, 0};
        bool spare_flags[11] = {false, true, false, false, false, false, false, false, false, true, false};
        bool diode_adaptive_step = false;  // set when TIME_STEP_ADAPTIVE_FOR_DIODE is in the environment
        std::int32_t spare_int = 0;
    } unused;

    // Lives as long as the record: a second import still sees earlier parameters.
    std::unique_ptr<vrn_parameter_store, vrn_parameter_store_deleter> parameters;

private:
    // add_nodes' index of node_ids: node number to its first position. It
    // describes node_ids as add_nodes last left it (its size and storage) and is
    // rebuilt when the table was emptied or replaced since.
    node_number_index node_index_;
    std::size_t node_index_size_ = 0;
    const std::int32_t* node_index_data_ = nullptr;
    void index_node_table();
};

// The present circuit record; null when there is none.
extern vrn_circuit* g_circuit;
