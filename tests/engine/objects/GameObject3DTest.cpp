// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "core/audio/AudioEvent.h"
#include "core/events/EventDispatcher.h"
#include "engine/math/Transforms.h"
#include "engine/objects/GameObject3D.h"
#include "engine/objects/SceneNodeChangedEvent.h"
#include "engine/save/SaveArchive.h"
#include "engine/templates/EntityTemplate.h"
#include "support/AudioEventRecorder.h"
#include "support/EngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace scene = lumora::scene;
namespace lc = lumora::core;
using scenetest::TestNode;

constexpr float kPi = 3.14159265358979f;
// Nodes of this type are the ones GetChildNodes lists; a TestNode left with its own type is passed
// over.
constexpr uint32_t kSkinned = scene::makeTypeCode("daes");

// Differs from a default matrix in its translation alone, so one comparison of matrices tells
// which place a node or object took.
lc::matrix4 translation(float x, float y, float z) {
    lc::matrix4 m;
    m.setTranslation(x, y, z);
    return m;
}

// Records each scene node change the dispatcher reports during a test, as pairs of old and new
// node. The engine scope is declared first, so it is built before the other members and destroyed
// after them.
class GameObject3DTest : public ::testing::Test {
protected:
    GameObject3DTest() {
        EventDispatcher::GetInstance().AddListener(SceneNodeChangedEvent::Type(), listener_);
    }
    ~GameObject3DTest() override {
        // The dispatcher is a singleton and the delegate is bound to this fixture, so it must be
        // taken out before the fixture goes. Removal uses the same pointer that was added, and the
        // destructor's body runs while the members are still alive.
        EventDispatcher::GetInstance().RemoveListener(SceneNodeChangedEvent::Type(), listener_);
    }

    // The nodes are kept as plain pointers that hold no reference. They serve for comparing
    // identity; reading through one needs a test that still owns the node.
    void OnChanged(SceneNodeChangedEvent* event) {
        changes.emplace_back(event->GetOldNode(), event->GetNewNode());
    }

    testsupport::EngineScope engine;
    std::vector<std::pair<scene::ISceneNode*, scene::ISceneNode*>> changes;
    testsupport::AudioEventRecorder sounds;

private:
    GameEventListenerPtr listener_ = MakeGameEventDelegate(this, &GameObject3DTest::OnChanged);
};

TEST(TransformsTest, TheDefaultTransformIsTheIdentityWithANegativeZero) {
    lc::matrix4 m(lc::matrix4::EM4CONST_NOTHING);
    // The constructor above leaves the elements unset. Filling them with 7 makes the test fail if
    // MakeIdentityTransform skips one.
    for (int i = 0; i < 16; ++i)
        m[i] = 7.0f;
    MakeIdentityTransform(m);
    EXPECT_TRUE(m.isIdentity());
    // Negative zero equals zero, so isIdentity accepts it and a comparison can't see it. The sign
    // bit shows it, and so does text: "%g" prints "-0", which makes printed matrices differ from
    // those of a plain identity.
    EXPECT_TRUE(std::signbit(m[2]));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", m[2]);
    EXPECT_STREQ("-0", printed);
}

// Follows the place through two node changes. The first node has no predecessor and gets the
// object's stored transform; the second gets the place of the node it replaces, even though the
// stored transform still says something else.
TEST_F(GameObject3DTest, ANewNodeTakesTheStoredTransformThenTheOldNodesPlace) {
    const boost::intrusive_ptr<scene::ISceneNode> parent(new TestNode());
    boost::intrusive_ptr<GameObject3D> object(new GameObject3D(translation(1, 2, 3)));
    const boost::intrusive_ptr<TestNode> first(new TestNode());
    object->SetSceneNode(first);
    EXPECT_EQ(first->getAbsoluteTransformation(), translation(1, 2, 3));
    EXPECT_EQ(object->GetSceneNodeRef(), first);

    parent->addChild(first);
    // Moving the node behind the object's back makes the two places differ, (7, 8, 9) against the
    // stored (1, 2, 3), so the next step shows which one is handed on.
    first->setAbsoluteTransformation(translation(7, 8, 9));
    const boost::intrusive_ptr<TestNode> second(new TestNode());
    object->SetSceneNode(second);
    EXPECT_EQ(second->getAbsoluteTransformation(), translation(7, 8, 9));
    EXPECT_EQ(object->GetTransform(), translation(1, 2, 3)); // the node rules now
    // GetTransform returns the stored copy, which lags behind the node until this call brings it
    // up to date.
    object->SyncTransform();
    EXPECT_EQ(object->GetTransform(), translation(7, 8, 9));

    // One event per SetSceneNode call; the first has a null old node, which listeners must expect.
    const std::vector<std::pair<scene::ISceneNode*, scene::ISceneNode*>> expected = {
        {nullptr, first.get()}, {first.get(), second.get()}};
    EXPECT_EQ(changes, expected);
}

TEST_F(GameObject3DTest, TheDefaultObjectStartsAtTheGameIdentity) {
    boost::intrusive_ptr<GameObject3D> object(new GameObject3D());
    EXPECT_TRUE(object->GetTransform().isIdentity());
    EXPECT_TRUE(std::signbit(object->GetTransform()[2]));
    boost::intrusive_ptr<GameObject3D> other(new GameObject3D());
    // An unnamed object gets a generated name of 36 characters, different for each of the two.
    EXPECT_EQ(36u, object->GetName().size());
    EXPECT_NE(object->GetName(), other->GetName());
}

// The tree is model > body > head, with prop beside body. The search goes below the first level
// and lists a parent before its child, and it leaves out the plain model and prop.
TEST_F(GameObject3DTest, OnlyTheNewNodesSkinnedMeshesAreKept) {
    boost::intrusive_ptr<GameObject3D> object(new GameObject3D());
    const boost::intrusive_ptr<TestNode> model(new TestNode());
    const boost::intrusive_ptr<TestNode> body(new TestNode()), head(new TestNode()), prop(new TestNode());
    body->type = head->type = kSkinned;
    model->addChild(body);
    body->addChild(head);
    model->addChild(prop);
    object->SetSceneNode(model);
    EXPECT_EQ(object->GetChildNodes(), (GameObject3D::SceneNodeList{body, head}));
    // The list is rebuilt for the new node, not added to: a node without children leaves it empty.
    // The object's counted reference keeps this unnamed node alive.
    object->SetSceneNode(new TestNode());
    EXPECT_TRUE(object->GetChildNodes().empty());
}

// Turned about y by the angle and scaled: the heading is the angle, whatever the scale.
TEST_F(GameObject3DTest, YawFollowsTheForwardAxisAtAnyScale) {
    struct Case {
        float angle, scale, yaw;
    };
    const Case cases[] = {{-kPi / 2, 1, -kPi / 2}, {kPi / 2, 1, kPi / 2}, {kPi, 1, kPi},        {0, 1, 0},
                          {kPi / 2, 2, kPi / 2},   {kPi, 2, kPi},         {kPi / 4, 2, kPi / 4}};
    boost::intrusive_ptr<GameObject3D> object(new GameObject3D());
    for (const Case& c : cases) {
        lc::matrix4 m;
        m.setRotationRadians(lc::vector3df(0, c.angle, 0));
        // Scales the 3x3 rotation part and leaves elements 3, 7, 11 and 12 to 15 as they are.
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            m[i] *= c.scale;
        const boost::intrusive_ptr<TestNode> node(new TestNode());
        // The node is attached first and turned afterwards, because attaching gives it the
        // previous node's place and would undo the rotation. GetYaw then follows the node without
        // a SyncTransform.
        object->SetSceneNode(node);
        node->setAbsoluteTransformation(m);
        // A half turn is the same heading as +pi and as -pi, so the sign is left open there. For
        // smaller angles such as pi/4 the check below compares the sign too.
        EXPECT_NEAR(std::fabs(object->GetYaw()), std::fabs(c.yaw), 1e-5f) << c.angle << " " << c.scale;
        if (std::fabs(c.yaw) < kPi - 1e-3f) {
            EXPECT_NEAR(object->GetYaw(), c.yaw, 1e-5f) << c.angle;
        }
    }
}

TEST_F(GameObject3DTest, SoundEventsComeFromTheTemplatesAndAbsentKeysAreSilent) {
    EntityTemplate first("item"), second("item");
    first.AddSoundName(8, "EVT_start");
    first.AddSoundName(15, "EVT_attack");
    second.AddSoundName(15, "EVT_bite");
    boost::intrusive_ptr<GameObject3D> object(new GameObject3D());
    // The second call adds to the first: key 8 keeps EVT_start, key 15 changes to EVT_bite, and
    // key 16, which neither template has, yields an event with an empty name.
    object->SetSoundEvents(first);
    object->SetSoundEvents(second);
    EXPECT_EQ("EVT_start", object->GetSoundEvent(8).GetName());
    EXPECT_EQ("EVT_bite", object->GetSoundEvent(15).GetName());
    EXPECT_EQ("", object->GetSoundEvent(16).GetName());
    object->GetSoundEvent(16).PostAt(1, 2, 3);
    object->GetSoundEvent(15).PostAt(4, 5, 6);
    // Posting the nameless event recorded nothing, so the list holds one entry. ASSERT stops the
    // test before events[0] is read from a list that may be empty.
    ASSERT_EQ(sounds.Names(), std::vector<std::string>{"EVT_bite"});
    EXPECT_EQ(4.0f, sounds.events[0].GetX());
    EXPECT_EQ(5.0f, sounds.events[0].GetY());
    EXPECT_EQ(6.0f, sounds.events[0].GetZ());
}

TEST(EntityTemplateTest, NewTemplatesAndSoundNames) {
    EntityTemplate a("habitat"), b("habitat");
    EXPECT_EQ("habitat", a.GetType());
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_EQ("", a.GetModelPath());
    EXPECT_TRUE(a.GetSoundNames().empty());
    EXPECT_NE(a.GetName(), b.GetName());
    EXPECT_EQ("", a.GetSoundName(9));
    EXPECT_TRUE(a.GetSoundNames().empty()); // asking added nothing
    a.AddSoundName(9, "EVT_end");
    // The first name for a key stays. This is the reverse of GameObject3D::SetSoundEvents, where a
    // later template replaces the earlier one's event.
    a.AddSoundName(9, "EVT_later");
    EXPECT_EQ("EVT_end", a.GetSoundName(9));
}

} // namespace

namespace {

// Save first copies the node's place into the object and then writes that. Load changes the stored
// transform alone, so afterwards object and node disagree until one is brought to the other.
TEST_F(GameObject3DTest, SaveWritesTheNodesPlaceAndLoadReadsItBackWithoutTouchingTheNode) {
    const boost::intrusive_ptr<GameObject3D> object(new GameObject3D(translation(1, 2, 3)));
    const boost::intrusive_ptr<TestNode> node(new TestNode());
    object->SetSceneNode(node);
    node->setAbsoluteTransformation(translation(7, 8, 9)); // moved since

    SaveArchive archive(true);
    object->Save(archive);
    // One matrix of sixteen 4-byte floats makes 64 bytes.
    EXPECT_EQ(archive.GetStreamSize(1), 64u);
    EXPECT_EQ(object->GetTransform(), translation(7, 8, 9)); // taken from the node first

    const boost::intrusive_ptr<GameObject3D> loaded(new GameObject3D());
    const boost::intrusive_ptr<TestNode> other(new TestNode());
    loaded->SetSceneNode(other);
    archive.Reset();
    loaded->Load(archive);
    EXPECT_FALSE(archive.HasReadError());
    EXPECT_EQ(loaded->GetTransform(), translation(7, 8, 9));
    // Since the node was not moved, a SyncTransform or Save at this point would replace the loaded
    // transform with the node's place.
    EXPECT_EQ(other->getAbsoluteTransformation(), lc::matrix4()); // the node stays where it was

    // A stream cut short fails the archive.
    SaveArchive empty(false);
    // Running out of data is reported through the archive's flag, so a caller has to ask
    // HasReadError after Load.
    loaded->Load(empty);
    EXPECT_TRUE(empty.HasReadError());
}

} // namespace
