// The loops of the loop matrix that hold windings, as a person checks the
// series and parallel wiring of windings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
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

// The windings of a loop: the first in place (a loop mostly holds one, and a
// large circuit has thousands of loops), all of them in an array of their own
// once there are more.
class winding_list {
public:
    winding_list() = default;
    winding_list(std::initializer_list<winding_in_loop> windings)
    {
        for (const winding_in_loop& w : windings)
            push_back(w);
    }

    void push_back(winding_in_loop winding)
    {
        if (more_.empty() && !has_first_) {
            first_ = std::move(winding);
            has_first_ = true;
            return;
        }
        if (more_.empty()) {
            more_.push_back(std::move(first_));
            has_first_ = false;
        }
        more_.push_back(std::move(winding));
    }
    std::size_t size() const { return more_.empty() ? (has_first_ ? 1 : 0) : more_.size(); }
    bool empty() const { return size() == 0; }
    const winding_in_loop& operator[](std::size_t i) const { return begin()[i]; }
    const winding_in_loop* begin() const { return more_.empty() ? &first_ : more_.data(); }
    const winding_in_loop* end() const { return begin() + size(); }

private:
    winding_in_loop first_;
    bool has_first_ = false;
    std::vector<winding_in_loop> more_;  // every winding, once there are two or more
};

// Names by number, each one after a blank, one after the other in one buffer
// that ends in k_slack NULs: the names of a stretch of numbers stand there as
// a list would write them (" A B C"), and from the start of any name k_slack
// bytes can be read, so that a short text can be copied in one fixed-size move.
class name_pool {
public:
    static constexpr std::size_t k_slack = 16;

    void reserve(std::size_t names, std::size_t chars)
    {
        chars_.reserve(names + chars + k_slack);
        starts_.reserve(names + 1);
    }
    // Adds a name under the next number.
    void add(std::string_view name)
    {
        chars_.resize(chars_.size() - k_slack);
        chars_ += ' ';
        chars_.append(name);
        starts_.push_back(chars_.size());
        chars_.append(k_slack, '\0');
    }
    // Adds count names at once under the next numbers: name(i) for i from 0
    // on, each a std::string_view. Room is made for them all first.
    template <typename Name>
    void add_all(std::size_t count, Name&& name)
    {
        std::size_t chars = 0;
        for (std::size_t i = 0; i < count; ++i)
            chars += std::string_view(name(i)).size();
        std::size_t at = chars_.size() - k_slack;
        chars_.resize(at + count + chars + k_slack);  // the slack NULs included
        starts_.reserve(starts_.size() + count);
        char* const text = chars_.data();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view each = name(i);
            text[at] = ' ';
            each.copy(text + at + 1, each.size());
            at += 1 + each.size();
            starts_.push_back(at);
        }
    }
    std::string_view name(std::size_t number) const
    {
        return {chars_.data() + starts_[number] + 1, starts_[number + 1] - starts_[number] - 1};
    }
    std::size_t size() const { return starts_.size() - 1; }
    // The names of the count numbers from first on, each after a blank.
    std::string_view stretch(std::size_t first, std::size_t count) const
    {
        return {chars_.data() + starts_[first], starts_[first + count] - starts_[first]};
    }

private:
    std::string chars_ = std::string(k_slack, '\0');
    // Where the blank before each name stands in chars_, and one past the last name.
    std::vector<std::size_t> starts_{0};
};

// The codes of a name list: a few in place (a loop's others mostly make one
// long stretch and a few single names), more in an array of their own, so
// that the many short lists of a large circuit make no allocation each.
class name_codes {
public:
    name_codes() = default;
    name_codes(const std::int32_t* codes, std::size_t count) { assign(codes, count); }
    name_codes(const name_codes& other) { assign(other.data(), other.size()); }
    name_codes& operator=(const name_codes& other)
    {
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }
    name_codes(name_codes&& other) noexcept { take(other); }
    name_codes& operator=(name_codes&& other) noexcept
    {
        if (this != &other)
            take(other);
        return *this;
    }

    const std::int32_t* data() const { return heap_ ? heap_.get() : local_; }
    std::size_t size() const { return size_; }
    std::int32_t operator[](std::size_t k) const { return data()[k]; }

private:
    static constexpr std::size_t k_local = 4;

    void assign(const std::int32_t* codes, std::size_t count)
    {
        heap_.reset();
        if (count > k_local) {
            heap_ = std::make_unique_for_overwrite<std::int32_t[]>(count);
            std::copy(codes, codes + count, heap_.get());
        } else {
            std::copy(codes, codes + count, local_);
        }
        size_ = count;
    }

    // Takes other's codes; other is left empty.
    void take(name_codes& other) noexcept
    {
        std::copy(other.local_, other.local_ + k_local, local_);
        heap_ = std::move(other.heap_);
        size_ = other.size_;
        other.size_ = 0;
    }

    std::int32_t local_[k_local] = {};
    std::unique_ptr<std::int32_t[]> heap_;
    std::size_t size_ = 0;
};

// A list of names given by their numbers in a pool that many lists share: a
// loop of a large circuit names thousands of elements, most of them on many
// loops, so each list holds numbers rather than names, and a stretch of
// numbers that rise one by one (a loop's elements in element order mostly
// do) as its first number and the count of those after it.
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
        iterator(const name_pool* pool, const std::int32_t* codes, const std::int32_t* end, std::size_t index)
            : pool_(pool), next_(codes), end_(end), index_(index)
        {
            load();
        }
        std::string_view operator*() const { return pool_->name(static_cast<std::size_t>(number_)); }
        iterator& operator++()
        {
            ++index_;
            if (left_ > 0) {
                ++number_;
                --left_;
            } else {
                load();
            }
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        // Iterators of one list are equal at the same place in it.
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        // Reads the next number and the count of the numbers that follow it
        // one by one; past the last code, nothing.
        void load()
        {
            if (next_ == end_)
                return;
            number_ = *next_++;
            left_ = next_ != end_ && *next_ < 0 ? -*next_++ : 0;
        }

        const name_pool* pool_ = nullptr;
        const std::int32_t* next_ = nullptr;  // the next code to read
        const std::int32_t* end_ = nullptr;   // past the last code
        std::size_t index_ = 0;               // names passed
        std::int32_t number_ = 0;             // the name's number
        std::int32_t left_ = 0;               // numbers still to come one by one after it
    };
    using const_iterator = iterator;
    using value_type = std::string_view;

    name_list() = default;
    // A list of its own names.
    name_list(std::initializer_list<std::string_view> names);
    // The names of numbers in pool, in that order.
    name_list(std::shared_ptr<const name_pool> pool, const std::vector<std::int32_t>& numbers);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() const { return {pool_.get(), codes_.data(), codes_.data() + codes_.size(), 0}; }
    iterator end() const { return {pool_.get(), nullptr, nullptr, size_}; }
    // The characters of all the names together.
    std::size_t chars() const { return chars_; }
    // The pool whose names the list numbers; null for a list made empty.
    const name_pool* pool() const { return pool_.get(); }
    // Calls each(first, count) for every stretch of numbers first,
    // first + 1, ..., first + count - 1 in the list, in order.
    template <typename Each>
    void each_stretch(Each&& each) const
    {
        for (std::size_t k = 0; k < codes_.size(); ++k) {
            const std::int32_t first = codes_[k];
            std::int32_t count = 1;
            if (k + 1 < codes_.size() && codes_[k + 1] < 0)
                count -= codes_[++k];
            each(first, count);
        }
    }
    // Calls each(text) for the names of every stretch in order, each name
    // after a blank: a writer copies a stretch at once. k_slack bytes past
    // each text can be read.
    template <typename Each>
    void each_text(Each&& each) const
    {
        each_stretch([&](std::int32_t first, std::int32_t count) {
            each(pool_->stretch(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
        });
    }

    friend bool operator==(const name_list& list, const std::vector<std::string>& names);
    friend std::ostream& operator<<(std::ostream& out, const name_list& list);

    // Makes a list from numbers given one by one, each stretch of numbers
    // rising one by one kept as its first number and a count.
    class builder {
    public:
        void add(std::int32_t number)
        {
            if (!codes_.empty() && number == last_ + 1) {
                if (codes_.back() < 0)
                    --codes_.back();
                else
                    codes_.push_back(-1);
            } else {
                codes_.push_back(number);
            }
            last_ = number;
            ++size_;
        }
        // Adds the count numbers first, first + 1, ... at once.
        void add_stretch(std::int32_t first, std::int32_t count)
        {
            if (count <= 0)
                return;
            add(first);
            if (count == 1)
                return;
            if (codes_.back() < 0)
                codes_.back() -= count - 1;
            else
                codes_.push_back(-(count - 1));
            last_ = first + count - 1;
            size_ += static_cast<std::size_t>(count - 1);
        }
        // The list of what was added, in pool; the builder is empty again and
        // keeps its room for the next list.
        name_list take(std::shared_ptr<const name_pool> pool);

    private:
        std::vector<std::int32_t> codes_;
        std::int32_t last_ = 0;
        std::size_t size_ = 0;
    };

private:
    std::shared_ptr<const name_pool> pool_;
    // Name numbers, each one followed by -k when the k numbers after it follow it.
    name_codes codes_;
    std::size_t size_ = 0;
    std::size_t chars_ = 0;
};

struct winding_loop {
    std::int32_t loop = 0;  // row of the loop matrix
    winding_list windings;
    name_list others;  // the loop's other elements
};

// Every row of the loop matrix with a nonzero entry for a winding inductor (the
// first winding_element_count slots), in row order; windings and others in
// element order.
std::vector<winding_loop> find_winding_loops(const vrn_circuit& circuit);
