#pragma once

#include "core/events/EventDelegate.h"

#include <algorithm>
#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <set>
#include <vector>

// A set of shared listeners ordered by ownership: one listener object is in it at most once, however
// many shared pointers name it. Notifying walks a copy, so listeners may join or leave meanwhile: those
// that leave are still called (and kept alive) by the running notification, those that join are not.
template <typename Argument> class ListenerSet {
public:
    using Listener = EventListener<Argument>;
    using ListenerPtr = boost::shared_ptr<Listener>;

    void Insert(const ListenerPtr& listener) { listeners_.insert(listener); }
    void Erase(const ListenerPtr& listener) { listeners_.erase(listener); }
    void Notify(Argument argument) const {
        // The copy of the usual few listeners stays on the stack: some events go out every frame.
        const size_t count = listeners_.size();
        if (count <= kInPlaceListeners) {
            ListenerPtr snapshot[kInPlaceListeners];
            std::copy(listeners_.begin(), listeners_.end(), snapshot);
            Call(snapshot, snapshot + count, argument);
            return;
        }
        const std::vector<ListenerPtr> snapshot(listeners_.begin(), listeners_.end());
        Call(snapshot.data(), snapshot.data() + count, argument);
    }
    // Releases every listener, as when the owner of the set goes away.
    void DestroyNodes() { listeners_.clear(); }

    bool Contains(const ListenerPtr& listener) const { return listeners_.count(listener) != 0; }
    size_t Size() const { return listeners_.size(); }

private:
    static constexpr size_t kInPlaceListeners = 8;
    static void Call(const ListenerPtr* first, const ListenerPtr* last, Argument argument) {
        for (; first != last; ++first)
            (*first)->Handle(argument);
    }

    using Set = std::set<ListenerPtr, boost::owner_less<ListenerPtr>>;
    Set listeners_;
};
