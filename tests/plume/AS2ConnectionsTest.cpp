// LocalConnection between the movies of the process, MovieClipLoader, NetConnection and Sound.
#include "AS2Fixture.h"
#include "MovieFixture.h"
#include "RecordingClip.h"
#include "RecordingSoundHandler.h"

#include "plume/as2/ASLocalConnection.h"
#include "plume/display/Character.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Init.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/sound/SoundSample.h"

#include <string>

namespace {

using plume::ASValue;

// Two movies playing in two Players of one process.
class AS2ConnectionsTest : public ::testing::Test {
protected:
    // Initialises the library for each test with the recording host as its log sink and file
    // source. "seen" is registered before any movie is played, as the scripts report to C++
    // through it.
    AS2ConnectionsTest() {
        plume::InitializationParameters params;
        params.host = &host;
        plume::init(params);
        plume::registerNative("seen", &plumetest::seenNative);
    }
    // The roots go before the players that loaded them, and both before plume::shutdown. The list
    // behind seenCalls is a static that outlives the fixture, so it is emptied here; otherwise the
    // next test would count this test's calls.
    ~AS2ConnectionsTest() override {
        roots.clear();
        players.clear();
        plumetest::seenCalls().clear();
        plume::shutdown();
        plume::buildStandardMembers();
    }
    // A new Player playing a one-frame movie whose frame runs `actions` once.
    plume::Root* play(const std::string& actions) {
        // The actions are wrapped in a one-frame movie at 10 frames a second. The trailing stop
        // keeps the timeline from looping, which would run the script again on a later frame.
        std::string swf, error;
        EXPECT_TRUE(swf::compileSwfText(
            "movie frames=1 rate=10\nactions\n" + actions + "\nstop\nendactions\nshowframe\n", &swf, &error))
            << error;
        return playMovie(swf);
    }
    // Gives the movie a Player of its own and a file name made from the number of players so far:
    // the first is movie1.swf, the second movie2.swf. The returned pointer is borrowed from
    // `roots` and is good until that is cleared.
    plume::Root* playMovie(const std::string& swf) {
        players.emplace_back(new plume::Player);
        const std::string path = "movie" + std::to_string(players.size()) + ".swf";
        host.addFile(path, swf);
        roots.emplace_back(players.back()->loadFile(path.c_str()));
        EXPECT_TRUE(roots.back());
        return roots.back().get();
    }
    // Moves every movie on by 0.1 seconds, one frame at rate=10, in the order they were started.
    // Tests count these calls to tell what happens at once from what waits a frame.
    void frame() {
        for (auto& root : roots)
            root->advance(0.1f, false);
    }
    // Copies the text of each line the host recorded, in order and with its trailing newline, so
    // expected strings must end in \n.
    std::vector<std::string> loggedLines() const {
        std::vector<std::string> out;
        for (const auto& line : host.lines)
            out.push_back(line.text);
        return out;
    }

    // Declared first and so destroyed last, because init was given a pointer to it and the players
    // and roots may still use it while they go.
    testsupport::PlumeRecordingHost host;
    std::vector<plume::smart_ptr<plume::Player>> players;
    std::vector<plume::smart_ptr<plume::Root>> roots;
};

// A connection named NAME whose method METHOD hands its two arguments to "seen".
std::string connection(const char* variable, const char* name, const char* method) {
    // Arguments are pushed last one first, then their count, then the object and the method name.
    // The handler therefore pushes b before a, so that "seen" receives a first. A name is pushed
    // below a value that setvariable is to store under it.
    return std::string("push \"") + variable + R"(", 0, "LocalConnection"; newobject; setvariable
push ")" + variable +
           R"("; getvariable; push ")" + method + R"("
function (a, b) { push "b"; getvariable; push "a"; getvariable; push 2, "seen"; callfunction; pop }
setmember
push ")" + name +
           R"(", 1, ")" + variable + R"("; getvariable; push "connect"; callmethod; pop)";
}

TEST_F(AS2ConnectionsTest, AMessageReachesEveryConnectionOfItsNameInEveryMovieOnTheNextFrame) {
    // Two connections share the name x and one is named y with the same method, so a message that
    // went by method alone would show up as an extra call.
    play(connection("first", "x", "f") + "\n" + connection("second", "x", "f") + "\n" +
         connection("other", "y", "f"));
    // The second movie sends twice: send("x", "f", 1, "a") and then send("x", "f", o). It never
    // connects its own object, as sending does not need a name.
    play(R"(push "o", 0; initobject; setvariable
push "lc", 0, "LocalConnection"; newobject; setvariable
push "a", 1, "f", "x", 4, "lc"; getvariable; push "send"; callmethod; pop
push "o"; getvariable; push "f", "x", 3, "lc"; getvariable; push "send"; callmethod; pop)");
    frame(); // both frame scripts run: the messages wait
    EXPECT_TRUE(plumetest::seenCalls().empty());
    frame();
    // This is a reference to the live list, not a copy, so the size check after the third frame
    // sees any call added by then.
    const auto& calls = plumetest::seenCalls();
    ASSERT_EQ(calls.size(), 4u) << "two connections named x, two messages";
    // Delivery goes message by message: calls 0 and 1 are the first message at both connections,
    // and calls 2 and 3 are the second one.
    EXPECT_EQ(calls[0][0].toNumber(), 1);
    EXPECT_STREQ(calls[0][1].toString(), "a");
    EXPECT_EQ(calls[1][0].toNumber(), 1);
    EXPECT_TRUE(calls[2][0].isUndefined()) << "objects do not cross between movies";
    frame();
    EXPECT_EQ(calls.size(), 4u) << "each message is delivered once";
}

TEST_F(AS2ConnectionsTest, TwoConnectionsThatAnswerEachOtherPassOneMessageAFrame) {
    // Each answers every message with one to the other; the exchange goes on, one message a frame.
    const std::string answering = R"(
push "ping", 0, "LocalConnection"; newobject; setvariable
push "ping"; getvariable; push "m"
function (a) { push 1, 1, "seen"; callfunction; pop; push 0, "m", "pong", 3, "ping"; getvariable; push "send"; callmethod; pop }
setmember
push "pong", 0, "LocalConnection"; newobject; setvariable
push "pong"; getvariable; push "m"
function (a) { push 2, 1, "seen"; callfunction; pop; push 0, "m", "ping", 3, "ping"; getvariable; push "send"; callmethod; pop }
setmember
push "ping", 1, "ping"; getvariable; push "connect"; callmethod; pop
push "pong", 1, "pong"; getvariable; push "connect"; callmethod; pop
push 0, "m", "ping", 3, "ping"; getvariable; push "send"; callmethod; pop)";
    // The script itself sends the first message to "ping", so frame one only queues it. The ping
    // handler reports 1 and the pong handler 2, and both send through the "ping" object.
    plume::Root* root = play(answering);
    frame();
    for (int i = 1; i <= 4; ++i) {
        frame();
        // An answer sent during delivery must not join the batch being delivered. If it did, the
        // two handlers would keep each other going and this frame would never end.
        ASSERT_EQ(plumetest::seenCalls().size(), size_t(i));
        // Odd rounds reach ping and even ones pong, so the reports run 1, 2, 1, 2.
        EXPECT_EQ(plumetest::seenCalls().back()[0].toNumber(), i % 2 == 1 ? 1 : 2);
        EXPECT_EQ(root->getLocalConnections().pendingCount(), 1) << "the answer waits for the next frame";
    }
}

// Each pass of a looping timeline connects 20 more objects under "x", each answering every message with
// one more. At the bounds every frame delivers all 64 waiting messages to all 64 connections: 4096
// calls, whose answers fill the queue again.
TEST_F(AS2ConnectionsTest, ALoopingTimelineThatConnectsAndAnswersStaysWithinTheBounds) {
    // There is no stop here, so the two-frame timeline loops and its first frame's script runs on
    // every other advance. Each pass also sends one message of its own, which starts the exchange.
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(R"(movie frames=2 rate=10
actions
push "i", 0; setvariable
more: push "lc", 0, "LocalConnection"; newobject; setvariable
push "lc"; getvariable; push "f"
function () { push 0, "seen"; callfunction; pop; push "f", "x", 2, "lc"; getvariable; push "send"; callmethod; pop }
setmember
push "x", 1, "lc"; getvariable; push "connect"; callmethod; pop
push "i", "i"; getvariable; push 1; add2; setvariable
push "i"; getvariable; push 20; less2; if more
push "f", "x", 2, "lc"; getvariable; push "send"; callmethod; pop
endactions
showframe
showframe
)",
                                    &swf, &error))
        << error;
    plume::Root* root = playMovie(swf);
    // Twelve frames fill both bounds. Passes fall on frames 1, 3, 5 and 7, so the connections go
    // 20, 40, 60 and then 64 of the 80 asked for.
    for (int i = 0; i < 12; ++i)
        frame();
    // The earlier frames delivered fewer calls while the connections were still growing, so one
    // full frame is measured by the difference.
    const size_t before = plumetest::seenCalls().size();
    frame();
    EXPECT_EQ(plumetest::seenCalls().size() - before, size_t(64 * 64));
    EXPECT_EQ(root->getLocalConnections().pendingCount(), 64);
    // Each bound is logged once, although messages and connections are refused over and over. The
    // message bound comes first: one message answered by 20 connections already gives 20, and the
    // next round passes 64, well before the fourth pass runs out of connections.
    EXPECT_EQ(
        loggedLines(),
        (std::vector<std::string>{
            "error: LocalConnection: 64 messages wait for the next frame; 'f' and later ones past that "
            "are dropped\n",
            "error: LocalConnection: 64 connections are open; 'x' and later ones are not connected\n"}));
}

TEST_F(AS2ConnectionsTest, AConnectionKeepsItsFirstNameAndNeedsOneArgument) {
    // The second connect, to "z", is refused, so 7 is sent to a name nobody has and 8 still
    // arrives under "x". The sender is also the receiver here. The last send has a name but no
    // method, and delivers nothing.
    play(connection("lc", "x", "f") + R"(
push "z", 1, "lc"; getvariable; push "connect"; callmethod; pop
push 7, "f", "z", 3, "lc"; getvariable; push "send"; callmethod; pop
push 8, "f", "x", 3, "lc"; getvariable; push "send"; callmethod; pop
push "x", 1, "lc"; getvariable; push "send"; callmethod; pop)");
    frame();
    frame();
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    EXPECT_EQ(plumetest::seenCalls()[0][0].toNumber(), 8);
}

TEST_F(AS2ConnectionsTest, AConnectedObjectThatNoScriptHoldsStaysThroughCollections) {
    // Deleting the variable takes away the script's only name for the object. From then on it can
    // be reached only through its open connection, which has to keep both it and its method f
    // alive.
    play(connection("kept", "x", "f") + R"(
push "kept"; delete2; pop)");
    for (int i = 0; i < 30; ++i)
        frame(); // three seconds: the collector has run its passes
    // The sender is a temporary that is never stored in a variable. The first frame after this
    // queues its message and the second one delivers it.
    play(R"(push 9, "f", "x", 3, 0, "LocalConnection"; newobject; push "send"; callmethod; pop)");
    frame();
    frame();
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    EXPECT_EQ(plumetest::seenCalls()[0][0].toNumber(), 9);
}

// A listener that reports each loader event to "seen" with the event's name first.
const char* const kLoaderListener = R"(
push "listener", 0; initobject; setvariable
push "listener"; getvariable; push "onLoadStart"
function () { push "start", 1, "seen"; callfunction; pop }
setmember
push "listener"; getvariable; push "onLoadInit"
function () { push "init", 1, "seen"; callfunction; pop }
setmember
push "listener"; getvariable; push "onLoadProgress"
function (c, l, t) { push "t"; getvariable; push "l"; getvariable; push "progress", 3, "seen"; callfunction; pop }
setmember
push "listener"; getvariable; push "onLoadComplete"
function () { push "complete", 1, "seen"; callfunction; pop }
setmember
push "listener"; getvariable; push "onLoadError"
function (c, e) { push "e"; getvariable; push "c"; getvariable; push "error", 3, "seen"; callfunction; pop }
setmember
push "loader", 0, "MovieClipLoader"; newobject; setvariable
push "added", "listener"; getvariable; push 1, "loader"; getvariable; push "addListener"; callmethod; setvariable)";

// Takes the first argument of every recorded call, which the loader listener sets to the event's
// name. It only suits tests whose scripts always pass "seen" at least one argument.
std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const auto& call : plumetest::seenCalls())
        names.push_back(call[0].toString());
    return names;
}

TEST_F(AS2ConnectionsTest, AMovieClipLoaderStartsAtOnceAndFinishesOnTheNextFrame) {
    std::string child, error;
    ASSERT_TRUE(swf::compileSwfText("movie frames=1\nshowframe\n", &child, &error));
    host.addFile("child.swf", child);
    // The call is loadClip("child.swf", "_root"), and its result is kept in `loaded`, so the test
    // can tell what it returned before the load finished.
    plume::Root* root = play(std::string(kLoaderListener) + R"(
push "loaded", "_root", "child.swf", 2, "loader"; getvariable; push "loadClip"; callmethod; setvariable)");
    frame();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"start"});
    ASValue loaded;
    root->getRootMovie()->getNamedMember(plume::String("loaded"), &loaded);
    EXPECT_TRUE(loaded.toBool());
    frame();
    // The order is part of the check: init comes ahead of progress and complete, and all three
    // arrive within one frame.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"start", "init", "progress", "complete"}));
    // Index 2 is the progress event, reported as name, loaded, total. The reference points into
    // the recorded list, so it is read before another frame can add to that list.
    const auto& progress = plumetest::seenCalls()[2];
    EXPECT_EQ(progress[1].toNumber(), double(child.size())) << "loaded = total for a file read whole";
    EXPECT_EQ(progress[2].toNumber(), double(child.size()));
    frame();
    EXPECT_EQ(plumetest::seenCalls().size(), 4u) << "the finished movie is dropped";
}

TEST_F(AS2ConnectionsTest, AMissingMovieIsReportedToTheListenersAsNotFound) {
    plume::Root* root = play(std::string(kLoaderListener) + R"(
push "loaded", "_root", "missing.swf", 2, "loader"; getvariable; push "loadClip"; callmethod; setvariable
push "wrong", 1, "loader"; getvariable; push "removeListener"; callmethod; setvariable)");
    frame();
    // The failure is reported during the very frame that calls loadClip, and no start event comes
    // before it.
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    const auto& call = plumetest::seenCalls()[0];
    EXPECT_STREQ(call[0].toString(), "error");
    EXPECT_TRUE(call[1].isUndefined());
    EXPECT_STREQ(call[2].toString(), "URLNotFound");
    ASValue loaded, added, wrong;
    root->getRootMovie()->getNamedMember(plume::String("loaded"), &loaded);
    root->getRootMovie()->getNamedMember(plume::String("added"), &added);
    root->getRootMovie()->getNamedMember(plume::String("wrong"), &wrong);
    // The type is checked as well because an undefined variable also converts to false; this shows
    // that loadClip really returned a boolean.
    EXPECT_EQ(loaded.getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(loaded.toBool());
    EXPECT_TRUE(added.toBool());
    EXPECT_FALSE(wrong.toBool()) << "removeListener takes exactly one argument";
}

// unloadClip takes exactly one target, which leaves its parent's display list.
TEST_F(AS2ConnectionsTest, UnloadClipTakesItsTargetOffTheDisplayList) {
    // All the steps run in one frame script, so their order matters. `kept` looks at depth 1 after
    // the refused two-argument call and `gone` after the accepted one, which shows that the clip
    // leaves at once and not on a later frame.
    plume::Root* root =
        play(R"(push 1, "box", 2, "_root"; getvariable; push "createEmptyMovieClip"; callmethod; pop
push "loader", 0, "MovieClipLoader"; newobject; setvariable
push "both", "box", "box", 2, "loader"; getvariable; push "unloadClip"; callmethod; setvariable
push "kept", 1, 1, "_root"; getvariable; push "getInstanceAtDepth"; callmethod; setvariable
push "unloaded", "box", 1, "loader"; getvariable; push "unloadClip"; callmethod; setvariable
push "gone", 1, 1, "_root"; getvariable; push "getInstanceAtDepth"; callmethod; setvariable)");
    frame();
    ASValue both, kept, unloaded, gone;
    plume::Character* clip = root->getRootMovie();
    clip->getNamedMember(plume::String("both"), &both);
    clip->getNamedMember(plume::String("kept"), &kept);
    clip->getNamedMember(plume::String("unloaded"), &unloaded);
    clip->getNamedMember(plume::String("gone"), &gone);
    EXPECT_EQ(both.getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(both.toBool()) << "two arguments";
    EXPECT_TRUE(kept.toObject()) << "and nothing unloaded";
    EXPECT_TRUE(unloaded.toBool());
    EXPECT_FALSE(gone.toObject()) << "nothing at the box's depth any more";
    // The box was the only thing ever placed on this movie, so its display list must now be empty.
    EXPECT_EQ(0u, static_cast<plume::SpriteInstance*>(clip)->getDisplayList().entries.size());
}

TEST_F(AS2ConnectionsTest, ANetConnectionConnectsToNullOnlyAndANetStreamNeedsADecoder) {
    plume::Root* root = play(R"(push "nc", 0, "NetConnection"; newobject; setvariable
push "none", null, 1, "nc"; getvariable; push "connect"; callmethod; setvariable
push "text", "rtmp://x", 1, "nc"; getvariable; push "connect"; callmethod; setvariable
push "ns", 0, "NetStream"; newobject; setvariable)");
    frame();
    ASValue none, text, stream;
    root->getRootMovie()->getNamedMember(plume::String("none"), &none);
    root->getRootMovie()->getNamedMember(plume::String("text"), &text);
    root->getRootMovie()->getNamedMember(plume::String("ns"), &stream);
    EXPECT_TRUE(none.toBool());
    // Being a boolean tells a refused connect from a call that gave no result at all.
    EXPECT_EQ(text.getType(), ASValue::BOOLEAN);
    EXPECT_FALSE(text.toBool());
    EXPECT_FALSE(stream.toObject());
    // The only line comes from creating the NetStream, which yields no object; the refused connect
    // logs nothing.
    EXPECT_EQ(loggedLines(), std::vector<std::string>{"video requires FFMPEG library\n"});
}

// Shared by the tests with and without a sound handler. It calls start(0, 2), stop, reads
// position, then calls attachSound and setVolume without arguments, and last asks for a sound name
// the movie does not export.
const char* const kSoundCalls = R"(push "s", 0, "Sound"; newobject; setvariable
push 2, 0, 2, "s"; getvariable; push "start"; callmethod; pop
push 0, "s"; getvariable; push "stop"; callmethod; pop
push "position", "s"; getvariable; push "position"; getmember; setvariable
push 0, "s"; getvariable; push "attachSound"; callmethod; pop
push 0, "s"; getvariable; push "setVolume"; callmethod; pop
push "missing", 1, "s"; getvariable; push "attachSound"; callmethod; pop)";

TEST_F(AS2ConnectionsTest, WithoutASoundHandlerASoundOnlyLogsItsMissingArguments) {
    plume::Root* root = play(kSoundCalls);
    frame();
    ASValue position;
    root->getRootMovie()->getNamedMember(plume::String("position"), &position);
    EXPECT_TRUE(position.isUndefined());
    // Only the two calls without arguments log. Starting, stopping and attaching an unknown name
    // stay silent.
    const std::vector<std::string> expected = {"attach sound needs one argument\n",
                                               "set volume of sound needs one argument\n"};
    EXPECT_EQ(loggedLines(), expected);
}

TEST_F(AS2ConnectionsTest, WithASoundHandlerASoundPlaysAndStopsItsSound) {
    plumetest::RecordingSoundHandler sounds;
    plume::Root* root = play(kSoundCalls);
    frame();
    // No sample was attached, so the handler is given -1 as the sound. The 2 is the second
    // argument of start, and the calls that lacked their argument never reach the handler.
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"play -1 2", "stop -1"}));
    ASValue position;
    root->getRootMovie()->getNamedMember(plume::String("position"), &position);
    EXPECT_EQ(position.toNumber(), 0);
    // `sounds` is a local and is gone before the fixture's destructor runs, so the movies are
    // released here while their handler still exists.
    roots.clear();
    players.clear();
}

// A clip that exports one sound sample, "beep", and one shape, "box".
class ExportingClip : public plumetest::RecordingClip {
public:
    using RecordingClip::RecordingClip;
    // Returns a borrowed pointer that the clip's own members keep alive, or null for any other
    // name. Both kinds of resource come back as a CharacterDef, so the caller has to find out
    // whether it got a sound.
    plume::CharacterDef* findExportedResource(const plume::String& name) override {
        if (name == "beep") return sample.get();
        return name == "box" ? shape.get() : nullptr;
    }
    // The 100 is what the handler's record shows for this sample, as in "play 100 3".
    plume::smart_ptr<plume::SoundSample> sample{new plume::SoundSample(100)};
    plume::smart_ptr<plume::CharacterDef> shape{new plume::CharacterDef};
};

class AS2SoundTest : public plumetest::AS2Test {
protected:
    // Replaces the plain object the base fixture set as target, so that exported names are looked
    // up on this clip. The base is built first, so `player` already exists when the clip is made.
    AS2SoundTest() { env.setTarget(clip.get()); }
    plume::smart_ptr<ExportingClip> clip{new ExportingClip(player.get())};
};

TEST_F(AS2SoundTest, AnAttachedSoundPlaysTheExportedSampleAndALoadedOneIsDeletedWhenReplaced) {
    plumetest::RecordingSoundHandler sounds;
    run(R"(push "s", 0, "Sound"; newobject; setvariable
push "beep", 1, "s"; getvariable; push "attachSound"; callmethod; pop
push 3, 0, 2, "s"; getvariable; push "start"; callmethod; pop
push "box", 1, "s"; getvariable; push "attachSound"; callmethod; pop
push "missing", 1, "s"; getvariable; push "attachSound"; callmethod; pop
push 0, "s"; getvariable; push "stop"; callmethod; pop)");
    // The stop still names 100: neither the shape nor the unknown name took the place of the
    // sample attached first.
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"play 100 3", "stop 100"}));
    // The one line is for "box", which is found but is not a sound.
    EXPECT_EQ(logged(), std::vector<std::string>{"sound sample is NULL\n"}) << "a missing name is silent";
}

} // namespace
