#pragma once

#include "plume/base/Rect.h"
#include "plume/base/RefCounted.h"

namespace plume {

class Character;

// A definition that places characters: shapes, texts, bitmaps, sprites and movies.
class CharacterDef : public RefCounted {
public:
    virtual bool is(int classId) const { return false; }
    // The bounds in the definition's own coordinates.
    virtual void getBound(Rect* bound) const { *bound = Rect(); }
    virtual void display(Character* instance) {}
    // Whether a point in the definition's coordinates lies inside what it draws.
    virtual bool pointTestLocal(float x, float y) const { return false; }
};

} // namespace plume
