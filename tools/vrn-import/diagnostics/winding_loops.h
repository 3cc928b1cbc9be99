// The loops of the loop matrix that hold windings, as a person checks the
// series and parallel wiring of windings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class vrn_circuit;

struct winding_in_loop {
    std::string name;
    std::int32_t sign = 0;  // +1 when the loop passes the winding from its first node to its second
};

// A list of names kept in one buffer: each name's characters followed by a NUL,
// one name after the other. A loop of a large circuit names thousands of
// elements; one buffer a loop keeps that a copy of the characters rather than
// a string object each. Names never hold a NUL (they come from C texts).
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
        explicit iterator(const char* at) : at_(at) {}
        std::string_view operator*() const { return at_; }
        iterator& operator++()
        {
            at_ += std::strlen(at_) + 1;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator&) const = default;

    private:
        const char* at_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = std::string_view;

    name_list() = default;
    // The list of count names that chars holds, each followed by a NUL.
    name_list(std::string chars, std::size_t count) : chars_(std::move(chars)), count_(count) {}
    name_list(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names)
            push_back(name);
    }

    // Room for names of chars characters in all.
    void reserve(std::size_t names, std::size_t chars) { chars_.reserve(chars + names); }
    void push_back(std::string_view name)
    {
        chars_.append(name);
        chars_ += '\0';
        ++count_;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    iterator begin() const { return iterator(chars_.data()); }
    iterator end() const { return iterator(chars_.data() + chars_.size()); }
    // The names one after the other, each followed by a NUL.
    std::string_view buffer() const { return chars_; }

    friend bool operator==(const name_list& a, const name_list& b) { return a.chars_ == b.chars_; }
    friend bool operator==(const name_list& list, const std::vector<std::string>& names)
    {
        if (list.size() != names.size())
            return false;
        auto name = names.begin();
        for (const std::string_view n : list)
            if (n != *name++)
                return false;
        return true;
    }
    friend std::ostream& operator<<(std::ostream& out, const name_list& list)
    {
        out << '{';
        const char* separator = "";
        for (const std::string_view n : list) {
            out << separator << '"' << n << '"';
            separator = ", ";
        }
        return out << '}';
    }

private:
    std::string chars_;
    std::size_t count_ = 0;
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
