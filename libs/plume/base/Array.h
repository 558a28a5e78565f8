#pragma once

#include "plume/base/Allocation.h"

#include <cstdint>
#include <new>
#include <utility>

namespace plume {

// A growable array: elements are built in place as it grows and destroyed as it shrinks; shrinking
// keeps the memory. Over a fixed buffer it does not reallocate while the elements fit; growing past the
// buffer moves them to the heap rather than writing beyond it.
template <class T> class array {
public:
    array() = default;
    // Over `buffer` (room for `capacity` elements, not constructed) until it grows past it.
    array(void* buffer, int capacity) : data_(static_cast<T*>(buffer)), capacity_(capacity), fixed_(true) {}
    array(const array& other) { *this = other; }
    array& operator=(const array& other) {
        if (this == &other) return *this;
        resize(0);
        reserve(other.size_);
        for (int i = 0; i < other.size_; ++i)
            push_back(other.data_[i]);
        return *this;
    }
    ~array() {
        resize(0);
        if (!fixed_) deallocate(data_, sizeof(T) * size_t(capacity_));
    }

    // Works over `buffer` (room for `capacity` elements, not constructed) from now on.
    void setFixedBuffer(void* buffer, int capacity) {
        resize(0);
        if (!fixed_) deallocate(data_, sizeof(T) * size_t(capacity_));
        data_ = static_cast<T*>(buffer);
        capacity_ = capacity;
        fixed_ = true;
    }
    bool isFixed() const { return fixed_; }

    int size() const { return size_; }
    int capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](int i) { return data_[i]; }
    const T& operator[](int i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void push_back(const T& value) {
        if (size_ >= capacity_) {
            pushGrowing(value);
            return;
        }
        new (data_ + size_) T(value);
        ++size_;
    }
    void push_back(T&& value) {
        if (size_ >= capacity_) {
            pushGrowing(std::move(value));
            return;
        }
        new (data_ + size_) T(std::move(value));
        ++size_;
    }
    // A default element added at the end, to be filled in place.
    T& emplace_back() {
        if (size_ >= capacity_) growByOne();
        new (data_ + size_) T();
        return data_[size_++];
    }
    void pop_back() {
        if (size_ > 0) data_[--size_].~T();
    }
    void resize(int n) {
        if (n < 0) n = 0;
        if (n > capacity_) grow(n);
        for (int i = size_; i < n; ++i)
            new (data_ + i) T();
        for (int i = n; i < size_; ++i)
            data_[i].~T();
        size_ = n;
    }
    // Removes one element, keeping the order of the rest.
    void remove(int index) {
        for (int i = index; i + 1 < size_; ++i)
            data_[i] = std::move(data_[i + 1]);
        pop_back();
    }
    void reserve(int n) {
        if (n > capacity_) relocate(n);
    }

private:
    // Apart, so that the common push stays small enough to inline.
    [[gnu::noinline]] void pushGrowing(T value) { // taken first: the value may live in this array
        grow(size_ + 1);
        new (data_ + size_) T(std::move(value));
        ++size_;
    }
    [[gnu::noinline]] void growByOne() { grow(size_ + 1); }
    void grow(int n) { relocate(n + n / 2); }
    void relocate(int capacity) {
        T* block = static_cast<T*>(allocate(sizeof(T) * size_t(capacity)));
        for (int i = 0; i < size_; ++i) {
            new (block + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        if (!fixed_) deallocate(data_, sizeof(T) * size_t(capacity_));
        data_ = block;
        capacity_ = capacity;
        fixed_ = false;
    }

    T* data_ = nullptr;
    int32_t size_ = 0;
    int32_t capacity_ = 0;
    bool fixed_ = false;
};

} // namespace plume
