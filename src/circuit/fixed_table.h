// A table of the record whose slots the counting pass of a read sizes: items
// are appended in file order, an append past the last slot is refused, and the
// table keeps its own fill count, so no count field stands beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename T>
class fixed_table {
public:
    // Drops every item and makes room for capacity of them; the room is taken
    // now, so the appends that follow allocate nothing.
    void reset(std::size_t capacity)
    {
        items_.clear();
        items_.shrink_to_fit();
        items_.reserve(capacity);
        capacity_ = capacity;
    }
    // Drops every item and every slot.
    void clear() { reset(0); }

    // Stores item in the next free slot; false, item dropped, when every slot
    // is filled.
    bool append(T item)
    {
        if (items_.size() >= capacity_)
            return false;
        items_.push_back(std::move(item));
        return true;
    }

    // The items appended so far.
    std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t capacity() const { return capacity_; }
    bool full() const { return items_.size() >= capacity_; }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
    std::size_t capacity_ = 0;
};
