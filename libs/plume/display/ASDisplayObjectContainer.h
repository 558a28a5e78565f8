#pragma once

#include "plume/base/Rect.h"
#include "plume/display/Character.h"
#include "plume/display/DisplayList.h"

namespace plume {

// A display object that holds a display list: the base of movie clips and of the ActionScript 3
// containers. It draws its children under its render cache, effect, blend mode and 3D transform, keeps
// the union of their bounds while nothing below it changed, and finds the child under the mouse.
// Class ids 4, 1, 54 and 0.
class ASDisplayObjectContainer : public Character {
public:
    ASDisplayObjectContainer(Player* player, Character* parent, int id, int classId);
    ~ASDisplayObjectContainer() override;

    bool is(int classId) const override;
    // numChildren and mouseChildren; the others as for every display object.
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;
    void clearRefs(int32_t stamp) override;
    // The children; a child that still needs advancing keeps the container advancing.
    void advance(float seconds) override;
    void display() override;
    void clearDisplayObjects() override { clearDisplayList(displayList_); }
    // The topmost child under the point that takes the mouse; a child named "hitzone" hides those below.
    Character* getTopmostMouseEntity(float x, float y) override;
    // With the shape flag, whether a visible child's shape is under the point (in the parent's
    // coordinates); without, whether the bound on the stage holds it.
    bool hitTest(float x, float y, bool shapeFlag) override;
    // The children's bounds through the own matrix, kept until something below changes.
    void getBound(Rect* bound) override;
    // Through the container's own 3D transform to each visible child.
    void extendBoundingBox(const Transform& parentTransform, Box3* box) override;
    bool contains3D() const override { return contains3D_; }
    void setContains3D() override { contains3D_ = true; }
    void remark3DChildren() override;

    DisplayList& getDisplayList() { return displayList_; }
    bool getMouseChildren() const { return mouseChildren_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

    DisplayList displayList_;

private:
    Rect bound_; // valid while the invalid flag is clear
    bool mouseChildren_ = true;
    bool contains3D_ = false;
};

} // namespace plume
