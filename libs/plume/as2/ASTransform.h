#pragma once

#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

namespace plume {

class Character;
struct FunctionCall;

// A Transform of a display object: the snapshot of its matrices and colour transforms taken when made;
// writing "matrix" or "colorTransform" changes the object. Class id 31.
class ASTransform : public ASObject {
public:
    static constexpr int kClassId = 31;

    ASTransform(Player* player, Character* target);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;
    // The snapshot taken again from the target.
    void refresh();

private:
    // Stored as a hidden member, past the standard members of the same name.
    void keep(const char* name, const ASValue& value);

    weak_ptr<Character> target_;
};

// The "Transform" constructor native: the null object unless given one display object.
void transformConstructor(const FunctionCall& call);

} // namespace plume
