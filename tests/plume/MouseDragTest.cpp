/*
 * Drives a drag through a real Root: the mouse state is reported, a frame is advanced, and the
 * box's matrix tells where the drag has put it. SetUp builds a movie with two instances of one
 * empty sprite, "box" and "other", and gives them known positions. The tests set a drag state on
 * the box and then call moveMouse, which needs both steps, since the new position is read after
 * the frame has run. Covered are the kept grab offset, the bounds, a scaled parent and the end of
 * a drag.
 */
#include "MovieFixture.h"

#include "plume/base/Matrix.h"
#include "plume/base/Point.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Root.h"

#include <gtest/gtest.h>

namespace {

using plume::Character;
using plume::SpriteInstance;

constexpr uint16_t kSprite = 2;

class MouseDragTest : public plumetest::MovieTest {
protected:
    void SetUp() override {
        swf::TagList empty;
        empty.showFrame();
        empty.end();
        swf::SwfWriter out;
        out.tags.defineSprite(kSprite, 1, empty);
        for (const char* name : {"box", "other"}) {
            // The box goes to depth 1 and the other clip to depth 2, as a depth holds one object
            // at a time.
            swf::PlaceObject p;
            p.depth = uint16_t(name[0] == 'b' ? 1 : 2);
            p.characterId = kSprite;
            p.name = name;
            out.tags.placeObject(p);
        }
        out.tags.showFrame();
        out.tags.end();
        host.addFile("drag.swf", out.write());
        root.reset(player->loadFile("drag.swf"));
        ASSERT_TRUE(root);
        clip = static_cast<SpriteInstance*>(root->getRootMovie());
        box = plume::findChildByName(clip->getDisplayList(), "box");
        other = plume::findChildByName(clip->getDisplayList(), "other");
        ASSERT_TRUE(box && other);
        place(box, 100, 50);
        place(other, 5, 5);
        root->advance(1.0f, false); // the first frame runs
    }
    static void place(Character* c, float x, float y, float scale = 1) {
        plume::Matrix m;
        m.a = m.d = scale;
        m.tx = x;
        m.ty = y;
        c->setMatrix(m);
    }
    // The mouse goes to (x, y) and a frame runs; where the box then is.
    plume::Point moveMouse(int x, int y) {
        root->notifyMouseState(x, y, 1);
        root->advance(1.0f, false);
        return plume::Point{box->getMatrix().tx, box->getMatrix().ty};
    }
    // The bounds, when given, are read in the order xMin, yMin, xMax, yMax.
    void startDrag(bool lockCenter, const float* bounds = nullptr) {
        Character::DragState state;
        state.character = box;
        state.lockCenter = lockCenter;
        if (bounds) {
            state.hasBounds = true;
            state.xMin = bounds[0];
            state.yMin = bounds[1];
            state.xMax = bounds[2];
            state.yMax = bounds[3];
        }
        box->setDragState(state);
    }

    plume::smart_ptr<plume::Root> root;
    SpriteInstance* clip = nullptr;
    Character* box = nullptr;
    Character* other = nullptr;
};

TEST_F(MouseDragTest, TheGrabbedObjectKeepsItsOffsetFromTheMouse) {
    // The mouse is at (110, 60) and the box at (100, 50), so the grab offset is (10, 10). Later
    // the mouse at (250, 170) must leave the box at (240, 160).
    root->notifyMouseState(110, 60, 1);
    startDrag(false);
    plume::Point at = moveMouse(110, 60);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 50);
    at = moveMouse(250, 170);
    EXPECT_EQ(at.x, 240);
    EXPECT_EQ(at.y, 160);
    at = moveMouse(10, 10);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

TEST_F(MouseDragTest, BoundsStopTheObjectAtTheirEdges) {
    const float bounds[] = {0, 0, 200, 100};
    startDrag(true, bounds);
    struct Case {
        int mouseX, mouseY;
        // The axes are limited separately: the mouse at (300, 20) gives x 200 from the bound and y
        // 20 from the mouse.
        float x, y;
    } cases[] = {{1000, 900, 200, 100}, {-40, -30, 0, 0}, {150, 60, 150, 60}, {300, 20, 200, 20}};
    for (const Case& c : cases) {
        const plume::Point at = moveMouse(c.mouseX, c.mouseY);
        EXPECT_EQ(at.x, c.x) << c.mouseX << ", " << c.mouseY;
        EXPECT_EQ(at.y, c.y) << c.mouseX << ", " << c.mouseY;
    }
}

TEST_F(MouseDragTest, InsideAScaledParentTheObjectFollowsTheMouseOnScreen) {
    // The parent maps a local x to 2x + 20 and y to 2y + 10. For the box to appear at (320, 150)
    // its own matrix needs (320 - 20) / 2 = 150 and (150 - 10) / 2 = 70.
    place(clip, 20, 10, 2);
    startDrag(true);
    moveMouse(320, 150);
    const plume::Matrix& world = box->getWorldMatrix();
    EXPECT_EQ(world.tx, 320);
    EXPECT_EQ(world.ty, 150);
    EXPECT_EQ(box->getMatrix().tx, 150);
    EXPECT_EQ(box->getMatrix().ty, 70);
}

TEST_F(MouseDragTest, OnlyTheDraggedObjectMovesAndStopDragLeavesIt) {
    startDrag(true);
    moveMouse(70, 80);
    EXPECT_EQ(other->getMatrix().tx, 5);
    EXPECT_EQ(other->getMatrix().ty, 5);
    box->stopDrag();
    // The mouse moves on after the stop, and the box must stay where the last dragged frame left
    // it.
    const plume::Point at = moveMouse(300, 300);
    EXPECT_EQ(at.x, 70);
    EXPECT_EQ(at.y, 80);
}

} // namespace
