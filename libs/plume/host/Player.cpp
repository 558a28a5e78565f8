/*
 * Keeps a script player's heap: new objects enter with the current stamp, and sweep drops those
 * left behind by a newer one.
 */
#include "plume/host/Player.h"

#include "plume/base/Clock.h"
#include "plume/base/Random.h"
#include "plume/script/ASObject.h"

namespace plume {

namespace {

constexpr int64_t kWarmUpMask = 255;

} // namespace

Player::Player() {
    for (int64_t draws = getSystemTime() & kWarmUpMask; draws > 0; --draws)
        nextRandom();
}

Player::~Player() {
    // The names of the members are this Player's strings: no object may keep them.
    for (smart_ptr<ASObject>& object : heap_)
        object->dropEverything();
    heap_.resize(0);
}

void Player::addObject(ASObject* object) {
    object->setAliveStamp(stamp_);
    heap_.push_back(object);
}

// At stamp 5 an object still at 4 is cleared while the heap holds them all; only then do the
// survivors move down, in order.
void Player::sweep() {
    for (int i = heap_.size() - 1; i >= 0; --i)
        if (heap_[i]->getAliveStamp() < stamp_) heap_[i]->clearRefs(stamp_);
    int kept = 0;
    for (int i = 0; i < heap_.size(); ++i)
        if (heap_[i]->getAliveStamp() >= stamp_) heap_[kept++] = heap_[i];
    heap_.resize(kept);
}

} // namespace plume
