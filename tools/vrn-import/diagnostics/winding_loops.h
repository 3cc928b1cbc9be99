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
#include <utility>
#include <vector>

class vrn_circuit;

struct winding_in_loop {
    std::string name;
    std::int32_t sign = 0;  // +1 when the loop passes the winding from its first node to its second
};

// Names by number, each after a blank, one after another in one text: the
// names of a stretch of numbers stand there as a list writes them (" A B C"),
// and the text report appends a stretch at once (bench/, whole process at
// 50,000 machine elements, against a name at a time: 96 -> 81 ms).
class name_pool {
public:
    // Adds a name under the next number.
    void add(std::string_view name)
    {
        text_ += ' ';
        text_ += name;
        starts_.push_back(text_.size());
    }
    std::size_t size() const { return starts_.size() - 1; }
    std::string_view name(std::size_t number) const { return stretch(number, 1).substr(1); }
    // The names of the count numbers from first on, each after a blank.
    std::string_view stretch(std::size_t first, std::size_t count) const
    {
        return std::string_view(text_).substr(starts_[first], starts_[first + count] - starts_[first]);
    }

private:
    std::string text_;
    std::vector<std::size_t> starts_{0};  // where each name's blank stands in text_, and its end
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
            read_code();
        }
        std::string_view operator*() const { return pool_->name(static_cast<std::size_t>(number_)); }
        iterator& operator++()
        {
            ++index_;
            if (left_ > 0) {
                ++number_;
                --left_;
            } else {
                read_code();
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
        void read_code()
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

    // Calls each(text) for every stretch of numbers rising one by one in the
    // list, in order: the stretch's names as the pool holds them, each after
    // a blank.
    template <typename Each>
    void each_stretch(Each&& each) const
    {
        for (std::size_t k = 0; k < codes_.size(); ++k) {
            const auto first = static_cast<std::size_t>(codes_[k]);
            std::size_t count = 1;
            if (k + 1 < codes_.size() && codes_[k + 1] < 0)
                count += static_cast<std::size_t>(-codes_[++k]);
            each(pool_->stretch(first, count));
        }
    }

    friend bool operator==(const name_list& list, const std::vector<std::string>& names);
    friend std::ostream& operator<<(std::ostream& out, const name_list& list);

    // Makes lists from numbers given one by one.
    class builder {
    public:
        void add(std::int32_t number)
        {
            if (size_ > 0 && number == last_ + 1) {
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
        // The list of the numbers added since the last one, in pool; the
        // builder then starts the next list.
        name_list finish(std::shared_ptr<const name_pool> pool)
        {
            name_list list;
            list.pool_ = std::move(pool);
            list.codes_.assign(codes_.begin(), codes_.end());
            list.size_ = size_;
            codes_.clear();
            size_ = 0;
            return list;
        }

    private:
        std::vector<std::int32_t> codes_;
        std::int32_t last_ = 0;
        std::size_t size_ = 0;
    };

private:
    std::shared_ptr<const name_pool> pool_;
    // Name numbers, each one followed by -k when the k numbers after it follow it.
    std::vector<std::int32_t> codes_;
    std::size_t size_ = 0;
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
