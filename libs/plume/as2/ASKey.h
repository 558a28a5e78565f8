#pragma once

#include "plume/script/ASObject.h"
#include "plume/script/ListenerList.h"

#include <cstdint>

namespace plume {

// The Key object: key-code constants, state queries and listeners. Nothing in this system presses
// keys, so every key reads up and the last code 0. Class id 19.
class ASKey : public ASObject {
public:
    static constexpr int kClassId = 19;
    static constexpr int kKeyCount = 224;

    explicit ASKey(Player* player) : ASObject(player) {}
    ~ASKey() override { listeners_.clear(); }

    bool is(int classId) const override;
    bool isDown(int code) const;
    int32_t lastKeyCode() const { return lastKeyCode_; }
    ListenerList& listeners() { return listeners_; }

private:
    uint8_t keysDown_[kKeyCount / 8] = {};
    int32_t lastKeyCode_ = 0;
    ListenerList listeners_;
};

ASObject* createKeyObject(Player* player);

} // namespace plume
