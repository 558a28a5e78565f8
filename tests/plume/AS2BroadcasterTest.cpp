/*
 * Tests AsBroadcaster with a broadcaster b and two listeners, one and two, whose handlers report
 * to the native function seen. The constructor gives the player a root and runs the script that
 * creates these objects, and each test then adds listeners and broadcasts. The recorded calls show
 * who was reached, with which arguments and in what order.
 */
#include "AS2Fixture.h"

#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Root.h"
#include "swf/SwfWriter.h"

namespace {

using plume::ASValue;
using plumetest::seenCalls;

// Broadcasts reach listeners only while the Player has a root.
class AS2BroadcasterTest : public plumetest::AS2Test {
protected:
    AS2BroadcasterTest() {
        swf::SwfWriter movie;
        movie.tags.showFrame();
        // A movie with a single empty frame is enough to build a root from. The host must have the
        // file before createMovie asks for it by name.
        host.addFile("root.swf", movie.write());
        plume::MovieDefinition* definition = player->createMovie("root.swf");
        root = new plume::Root(player.get(), static_cast<plume::MovieDefImpl*>(definition));
        // initialize turns the plain object b into a broadcaster. The handler hear pushes y before
        // x, so that seen receives them as x, y.
        run(R"(push "b", 0; initobject; setvariable
               push "b"; getvariable; push 1, "AsBroadcaster"; getvariable; push "initialize"; callmethod; pop
               function2 hear(r1:x, r2:y) regs=2 { push r:2, r:1, 2, "seen"; callfunction; pop }
               push "one", 0; initobject; setvariable
               push "one"; getvariable; push "onX", "hear"; getvariable; setmember
               push "two", 0; initobject; setvariable
               push "two"; getvariable; push "onX", "hear"; getvariable; setmember)");
    }

    plume::smart_ptr<plume::Root> root;
};

TEST_F(AS2BroadcasterTest, BroadcastMessageCallsEveryListenerOnceWithTheArgumentsInOrder) {
    // The listener one is added twice but must be registered once, hence two calls and a list
    // length of 2.
    run(R"(push "one"; getvariable; push 1, "b"; getvariable; push "addListener"; callmethod; pop
           push "one"; getvariable; push 1, "b"; getvariable; push "addListener"; callmethod; pop
           push "two"; getvariable; push 1, "b"; getvariable; push "addListener"; callmethod; pop
           push 2, 1, "onX", 3, "b"; getvariable; push "broadcastMessage"; callmethod; pop)");
    ASSERT_EQ(seenCalls().size(), 2u);
    for (const std::vector<ASValue>& call : seenCalls()) {
        // The script pushed 2 before 1, so the handlers get 1 first; the message name itself is
        // not passed on.
        EXPECT_EQ(call[0].toNumber(), 1);
        EXPECT_EQ(call[1].toNumber(), 2);
    }
    EXPECT_EQ(
        result(R"(push "b"; getvariable; push "_listeners"; getmember; push "length"; getmember)").toNumber(),
        2);
    EXPECT_EQ(result(R"(push "b"; getvariable; push "_listeners"; getmember; push 0; getmember)").toObject(),
              variable("one").toObject());
    // An unknown member of the listener list reads as null.
    EXPECT_TRUE(
        result(R"(push "b"; getvariable; push "_listeners"; getmember; push "foo"; getmember)").isNull());
    run(R"(push "one"; getvariable; push 1, "b"; getvariable; push "removeListener"; callmethod; pop)");
    EXPECT_EQ(
        result(R"(push "b"; getvariable; push "_listeners"; getmember; push "length"; getmember)").toNumber(),
        1);
}

TEST_F(AS2BroadcasterTest, ABroadcastAskedForDuringOneRunsAfterEveryListenerHeardTheFirst) {
    // "one" asks for onY while hearing onX; "two" must hear onX before anyone hears onY.
    run(R"(function2 relay() regs=0 { push 9, "onY", 2, "b"; getvariable; push "broadcastMessage"; callmethod; pop
                                    push 1, 1, "seen"; callfunction; pop }
           function2 late() regs=0 { push 3, 1, "seen"; callfunction; pop }
           push "one"; getvariable; push "onX", "relay"; getvariable; setmember
           push "two"; getvariable; push "onX", "hear"; getvariable; setmember
           push "one"; getvariable; push "onY", "late"; getvariable; setmember
           push "one"; getvariable; push 1, "b"; getvariable; push "addListener"; callmethod; pop
           push "two"; getvariable; push 1, "b"; getvariable; push "addListener"; callmethod; pop
           push 5, 4, "onX", 3, "b"; getvariable; push "broadcastMessage"; callmethod; pop)");
    // relay's own mark (1), two's onX (4, 5), then one's onY (3).
    ASSERT_EQ(seenCalls().size(), 3u);
    // relay reports 1 after its own broadcastMessage call has returned. That this mark still comes
    // before the 3 shows that the inner call only queued its message.
    EXPECT_EQ(seenCalls()[0][0].toNumber(), 1);
    EXPECT_EQ(seenCalls()[1][0].toNumber(), 4);
    EXPECT_EQ(seenCalls()[2][0].toNumber(), 3);
}

} // namespace
