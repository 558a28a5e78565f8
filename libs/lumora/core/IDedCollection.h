#pragma once

#include "twf/thread/SpinLock.h"

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace core {
namespace detail {
namespace sidedcollection {

struct SEmptyProperties {};

// Whether the collection's own reference is the only one left.
template <class T> bool isHeldOnlyByCollection(const boost::intrusive_ptr<T>& object) {
    return object && object->getReferenceCount() == 1;
}

} // namespace sidedcollection

// Objects by unique-looking name and by the lowest free id. Each entry keeps its own copy of its name
// and its own properties; the name index maps a name to the first entry inserted under it, so a second
// object under a taken name gets an id of its own but is not found by name while the first one stays.
// The lock guards every access; objects and properties are released outside it, so their destructors
// may come back to the collection.
template <class T, class Properties = sidedcollection::SEmptyProperties, class Id = uint16_t>
class SIDedCollection {
public:
    static constexpr Id kNoId = Id(~Id(0));

    SIDedCollection() = default;
    SIDedCollection(const SIDedCollection&) = delete;
    SIDedCollection& operator=(const SIDedCollection&) = delete;

    // Answers the new id, or kNoId when every id is taken.
    Id insert(const char* name, const T& object, const Properties& properties = Properties()) {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        const Id id = firstFree_;
        if (id == kNoId) return kNoId;
        ++count_;
        const std::string key = name ? name : "";
        auto found = index_.find(key);
        if (found == index_.end())
            index_.emplace(key, SIndexNode{id, 1});
        else
            ++found->second.sharers;
        if (id == entries_.size()) entries_.emplace_back();
        entries_[id] = SEntry{object, key, properties, true};
        Id next = id + 1;
        while (next < entries_.size() && entries_[next].used)
            ++next;
        firstFree_ = next < kNoId ? next : kNoId;
        return id;
    }

    // The id the name maps to, kNoId when absent.
    Id find(const char* name) const {
        if (!name) return kNoId;
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        const auto found = index_.find(name);
        return found == index_.end() ? kNoId : found->second.id;
    }

    bool contains(Id id) const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return id < entries_.size() && entries_[id].used;
    }

    // The object of the id; a default object for an id without one.
    T get(Id id) const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return id < entries_.size() && entries_[id].used ? entries_[id].object : T();
    }

    // Runs visit(object, properties) under the lock; false, without the call, for an id without object.
    // The visitor must not come back to the collection nor release anything it holds.
    template <class Visitor> bool visit(Id id, Visitor&& visitor) {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        if (id >= entries_.size() || !entries_[id].used) return false;
        visitor(entries_[id].object, entries_[id].properties);
        return true;
    }

    template <class Visitor> bool visit(Id id, Visitor&& visitor) const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        if (id >= entries_.size() || !entries_[id].used) return false;
        visitor(entries_[id].object, entries_[id].properties);
        return true;
    }

    // The name of the id's entry; empty for an id without object.
    std::string getName(Id id) const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return id < entries_.size() && entries_[id].used ? entries_[id].name : std::string();
    }

    // Removes an entry that only the collection holds (any entry when forced).
    bool remove(Id id, bool force) {
        return remove(id, force, [](T&) {});
    }

    // The same; onRemoved(object) runs under the lock once the entry is out, before the collection's
    // reference is released.
    template <class OnRemoved> bool remove(Id id, bool force, OnRemoved&& onRemoved) {
        SEntry removed;
        {
            twf::ScopedLock<twf::SpinLock> hold(lock_);
            if (id >= entries_.size() || !entries_[id].used) return false;
            if (!force && !sidedcollection::isHeldOnlyByCollection(entries_[id].object)) return false;
            unindex(id);
            removed = std::move(entries_[id]);
            entries_[id] = SEntry();
            --count_;
            firstFree_ = std::min(firstFree_, id);
            trimTrailingEmpties();
            onRemoved(removed.object);
        }
        return true; // the removed entry is released here, outside the lock
    }

    // Removes, in name order, every entry that only the collection holds (every entry when forced);
    // answers how many went.
    uint32_t removeAll(bool force) {
        uint32_t removed = 0;
        for (Id id : getIdsInNameOrder())
            removed += remove(id, force) ? 1 : 0;
        return removed;
    }

    // The ids of every entry, ordered by name, then by id.
    std::vector<Id> getIdsInNameOrder() const {
        std::vector<std::pair<std::string, Id>> named;
        {
            twf::ScopedLock<twf::SpinLock> hold(lock_);
            for (size_t id = 0; id < entries_.size(); ++id)
                if (entries_[id].used) named.emplace_back(entries_[id].name, static_cast<Id>(id));
        }
        std::sort(named.begin(), named.end());
        std::vector<Id> ids;
        ids.reserve(named.size());
        for (const auto& entry : named)
            ids.push_back(entry.second);
        return ids;
    }

    Id getCount() const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return count_;
    }
    Id getFirstFreeId() const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return firstFree_;
    }
    size_t getEntryTableSize() const {
        twf::ScopedLock<twf::SpinLock> hold(lock_);
        return entries_.size();
    }

private:
    struct SIndexNode {
        Id id;
        uint32_t sharers; // entries inserted under the name
    };
    struct SEntry {
        T object{};
        std::string name;
        Properties properties{};
        bool used = false;
    };

    // The index node goes only with the entry it maps to; a name still used by another entry then maps
    // to the lowest of them.
    void unindex(Id id) {
        const auto found = index_.find(entries_[id].name);
        if (found == index_.end()) return;
        if (--found->second.sharers == 0) {
            index_.erase(found);
            return;
        }
        if (found->second.id != id) return;
        for (size_t other = 0; other < entries_.size(); ++other) {
            if (other != id && entries_[other].used && entries_[other].name == found->first) {
                found->second.id = static_cast<Id>(other);
                return;
            }
        }
    }

    // A table whose entries are all empty keeps its size.
    void trimTrailingEmpties() {
        if (count_ == 0) return;
        while (!entries_.empty() && !entries_.back().used)
            entries_.pop_back();
        firstFree_ = std::min<size_t>(firstFree_, entries_.size());
    }

    mutable twf::SpinLock lock_;
    std::map<std::string, SIndexNode, std::less<>> index_;
    std::vector<SEntry> entries_;
    Id firstFree_ = 0;
    Id count_ = 0;
};

} // namespace detail
} // namespace core
} // namespace lumora
