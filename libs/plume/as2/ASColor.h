#pragma once

#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

namespace plume {

class Character;
struct FunctionCall;

// A Color: reads and writes the colour transform of a display object it holds weakly. Class id 21.
class ASColor : public ASObject {
public:
    static constexpr int kClassId = 21;

    ASColor(Player* player, Character* target);

    bool is(int classId) const override;
    // The target while it lives.
    Character* getTarget() const { return target_.get(); }

private:
    weak_ptr<Character> target_;
};

// The "Color" constructor native.
void colorConstructor(const FunctionCall& call);

} // namespace plume
