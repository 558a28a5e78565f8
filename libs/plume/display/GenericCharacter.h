#pragma once

#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/display/Character.h"
#include "plume/display/CharacterDef.h"

namespace plume {

// A placed shape, static text or bitmap: no timeline and no children; it draws, hit-tests and measures
// itself through its definition.
class GenericCharacter : public Character {
public:
    GenericCharacter(Player* player, CharacterDef* definition, Character* parent, int id);

    bool is(int classId) const override;
    Character* getTopmostMouseEntity(float x, float y) override;
    bool hitTest(float x, float y, bool shapeFlag) override;
    void display() override;
    CharacterDef* getCharacterDef() override { return definition_.get(); }
    const Rect& getBounds() const { return bounds_; }
    // Takes the definition's bound again, for definitions drawn into at run time.
    void refreshBounds() {
        if (definition_) definition_->getBound(&bounds_);
    }

private:
    smart_ptr<CharacterDef> definition_;
    Rect bounds_;
};

} // namespace plume
