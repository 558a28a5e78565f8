#pragma once

#include "plume/base/Array.h"
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/PermanentStringCache.h"

#include <cstdint>

namespace plume {

class ASObject;

// One script player: it holds every script object it made in its heap until the collector lets go,
// interns the member names of its objects and keeps the collection stamp.
class Player : public RefCounted {
public:
    static constexpr int32_t kFirstStamp = 1;

    // Draws (calendar time & 255) numbers from the generator and discards them.
    Player();
    // Breaks every link between the heap's objects, so that cycles go with the Player.
    ~Player() override;

    // Stamps a new object with the current stamp and keeps a reference to it.
    void addObject(ASObject* object);
    int heapSize() const { return heap_.size(); }

    int32_t getStamp() const { return stamp_; }
    // Starts a collection: every object counts as unreached until marked with thisAlive.
    void advanceStamp() { ++stamp_; }
    // Asks every unreached object of the heap to clear its references and lets go of it.
    void sweep();

    PermanentStringCache& getStrings() { return strings_; }
    bool isAS3() const { return as3_; }
    void setAS3(bool as3) { as3_ = as3; }

private:
    array<smart_ptr<ASObject>> heap_;
    PermanentStringCache strings_;
    int32_t stamp_ = kFirstStamp;
    bool as3_ = false;
};

} // namespace plume
