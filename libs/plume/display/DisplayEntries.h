#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/display/Character.h"

#include <cstddef>
#include <vector>

namespace plume {

// One child of a container; holding it keeps the child alive.
using DisplayObjectInfo = smart_ptr<Character>;

// The children of a container as a vector whose first entries may be vacated slots: removing the
// first child does not shift the others, so a clip unloading its children one by one from the front
// stays linear in their number. The vacated slots are reclaimed once they outnumber the children.
class DisplayEntries {
public:
    using Items = std::vector<DisplayObjectInfo>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    using reverse_iterator = Items::reverse_iterator;
    using const_reverse_iterator = Items::const_reverse_iterator;

    iterator begin() { return items_.begin() + std::ptrdiff_t(front_); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin() + std::ptrdiff_t(front_); }
    const_iterator end() const { return items_.end(); }
    reverse_iterator rbegin() { return items_.rbegin(); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_t size() const { return items_.size() - front_; }
    bool empty() const { return size() == 0; }
    DisplayObjectInfo& operator[](size_t index) { return items_[front_ + index]; }
    const DisplayObjectInfo& operator[](size_t index) const { return items_[front_ + index]; }
    DisplayObjectInfo& back() { return items_.back(); }

    void push_back(const DisplayObjectInfo& entry) { items_.push_back(entry); }
    void pop_back() {
        items_.pop_back();
        reclaim();
    }
    iterator insert(const_iterator at, const DisplayObjectInfo& entry) {
        if (at == begin() && front_ > 0) { // refills the vacated slot before the first child
            --front_;
            items_[front_] = entry;
            return begin();
        }
        return items_.insert(at, entry);
    }
    iterator erase(const_iterator at) {
        if (at != begin()) return items_.erase(at);
        items_[front_] = nullptr;
        ++front_;
        reclaim();
        return begin();
    }
    void clear() {
        items_.clear();
        front_ = 0;
    }

private:
    void reclaim() {
        if (front_ == 0 || front_ < size()) return;
        items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(front_));
        front_ = 0;
    }

    Items items_;
    size_t front_ = 0; // vacated slots before the first child
};

} // namespace plume
