// Embedded video: stream definitions of the right size, frames counted and never decoded, and instances
// that draw nothing but keep the source a script attaches.
#include "MovieFixture.h"

#include "plume/base/Rect.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/shapes/VideoStream.h"
#include "support/PlumeRecordingRenderer.h"

#include <string>

namespace {

using plume::ASValue;
using plume::VideoStreamDefinition;
using plume::VideoStreamInstance;

// Lets a test declare a stream as movie text and then call its instance's method the way a script
// would, by name and through the environment's stack.
class VideoStreamTest : public plumetest::MovieTest {
protected:
    // A failed load or lookup is recorded without stopping the test and can return null, so
    // callers assert the pointer before using it.
    VideoStreamDefinition* read(const std::string& text, int id) {
        plume::MovieDefImpl* movie = loadText(text);
        plume::CharacterDef* definition = movie ? movie->getCharacterDef(id) : nullptr;
        EXPECT_TRUE(definition && definition->is(VideoStreamDefinition::kClassId));
        return static_cast<VideoStreamDefinition*>(definition);
    }
    // Calls the instance's "attachVideo" with the arguments.
    void attach(VideoStreamInstance* video, std::initializer_list<ASValue> args) {
        ASValue method, result;
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(video->getMemberByName(plume::String("attachVideo"), &method));
        const std::vector<ASValue> list(args);
        const int before = env.stackSize();
        // Pushed last to first, so the first argument ends on top, at the index stackSize() - 1
        // handed to the call. For two arguments a and b, b goes in first and a lies above it.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            env.push(*it);
        plume::call_method(&result, method, &env, ASValue(static_cast<plume::ASObject*>(video)),
                           int32_t(list.size()), env.stackSize() - 1, "attachVideo");
        // Takes the arguments off again, so repeated calls start from the same depth.
        env.dropTo(before);
    }

    // Initialised while the fixture is constructed, before SetUp runs, so it takes player as the
    // base constructor left it.
    plume::ASEnvironment env{player.get()};
};

TEST_F(VideoStreamTest, AStreamOf320By240GivesAnObjectOfThatSizeThatDrawsNothing) {
    VideoStreamDefinition* video = read(R"(movie
video 3 4 320 240
videoframe 3 1 00FF00FF
videoframe 3 9 00
rect 32 5 0 0 10 10 FF0000FF
videoframe 5 0 00
showframe
)",
                                        3);
    ASSERT_TRUE(video);
    // The count is the one declared, 4; the data sent for frame 9 does not extend it.
    EXPECT_EQ(video->frameSlotCount(), 4);
    EXPECT_EQ(video->width(), 320);
    EXPECT_EQ(video->codecId(), 2);
    plume::Rect bound;
    video->getBound(&bound);
    EXPECT_EQ(bound.xMin, 0);
    EXPECT_EQ(bound.xMax, 320);
    EXPECT_EQ(bound.yMax, 240);
    EXPECT_TRUE(host.lines.empty()) << "a frame past the count and a frame for a shape are ignored";

    // Created before display(), so lines that are still empty afterwards show that the call drew
    // nothing.
    testsupport::PlumeRecordingRenderer renderer;
    plume::smart_ptr<plume::Character> instance(video->createCharacterInstance(nullptr, 1));
    ASSERT_TRUE(instance && instance->is(VideoStreamInstance::kClassId));
    EXPECT_TRUE(instance->is(54)) << "an event dispatcher";
    EXPECT_EQ(static_cast<VideoStreamInstance*>(instance.get())->height(), 240);
    instance->display();
    EXPECT_TRUE(renderer.lines.empty());
}

TEST_F(VideoStreamTest, AttachVideoTakesOneObjectAndDetachesForAnythingElse) {
    VideoStreamDefinition* video = read("movie\nvideo 1 1 16 16\nshowframe\n", 1);
    ASSERT_TRUE(video);
    plume::smart_ptr<VideoStreamInstance> instance(
        static_cast<VideoStreamInstance*>(video->createCharacterInstance(nullptr, 1)));
    // Held here for the whole test, so the pointer comparisons below do not depend on the instance
    // keeping the object alive.
    plume::smart_ptr<plume::ASObject> source(new plume::ASObject(player.get()));
    attach(instance.get(), {ASValue(source.get())});
    EXPECT_EQ(instance->attachedSource(), source.get());
    attach(instance.get(), {});
    EXPECT_EQ(instance->attachedSource(), source.get()) << "no argument keeps the source";
    EXPECT_TRUE(logged("attachVideo needs 1 arg\n"));
    // A number is not an object, so it detaches. This comes last because the source has to be
    // still attached for the change to null to show.
    attach(instance.get(), {ASValue(5)});
    EXPECT_EQ(instance->attachedSource(), nullptr);
}

} // namespace
