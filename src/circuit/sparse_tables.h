// The node-branch incidence matrix and the loop matrix of the circuit record,
// kept by their nonzero entries only: a column of the incidence matrix has two
// of them and a loop row one per branch of its loop, so both hold what the
// circuit holds rather than nodes x elements or loops x elements cells. Each
// answers any cell with exactly the value the full matrix would hold there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The two nonzero cells of one element's column: +1 in row plus (the element's
// node1) and -1 in row minus (its node2); -1 for an end without a row. With
// both ends on one node plus equals minus and the cell holds -1.
struct incidence_column {
    std::int32_t plus = -1;
    std::int32_t minus = -1;
};

// node_count rows by element_count columns.
class incidence_matrix {
public:
    // rows x columns cells, all 0.
    void assign(std::int32_t rows, std::int32_t columns)
    {
        columns_.assign(static_cast<std::size_t>(columns < 0 ? 0 : columns), incidence_column{});
        rows_ = rows < 0 ? 0 : rows;
    }
    void clear()
    {
        columns_.clear();
        columns_.shrink_to_fit();
        rows_ = 0;
    }
    // True when the matrix has no row, as before it is built.
    bool empty() const { return rows_ == 0; }
    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return static_cast<std::int32_t>(columns_.size()); }

    // Makes column j hold +1 in row plus, then -1 in row minus (which wins when
    // they are one row); a row outside the matrix gets no cell.
    void set_column(std::int32_t j, std::int32_t plus, std::int32_t minus)
    {
        incidence_column& c = columns_[static_cast<std::size_t>(j)];
        c.plus = plus >= 0 && plus < rows_ ? plus : -1;
        c.minus = minus >= 0 && minus < rows_ ? minus : -1;
    }
    // The nonzero cells of column j; none for a column outside the matrix.
    incidence_column column(std::int32_t j) const
    {
        return j >= 0 && static_cast<std::size_t>(j) < columns_.size() ? columns_[static_cast<std::size_t>(j)]
                                                                       : incidence_column{};
    }
    // The cell in row `row`, column j: +1, -1 or 0.
    std::int32_t entry(std::int32_t row, std::int32_t j) const
    {
        if (row < 0)
            return 0;
        const incidence_column c = column(j);
        if (c.minus == row)
            return -1;
        return c.plus == row ? 1 : 0;
    }

private:
    std::int32_t rows_ = 0;
    std::vector<incidence_column> columns_;
};

// One nonzero entry of a loop row: the element and its sign, packed into four
// bytes, as a large circuit's loop rows hold millions of them. The sign takes
// the two low bits (a signed field of two bits holds -1, 0 and +1) and the
// element the thirty above them, so that reading the element is one shift.
// Against eight bytes (an int32 each): 219.5 -> 132.4 MiB peak heap, 200,000 machine elements (vrn_bench).
// Trivially copyable without member initializers, so that rows of them are
// copied as memory (loop_term{} is still all zero).
struct loop_term {
    // The element numbers a term holds: 0 .. k_elements - 1.
    static constexpr std::int32_t k_elements = std::int32_t{1} << 29;

    loop_term() = default;
    constexpr loop_term(std::int32_t element_number, std::int32_t element_sign)
        : sign(element_sign), element(element_number)
    {
    }

    std::int32_t sign : 2;
    std::int32_t element : 30;

    bool operator==(const loop_term&) const = default;
};
static_assert(sizeof(loop_term) == 4);
static_assert(std::is_trivially_copyable_v<loop_term>);

// loop_count rows, each the nonzero entries of one loop in element order. The
// rows are filled one after the other; rows past the last one filled are empty.
class loop_matrix_rows {
public:
    // Throws std::bad_alloc, as a failed allocation of the rows does, when a
    // circuit of `elements` elements has element numbers no term can hold.
    static void require_elements(std::int32_t elements)
    {
        if (elements > loop_term::k_elements)
            throw std::bad_alloc();
    }

    // A matrix of `rows` empty rows, to be filled from the first on.
    void reset(std::int32_t rows)
    {
        clear();
        rows_ = rows < 0 ? 0 : static_cast<std::size_t>(rows);
        starts_.reserve(rows_ + 1);
    }
    void clear()
    {
        terms_.clear();
        terms_.shrink_to_fit();
        starts_.assign(1, 0);
        starts_.shrink_to_fit();
        rows_ = 0;
    }
    std::size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    // Rows filled so far.
    std::size_t filled() const { return starts_.size() - 1; }

    // Makes room for terms entries over all rows at once.
    void reserve_terms(std::size_t terms) { terms_.reserve(terms); }

    // Sets entry `element` of the row being filled (the first row not yet
    // finished). A loop passes each element once: set it once per row.
    void set(std::int32_t element, std::int32_t sign) { terms_.push_back({element, sign}); }
    // Fills the row being filled at once with terms, which are nonzero and in
    // element order, and moves on to the next row: as set and finish_row would,
    // without sorting what is in order already.
    void add_row(std::span<const loop_term> terms)
    {
        terms_.insert(terms_.end(), terms.data(), terms.data() + terms.size());
        starts_.push_back(terms_.size());
    }
    // Puts the entries of the row being filled in element order and moves on to
    // the next row.
    void finish_row();

    // The nonzero entries of row r in element order; none past the filled rows.
    std::span<const loop_term> row(std::size_t r) const
    {
        if (r >= filled())
            return {};
        return {terms_.data() + starts_[r], starts_[r + 1] - starts_[r]};
    }
    // The entry of `element` in row r: +1, -1 or 0.
    std::int32_t entry(std::size_t r, std::int32_t element) const;
    // Nonzero entries over every row.
    std::size_t nonzeros() const { return starts_.back(); }

private:
    std::size_t rows_ = 0;
    std::vector<loop_term> terms_;
    std::vector<std::size_t> starts_ = {0};  // row r is terms_[starts_[r] .. starts_[r + 1])
};

// Node numbers to positions in the node table. The numbers a netlist gives are
// the node names' numbers 0, 1, 2, ... in order, so small numbers are kept in
// a table by number, which is read in order as the table grows; any other
// number goes through a hash index. The terminal table indexes its terminal
// ids with it too: a drawing numbers its terminals 1, 2, 3, ... as well.
class node_number_index {
public:
    void clear()
    {
        by_number_.clear();
        others_.clear();
    }
    // The position stored for number, or -1.
    std::int32_t find(std::int32_t number) const
    {
        if (number >= 0 && static_cast<std::size_t>(number) < by_number_.size() &&
            by_number_[static_cast<std::size_t>(number)] >= 0)
            return by_number_[static_cast<std::size_t>(number)];
        // Also a number stored before the table by number grew past it.
        if (others_.empty())
            return -1;
        const auto found = others_.find(number);
        return found != others_.end() ? found->second : -1;
    }
    // Stores position for number, replacing what was stored; `entries` is the
    // table's size, which bounds how far the table by number grows.
    void assign(std::int32_t number, std::int32_t position, std::size_t entries)
    {
        if (number >= 0 && static_cast<std::size_t>(number) < 2 * entries + 1024) {
            if (static_cast<std::size_t>(number) >= by_number_.size()) {
                others_.erase(number);
                by_number_.resize(std::max(static_cast<std::size_t>(number) + 1, 2 * by_number_.size()), -1);
            }
            by_number_[static_cast<std::size_t>(number)] = position;
            return;
        }
        others_.insert_or_assign(number, position);
    }

private:
    std::vector<std::int32_t> by_number_;  // -1 where no number is stored
    std::unordered_map<std::int32_t, std::int32_t> others_;
};
