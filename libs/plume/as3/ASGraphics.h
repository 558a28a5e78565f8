#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/script/ASObject.h"

namespace plume {

class Canvas;
class GenericCharacter;
class SpriteInstance;

// A clip's drawing object: a canvas and the display object that shows it. Class ids 48 and 0.
class ASGraphics : public ASObject {
public:
    static constexpr int kClassId = 48;

    ASGraphics(Player* player, SpriteInstance* clip);
    ~ASGraphics() override;

    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
    void clearRefs(int32_t stamp) override;

    Canvas* getCanvas() const { return canvas_.get(); }
    GenericCharacter* getCharacter() const { return character_.get(); }
    // The clip's graphics object, made and kept as its hidden member on first use.
    static ASGraphics* of(SpriteInstance* clip);

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    smart_ptr<Canvas> canvas_;
    smart_ptr<GenericCharacter> character_;
};

} // namespace plume
