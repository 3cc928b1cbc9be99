// The loops of the loop matrix that hold windings, as a person checks the
// series and parallel wiring of windings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class vrn_circuit;

struct winding_in_loop {
    std::string name;
    std::int32_t sign = 0;  // +1 when the loop passes the winding from its first node to its second
};

// Names by number, their characters one after the other in one buffer, which
// ends in k_slack NULs: from the start of any name, k_slack bytes can be read,
// so that a short name can be copied in one fixed-size move.
class name_pool {
public:
    static constexpr std::size_t k_slack = 16;

    void reserve(std::size_t names, std::size_t chars)
    {
        chars_.reserve(chars + k_slack);
        starts_.reserve(names + 1);
    }
    // Adds a name under the next number.
    void add(std::string_view name)
    {
        chars_.resize(chars_.size() - k_slack);
        chars_.append(name);
        starts_.push_back(chars_.size());
        chars_.append(k_slack, '\0');
    }
    std::string_view name(std::size_t number) const
    {
        return {chars_.data() + starts_[number], starts_[number + 1] - starts_[number]};
    }
    std::size_t size() const { return starts_.size() - 1; }
    // The characters and where each name starts (and one past the last).
    const char* chars() const { return chars_.data(); }
    const std::size_t* starts() const { return starts_.data(); }

private:
    std::string chars_ = std::string(k_slack, '\0');
    std::vector<std::size_t> starts_{0};  // where each name starts in chars_, and one past the last
};

// A list of names given by their numbers in a pool that many lists share: a
// loop of a large circuit names thousands of elements, most of them on many
// loops, so each list holds a number per name rather than the name.
class name_list {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        iterator() = default;
        iterator(const name_pool* pool, const std::int32_t* at) : pool_(pool), at_(at) {}
        std::string_view operator*() const { return pool_->name(static_cast<std::size_t>(*at_)); }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const name_pool* pool_ = nullptr;
        const std::int32_t* at_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = std::string_view;

    name_list() = default;
    // A list of its own names.
    name_list(std::initializer_list<std::string_view> names);
    // The names of numbers in pool, in that order.
    name_list(std::shared_ptr<const name_pool> pool, std::vector<std::int32_t> numbers);

    std::size_t size() const { return numbers_.size(); }
    bool empty() const { return numbers_.empty(); }
    iterator begin() const { return {pool_.get(), numbers_.data()}; }
    iterator end() const { return {pool_.get(), numbers_.data() + numbers_.size()}; }
    // The characters of all the names together.
    std::size_t chars() const { return chars_; }
    // The pool and the names' numbers in it, for a writer that copies many names.
    const name_pool* pool() const { return pool_.get(); }
    const std::vector<std::int32_t>& numbers() const { return numbers_; }

    friend bool operator==(const name_list& list, const std::vector<std::string>& names);
    friend std::ostream& operator<<(std::ostream& out, const name_list& list);

private:
    std::shared_ptr<const name_pool> pool_;
    std::vector<std::int32_t> numbers_;
    std::size_t chars_ = 0;
};

struct winding_loop {
    std::int32_t loop = 0;  // row of the loop matrix
    std::vector<winding_in_loop> windings;
    name_list others;  // the loop's other elements
};

// Every row of the loop matrix with a nonzero entry for a winding inductor (the
// first winding_element_count slots), in row order; windings and others in
// element order.
std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit);
