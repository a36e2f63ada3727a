#pragma once
// The last few of a series that may go on for days (a hash a second, a mission a minute), and
// how many there were in all: what a long run keeps of it stays the same size.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace zk {

template <class T> class Recent {
public:
    explicit Recent(std::size_t keep) : keep_(keep) {}

    void push(T item) {
        ++count_;
        items_.push_back(std::move(item));
        if (items_.size() > keep_) items_.pop_front();
    }
    // The last kept ones, oldest first.
    const std::deque<T>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    const T& front() const { return items_.front(); }
    const T& back() const { return items_.back(); }
    std::size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // Pushed since the start.
    std::uint64_t count() const { return count_; }

private:
    std::size_t keep_;
    std::deque<T> items_;
    std::uint64_t count_ = 0;
};

} // namespace zk
