#pragma once

#include "twwebtools/Managed.h"
#include "twwebtools/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twwt {

// What the garbage collector can delete once it allows it.
class Collectable {
public:
    virtual ~Collectable() = default;
    virtual bool CanBeCollected() const = 0;
};

// An object shared through Referencable holders. Released to 0 it is handed to the garbage
// collector, which deletes it on a later pass if nothing took it up again meanwhile.
class Countable : public NonCopyable, public Collectable {
public:
    Countable() = default;
    ~Countable() override = default;

    int32_t AddRef();
    // Never below 0.
    int32_t Release();
    bool CanBeCollected() const override;
    int32_t GetUseCount() const;

private:
    mutable Mutex mutex_;
    int32_t count_ = 0;
};

// Holds one reference on a counted object for as long as it lives.
class Referencable {
public:
    explicit Referencable(Countable* object = nullptr);
    Referencable(const Referencable& other);
    Referencable& operator=(const Referencable& other);
    ~Referencable();

    Countable* Get() const { return object_; }

private:
    Countable* object_;
};

// The counted objects released to 0, deleted by Collect (each pass of the web tools' worker) once
// their count is still 0.
class GarbageCollector : public NonCopyable {
public:
    static GarbageCollector* GetInstance();
    // Deletes every listed object (waiting a little for one still referenced) and the collector.
    static void DestroyInstance();

    // Lists the object unless it is listed already.
    void Add(Collectable* object);
    void Collect();
    size_t GetListedCount();

private:
    GarbageCollector() = default;
    ~GarbageCollector() override;

    Mutex lock_;
    std::vector<Collectable*> listed_;
};

} // namespace twwt
