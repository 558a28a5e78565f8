#pragma once

#include "plume/base/Rect.h"
#include "plume/display/CharacterDef.h"

namespace plume {

class Stream;

// A shape of the movie's dictionary. For now it knows its bounds; its styles and paths are not read.
class ShapeCharacterDef : public CharacterDef {
public:
    explicit ShapeCharacterDef(Player* player) : CharacterDef(player) {}

    // The shape tag's body after the id.
    void read(Stream* in, int tagCode);
    void getBound(Rect* bound) const override { *bound = bound_; }

private:
    Rect bound_;
};

} // namespace plume
