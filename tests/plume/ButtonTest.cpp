/*
 * Drives buttons built from real tag bytes. A test fills a tag list, place() wraps it in a movie,
 * loads it and creates character 10 under a clip with its own script environment. Events go in
 * through onEvent, and the outcome is read from the call counter, from variables set on the
 * parent, from the sound handler's list, or from bounds and hit tests. Natives and standard
 * members are global tables, so the fixture fills them before each test and clears them
 * afterwards.
 */
#include "MovieFixture.h"
#include "RecordingClip.h"
#include "RecordingSoundHandler.h"

#include "plume/FunctionCall.h"
#include "plume/base/Rect.h"
#include "plume/button/ButtonCharacterDef.h"
#include "plume/button/ButtonCharacterInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "swf/ActionAssembler.h"

#include <cfloat>

namespace {

using plume::ASValue;
using plume::EventId;
using plumetest::RecordingSoundHandler;

// Global because a native is a plain function pointer with no state of its own; the fixture's
// constructor sets it back to 0 for each test.
int pressedCalls = 0;

void pressedNative(const plume::FunctionCall&) {
    ++pressedCalls;
}

// A definition covering a square of the given size at the origin.
class SquareDef : public plume::CharacterDef {
public:
    SquareDef(plume::Player* player, float size) : CharacterDef(player), size_(size) {}
    // The fields of Rect run xMin, xMax, yMin, yMax.
    void getBound(plume::Rect* bound) const override { *bound = plume::Rect{0, size_, 0, size_}; }
    // Both edges count as inside: a square of size 10 contains (0, 0) and (10, 10).
    bool pointTestLocal(float x, float y) const override {
        return x >= 0 && y >= 0 && x <= size_ && y <= size_;
    }

private:
    float size_;
};

class ButtonTest : public plumetest::MovieTest {
protected:
    ButtonTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        // The assembled actions find the native by this name, so it must match the string they
        // push.
        plume::registerNative("pressed", &pressedNative);
        pressedCalls = 0;
    }
    ~ButtonTest() override {
        // The instance was created with the parent's address, so it is released before the clip
        // and before the tables are cleared.
        button = nullptr;
        parent.env.setTarget(nullptr); // the clip and its environment's target hold each other
        plume::clearNatives();
        plume::clearStandardMembers();
    }

    // The button of id 10 in a movie with the given tags, placed under the recording clip; squares of
    // sizes 10 (id 2) and 20 (id 3) are in the dictionary.
    plume::button_character_instance* place(const swf::TagList& tags) {
        swf::SwfWriter writer;
        writer.tags = tags;
        writer.tags.showFrame();
        writer.tags.end();
        movie = load(writer.write());
        // The squares join the dictionary after the load, so the button's records name ids 2 and 3
        // before these exist. The instance is created only once both are there.
        movie->addCharacter(2, new SquareDef(player.get(), 10));
        movie->addCharacter(3, new SquareDef(player.get(), 20));
        plume::CharacterDef* definition = movie->getCharacterDef(10);
        EXPECT_TRUE(definition);
        // An ASSERT cannot be used in a function that returns a value, so the failure is passed on
        // as null and the caller's ASSERT_TRUE ends the test.
        if (!definition) return nullptr;
        button = definition->createCharacterInstance(&parent, 10);
        // The pointer is borrowed: the button member holds the reference, and another place()
        // would replace it.
        return static_cast<plume::button_character_instance*>(button.get());
    }
    static swf::ButtonRecord record(uint8_t states, uint16_t id, uint16_t depth) {
        swf::ButtonRecord r;
        r.states = states;
        r.characterId = id;
        r.depth = depth;
        return r;
    }

    // A clip whose environment runs the actions with the clip as target and keeps what they did.
    struct Parent : plumetest::RecordingClip {
        explicit Parent(plume::Player* player) : RecordingClip(player), env(player) { env.setTarget(this); }
        plume::ASEnvironment* getEnvironment() override { return &env; }
        plume::ASEnvironment env;
    };

    plume::MovieDefImpl* movie = nullptr;
    // Must stay above parent, which is bound to the object this pointer holds; members are
    // initialised in the order of declaration.
    plume::smart_ptr<Parent> parentClip{new Parent(player.get())};
    Parent& parent = *parentClip;
    plume::smart_ptr<plume::Character> button;
};

TEST_F(ButtonTest, ADefineButtonReleaseRunsItsActionAndAPressDoesNot) {
    swf::TagList tags;
    // The actions push the argument count 0 and then the name, call the function, and pop its
    // result so that the stack ends level.
    tags.defineButton(10, {record(swf::ButtonRecord::UP, 2, 1)},
                      swf::assemble(R"(push 0, "pressed"; callfunction; pop)"));
    plume::button_character_instance* b = place(tags);
    ASSERT_TRUE(b);
    // This tag carries one action list without conditions, and it belongs to the release. The
    // return value tells whether an action ran.
    EXPECT_FALSE(b->onEvent(EventId{EventId::PRESS}));
    EXPECT_EQ(pressedCalls, 0);
    EXPECT_TRUE(b->onEvent(EventId{EventId::RELEASE}));
    EXPECT_EQ(pressedCalls, 1);
}

TEST_F(ButtonTest, AKeyCodeActionRunsOnItsKeyOnly) {
    swf::ButtonAction enter, letter;
    enter.conditions = swf::ButtonAction::keyCode(13);
    enter.actions = swf::assemble(R"(push "key", 13; setvariable)");
    letter.conditions = swf::ButtonAction::keyCode(65);
    letter.actions = swf::assemble(R"(push "key", 65; setvariable)");
    swf::TagList tags;
    tags.defineButton2(10, false, {record(swf::ButtonRecord::UP, 2, 1)}, {enter, letter});
    plume::button_character_instance* b = place(tags);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->hasKeypressEvent());
    // Counts through the mouse event ids from PRESS to DRAG_OUT. Both actions have only a key
    // condition, so none of these may run them.
    for (uint8_t mouse = EventId::PRESS; mouse <= EventId::DRAG_OUT; ++mouse)
        EXPECT_FALSE(b->onEvent(EventId{mouse})) << int(mouse);
    EventId key{EventId::KEY_PRESS};
    // 14 matches neither action, and the variable still being absent proves that neither ran.
    key.keyCode = 14;
    EXPECT_FALSE(b->onEvent(key));
    ASValue seen;
    EXPECT_FALSE(parent.getNamedMember(plume::String("key"), &seen));
    key.keyCode = 13;
    EXPECT_TRUE(b->onEvent(key));
    parent.getNamedMember(plume::String("key"), &seen);
    EXPECT_EQ(seen.toNumber(), 13);
    key.keyCode = 65;
    EXPECT_TRUE(b->onEvent(key));
    parent.getNamedMember(plume::String("key"), &seen);
    EXPECT_EQ(seen.toNumber(), 65);
}

TEST_F(ButtonTest, MouseEventsMoveTheStateAndPlayTheirSounds) {
    RecordingSoundHandler handler;
    swf::TagList tags;
    tags.defineSound(5, 3, 0, false, false, 1, "\x01");
    tags.defineSound(6, 3, 0, false, false, 1, "\x02");
    tags.defineButton2(10, false,
                       {record(swf::ButtonRecord::UP, 2, 1), record(swf::ButtonRecord::OVER, 3, 2)}, {});
    // The slots stand for roll out, roll over, press and release in that order, each with a sound
    // id, a stop flag and a loop count. Id 0 means no sound, so the press is silent, while the
    // release stops sound 5 instead of playing it.
    const swf::ButtonSound sounds[4] = {{5, false, 0}, {6, false, 2}, {0, false, 0}, {5, true, 0}};
    tags.defineButtonSound(10, sounds);
    plume::button_character_instance* b = place(tags);
    ASSERT_TRUE(b);
    plume::Rect bound;
    // Only the up record counts at first, so the bound is that of the 10-pixel square although the
    // over record holds a larger one.
    b->getBound(&bound);
    EXPECT_EQ(bound.xMax, 10);
    b->onEvent(EventId{EventId::ROLL_OUT});
    b->onEvent(EventId{EventId::ROLL_OVER});
    EXPECT_EQ(b->getButtonState(), plume::button_character_instance::MOUSE_OVER);
    b->getBound(&bound);
    EXPECT_EQ(bound.xMax, 20); // the over record shows now
    b->onEvent(EventId{EventId::PRESS});
    EXPECT_EQ(b->getButtonState(), plume::button_character_instance::MOUSE_DOWN);
    // Dragging out of the held button returns it to the over state and plays nothing, so no entry
    // for it appears in the expected list.
    b->onEvent(EventId{EventId::DRAG_OUT});
    EXPECT_EQ(b->getButtonState(), plume::button_character_instance::MOUSE_OVER);
    b->onEvent(EventId{EventId::RELEASE});
    // The handler numbers sounds in the order they are defined: character 5 becomes kFirstId and
    // character 6 the id after it.
    const int first = RecordingSoundHandler::kFirstId;
    const std::vector<std::string> expected = {"play " + std::to_string(first) + " 0",
                                               "play " + std::to_string(first + 1) + " 2",
                                               "stop " + std::to_string(first)};
    EXPECT_EQ(handler.calls, expected);
}

TEST_F(ButtonTest, TheHitTestRecordsDecideAndTheButtonIsTheTopmostEntity) {
    swf::ButtonRecord small = record(swf::ButtonRecord::HIT, 2, 1);
    swf::ButtonRecord large = record(swf::ButtonRecord::HIT, 3, 2);
    // Matrix offsets are in twips, 20 to a pixel, so the large square covers x from 100 to 120.
    // The point (115, 15) is (15, 15) in its own space and hits, while (50, 5) falls between the
    // two squares.
    large.matrix.translateX = 100 * 20;
    swf::TagList tags;
    tags.defineButton2(10, false, {small, large, record(swf::ButtonRecord::UP, 3, 3)}, {});
    plume::button_character_instance* b = place(tags);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getTopmostMouseEntity(5, 5), b);
    EXPECT_EQ(b->getTopmostMouseEntity(115, 15), b);
    EXPECT_EQ(b->getTopmostMouseEntity(50, 5), nullptr);
    EXPECT_TRUE(b->hitTest(115, 15, false));
    // Hiding the button takes it out of picking although its hit records still cover the point.
    b->setVisible(false);
    EXPECT_EQ(b->getTopmostMouseEntity(5, 5), nullptr);
}

TEST_F(ButtonTest, AButtonWithoutRecordsOrActionOffsetHasNoBoundChangeAndNoActions) {
    swf::TagList tags;
    tags.defineButton2(10, true, {}, {});
    plume::button_character_instance* b = place(tags);
    ASSERT_TRUE(b);
    // Filled with distinct values to show that getBound leaves the rectangle untouched when there
    // is no record to measure.
    plume::Rect bound{1, 2, 3, 4};
    b->getBound(&bound);
    EXPECT_EQ(bound.xMin, 1);
    EXPECT_EQ(bound.yMax, 4);
    EXPECT_TRUE(b->getTrackAsMenu());
    EXPECT_FALSE(b->onEvent(EventId{EventId::RELEASE}));
}

TEST_F(ButtonTest, ACutButtonTagReadsWhatIsThere) {
    swf::ButtonAction action;
    action.actions = swf::assemble(R"(push 0, "pressed"; callfunction; pop)");
    swf::TagList whole;
    // Two actions, so that some cuts fall inside the first, some between them and some inside the
    // second.
    whole.defineButton2(10, false, {record(swf::ButtonRecord::UP, 2, 1)}, {action, action});
    const std::string bytes = whole.bytes();
    // Starts after the two bytes of a tag's code and short length, and stops one byte before the
    // whole tag.
    for (size_t cut = 3; cut < bytes.size(); ++cut) {
        swf::TagList tags;
        // The tag claims its whole length but the file ends inside it.
        tags.append(bytes.substr(0, cut));
        swf::SwfWriter writer;
        writer.tags = tags;
        // Each cut has its own file name, so no load can be answered with the movie read for an
        // earlier cut.
        host.addFile("cut" + std::to_string(cut) + ".swf", writer.write());
        plume::MovieDefinition* read = player->createMovie(("cut" + std::to_string(cut) + ".swf").c_str());
        ASSERT_TRUE(read) << cut;
        auto* cutButton = dynamic_cast<plume::button_character_definition*>(read->getCharacterDef(10));
        // A cut may come too early for a button to be defined. That is accepted, as long as the
        // movie itself is still returned.
        if (!cutButton) continue;
        // Upper limits only: a cut tag may lose records or actions but must not yield more than
        // were written.
        EXPECT_LE(cutButton->records().size(), 1) << cut;
        EXPECT_LE(cutButton->actions().size(), 2) << cut;
    }
}

} // namespace
