// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "core/memory/GameNew.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "support/EngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace lc = lumora::core;
using scenetest::TestNode;

// The two types are separate bits, so they can be combined into one mask that matches either
// behaviour.
constexpr uint32_t kWalkType = 0x4;
constexpr uint32_t kNeedType = 0x100;
// A quarter is exact in binary, so the widget's log shows it as "update 0.250000" without rounding
// noise.
constexpr float kFrame = 0.25f;

// Shared by all test behaviours, so that the order of hooks across several of them can be compared
// as one list. It outlives a single test and is cleared by the fixture's constructor.
std::vector<std::string> journal;

// A behaviour that notes every hook with its tag and saves one integer.
class TestBehaviour : public CharacterComponent {
public:
    TestBehaviour(const char* tag, uint32_t type) : tag(tag) { AddType(type); }
    // Save and Load have to stay a matching pair of one integer. If one handled more than the
    // other, the records that follow in the archive would be read from the wrong place.
    void Save(SaveArchive& archive) const override { archive.WriteInt(value); }
    void Load(SaveArchive& archive) override { archive.ReadInt(value); }
    void OnRestored() override { note("restored"); }
    void OnAttach() override { note("attach"); }
    void OnDetach() override { note("detach"); }
    void Update(float seconds) override {
        // Noted before onUpdate runs, so the changes a test makes in there appear after the update
        // that caused them.
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    // Builds entries such as "need9 attach". The value is read at the moment of the call, so the
    // entry also shows whether the saved integer had been loaded by then.
    void note(const char* what) { journal.push_back(tag + std::to_string(value) + " " + what); }

    std::string tag;
    int32_t value = 0;
    // Empty unless a test sets it. It lets a test change the owner's list of behaviours while that
    // list is being updated.
    std::function<void(TestBehaviour&)> onUpdate;
};

class WalkBehaviour : public TestBehaviour {
public:
    WalkBehaviour() : TestBehaviour("walk", kWalkType) {}
    // This text is written into the saved record and has to equal the name registered below, by
    // which the object is created again on loading.
    const char* GetName() const override { return "TestWalkBehaviour"; }
};

class NeedBehaviour : public TestBehaviour {
public:
    NeedBehaviour() : TestBehaviour("need", kNeedType) {}
    const char* GetName() const override { return "TestNeedBehaviour"; }
};

// Runs during static initialisation, before any test starts. The cast gives the lambda the base
// class pointer as its return type instead of a pointer to the concrete behaviour.
const ClassRegistration walkRegistration("TestWalkBehaviour",
                                         [] { return static_cast<SaveableObject*>(GAME_NEW WalkBehaviour); });
const ClassRegistration needRegistration("TestNeedBehaviour",
                                         [] { return static_cast<SaveableObject*>(GAME_NEW NeedBehaviour); });

// The value cannot be deduced into T, so callers name the class. Returning a counted pointer lets
// a test keep the behaviour beyond the life of its character.
template <class T> boost::intrusive_ptr<T> behaviour(int32_t value) {
    boost::intrusive_ptr<T> made(GAME_NEW T);
    made->value = value;
    return made;
}

// Writes down each call with its argument. Numbers go through to_string, which prints floats with
// six decimals, hence "update 0.000000".
class RecordingWidget : public WorldWidget {
public:
    void SetScale(int32_t percent) override { calls.push_back("scale " + std::to_string(percent)); }
    void SetHidden(bool hidden) override { calls.push_back(hidden ? "hidden" : "unhidden"); }
    void OnAttach() override { calls.push_back("attach"); }
    void OnDetach() override { calls.push_back("detach"); }
    void OnUpdate(float seconds) override { calls.push_back("update " + std::to_string(seconds)); }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

// Loading does nothing, so an animation library can be built without any table file.
class EmptyTable : public AnimationSet {
public:
    void Load(const std::string&) override {}
};

lc::matrix4 translation(float x, float y, float z) {
    lc::matrix4 m;
    m.setTranslation(x, y, z);
    return m;
}

// Appends the lowest byte first: 0x100 becomes 00 01 00 00.
void putUInt(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

void putFloat(std::vector<uint8_t>& bytes, float value) {
    uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number. 1.0f has the bits 0x3F800000 and is
    // appended as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    putUInt(bytes, bits);
}

// The length comes first and no terminator follows. "TestWalkBehaviour" takes 4 bytes for the 17
// and then 17 characters.
void putText(std::vector<uint8_t>& bytes, const std::string& text) {
    putUInt(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Reverses putUInt. The caller has to make sure that four bytes are present from the given
// position. The casts come before the shifts, because a byte would otherwise be promoted to a
// signed int and a shift by 24 could reach its sign bit.
uint32_t uintAt(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

class CharacterInstanceTest : public ::testing::Test {
protected:
    CharacterInstanceTest() { journal.clear(); }

    // Makes a monster that already has a scene node, as the animation tests need one to see the
    // controller attached.
    CharacterInstancePtr character(const lc::matrix4& transform = lc::matrix4()) {
        CharacterInstancePtr made(GAME_NEW CharacterInstance(transform, CharacterInstance::kMonsterKind));
        made->SetSceneNode(new TestNode());
        return made;
    }

    std::shared_ptr<AnimationPlayer> player(const std::shared_ptr<AnimationLibrary>& library) {
        return std::make_shared<AnimationPlayer>(AnimationController::Create(library));
    }
    // Makes a separate library on each call, so its use count reflects the holders of that one
    // player or controller.
    std::shared_ptr<AnimationLibrary> library() {
        return std::make_shared<AnimationLibrary>(std::make_shared<EmptyTable>());
    }

    // A character saved with need 9 then walk 7, read back into a fresh one; the journal starts empty.
    CharacterInstancePtr loadSavedNeedAndWalk() {
        SaveArchive archive(true);
        {
            // The inner block destroys the saved character before loading starts, so what the
            // loaded one holds can come from the archive alone.
            const CharacterInstancePtr saved = character();
            saved->AddBehaviour(behaviour<NeedBehaviour>(9));
            saved->AddBehaviour(behaviour<WalkBehaviour>(7));
            saved->Save(archive);
        }
        // Has to stand between writing and reading. The journal is cleared next, because adding
        // the behaviours above has already noted their attaches.
        archive.Reset();
        journal.clear();
        // Starts with kind 0, which Load has to replace with the saved one.
        const CharacterInstancePtr loaded(GAME_NEW CharacterInstance(0));
        loaded->Load(archive);
        EXPECT_FALSE(archive.HasReadError());
        return loaded;
    }

    // A member of the fixture, so it exists before the test body begins and is still there when
    // the characters made in the body are destroyed.
    testsupport::EngineScope engine;
};

// Compares the saved record byte for byte, which makes a change of layout visible even if Save and
// Load were changed together. The whole comes to 138 bytes: 72 for matrix, kind and count, and 33
// for each of the two behaviours.
TEST_F(CharacterInstanceTest, SavesTheMatrixKindCountAndBehaviourReferences) {
    const CharacterInstancePtr monster = character(translation(1, 2, 3));
    monster->AddBehaviour(behaviour<WalkBehaviour>(7));
    monster->AddBehaviour(behaviour<NeedBehaviour>(9));
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2);
    monster->Save(archive);

    const std::vector<uint8_t> bytes(archive.GetStreamData(2),
                                     archive.GetStreamData(2) + archive.GetStreamSize(2));
    // Sixteen floats take 64 bytes, kind and count 4 each, so the first reference begins at byte
    // 72.
    const size_t firstReference = 64 + 4 + 4;
    // Fatal on purpose, as the next step reads four bytes at that position.
    ASSERT_GT(bytes.size(), firstReference + 4);
    // The identifier is handed out by the archive, so it is taken from the data. What the test
    // fixes is that the second object gets the next one, id + 1.
    const uint32_t id = uintAt(bytes, firstReference);
    EXPECT_GT(id, 555u);
    std::vector<uint8_t> expected;
    // The translation 1, 2, 3 sits in elements 12 to 14, in the last group of four.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (float value : matrix)
        putFloat(expected, value);
    putUInt(expected, 2); // kind
    putUInt(expected, 2); // behaviours
    putUInt(expected, id);
    putUInt(expected, 0);
    putText(expected, "TestWalkBehaviour");
    putUInt(expected, 7);
    putUInt(expected, id + 1);
    putUInt(expected, 1);
    putText(expected, "TestNeedBehaviour");
    putUInt(expected, 9);
    EXPECT_EQ(expected, bytes);
}

// Loading and attaching are two steps. Until the second one the behaviours wait in a list of their
// own, where neither FindBehaviour nor Update reaches them.
TEST_F(CharacterInstanceTest, LoadedBehavioursWaitUntilAttachedThenAttachAndRestoreInSavedOrder) {
    const CharacterInstancePtr loaded = loadSavedNeedAndWalk();
    EXPECT_EQ(CharacterInstance::kMonsterKind, loaded->GetKind());
    EXPECT_EQ(2u, loaded->GetLoadedBehaviours().size());
    EXPECT_EQ(nullptr, loaded->FindBehaviour(kWalkType | kNeedType));
    EXPECT_TRUE(journal.empty());
    loaded->Update(kFrame);
    EXPECT_TRUE(journal.empty());

    loaded->AttachLoadedBehaviours();
    // Each behaviour is restored directly after its own attach, before the next one is attached.
    // The 9 and 7 show that the values were already loaded at that point.
    EXPECT_EQ((std::vector<std::string>{"need9 attach", "need9 restored", "walk7 attach", "walk7 restored"}),
              journal);
    EXPECT_TRUE(loaded->GetLoadedBehaviours().empty());
    const CharacterComponentPtr walk = loaded->FindBehaviour(kWalkType);
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(7, static_cast<WalkBehaviour*>(walk.get())->value);
    EXPECT_EQ(loaded.get(), walk->GetOwner());
    // The mask fits both behaviours, so the first in the list is returned, which is the need
    // because it was saved first.
    EXPECT_EQ(loaded->GetBehaviours()[0], loaded->FindBehaviour(kWalkType | kNeedType));
    CharacterInstance::BehaviourList needs;
    loaded->FindBehaviours(needs, kNeedType);
    ASSERT_EQ(1u, needs.size());
    EXPECT_EQ(9, static_cast<NeedBehaviour*>(needs[0].get())->value);
}

// Dropped loaded behaviours are never attached, restored or updated, not even by a later attach.
TEST_F(CharacterInstanceTest, DroppedLoadedBehavioursNeverRun) {
    const CharacterInstancePtr loaded = loadSavedNeedAndWalk();
    ASSERT_EQ(2u, loaded->GetLoadedBehaviours().size());
    loaded->DropLoadedBehaviours();
    EXPECT_TRUE(loaded->GetLoadedBehaviours().empty());
    // Comes after the drop to show that the behaviours are gone from the waiting list and not
    // merely postponed.
    loaded->AttachLoadedBehaviours();
    loaded->Update(kFrame);
    EXPECT_TRUE(loaded->GetBehaviours().empty());
    EXPECT_TRUE(journal.empty());
}

// Writes the character's record by hand, in the layout that Save produces, in order to include
// references that are not character behaviours.
TEST_F(CharacterInstanceTest, NullAndNonBehaviourReferencesLoadWithout) {
    SaveArchive archive(true);
    GeneratorBehavior generator;
    generator.SetProduction(40.0f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    archive.WriteMatrix(identity).WriteInt(CharacterInstance::kMonsterKind).WriteSize(4);
    // The generator's record stands before the walk's, so the reader has to consume it fully to
    // find the walk intact. The temporary behaviour lives until the end of this statement, long
    // enough for its raw pointer to be written.
    archive.WriteBehaviour(nullptr).WriteObject(&generator).WriteBehaviour(behaviour<WalkBehaviour>(3).get());
    archive.WriteObject(&generator); // met before: no record again
    archive.Reset();

    const CharacterInstancePtr loaded(GAME_NEW CharacterInstance(0));
    loaded->Load(archive);
    // Neither the null nor the generator counts as damage. Of the four references one is kept, and
    // the load still ends without an error.
    EXPECT_FALSE(archive.HasReadError());
    ASSERT_EQ(1u, loaded->GetLoadedBehaviours().size());
    loaded->AttachLoadedBehaviours();
    EXPECT_EQ((std::vector<std::string>{"walk3 attach", "walk3 restored"}), journal);
}

// The count promises 0xFFFFFFFF behaviours but one follows. The load has to end at the first
// failed read instead of going on to the stated count.
TEST_F(CharacterInstanceTest, DamagedRecordsStopTheLoad) {
    SaveArchive archive(true);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    archive.WriteMatrix(identity).WriteInt(2).WriteSize(0xFFFFFFFFu);
    archive.WriteBehaviour(behaviour<NeedBehaviour>(1).get());
    archive.Reset();
    const CharacterInstancePtr loaded(GAME_NEW CharacterInstance(0));
    loaded->Load(archive);
    EXPECT_TRUE(archive.HasReadError());
    // The behaviour read before the data ran out is kept, so a damaged archive leaves the
    // character partly loaded, with the error to be seen at the archive.
    EXPECT_EQ(1u, loaded->GetLoadedBehaviours().size());
}

// Update works through the list as it stood at the start, so behaviours may be added and removed
// from within an update.
TEST_F(CharacterInstanceTest, UpdateWalksTheBehavioursAttachedWhenItStarted) {
    const CharacterInstancePtr monster = character();
    const auto first = behaviour<WalkBehaviour>(1);
    const auto second = behaviour<NeedBehaviour>(2);
    const auto third = behaviour<WalkBehaviour>(3);
    monster->AddBehaviour(first);
    monster->AddBehaviour(second);
    CharacterInstance* owner = monster.get();
    // The first removes itself and the second, and adds a third.
    first->onUpdate = [&](TestBehaviour& self) {
        // The behaviour removes itself while its own onUpdate is running. The test's pointer first
        // still holds it, so the function being executed is not destroyed.
        owner->RemoveBehaviour(&self);
        owner->RemoveBehaviour(second);
        owner->AddBehaviour(third);
    };
    journal.clear();
    monster->Update(kFrame);
    // The second is already detached and still gets this update, as it was in the list at the
    // start. The third is attached at once but has to wait for the next frame.
    EXPECT_EQ((std::vector<std::string>{"walk1 update", "walk1 detach", "need2 detach", "walk3 attach",
                                        "need2 update"}),
              journal);
    journal.clear();
    monster->Update(kFrame);
    EXPECT_EQ(std::vector<std::string>{"walk3 update"}, journal);
    EXPECT_EQ(nullptr, first->GetOwner());
}

// The walk is added twice and fills two of the three places in the list, yet it is detached once,
// at its first place in the order.
TEST_F(CharacterInstanceTest, RemovingAllDetachesEachBehaviourOnceAndUnsetsItsOwner) {
    const CharacterInstancePtr monster = character();
    const auto walk = behaviour<WalkBehaviour>(1);
    const auto need = behaviour<NeedBehaviour>(2);
    monster->AddBehaviour(walk);
    monster->AddBehaviour(need);
    monster->AddBehaviour(walk);
    EXPECT_EQ(3u, monster->GetBehaviours().size());
    journal.clear();
    monster->RemoveAllBehaviours();
    EXPECT_EQ((std::vector<std::string>{"walk1 detach", "need2 detach"}), journal);
    EXPECT_TRUE(monster->GetBehaviours().empty());
    EXPECT_EQ(nullptr, walk->GetOwner());
    EXPECT_EQ(nullptr, need->GetOwner());
    // Attaching again is an attach, not a silent no-op.
    monster->AddBehaviour(walk);
    EXPECT_EQ("walk1 attach", journal.back());
}

// The inner block ends the character while the test still holds the behaviour and the widget.
TEST_F(CharacterInstanceTest, ABehaviourOutlivingItsCharacterHasNoOwner) {
    const auto walk = behaviour<WalkBehaviour>(1);
    const auto widget = boost::intrusive_ptr<RecordingWidget>(new RecordingWidget());
    {
        const CharacterInstancePtr monster = character();
        monster->AddBehaviour(walk);
        monster->SetWidget(widget);
    }
    EXPECT_EQ(nullptr, walk->GetOwner());
    // Destruction unsets the behaviour's owner without calling OnDetach, unlike
    // RemoveAllBehaviours. The widget, in contrast, does get its detach.
    EXPECT_EQ((std::vector<std::string>{"walk1 attach"}), journal);
    EXPECT_EQ("detach", widget->calls.back());
    EXPECT_EQ(nullptr, widget->GetObject());
    // One reference is the test's own, so the character has given up its share.
    EXPECT_EQ(1, walk->getReferenceCount());
}

// Uses the libraries as witnesses: a library whose use count has fallen back to 1 is held by the
// test alone, so its controller is gone.
TEST_F(CharacterInstanceTest, AReplacedControllerLivesUntilTheNextUpdate) {
    const CharacterInstancePtr monster = character();
    const std::shared_ptr<AnimationLibrary> firstLibrary = library();
    const std::shared_ptr<AnimationLibrary> secondLibrary = library();
    monster->SetAnimationPlayer(player(firstLibrary));
    // A reference to the node's own list, so the later checks see the changes without fetching it
    // again.
    const auto& animators = monster->GetSceneNodeRef()->getAnimators();
    ASSERT_EQ(1u, animators.size());
    EXPECT_EQ(monster->GetAnimationPlayer()->GetController(), animators.front());

    monster->SetAnimationPlayer(player(secondLibrary));
    ASSERT_EQ(1u, animators.size());
    EXPECT_EQ(monster->GetAnimationPlayer()->GetController(), animators.front());
    // The first controller, and with it its library, is still held.
    EXPECT_EQ(2, firstLibrary.use_count());
    monster->Update(kFrame);
    EXPECT_EQ(1, firstLibrary.use_count());

    // The controller follows the node.
    const boost::intrusive_ptr<TestNode> other(new TestNode());
    // Keeps the old node alive after the character lets go of it, so its emptied animator list can
    // still be examined.
    const boost::intrusive_ptr<lumora::scene::ISceneNode> old = monster->GetSceneNodeRef();
    monster->SetSceneNode(other);
    EXPECT_TRUE(old->getAnimators().empty());
    ASSERT_EQ(1u, other->getAnimators().size());
    EXPECT_EQ(monster->GetAnimationPlayer()->GetController(), other->getAnimators().front());

    // Setting no player follows the same rule as a replacement: the controller leaves the node at
    // once and is released in the next update.
    monster->SetAnimationPlayer(nullptr);
    EXPECT_TRUE(other->getAnimators().empty());
    EXPECT_EQ(2, secondLibrary.use_count());
    monster->Update(kFrame);
    EXPECT_EQ(1, secondLibrary.use_count());
}

TEST_F(CharacterInstanceTest, WidgetCallsReachTheWidgetWhileOneIsSet) {
    const CharacterInstancePtr monster = character(translation(4, 5, 6));
    EXPECT_EQ(lc::vector3df(4, 5, 6), monster->GetPosition());
    // With no widget set these three calls have nothing to act on and must simply return.
    monster->ShowWidget(true);
    monster->SetWidgetScale(50);
    monster->ReleaseWidget();
    const boost::intrusive_ptr<RecordingWidget> first(new RecordingWidget());
    const boost::intrusive_ptr<RecordingWidget> second(new RecordingWidget());
    monster->SetWidget(first);
    EXPECT_EQ(monster.get(), first->GetObject());
    monster->ShowWidget(false);
    monster->SetWidgetScale(80);
    monster->SetWidgetHidden(true);
    monster->Update(kFrame);
    monster->SetWidget(second);
    // Setting a widget attaches it and updates it once with 0 seconds before the first frame.
    // Replacing it brings a detach and no hide.
    EXPECT_EQ((std::vector<std::string>{"attach", "update 0.000000", "hide", "scale 80", "hidden",
                                        "update 0.250000", "detach"}),
              first->calls);
    EXPECT_EQ(nullptr, first->GetObject());
    monster->ReleaseWidget();
    // The second release finds no widget, which is why the list below holds a single detach.
    monster->ReleaseWidget();
    EXPECT_EQ((std::vector<std::string>{"attach", "update 0.000000", "detach"}), second->calls);
    EXPECT_EQ(nullptr, monster->GetWidget());
    EXPECT_EQ(1, second->getReferenceCount());
}

} // namespace

namespace {

TEST_F(CharacterInstanceTest, TheUpdaterUpdatesItsCharactersUnlessPaused) {
    CharacterUpdater updater;
    // An updater without characters has to accept an update.
    updater.Update(kFrame);
    const CharacterInstancePtr first(GAME_NEW CharacterInstance(CharacterInstance::kMonsterKind));
    // Has a different kind from the first, and neither has a scene node. Both are updated all the
    // same, in the order they were added.
    const CharacterInstancePtr second(GAME_NEW CharacterInstance(1));
    first->AddBehaviour(behaviour<WalkBehaviour>(1));
    second->AddBehaviour(behaviour<NeedBehaviour>(2));
    updater.Add(first);
    updater.Add(second);
    journal.clear();
    updater.SetPaused(true);
    updater.Update(kFrame);
    EXPECT_TRUE(journal.empty());
    updater.SetPaused(false);
    updater.Update(kFrame);
    EXPECT_EQ((std::vector<std::string>{"walk1 update", "need2 update"}), journal);
    // One reference belongs to the test and one to the updater, which therefore keeps its
    // characters alive until Clear.
    EXPECT_EQ(2, first->getReferenceCount());
    updater.Clear();
    EXPECT_EQ(0u, updater.GetCount());
    EXPECT_EQ(1, first->getReferenceCount());
}

} // namespace
