#pragma once

#include "plume/base/Allocation.h"
#include "plume/base/HashFunctors.h"

#include <cstdint>
#include <new>
#include <utility>

namespace plume {

// An open-addressing table with coalesced chains. Every chain starts at its natural slot
// (hash & mask); the entries of a chain are linked by slot index. Iteration follows the slots.
template <class K, class V, class HashF = fixed_size_hash<K>> class hash {
    static constexpr int32_t kEmpty = -2;
    static constexpr int32_t kEndOfChain = -1;
    static constexpr int kMinimumCapacity = 4;
    static constexpr int kFirstCapacity = 8;

public:
    struct Entry {
        int32_t next;
        int32_t hashValue;
        K key;
        V value;
        bool isEmpty() const { return next == kEmpty; }
    };

    hash() = default;
    hash(const hash& other) { *this = other; }
    hash& operator=(const hash& other) {
        if (this == &other) return *this;
        clear();
        for (int i = 0; i < other.capacity(); ++i)
            if (!other.entryAt(i).isEmpty()) add(other.entryAt(i).key, other.entryAt(i).value);
        return *this;
    }
    ~hash() { clear(); }

    int size() const { return table_ ? table_->count : 0; }
    bool empty() const { return size() == 0; }
    int capacity() const { return table_ ? table_->mask + 1 : 0; }

    // Inserts without looking for an existing key.
    void add(const K& key, const V& value) {
        if (!table_)
            set_raw_capacity(kFirstCapacity);
        else if (3 * table_->count > 2 * capacity())
            set_raw_capacity(2 * capacity());
        ++table_->count;
        insert(HashF()(key), K(key), V(value));
    }
    // Replaces the value of an existing key, else adds.
    void set(const K& key, const V& value) {
        const int index = find_index(key);
        if (index >= 0)
            entryAt(index).value = value;
        else
            add(key, value);
    }
    // Lookups take the key type or any type that hashes and compares like it.
    template <class L> bool get(const L& key, V* out) const {
        const int index = find_index(key);
        if (index < 0) return false;
        if (out) *out = entryAt(index).value;
        return true;
    }
    // The slot of a key, or -1.
    template <class L> int find_index(const L& key) const {
        if (!table_) return -1;
        const int32_t h = HashF()(key);
        int index = h & table_->mask;
        const Entry* e = &entryAt(index);
        if (e->isEmpty() || (e->hashValue & table_->mask) != index) return -1;
        for (;;) {
            if (e->hashValue == h && e->key == key) return index;
            if (e->next == kEndOfChain) return -1;
            index = e->next;
            e = &entryAt(index);
        }
    }
    void erase(int index) {
        Entry& e = entryAt(index);
        const int natural = e.hashValue & table_->mask;
        if (natural == index) {
            const int next = e.next;
            destroy(index);
            if (next != kEndOfChain) {
                Entry& follower = entryAt(next);
                construct(index, follower.next, follower.hashValue, std::move(follower.key),
                          std::move(follower.value));
                destroy(next);
            }
        } else {
            entryAt(predecessorOf(index, natural)).next = e.next;
            destroy(index);
        }
        --table_->count;
    }
    void clear() {
        if (!table_) return;
        for (int i = 0; i < capacity(); ++i)
            if (!entryAt(i).isEmpty()) destroyEntry(entryAt(i));
        deallocate(table_);
        table_ = nullptr;
    }
    // At least 4 slots, a power of two: the smallest that holds n; n <= 0 frees the table.
    void set_raw_capacity(int n) {
        if (n <= 0) {
            clear();
            return;
        }
        int slots = kMinimumCapacity;
        while (slots < n)
            slots *= 2;
        if (slots == capacity()) return;
        Table* old = table_;
        const int oldCapacity = capacity();
        table_ =
            static_cast<Table*>(allocate(takenOffset(slots) + sizeof(uint64_t) * size_t(bitWords(slots))));
        table_->count = old ? old->count : 0;
        table_->mask = slots - 1;
        for (int i = 0; i < slots; ++i)
            entryAt(i).next = kEmpty;
        // Bits past the slots of a table smaller than a word count as taken, so that no probe ends there.
        uint64_t* taken = takenWords();
        for (int w = 0; w < wordCount(slots); ++w)
            taken[w] = slots >= kWordBits ? 0 : ~uint64_t(0) << slots;
        uint64_t* full = fullWords();
        for (int w = 0; w < wordCount(wordCount(slots)); ++w)
            full[w] = 0;
        for (int i = 0; old && i < oldCapacity; ++i) {
            Entry& e = entriesOf(old)[i];
            if (e.isEmpty()) continue;
            insert(e.hashValue, std::move(e.key), std::move(e.value));
            destroyEntry(e);
        }
        deallocate(old);
    }

    // Slot access for iteration: slots 0 to capacity() - 1, skipping empty ones.
    const Entry& entryAt(int index) const { return entriesOf(table_)[index]; }
    Entry& entryAt(int index) { return entriesOf(table_)[index]; }

    class iterator {
    public:
        iterator(hash* owner, int index) : owner_(owner), index_(index) { skipEmpty(); }
        Entry& operator*() const { return owner_->entryAt(index_); }
        Entry* operator->() const { return &owner_->entryAt(index_); }
        iterator& operator++() {
            ++index_;
            skipEmpty();
            return *this;
        }
        bool operator!=(const iterator& other) const { return index_ != other.index_; }
        int index() const { return index_; }

    private:
        void skipEmpty() {
            while (index_ < owner_->capacity() && owner_->entryAt(index_).isEmpty())
                ++index_;
        }
        hash* owner_;
        int index_;
    };
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, capacity()); }

private:
    struct Table {
        int32_t count;
        int32_t mask;
    };

    static constexpr int kWordBits = 64;

    static Entry* entriesOf(Table* table) { return reinterpret_cast<Entry*>(table + 1); }
    static const Entry* entriesOf(const Table* table) { return reinterpret_cast<const Entry*>(table + 1); }
    // After the entries, one bit a slot tells whether it is taken, and one bit a word of those whether
    // all its slots are: the probe for a free slot passes a word of slots at a time, and a run of full
    // words 64 at a time, so that keys whose hashes crowd (as small integers do) do not make each
    // insertion walk the whole crowd.
    static int wordCount(int bits) { return (bits + kWordBits - 1) / kWordBits; }
    static int bitWords(int slots) { return wordCount(slots) + wordCount(wordCount(slots)); }
    static size_t takenOffset(int slots) {
        const size_t end = sizeof(Table) + sizeof(Entry) * size_t(slots);
        return (end + alignof(uint64_t) - 1) / alignof(uint64_t) * alignof(uint64_t);
    }
    uint64_t* takenWords() const {
        return reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(table_) + takenOffset(capacity()));
    }
    uint64_t* fullWords() const { return takenWords() + wordCount(capacity()); }
    void setTaken(int slot, bool taken) {
        const int w = slot / kWordBits;
        uint64_t& word = takenWords()[w];
        const uint64_t bit = uint64_t(1) << (slot % kWordBits);
        word = taken ? word | bit : word & ~bit;
        uint64_t& full = fullWords()[w / kWordBits];
        const uint64_t fullBit = uint64_t(1) << (w % kWordBits);
        full = word == ~uint64_t(0) ? full | fullBit : full & ~fullBit;
    }
    // The first word at or after `from` (wrapping) with a free slot.
    int openWordFrom(int from) const {
        const uint64_t* full = fullWords();
        const int words = wordCount(capacity());
        int w = from % words;
        for (int scanned = 0; scanned <= wordCount(words); ++scanned) {
            const int group = w / kWordBits;
            uint64_t open = ~full[group] & (~uint64_t(0) << (w % kWordBits));
            // Bits past the last word are no words.
            if (group == wordCount(words) - 1 && words % kWordBits)
                open &= ~(~uint64_t(0) << (words % kWordBits));
            if (open) return group * kWordBits + __builtin_ctzll(open);
            w = ((group + 1) * kWordBits) % (wordCount(words) * kWordBits);
        }
        return -1; // never: the table is at most two thirds full
    }
    // The first free slot after `index`, wrapping: the next one a slot-by-slot probe would find.
    int freeSlotAfter(int index) const {
        const uint64_t* taken = takenWords();
        const int slot = (index + 1) & table_->mask;
        const int word = slot / kWordBits;
        const uint64_t open = ~taken[word] & (~uint64_t(0) << (slot % kWordBits));
        if (open) return word * kWordBits + __builtin_ctzll(open);
        const int next = openWordFrom(word + 1);
        return next * kWordBits + __builtin_ctzll(~taken[next]);
    }

    void construct(int slot, int32_t next, int32_t h, K&& key, V&& value) {
        Entry& e = entryAt(slot);
        new (&e.key) K(std::move(key));
        new (&e.value) V(std::move(value));
        e.next = next;
        e.hashValue = h;
        setTaken(slot, true);
    }
    static void destroyEntry(Entry& e) {
        e.key.~K();
        e.value.~V();
        e.next = kEmpty;
    }
    void destroy(int slot) {
        destroyEntry(entryAt(slot));
        setTaken(slot, false);
    }
    int predecessorOf(int index, int natural) const {
        int p = natural;
        while (entryAt(p).next != index)
            p = entryAt(p).next;
        return p;
    }

    void insert(int32_t h, K&& key, V&& value) {
        const int index = h & table_->mask;
        Entry& e = entryAt(index);
        if (e.isEmpty()) {
            construct(index, kEndOfChain, h, std::move(key), std::move(value));
            return;
        }
        const int free = freeSlotAfter(index);
        const int occupantNatural = e.hashValue & table_->mask;
        int32_t next = kEndOfChain;
        if (occupantNatural == index)
            next = free;
        else
            entryAt(predecessorOf(index, occupantNatural)).next = free;
        construct(free, e.next, e.hashValue, std::move(e.key), std::move(e.value));
        destroy(index);
        construct(index, next, h, std::move(key), std::move(value));
    }

    Table* table_ = nullptr;
};

} // namespace plume
