#pragma once

namespace plume {

// A strong reference to a reference-counted object.
template <class T> class smart_ptr {
public:
    smart_ptr() = default;
    smart_ptr(T* object) { reset(object); }
    smart_ptr(const smart_ptr& other) { reset(other.object_); }
    smart_ptr(smart_ptr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~smart_ptr() { reset(nullptr); }
    smart_ptr& operator=(const smart_ptr& other) {
        reset(other.object_);
        return *this;
    }
    // Takes the reference over: no count changes, so shifting held pointers costs no calls.
    smart_ptr& operator=(smart_ptr&& other) noexcept {
        if (this == &other) return *this;
        T* old = object_;
        object_ = other.object_;
        other.object_ = nullptr;
        if (old) old->dropRef();
        return *this;
    }
    smart_ptr& operator=(T* object) {
        reset(object);
        return *this;
    }

    // Adds the new reference before releasing the old one; the same target changes nothing.
    void reset(T* object) {
        if (object == object_) return;
        if (object) object->addRef();
        T* old = object_;
        object_ = object;
        if (old) old->dropRef();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace plume
