/*
 * Checks the plain display object that shows a shared definition: type answers, hit tests,
 * matrices, drawing and the defaults it gives for things it does not have. A disc definition
 * stands in for real content; it supplies bounds and an outline and notes the matrix it was drawn
 * with. Characters come from the player, take their definition and parent at creation, and combine
 * their own matrix with the parent's when updateMatrices or display runs.
 */
#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A disc of radius 1 around the origin in a 2 x 2 square; counts its draws.
class DiscDefinition : public plume::CharacterDef {
public:
    void getBound(plume::Rect* bound) const override { *bound = plume::Rect{-1, 1, -1, 1}; }
    // Stricter than the bounds: the corner point (0.9, 0.9) lies in the square, but 0.81 + 0.81 =
    // 1.62 is outside the disc.
    bool pointTestLocal(float x, float y) const override { return x * x + y * y <= 1; }
    void display(plume::Character* instance) override {
        ++draws;
        // A copy of the matrix as it stands during the draw, so a later update cannot hide that a
        // stale one was used.
        drawnWith = instance->getWorldMatrix();
    }
    int draws = 0;
    plume::Matrix drawnWith;
};

class GenericCharacterTest : public ::testing::Test {
protected:
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::smart_ptr<DiscDefinition> disc{new DiscDefinition};
};

TEST_F(GenericCharacterTest, AnswersItsTypesAndTheDefinitionsBounds) {
    plume::smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(disc.get(), nullptr, 5));
    for (int id : {plume::CLASS_OBJECT, plume::CLASS_CHARACTER, plume::CLASS_GENERIC_CHARACTER,
                   plume::CLASS_EVENT_DISPATCHER})
        EXPECT_TRUE(shape->is(id)) << id;
    // The list above holds what the object must answer to; this makes sure it does not simply say
    // yes to any id.
    EXPECT_FALSE(shape->is(plume::CLASS_SPRITE_INSTANCE));
    EXPECT_EQ(shape->getBounds().xMax, 1);
    EXPECT_EQ(shape->getId(), 5);
    EXPECT_FALSE(shape->needsAdvance()) << "nothing to advance";
    EXPECT_EQ(shape->getCharacterDef(), disc.get());
}

TEST_F(GenericCharacterTest, HitsOnlyInsideTheOutlineThroughTheInverseMatrix) {
    plume::smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(disc.get(), nullptr, 1));
    plume::Matrix moved;
    moved.tx = 10;
    shape->setMatrix(moved);
    // The point is taken back into the disc's space first: (10.5, 0.5) becomes (0.5, 0.5), and
    // 0.25 + 0.25 is within 1.
    EXPECT_TRUE(shape->hitTest(10.5f, 0.5f, true));
    EXPECT_FALSE(shape->hitTest(10.9f, 0.9f, false)) << "inside the bounds, outside the disc";
    EXPECT_EQ(shape->getTopmostMouseEntity(10, 0), shape.get());
    // (0, 0) maps to (-10, 0), far outside the disc, where an unmoved shape would have been hit at
    // its centre.
    EXPECT_EQ(shape->getTopmostMouseEntity(0, 0), nullptr);
}

TEST_F(GenericCharacterTest, AChildOfADestroyedParentUsesItsOwnMatrixAlone) {
    // Declared outside the block so that it outlives the last strong pointer to its parent.
    plume::smart_ptr<plume::GenericCharacter> child;
    {
        plume::smart_ptr<plume::GenericCharacter> parent(
            player->createGenericCharacter(disc.get(), nullptr, 1));
        plume::Matrix far;
        far.tx = 100;
        parent->setMatrix(far);
        // Gives the parent a world matrix with tx 100, which would show up in the child's result
        // if the parent were still used.
        parent->updateMatrices();
        child = player->createGenericCharacter(disc.get(), parent.get(), 2);
    }
    // The heap lets go of the parent once a collection does not reach it.
    player->startCollection();
    // Marks the child as reached in this collection. The parent is not marked, so the step below,
    // which runs without a deadline, lets it go while the child stays.
    child->thisAlive();
    player->collectStep(plume::Player::kNoDeadline);
    plume::Matrix local;
    local.ty = 3;
    child->setMatrix(local);
    child->updateMatrices();
    // 0 and not 100: with the parent gone, the local matrix becomes the world matrix.
    EXPECT_EQ(child->getWorldMatrix().tx, 0);
    EXPECT_EQ(child->getWorldMatrix().ty, 3);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getRootMovie(), nullptr);
    EXPECT_EQ(child->getMovieDefinition(), nullptr);
}

TEST_F(GenericCharacterTest, WorldMatricesCombineWithTheParentAndStayFinite) {
    plume::smart_ptr<plume::GenericCharacter> parent(player->createGenericCharacter(disc.get(), nullptr, 1));
    plume::Matrix doubled;
    doubled.a = doubled.d = 2;
    doubled.tx = 5;
    parent->setMatrix(doubled);
    // The child reads the parent's world matrix, so that one must be current before the child is
    // updated.
    parent->updateMatrices();
    plume::smart_ptr<plume::GenericCharacter> child(
        player->createGenericCharacter(disc.get(), parent.get(), 2));
    plume::Matrix local;
    local.tx = 1;
    local.a = std::numeric_limits<float>::infinity();
    child->setMatrix(local);
    child->updateMatrices();
    EXPECT_EQ(child->getWorldMatrix().tx, 7); // 2 * 1 + 5
    EXPECT_EQ(child->getWorldMatrix().a, 0) << "an infinite product is stored as 0";
    // The other entries are unharmed by the infinite one: d is still 2 x 1.
    EXPECT_EQ(child->getWorldMatrix().d, 2);
}

// The display callback is a plain function with a user pointer, so its results are left in
// globals, which a test has to reset before counting.
int callbacks = 0;
float callbackX = 0;
void countCallback(plume::RenderState& state, void* user) {
    // Adds the value behind the user pointer rather than 1, so a total of 10 proves both a single
    // call and the right pointer.
    callbacks += *static_cast<int*>(user);
    callbackX = state.worldMatrix.tx;
}

TEST_F(GenericCharacterTest, DisplayDrawsTheDefinitionAndRunsTheCallbackUnlessInvisible) {
    plume::smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(disc.get(), nullptr, 1));
    int step = 10;
    shape->setDisplayCallback(&countCallback, &step);
    plume::Matrix moved;
    moved.tx = 4;
    shape->setMatrix(moved);
    callbacks = 0;
    // updateMatrices is not called here on purpose; display has to do it before drawing.
    shape->display();
    EXPECT_EQ(disc->draws, 1);
    EXPECT_EQ(disc->drawnWith.tx, 4) << "the world matrix is brought up to date first";
    EXPECT_EQ(callbacks, 10);
    EXPECT_EQ(callbackX, 4) << "the callback sees the world matrix";
    shape->setVisible(false);
    shape->display();
    EXPECT_EQ(disc->draws, 1);
    EXPECT_EQ(callbacks, 10);
}

// An object without a timeline, variables or children must still answer these calls: -1 for
// frames, false for jumps, null for a child.
TEST_F(GenericCharacterTest, TheDisplayObjectDefaultsHold) {
    plume::smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(disc.get(), nullptr, 1));
    EXPECT_EQ(shape->getPlayState(), plume::Character::STOPPED);
    EXPECT_EQ(shape->getCurrentFrame(), -1);
    EXPECT_EQ(shape->getFrameCount(), -1);
    EXPECT_EQ(shape->getLoadingFrame(), -1);
    EXPECT_FALSE(shape->gotoFrame(2));
    EXPECT_FALSE(shape->gotoLabeledFrame(plume::StringI("go")));
    EXPECT_FALSE(shape->hasLooped());
    EXPECT_TRUE(shape->getAcceptAnimMoves());
    EXPECT_TRUE(shape->isEnabled());
    EXPECT_FALSE(shape->canHandleMouseEvent());
    EXPECT_EQ(shape->getBackgroundAlpha(), 1.0f);
    EXPECT_EQ(shape->getPixelScale(), 1.0f);
    // An empty string and not null, a difference this comparison does notice.
    EXPECT_STREQ(shape->getVariable("x"), "");
    EXPECT_EQ(shape->getMovieWidth(), 0);
    EXPECT_EQ(shape->getCharacter(3), nullptr);
}

} // namespace
