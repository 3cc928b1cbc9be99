#include "circuit/circuit.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "circuit/error_text.h"
#include "circuit/fixed_text.h"
#include "circuit/text.h"
#include "elements/coupling.h"
#include "elements/element.h"
#include "elements/probes.h"

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

vrn_circuit* g_circuit = nullptr;

void terminal_table::resize_terms(std::int32_t n)
{
    if (n == count)
        return;
    const auto size = static_cast<std::size_t>(n < 0 ? 0 : n);
    indexed_ = false;
    ids_.assign(size, 0);
    nodes.assign(size, 0);
    xs.assign(size, 0);
    ys.assign(size, 0);
    count = static_cast<std::int32_t>(size);
}

void terminal_table::clear_terms()
{
    indexed_ = false;
    ids_.clear();
    nodes.clear();
    xs.clear();
    ys.clear();
    count = 0;
}

void terminal_table::keep_terms(std::int32_t n)
{
    const auto size = static_cast<std::size_t>(n < 0 ? 0 : n);
    indexed_ = false;
    for (std::vector<std::int32_t>* column : {&ids_, &nodes, &xs, &ys})
        if (column->size() > size)
            column->resize(size);
    count = static_cast<std::int32_t>(size);
}

void terminal_table::append_term(std::int32_t id, std::int32_t node, std::int32_t x, std::int32_t y)
{
    indexed_ = false;
    ids_.push_back(id);
    nodes.push_back(node);
    xs.push_back(x);
    ys.push_back(y);
    count = static_cast<std::int32_t>(ids_.size());
}

std::size_t terminal_table::rows() const noexcept
{
    if (count <= 0)
        return 0;
    return std::min({static_cast<std::size_t>(count), ids_.size(), nodes.size(), xs.size(), ys.size()});
}

void terminal_table::set_id(std::size_t row, std::int32_t id)
{
    indexed_ = false;
    ids_[row] = id;
}

void terminal_table::set_all_ids(std::int32_t id)
{
    indexed_ = false;
    std::fill(ids_.begin(), ids_.end(), id);
}

std::int32_t terminal_table::find_row(std::int32_t id) const
{
    const std::size_t n = rows();
    if (!indexed_ || indexed_rows_ != n) {
        // Valid only once whole: an allocation that fails part way leaves the
        // index to be made again at the next lookup.
        indexed_ = false;
        index_.clear();
        for (std::size_t r = n; r-- > 0;)  // the first row wins
            index_.assign(ids_[r], static_cast<std::int32_t>(r), n);
        indexed_rows_ = n;
        indexed_ = true;
    }
    return index_.find(id);
}

namespace {

void make_directory(const std::string& path)
{
#if defined(_WIN32)
    (void)_mkdir(path.c_str());
#else
    (void)mkdir(path.c_str(), 0777);
#endif
}

// Index of the first filled slot whose name equals name exactly, or -1.
template <typename Slots>
int find_by_name(const Slots& slots, const char* name)
{
    if (name == nullptr)
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

vrn_circuit::vrn_circuit(const char* project, const char* aux)
{
    clear_error();
    project_dir = cut_text(view_of(project));
    unused.project_aux = cut_text(view_of(aux));
    circuit_dir = cut_text(project_dir + "extnlckt.pjt/");
    circuit_base = "extnlckt";
    unused.diode_adaptive_step = std::getenv("TIME_STEP_ADAPTIVE_FOR_DIODE") != nullptr;
    if (!project_dir.empty())
        make_directory(circuit_dir);
}

vrn_circuit::~vrn_circuit()
{
    // Members release themselves; the order below keeps the record's own order
    // of release for the parts that refer to one another.
    node_ids.clear();
    node_voltages.clear();
    winding_found.clear();
    winding_non_strand.clear();
    wire_ends.clear();
    ground_terms.clear();
    winding_descriptors.clear();
    elements.clear();
    couplings.clear();
    vprobes.clear();
    iprobes.clear();
    incidence.clear();
    loop_matrix.clear();
    tree_flags.clear();
    parameters.reset();
    terms.clear_terms();
}

void vrn_circuit::index_node_table()
{
    node_index_.clear();
    node_index_size_ = 0;
    node_index_data_ = nullptr;
    for (std::size_t i = node_ids.size(); i-- > 0;)  // the first position wins
        node_index_.assign(node_ids[i], static_cast<std::int32_t>(i), node_ids.size());
    node_index_size_ = node_ids.size();
    node_index_data_ = node_ids.data();
}

bool vrn_circuit::add_nodes(std::int32_t a, std::int32_t b)
{
    if (a == b) {
        if (a == 0)
            return true;
        b = 0;
    }
    try {
        if (node_ids.empty()) {
            node_ids.assign(1, 0);
            node_count = 1;
        }
        // The index follows the table as add_nodes grows it; a table emptied,
        // replaced or grown by other means is indexed afresh.
        if (node_index_size_ != node_ids.size() || node_index_data_ != node_ids.data())
            index_node_table();
        const auto present = [&](std::int32_t number) {
            const std::int32_t found = node_index_.find(number);
            // An entry left by an append that ran out of memory points past the
            // table or at another number: the number is not in the table.
            return found >= 0 && static_cast<std::size_t>(found) < node_ids.size() &&
                   node_ids[static_cast<std::size_t>(found)] == number;
        };
        const bool a_new = !present(a);
        const bool b_new = b != a && !present(b);
        if (!a_new && !b_new)
            return true;
        // Room for both first, in the table and in its index: when it cannot be
        // had the table stays as it was, and the appends below cannot fail.
        const std::size_t needed = node_ids.size() + (a_new ? 1 : 0) + (b_new ? 1 : 0);
        if (needed > node_ids.capacity())
            node_ids.reserve(std::max(needed, 2 * node_ids.capacity()));
        node_index_data_ = node_ids.data();  // the same entries, perhaps moved
        const auto next = static_cast<std::int32_t>(node_ids.size());
        if (a_new)
            node_index_.assign(a, next, needed);
        if (b_new)
            node_index_.assign(b, next + (a_new ? 1 : 0), needed);
        if (a_new)
            node_ids.push_back(a);
        if (b_new)
            node_ids.push_back(b);
        node_count = static_cast<std::int32_t>(node_ids.size());
        node_index_size_ = node_ids.size();
        node_index_data_ = node_ids.data();
        return true;
    } catch (const std::bad_alloc&) {
        return fail(failure_code::out_of_memory, "Out of memory.");
    }
}

bool vrn_circuit::check_models()
{
    for (std::size_t slot = 0; slot < elements.size(); ++slot) {
        const vrn_element* element = elements[slot].get();
        if (element != nullptr && !element->model_name.empty() && !element->model_resolved)
            return fail_element(failure_code::model_unresolved, static_cast<std::int32_t>(slot),
                                "Model '%s' for '%s' is undefined or incorrect.", element->model_name.c_str(),
                                element->name.c_str());
    }
    return true;
}

int vrn_circuit::find_element(const char* name) const
{
    return find_by_name(elements, name);
}

int vrn_circuit::find_vprobe(const char* name) const
{
    return find_by_name(vprobes, name);
}

int vrn_circuit::find_iprobe(const char* name) const
{
    return find_by_name(iprobes, name);
}
