/*
 * Tests display objects through their numbered standard members and the matrices, names and bounds
 * behind them, then through script functions called on them or used as their class. Clip supplies
 * a parent chain that ends at a root, and Box supplies shapes of known size. Several tests switch
 * the player to ActionScript 3 halfway, after which the same object reads in other units or
 * refuses what it accepted before.
 */
#include "plume/FunctionCall.h"
#include "plume/base/Point.h"
#include "plume/display/Character.h"
#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ClassIds.h"
#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using plume::ASValue;
using plume::smart_ptr;
using plume::String;

// These ids are passed straight to getStandardMember and setStandardMember, so each number must
// agree with the library's id for that property and cannot be changed here alone.
enum Property {
    X = 0,
    XSCALE = 2,
    YSCALE = 3,
    ALPHA = 6,
    VISIBLE = 7,
    WIDTH = 8,
    ROTATION = 10,
    TARGET = 11,
    NAME = 13,
    DROPTARGET = 14,
    URL = 15,
    PARENT = 21,
    ROOT = 36,
    GLOBAL = 40
};

class Clip : public plume::Character {
public:
    // Carries the sprite class id while being a plain Character, so code that goes by the id
    // treats it as a movie clip.
    Clip(plume::Player* player, Character* parent)
        : Character(player, parent, 1, plume::CLASS_SPRITE_INSTANCE) {}
    // Climbs parent by parent. A clip without a parent is its own root, which is how the fixture's
    // root answers.
    Character* getRootMovie() override {
        Character* parent = getParent();
        return parent ? parent->getRootMovie() : this;
    }
};

// A box of a given size at the origin.
class Box : public plume::CharacterDef {
public:
    Box(float width, float height, plume::Player* player = nullptr)
        : CharacterDef(player), width_(width), height_(height) {}
    // The rectangle takes the x range first and then the y range, not two corner points.
    void getBound(plume::Rect* bound) const override { *bound = plume::Rect{0, width_, 0, height_}; }

private:
    float width_, height_;
};

class PlumeDisplayObjectTest : public ::testing::Test {
protected:
    ASValue get(plume::Character* c, int id) {
        ASValue value;
        // A failed read is reported with its id and the test goes on. ASSERT_TRUE cannot be used
        // here, because it needs a function that returns void.
        EXPECT_TRUE(c->getStandardMember(id, &value)) << id;
        return value;
    }
    smart_ptr<plume::Player> player{new plume::Player};
    smart_ptr<Clip> root{new Clip(player.get(), nullptr)};
};

TEST_F(PlumeDisplayObjectTest, ANewObjectReadsTheDefaults) {
    smart_ptr<Clip> clip(new Clip(player.get(), root.get()));
    EXPECT_EQ(get(clip.get(), X).toNumber(), 0);
    EXPECT_EQ(get(clip.get(), XSCALE).toNumber(), 100);
    EXPECT_EQ(get(clip.get(), ALPHA).toNumber(), 100);
    EXPECT_TRUE(get(clip.get(), VISIBLE).toBool());
    EXPECT_STREQ(get(clip.get(), NAME).toString(), "");
    EXPECT_STREQ(get(clip.get(), TARGET).toString(), "/noname");
    EXPECT_STREQ(get(clip.get(), DROPTARGET).toString(), "/_root");
    EXPECT_STREQ(get(clip.get(), URL).toString(), "plume");
    EXPECT_EQ(get(clip.get(), PARENT).toObject(), root.get());
    EXPECT_EQ(get(clip.get(), ROOT).toObject(), root.get());
    EXPECT_EQ(get(clip.get(), GLOBAL).toObject(), player->getGlobal());
    EXPECT_TRUE(get(root.get(), PARENT).isNull());
    EXPECT_FALSE(clip->setStandardMember(DROPTARGET, ASValue("x"))) << "left to the ordinary members";
    // The clip is untouched, yet scale and alpha now read 1 where they read 100: fractions in
    // place of percentages.
    player->setAS3(true);
    EXPECT_EQ(get(clip.get(), XSCALE).toNumber(), 1);
    EXPECT_EQ(get(clip.get(), ALPHA).toNumber(), 1);
}

TEST_F(PlumeDisplayObjectTest, ScalesAreTheRowLengthsOfTheLinearPart) {
    smart_ptr<Clip> clip(new Clip(player.get(), root.get()));
    plume::Matrix m;
    // A quarter turn with scales 2 and 1 gives the rows (0, -1) and (2, 0). Their lengths are 1
    // and 2, so the x scale reads 100 and the y scale 200, the reverse of what was set.
    m.setScaleRotation(2, 1, 3.1415927f / 2);
    clip->setMatrix(m);
    EXPECT_NEAR(get(clip.get(), XSCALE).toNumber(), 100, 1e-4);
    EXPECT_NEAR(get(clip.get(), YSCALE).toNumber(), 200, 1e-4);
    player->setAS3(true);
    EXPECT_NEAR(get(clip.get(), XSCALE).toNumber(), 1, 1e-6);
    EXPECT_NEAR(get(clip.get(), YSCALE).toNumber(), 2, 1e-6);
}

TEST_F(PlumeDisplayObjectTest, RotationAndScaleWritesKeepTheOtherParts) {
    smart_ptr<Clip> clip(new Clip(player.get(), root.get()));
    EXPECT_TRUE(clip->setStandardMember(XSCALE, ASValue(300)));
    EXPECT_NEAR(get(clip.get(), XSCALE).toNumber(), 300, 1e-3);
    EXPECT_TRUE(clip->setStandardMember(ROTATION, ASValue(90)));
    EXPECT_NEAR(get(clip.get(), ROTATION).toNumber(), 90, 1e-4);
    EXPECT_NEAR(clip->getMatrix().c, 3, 1e-5) << "the x scale is kept: c = sx sin r";
    // b = -sy sin r, so -1 shows that the rotation write kept the y scale of 1 too.
    EXPECT_NEAR(clip->getMatrix().b, -1, 1e-5);
    EXPECT_TRUE(clip->setStandardMember(X, ASValue(std::nan(""))));
    EXPECT_EQ(get(clip.get(), X).toNumber(), 0) << "a non-finite position is stored as 0";
    EXPECT_TRUE(clip->setStandardMember(ALPHA, ASValue(50)));
    // The percentage is stored as a fraction: 50 becomes a multiplier of 0.5.
    EXPECT_EQ(clip->getCxForm().m[3][0], 0.5f);
}

TEST_F(PlumeDisplayObjectTest, WidthsAreTruncatedAndWritesOfNoSizeAreIgnored) {
    smart_ptr<Box> box(new Box(12.7f, 4));
    smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(box.get(), root.get(), 3));
    // 12.7 is cut to 12, not rounded to 13.
    EXPECT_EQ(get(shape.get(), WIDTH).toNumber(), 12);
    const plume::Matrix before = shape->getMatrix();
    // Zero and negative widths still return true, meaning the member was handled, but the matrix
    // keeps its old scale.
    EXPECT_TRUE(shape->setStandardMember(WIDTH, ASValue(0)));
    EXPECT_TRUE(shape->setStandardMember(WIDTH, ASValue(-5)));
    EXPECT_EQ(shape->getMatrix().a, before.a);
    EXPECT_TRUE(shape->setStandardMember(WIDTH, ASValue(25.4)));
    // 25.4 / 12.7 = 2, so the scale is worked out from the exact width. The truncated 12 would
    // give about 2.12.
    EXPECT_NEAR(shape->getMatrix().a, 2, 1e-5);
}

TEST_F(PlumeDisplayObjectTest, TargetPathsJoinTheNamesFromTheRoot) {
    smart_ptr<Clip> bar(new Clip(player.get(), root.get()));
    smart_ptr<Clip> menu(new Clip(player.get(), bar.get()));
    // Takes the name from the player's string table, while menu gets an ordinary literal. Only the
    // second makes a transform block, as the checks below show.
    bar->setStandardMember(NAME, ASValue(*player->getStrings().get(String("bar"))));
    menu->setStandardMember(NAME, ASValue("menu"));
    EXPECT_STREQ(get(menu.get(), TARGET).toString(), "/bar/menu");
    EXPECT_EQ(bar->getTransformBlock(), nullptr) << "an interned name needs no block";
    EXPECT_NE(menu->getTransformBlock(), nullptr);
    EXPECT_STREQ(get(root.get(), TARGET).toString(), "/");
}

TEST_F(PlumeDisplayObjectTest, WorldMatricesComeFromTheTopmostDirtyAncestor) {
    smart_ptr<Clip> parent(new Clip(player.get(), root.get()));
    smart_ptr<Clip> child(new Clip(player.get(), parent.get()));
    plume::Matrix moved;
    moved.tx = 10;
    child->setMatrix(moved);
    // Root and parent are still at the origin, so the result is the child's own 10. Reading it
    // before root moves means the later value has to be worked out anew.
    EXPECT_EQ(child->getWorldMatrix().tx, 10);
    plume::Matrix far;
    far.tx = 100;
    root->setMatrix(far);
    child->markWorldMatrixDirty(); // the display pass hands a parent's change down
    parent->markWorldMatrixDirty();
    EXPECT_EQ(child->getWorldMatrix().tx, 110);
    // The child's origin is now at 100 + 10 = 110 in root coordinates, so x 115 maps to 5.
    plume::Point point{115, 0};
    child->rootToLocal(&point);
    EXPECT_EQ(point.x, 5);
}

TEST_F(PlumeDisplayObjectTest, BoundsOfTwoObjectsHitInWorldCoordinates) {
    smart_ptr<Box> box(new Box(10, 10));
    smart_ptr<plume::GenericCharacter> a(player->createGenericCharacter(box.get(), root.get(), 1));
    smart_ptr<plume::GenericCharacter> b(player->createGenericCharacter(box.get(), root.get(), 2));
    plume::Matrix m;
    m.tx = 10; // edges touch
    b->setMatrix(m);
    // The boxes cover x 0 to 10 and 10 to 20, and the shared edge counts as a hit. At 10.5 there
    // is a gap of half a unit.
    EXPECT_TRUE(a->hitTestObject(b.get()));
    m.tx = 10.5f;
    b->setMatrix(m);
    EXPECT_FALSE(a->hitTestObject(b.get()));
}

// Globals, because the native function is a plain function pointer and can carry no state. A test
// must reset the count before it relies on it.
int nativeCalls = 0;
plume::ASObject* nativeThis = nullptr;
void countingNative(const plume::FunctionCall& call) {
    ++nativeCalls;
    nativeThis = call.thisPtr;
    // Returns the argument count, so a caller can tell that all its arguments arrived. The result
    // pointer is used unchecked, so whoever calls this must supply one.
    call.result->setNumber(call.nargs);
}

TEST_F(PlumeDisplayObjectTest, InvokeMethodRunsTheClipsMethodOnTheShapeAndAllocatesNothing) {
    smart_ptr<Box> box(new Box(1, 1));
    smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(box.get(), root.get(), 1));
    const ASValue method(
        static_cast<plume::ASObject*>(new plume::ASCppFunction(player.get(), &countingNative)));
    // The method is set on the parent clip and not on the shape, so the call has to find it there.
    root->setMember(String("onTap"), method);
    ASValue args[8];
    for (int i = 0; i < 8; ++i)
        args[i].setNumber(i);
    ASValue result;
    nativeCalls = 0;
    {
        // The counter lives only around the call. The arguments, the result and the function are
        // made beforehand, so their allocations are not counted.
        testsupport::PlumeCountingHooks counting;
        plume::invokeMethod(&result, shape.get(), "onTap", args, 8);
        EXPECT_EQ(counting.allocated(), 0u);
    }
    EXPECT_EQ(nativeCalls, 1);
    EXPECT_EQ(nativeThis, shape.get()) << "the clip's method runs with the shape as this";
    EXPECT_EQ(result.toNumber(), 8);

    // Its parent is a shape, not a clip. The method on the orphan itself is not used in its place.
    smart_ptr<plume::GenericCharacter> orphan(player->createGenericCharacter(box.get(), shape.get(), 2));
    orphan->setMember(String("onTap"), method);
    // A value other than undefined, so the last check proves that the failed call overwrote the
    // result.
    result.setNumber(1);
    plume::invokeMethod(&result, orphan.get(), "onTap", args, 1);
    EXPECT_EQ(nativeCalls, 1) << "no clip to call through";
    EXPECT_EQ(result.getType(), ASValue::UNDEFINED);
}

TEST_F(PlumeDisplayObjectTest, ARegisteredClassConstructsNewInstances) {
    smart_ptr<Box> box(new Box(1, 1, player.get()));
    smart_ptr<plume::GenericCharacter> shape(player->createGenericCharacter(box.get(), root.get(), 1));
    EXPECT_FALSE(box->constructInstanceClass(shape.get())) << "no class registered";
    box->setRegisteredClass(ASValue(3));
    EXPECT_EQ(box->getRegisteredClass(), nullptr) << "only functions are classes";
    const ASValue constructor(
        static_cast<plume::ASObject*>(new plume::ASCppFunction(player.get(), &countingNative)));
    box->setRegisteredClass(constructor);
    nativeCalls = 0;
    EXPECT_TRUE(box->constructInstanceClass(shape.get()));
    EXPECT_EQ(nativeCalls, 1);
    EXPECT_EQ(nativeThis, shape.get());
    // Besides running the constructor with the shape as this, construction gives the shape the
    // constructor's prototype.
    EXPECT_EQ(shape->getProto(), constructor.toFunction()->getPrototype());
    // The class stays registered, but in ActionScript 3 mode it is not used and the call returns
    // false.
    player->setAS3(true);
    EXPECT_FALSE(box->constructInstanceClass(shape.get()));
}

TEST_F(PlumeDisplayObjectTest, ADeadParentLeavesARootPath) {
    smart_ptr<Clip> child;
    {
        // The only smart pointer to the parent ends with this block, and the child outlives it.
        // The child's link does not keep the parent alive.
        smart_ptr<Clip> parent(new Clip(player.get(), root.get()));
        child = new Clip(player.get(), parent.get());
        child->setStandardMember(NAME, ASValue("lost"));
    }
    player->startCollection();
    // Marking belongs between the start of the collection and its step. Child and root are marked
    // alive and the parent is not, so the parent is the one lost.
    child->thisAlive();
    root->thisAlive();
    player->collectStep(plume::Player::kNoDeadline);
    EXPECT_TRUE(get(child.get(), PARENT).isNull());
    // Without a parent the path is just "/", and the clip's own name "lost" does not appear in it.
    EXPECT_STREQ(get(child.get(), TARGET).toString(), "/");
}

} // namespace
