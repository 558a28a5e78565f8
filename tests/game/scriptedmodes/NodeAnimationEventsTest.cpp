// Animation keys and clip ends of nodes that are not monsters: sounds and effects at the node, the
// rest as game events for whoever listens.
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "core/events/EventDispatcher.h"
#include "game/data/FxInstanceManager.h"
#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/IEventsManager.h"
#include "support/AudioEventRecorder.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// Keeps every event of both classes while it lives.
class NodeEventLog {
public:
    // The delegates are kept as members because the same pointers are needed again to remove the
    // listeners.
    NodeEventLog()
        : keys_(MakeGameEventDelegate(this, &NodeEventLog::OnKey)),
          ends_(MakeGameEventDelegate(this, &NodeEventLog::OnEnd)) {
        EventDispatcher::GetInstance().AddListener(NodeAnimationKeyEvent::Type(), keys_);
        EventDispatcher::GetInstance().AddListener(AnimationClipEndedEvent::Type(), ends_);
    }
    // The dispatcher is shared and lives on after this object; a listener left in it would call
    // into a destroyed log.
    ~NodeEventLog() {
        EventDispatcher::GetInstance().RemoveListener(NodeAnimationKeyEvent::Type(), keys_);
        EventDispatcher::GetInstance().RemoveListener(AnimationClipEndedEvent::Type(), ends_);
    }
    // A copy would hold delegates bound to the first object and would remove that object's
    // listeners when it was destroyed.
    NodeEventLog(const NodeEventLog&) = delete;
    NodeEventLog& operator=(const NodeEventLog&) = delete;

    std::vector<std::pair<lumora::scene::ISceneNode*, std::string>> keys;
    std::vector<std::pair<lumora::scene::ISceneNode*, std::string>> ends;

private:
    // The text is stored as a string, so an entry stays valid after the event is gone; the node is
    // kept as a bare pointer, for comparison only.
    void OnKey(NodeAnimationKeyEvent* event) { keys.emplace_back(event->node, event->text); }
    void OnEnd(AnimationClipEndedEvent* event) { ends.emplace_back(event->node, event->clipName); }

    GameEventListenerPtr keys_;
    GameEventListenerPtr ends_;
};

// The parent is attached before the world position is computed, and its own must be up to date by
// then: a child at (0, 5, 0) under a node at (1, 2, 3) ends at (1, 7, 3).
NodePtr nodeAt(const char* name, const vector3df& position, lumora::scene::ISceneNode* parent = nullptr) {
    NodePtr node = new lumora::scene::CEmptySceneNode(0);
    node->setName(name);
    node->setPosition(position);
    if (parent) parent->addChild(node);
    node->updateAbsoluteTransformation();
    return node;
}

// A Game runs: its effects play what the keys spawn.
class NodeAnimationEventsTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        audio_.emplace(); // after the Game, which starts without a recorder
        node_ = nodeAt("medic", vector3df(1.0f, 2.0f, 3.0f));
        child_ = nodeAt("Child", vector3df(0.0f, 5.0f, 0.0f), node_.get());
    }

    // Hands the key straight to the function under test, with no timeline involved; the node is
    // always the parent, never the child.
    void key(const char* text) {
        const lumora::scene::SAnimationEvent event{0.0f, text};
        OnNodeAnimationKey(event, node_.get());
    }
    // Reduces each spawned effect to its template and position, the two things the tests compare,
    // in the order of spawning.
    std::vector<std::pair<std::string, vector3df>> effects() const {
        std::vector<std::pair<std::string, vector3df>> spawned;
        for (const auto& effect : game_->effects.GetSpawnedEffects())
            spawned.emplace_back(effect.templateName, effect.position);
        return spawned;
    }

    // Optional, since members are built before SetUp runs and the recorder has to wait until then.
    std::optional<testsupport::AudioEventRecorder> audio_;
    // Listens from the fixture's construction on, so an empty list at the end of a test means that
    // no event was sent at all.
    NodeEventLog log_;
    NodePtr node_;
    NodePtr child_;
};

TEST_F(NodeAnimationEventsTest, ASoundKeyPlaysAtTheNodeAndIsNoEvent) {
    key("Sound:EVT_X");
    // Only the part between the first and the second colon names the sound; the rest is dropped.
    key("Sound:EVT_Y:ignored");
    ASSERT_EQ(audio_->Names(), (std::vector<std::string>{"EVT_X", "EVT_Y"}));
    const core::audio::AudioEvent& sound = audio_->events[0];
    EXPECT_EQ(vector3df(sound.GetX(), sound.GetY(), sound.GetZ()), vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(log_.keys.empty());
}

TEST_F(NodeAnimationEventsTest, AnEffectKeySpawnsAtTheNodeOrAtItsNamedDescendant) {
    // An empty name after the second colon means the node itself, so the effect appears at (1, 2,
    // 3).
    key("Fx:f:");
    // The name matches "Child" in spite of its capitals, and the text after the third colon is
    // ignored. The effect appears at the child's world position, with a height of 2 + 5 = 7.
    key("Fx:g:CHILD:more");
    // A name that no descendant has spawns nothing, not even at the node, so only two effects are
    // expected.
    key("Fx:h:nobody");
    const std::vector<std::pair<std::string, vector3df>> expected = {{"f", vector3df(1.0f, 2.0f, 3.0f)},
                                                                     {"g", vector3df(1.0f, 7.0f, 3.0f)}};
    EXPECT_EQ(effects(), expected);
    EXPECT_TRUE(log_.keys.empty());
}

TEST_F(NodeAnimationEventsTest, AnyOtherKeyIsDispatchedWholeAndALoneCommandIsIgnored) {
    // Commands are case-sensitive, so "fx:f" is an ordinary key, and colons alone do not make a
    // command: "a::b" and "::" arrive unsplit. "Sound" and "Fx:" are commands with nothing to play
    // or spawn and leave no trace, neither as event nor as sound or effect.
    for (const char* text : {"fx:f", "a::b", "open", "Sound", "Fx:", "::"})
        key(text);
    const std::vector<std::pair<lumora::scene::ISceneNode*, std::string>> expected = {
        {node_.get(), "fx:f"}, {node_.get(), "a::b"}, {node_.get(), "open"}, {node_.get(), "::"}};
    EXPECT_EQ(log_.keys, expected);
    EXPECT_TRUE(audio_->events.empty());
    EXPECT_TRUE(effects().empty());
}

TEST_F(NodeAnimationEventsTest, AClipEndNamesTheNodeAndTheClipThatWasPlaying) {
    const lumora::collada::SAnimationClip clips[] = {{"idle", 0, 100}, {"carry", 100, 400}};
    // The table and the clips are handed over by address, so they are declared before the timeline
    // and outlive it.
    const lumora::collada::SAnimationClipTable table{2, clips};
    boost::intrusive_ptr<lumora::collada::CTimelineController> timeline =
        new lumora::collada::CTimelineController();
    timeline->setClipTable(&table);
    timeline->setCurrentClip(1);
    // The clip's name comes from the timeline, where index 1 is "carry", while the node is simply
    // the one passed in, here the child. No time has to pass, because the function is called
    // directly.
    OnAnimationClipEnded(timeline.get(), child_.get());
    const std::vector<std::pair<lumora::scene::ISceneNode*, std::string>> expected = {
        {child_.get(), "carry"}};
    EXPECT_EQ(log_.ends, expected);
}

} // namespace
