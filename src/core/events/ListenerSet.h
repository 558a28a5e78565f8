#pragma once

#include "core/events/EventDelegate.h"

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <set>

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
        const Set snapshot = listeners_;
        for (const ListenerPtr& listener : snapshot)
            listener->Handle(argument);
    }
    // Releases every listener, as when the owner of the set goes away.
    void DestroyNodes() { listeners_.clear(); }

    bool Contains(const ListenerPtr& listener) const { return listeners_.count(listener) != 0; }
    size_t Size() const { return listeners_.size(); }

private:
    using Set = std::set<ListenerPtr, boost::owner_less<ListenerPtr>>;
    Set listeners_;
};
