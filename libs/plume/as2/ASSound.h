#pragma once

#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

class Character;
struct FunctionCall;

// A Sound: drives one sound of the host's sound handler, an exported sample or one it loaded itself
// (which it deletes again). Class id 22.
class ASSound : public ASObject {
public:
    static constexpr int kClassId = 22;

    ASSound(Player* player, Character* target);
    ~ASSound() override;

    bool is(int classId) const override;

    // The sound it plays from now on; a loaded one it owned before is deleted.
    void setSound(int32_t soundId, bool owned);
    int32_t getSoundId() const { return soundId_; }
    // The display object whose exports attachSound searches, while it lives.
    Character* getTarget() const { return target_.get(); }

private:
    int32_t soundId_ = -1;
    bool owned_ = false;
    weak_ptr<Character> target_;
};

// The "Sound" constructor native.
void soundConstructor(const FunctionCall& call);

} // namespace plume
