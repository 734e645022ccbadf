#pragma once
// List<T>: the ordered lists that game code keeps (fish, panels, markers...). Indexing
// outside 0..size-1, a negative index included, throws OutOfRangeError.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace fb {

template <class T>
class List {
  public:
    List() = default;
    List(std::initializer_list<T> items) : m_items(items) {}
    explicit List(std::vector<T> items) : m_items(std::move(items)) {}

    int count() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }

    T& operator[](std::int64_t index) { return m_items[check(index)]; }
    const T& operator[](std::int64_t index) const { return m_items[check(index)]; }

    void add(T item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }
    void remove_at(std::int64_t index) { m_items.erase(m_items.begin() + check(index)); }
    // Removes every entry for which pred holds; returns how many went.
    template <class Pred>
    int remove_all(Pred pred) {
        auto it = std::remove_if(m_items.begin(), m_items.end(), pred);
        int removed = static_cast<int>(m_items.end() - it);
        m_items.erase(it, m_items.end());
        return removed;
    }
    // For lists of handles: drops the entries that compare equal to none.
    int remove_none() {
        return remove_all([](const T& h) { return h == nullptr; });
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T>& items() const { return m_items; }

  private:
    std::size_t check(std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(m_items.size())) {
            throw OutOfRangeError("index " + std::to_string(index) +
                                  " is out of range for a list of " +
                                  std::to_string(m_items.size()));
        }
        return static_cast<std::size_t>(index);
    }

    std::vector<T> m_items;
};

}  // namespace fb
