/*
 * Builds small animation databases in memory, saves them as model files, loads them into animation
 * sets and checks what the animators make of them. A test binds an animator to nodes through
 * setTarget, advances it with onAnimate, animateNode, sampleMotion or animateToBuffer, then
 * compares node positions or raw sample buffers with hand-computed values. The time given to these
 * calls is a step that adds to the animator's timeline, so the order and number of calls decide
 * the expected figures. Position clips run in a straight line from x 0, which makes the expected x
 * the reach times the elapsed share of the clip. Single animators come first; the blenders and the
 * proxy follow on a fixture with two clips over the same two nodes.
 */
#include "lumora/collada/SceneNodeAnimator.h"

#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SceneNodeAnimatorPhaseBlender.h"
#include "lumora/collada/SceneNodeAnimatorProxy.h"
#include "lumora/collada/SceneNodeAnimatorTrackBlender.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "support/AnimationSegmentWriter.h"
#include "support/MaterialFixtures.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::ModelFileTest;
using testsupport::bytesOf;

constexpr int kErrorLevel = 3;
constexpr uint16_t kVectorStride = 12;

// A node answering a unique id.
class NamedNode : public scene::ISceneNode {
public:
    // The node starts at the origin with unit scale, so an x still at 0 after a call shows that no
    // animation value was written to it.
    explicit NamedNode(const char* uid)
        : ISceneNode(0, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), uid_(uid) {}
    const char* getUID() const override { return uid_.c_str(); }
    const core::aabbox3df& getBoundingBox() const override { return box_; }
    boost::intrusive_ptr<scene::ISceneNode> clone() override { return nullptr; }

private:
    // An owned copy, so the pointer from getUID stays valid for as long as the node lives,
    // whatever happens to the constructor's argument.
    std::string uid_;
    core::aabbox3df box_;
};

// A camera answering a unique id, used to check how channels find cameras by name.
class NamedCamera : public scene::CCameraSceneNode {
public:
    explicit NamedCamera(const char* uid)
        : CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1), false), uid_(uid) {}
    const char* getUID() const override { return uid_.c_str(); }

private:
    std::string uid_;
};

class NamedLight : public scene::CLightSceneNode {
public:
    explicit NamedLight(const char* uid) : uid_(uid) {}
    const char* getUID() const override { return uid_.c_str(); }

private:
    std::string uid_;
};

// Describes one animated channel. `kind` comes back as the channel's Property once the set is
// loaded, and `input` and `output` are positions in the segment's buffer list: key times first,
// key values second. Tests that check binding alone pass 0 and 1 without supplying a segment,
// since they sample nothing.
bdae::SAnimationSource animation(const char* target, int32_t kind, uint32_t input, uint32_t output) {
    bdae::SAnimationSource source;
    source.target = target;
    source.kind = kind;
    source.valueType = EATT_S32_MS;
    source.inputBuffer = input;
    source.outputBuffer = output;
    // Twelve bytes are three 4-byte floats, matching the x, y, z triples that positionClip writes
    // for a key.
    source.keyStride = kVectorStride;
    return source;
}

// Position animations of the named nodes over one segment 0..end: node i moves along x from 0 to
// `reach[i]` between key times 0 and end.
std::string positionClip(const std::vector<const char*>& nodes, const std::vector<float>& reach, int32_t end,
                         bool sharedKeys = false) {
    bdae::SDatabaseSource source;
    std::vector<std::string> buffers;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Without shared keys the buffers alternate times and values, so node i has its times at 2
        // * i and its values at 2 * i + 1; node 1 reads buffers 2 and 3. With shared keys, buffer
        // 0 holds the times for the whole clip.
        const uint32_t times = sharedKeys ? 0 : static_cast<uint32_t>(2 * i);
        if (!sharedKeys || i == 0) buffers.push_back(bytesOf(std::vector<int32_t>{0, end}));
        // buffers.size() is read before the values are pushed, so it is the index the next
        // push_back will fill. Swapping these two statements would make the channel point one past
        // its values.
        source.animations.push_back(animation(nodes[i], 1, times, static_cast<uint32_t>(buffers.size())));
        buffers.push_back(bytesOf(std::vector<float>{0, 0, 0, reach[i], 0, 0}));
    }
    // A shared-key clip is meant for a single node here: its times and values are exactly the two
    // buffers kept. The values of a second node would sit at index 2 and be cut off.
    if (sharedKeys) {
        // The shared-key path reads the key times of one buffer and the values of the other.
        buffers.resize(2);
        source.sharedKeyTimes = true;
    }
    source.animationEnd = end;
    bdae::SSegmentSource segment;
    segment.end = end;
    segment.block = testsupport::animationSegmentBlock(buffers, segment.relocationCount);
    // The segment is copied into the source, so its end, block and relocation count have to be in
    // place before this line.
    source.segments = {segment};
    return bdae::databaseImage(source);
}

class SceneNodeAnimatorTest : public ModelFileTest {
protected:
    // Writes the image under `name`, then reads it back through the library loader, so tests cover
    // the file path as well as the animation code. build() comes after the library is added, and
    // the channels are looked at only once it has run.
    boost::intrusive_ptr<CAnimationSet> load(const std::string& name, const std::string& image) {
        writeModel(name, image);
        boost::intrusive_ptr<CAnimationSet> set(new CAnimationSet());
        set->addAnimationLibrary(name.c_str());
        set->build();
        return set;
    }

    // Counts the log entries of exactly this level that contain `text` anywhere. Entries gathered
    // earlier in the same test are included, so an expected count of 1 also proves that the
    // message was not repeated.
    size_t count(int level, const std::string& text) const {
        size_t found = 0;
        for (const auto& entry : logger_->entries)
            if (entry.level == level && entry.text.find(text) != std::string::npos) ++found;
        return found;
    }

    float x(const scene::ISceneNode& node) const { return node.getPosition().X; }
};

// The last expectation also proves that the two calls without a target left the timeline alone.
// Only 250 of 1000 ms have passed, giving 2.5; had the 500 step counted, x would be 7.5, and the
// 100 step would give 3.5.
TEST_F(SceneNodeAnimatorTest, AnimatesNodesAndDoesNothingWithoutTargets) {
    boost::intrusive_ptr<CSceneNodeAnimator> animator(
        new CSceneNodeAnimator(load("walk.bdae", positionClip({"n"}, {10.0f}, 1000))));
    boost::intrusive_ptr<NamedNode> node(new NamedNode("n"));
    animator->animateNode(node.get(), 500); // never attached: no target set
    EXPECT_EQ(animator->getTimelineController()->getTime(), 0.0f);
    EXPECT_EQ(x(*node), 0.0f);
    // A null target set must be tolerated and must not advance time.
    animator->onAnimate(100.0f, nullptr);
    animator->setTarget(node.get());
    animator->animateNode(node.get(), 250);
    EXPECT_FLOAT_EQ(x(*node), 2.5f);
}

// In nearest mode a time within the first or last quarter between two keys takes the nearer key's
// value, so 200 gives 0 and 800 gives 10. From 250 to 750, both ends included, the value is still
// interpolated: 250 gives 2.5 and 750 gives 7.5.
TEST_F(SceneNodeAnimatorTest, NearestKeyModeSnapsOutsideTheMiddleHalf) {
    struct SCase {
        float time;
        float expected;
    };
    // Keys at 0 (x 0) and 1000 (x 10), channels sharing their key times.
    const SCase cases[] = {{200, 0.0f}, {250, 2.5f}, {500, 5.0f}, {750, 7.5f}, {800, 10.0f}};
    const boost::intrusive_ptr<CAnimationSet> set =
        load("near.bdae", positionClip({"n"}, {10.0f}, 1000, true));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.time);
        // A new animator per case restarts the timeline at 0. A reused one would add the steps up
        // and reach 450 in the second case. The set can be shared because the playing time belongs
        // to the animator.
        boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(set));
        animator->setInterpolationMode(collada::ISceneNodeAnimator::EIM_NEAREST);
        boost::intrusive_ptr<NamedNode> node(new NamedNode("n"));
        animator->setTarget(node.get());
        animator->onAnimate(c.time, animator->getTargetSet());
        EXPECT_FLOAT_EQ(x(*node), c.expected);
    }
}

// The names differ from the node ids in case alone: "Eye" against "EYE" must bind, while neither
// "Sun" nor "sun" may bind to "SUN". An unbound channel keeps its place in the target set with a
// null target.
TEST_F(SceneNodeAnimatorTest, CamerasBindIgnoringCaseLightsDoNot) {
    bdae::SDatabaseSource source;
    source.animations = {animation("Eye", 14, 0, 1), animation("Sun", 19, 0, 1), animation("sun", 20, 0, 1)};
    source.animationEnd = 1000;
    const boost::intrusive_ptr<CAnimationSet> set = load("bind.bdae", bdae::databaseImage(source));
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    boost::intrusive_ptr<NamedCamera> camera(new NamedCamera("EYE"));
    boost::intrusive_ptr<NamedLight> light(new NamedLight("SUN"));
    root->addCamera(camera);
    root->addLight(light);
    boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(set));
    animator->setTarget(root.get());
    const CAnimationTargetSet& targets = *animator->getTargetSet();
    ASSERT_EQ(targets.getChannelCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        // Expectations are chosen by the channel's property, not by its index, so the test doesn't
        // depend on the order in which the set arranges its channels.
        const int32_t type = set->getChannel(i)->Property;
        SCOPED_TRACE(type);
        if (type == 14)
            EXPECT_EQ(targets.getTarget(i), static_cast<scene::CCameraSceneNode*>(camera.get()));
        else
            EXPECT_EQ(targets.getTarget(i), nullptr);
    }
}

// Neither target names a parameter, just a material. The animator has to search that material for
// a texture matrix; if there is none, as in "dull", both target and info stay null.
TEST_F(SceneNodeAnimatorTest, ATextureTransformNamingNoParameterDrivesTheFirstTextureMatrix) {
    bdae::SDatabaseSource source;
    source.animations = {animation("glow", 98, 0, 1), animation("dull", 100, 0, 1)};
    source.animationEnd = 1000;
    const boost::intrusive_ptr<CAnimationSet> set = load("uv.bdae", bdae::databaseImage(source));
    ASSERT_EQ(set->getChannelCount(), 2);
    video::IVideoDriver* driver = device_->getVideoDriver();
    const auto material = [driver](const char* name, bool withMatrix) {
        testsupport::RendererBuilder renderer;
        // "tint" is declared first and takes id 0, so "uv" gets id 1. Finding 1 later shows that
        // the search went by parameter type and did not simply take the first parameter.
        renderer.parameter("tint", video::ESPT_COLOR, video::ESPVT_COLORF);
        if (withMatrix) renderer.parameter("uv", video::ESPT_TEXTURE_MATRIX, video::ESPVT_FLOAT4X4);
        return video::CMaterial::allocate(renderer.technique("Default").pass(nullptr).build(driver, name),
                                          name, 0);
    };
    boost::intrusive_ptr<CRootSceneNode> root(new CRootSceneNode(0));
    const boost::intrusive_ptr<video::CMaterial> glow = material("glow", true);
    root->addMaterial(glow);
    root->addMaterial(material("dull", false));
    boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(set));
    animator->setTarget(root.get());
    const CAnimationTargetSet& targets = *animator->getTargetSet();
    for (int32_t i = 0; i < 2; ++i) {
        const bool isGlow = std::strcmp(set->getChannel(i)->TargetName, "glow") == 0;
        SCOPED_TRACE(set->getChannel(i)->TargetName);
        EXPECT_EQ(targets.getTarget(i), isGlow ? glow.get() : nullptr);
        if (!isGlow) {
            EXPECT_EQ(targets.getInfo(i), nullptr);
            continue;
        }
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(targets.getInfo(i), nullptr);
        EXPECT_EQ(targets.getInfo(i)->ParameterId, 1);
    }
}

// With no blend provider the full list holds all four channels and the handled list is empty. Once
// a provider is set, its filter divides them: tracks left enabled go to the handled list and
// disabled ones to the unhandled list, both in ascending order.
TEST_F(SceneNodeAnimatorTest, ProviderSplitsTheListsIntoHandledAndUnhandled) {
    const boost::intrusive_ptr<CAnimationSet> set =
        load("four.bdae", positionClip({"a", "b", "c", "d"}, {1, 2, 3, 4}, 1000));
    ASSERT_EQ(set->getChannelCount(), 4);
    boost::intrusive_ptr<CSceneNodeAnimator> animator(new CSceneNodeAnimator(set));
    // No node is needed: the target set still has an entry per channel, which is enough for
    // building the lists.
    animator->setTarget(nullptr);
    CAnimationTargetSet& targets = *animator->getTargetSet();
    applyAnimationFilter(targets);
    EXPECT_EQ(targets.allTargets->indices, (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_TRUE(targets.handledTargets->indices.empty());
    boost::intrusive_ptr<IAnimationBlendProvider> provider(new IAnimationBlendProvider());
    boost::intrusive_ptr<detail::CHeapFilter> handled = targets.makeFilter();
    handled->disableTrack(1);
    handled->disableTrack(3);
    provider->blendFilter = handled;
    targets.blendProvider = provider;
    // Marks the lists as outdated, so that the following applyAnimationFilter call rebuilds them
    // with the new provider taken into account.
    targets.dirty = 1;
    applyAnimationFilter(targets);
    EXPECT_EQ(targets.handledTargets->indices, (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(targets.unhandledTargets->indices, (std::vector<uint16_t>{1, 3}));
}

// Motion is read as (later, earlier) pairs. A frame inside the clip gives one pair; a frame
// crossing the loop point gives two, one up to the end and one from the restart. Here that is (10
// - 8) + (2 - 0) = 4, the distance 400 ms should cover. A single pair of 2 and 8 would wrongly
// report a jump back of 6.
TEST_F(SceneNodeAnimatorTest, ALoopCrossingFrameGivesFourMotionSamples) {
    boost::intrusive_ptr<CSceneNodeAnimator> animator(
        new CSceneNodeAnimator(load("loop.bdae", positionClip({"n"}, {10.0f}, 1000))));
    boost::intrusive_ptr<NamedNode> node(new NamedNode("n"));
    animator->setTarget(node.get());
    CAnimationTargetSet& targets = *animator->getTargetSet();
    // sampleMotion is called directly here, so the test prepares the channel lists itself
    // beforehand.
    applyAnimationFilter(targets);
    detail::CBlendingBuffer samples(&targets);
    EXPECT_EQ(animator->sampleMotion(400.0f, &targets, samples), 2);
    EXPECT_EQ(animator->sampleMotion(400.0f, &targets, samples), 2);
    EXPECT_EQ(animator->sampleMotion(400.0f, &targets, samples), 4); // 800 -> 1200 wraps to 200
    float values[4][3];
    // Copies the four samples of channel 0, three floats each and lying side by side. This relies
    // on the last sampleMotion call having returned 4.
    std::memcpy(values, samples.values(0), sizeof(values));
    EXPECT_FLOAT_EQ(values[0][0], 10.0f); // the clip's end
    EXPECT_FLOAT_EQ(values[1][0], 8.0f);  // before the step
    EXPECT_FLOAT_EQ(values[2][0], 2.0f);  // after the wrap
    EXPECT_FLOAT_EQ(values[3][0], 0.0f);  // the restart
}

// With looping off, the third 400 ms step stops at 1000 instead of wrapping to 200. The pairs
// therefore differ by 4, 4, 2 and then 0, and the sample count stays at 2 even while the clip is
// held at its end.
TEST_F(SceneNodeAnimatorTest, AOneShotClipReportsMotionUpToItsEndAndNoneWhileHeldThere) {
    boost::intrusive_ptr<CSceneNodeAnimator> animator(
        new CSceneNodeAnimator(load("once.bdae", positionClip({"n"}, {10.0f}, 1000))));
    boost::intrusive_ptr<NamedNode> node(new NamedNode("n"));
    animator->setTarget(node.get());
    animator->getTimelineController()->setLooping(false);
    CAnimationTargetSet& targets = *animator->getTargetSet();
    applyAnimationFilter(targets);
    detail::CBlendingBuffer samples(&targets);
    // The clip moves from 0 to 10 over 1000 ms; each frame is a (later, earlier) pair.
    struct Frame {
        float later;
        float earlier;
    };
    const Frame frames[] = {{4.0f, 0.0f}, {8.0f, 4.0f}, {10.0f, 8.0f}, {10.0f, 10.0f}, {10.0f, 10.0f}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        ASSERT_EQ(animator->sampleMotion(400.0f, &targets, samples), 2) << "frame " << i;
        float values[2][3];
        std::memcpy(values, samples.values(0), sizeof(values));
        EXPECT_FLOAT_EQ(values[0][0], frames[i].later) << "frame " << i;
        EXPECT_FLOAT_EQ(values[1][0], frames[i].earlier) << "frame " << i;
    }
}

// Offers two clips with the same node list and length but different reach. At 500 ms the first
// puts a at 5 and b at 10, the second puts them at 15 and 20; the blending expectations are mixes
// of these four numbers.
class BlendingTest : public SceneNodeAnimatorTest {
protected:
    void SetUp() override {
        set_ = load("pair.bdae", positionClip({"a", "b"}, {10.0f, 20.0f}, 1000));
        second_ = load("other.bdae", positionClip({"a", "b"}, {30.0f, 40.0f}, 1000));
        a_ = new NamedNode("a");
        b_ = new NamedNode("b");
        // Makes b reachable from a, so that setting a as the target binds the channels of both
        // nodes.
        a_->addChild(b_);
    }

    // Each call makes an animator with a timeline of its own, even when the same set is passed
    // again.
    boost::intrusive_ptr<CSceneNodeAnimator> child(const boost::intrusive_ptr<CAnimationSet>& set) {
        return new CSceneNodeAnimator(set);
    }

    // Finds a channel by target name, so tests need not assume that the set keeps the order given
    // to positionClip. The result is -1 for an unknown name; callers use it as an index, so the
    // name must exist in set_.
    int32_t channelOf(const char* target) const {
        for (int32_t i = 0; i < set_->getChannelCount(); ++i)
            if (std::string(set_->getChannel(i)->TargetName) == target) return i;
        return -1;
    }

    boost::intrusive_ptr<CAnimationSet> set_;
    boost::intrusive_ptr<CAnimationSet> second_;
    boost::intrusive_ptr<NamedNode> a_;
    boost::intrusive_ptr<NamedNode> b_;
};

TEST_F(BlendingTest, WeightsPackAndNormalise) {
    CAnimationBlender blender;
    blender.addAnimator(child(set_));
    blender.addAnimator(child(set_));
    blender.addAnimator(child(set_));
    blender.setWeight(0, 0.2f);
    blender.setWeight(1, -1.0f);
    blender.setWeight(2, 0.6f);
    EXPECT_EQ(blender.activeCount, 2);
    blender.prepareWeights();
    EXPECT_FLOAT_EQ(blender.activeWeights[0], 0.25f);
    EXPECT_FLOAT_EQ(blender.activeWeights[1], 0.75f);
    blender.additive = 1;
    blender.setWeight(0, 0.3f);
    blender.setWeight(2, 0.3f);
    blender.prepareWeights();
    EXPECT_FLOAT_EQ(blender.activeWeights[0], 0.3f);
    EXPECT_FLOAT_EQ(blender.activeWeights[1], 0.3f);
}

// Newly added children carry zero weight, so the first frame logs an error and writes nothing. It
// doesn't advance the children either: the second frame finds them at 500, not 1000, and equal
// weights give 10 for a and 15 for b.
TEST_F(BlendingTest, WeightedBlenderMixesAndRefusesZeroWeights) {
    boost::intrusive_ptr<CSceneNodeAnimatorWeightedBlender> blender(new CSceneNodeAnimatorWeightedBlender());
    blender->addAnimator(child(set_));
    blender->addAnimator(child(second_));
    blender->setTarget(a_.get());
    blender->onAnimate(500.0f, blender->getTargetSet());
    EXPECT_EQ(count(kErrorLevel, "[LUMORA] - Animation Blender - All blending weigths all null"), 1u);
    EXPECT_EQ(x(*a_), 0.0f);
    blender->blender.setWeight(0, 1.0f);
    blender->blender.setWeight(1, 1.0f);
    blender->onAnimate(500.0f, blender->getTargetSet());
    EXPECT_FLOAT_EQ(x(*a_), 0.5f * 5.0f + 0.5f * 15.0f);
    EXPECT_FLOAT_EQ(x(*b_), 0.5f * 10.0f + 0.5f * 20.0f);
}

TEST_F(BlendingTest, PhaseBlenderSamplesChildrenAtTheSamePhase) {
    bdae::SDatabaseSource source;
    boost::intrusive_ptr<CSceneNodeAnimatorPhaseBlender> blender(new CSceneNodeAnimatorPhaseBlender(set_));
    boost::intrusive_ptr<CSceneNodeAnimator> slow = child(set_);
    slow->getTimelineController()->setRange(1000.0f, 3000.0f, true);
    blender->addAnimator(slow);
    blender->blender.setWeight(0, 1.0f);
    // A range of 0 to 1 makes the blender's time equal to the phase, so the step of 0.5 below
    // means halfway through each child's own range.
    blender->getTimelineController()->setRange(0.0f, 1.0f, true);
    blender->setTarget(a_.get());
    blender->onAnimate(0.5f, blender->getTargetSet());
    // Phase 0.5 of the child's 1000..3000 is 2000: past the last key (1000), so x holds 10.
    EXPECT_FLOAT_EQ(x(*a_), 10.0f);
    EXPECT_EQ(slow->getTimelineController()->getTime(), 1000.0f); // children's timelines stay
}

TEST_F(BlendingTest, PhaseBlenderReportsAOneShotClipsMotionUpToItsEndAndNoneWhileHeldThere) {
    boost::intrusive_ptr<CSceneNodeAnimatorPhaseBlender> blender(new CSceneNodeAnimatorPhaseBlender(set_));
    blender->addAnimator(child(set_));
    blender->blender.setWeight(0, 1.0f);
    blender->getTimelineController()->setRange(0.0f, 1000.0f, true);
    blender->getTimelineController()->setLooping(false);
    blender->setTarget(a_.get());
    CAnimationTargetSet& targets = *blender->getTargetSet();
    const int32_t channel = channelOf("a");
    // The provider takes the x, y and z of node a as motion (relative mode 1 in each 2-bit field).
    constexpr uint8_t kRelativeXYZ = 0x15;
    boost::intrusive_ptr<IAnimationBlendProvider> provider(new IAnimationBlendProvider());
    boost::intrusive_ptr<detail::CHeapFilter> handled = targets.makeFilter();
    handled->enableAll();
    // Leaves channel a as the sole handled track, so b contributes nothing to the motion being
    // measured.
    handled->disableTrack(channelOf("b"));
    provider->blendFilter = handled;
    provider->blendParams.assign(static_cast<size_t>(set_->getChannelCount()), 0);
    provider->blendParams[static_cast<size_t>(channel)] = kRelativeXYZ;
    targets.blendProvider = provider;
    targets.dirty = 1;
    applyAnimationFilter(targets);
    detail::CBlendingBuffer output(&targets);
    // One slot is enough, since animateToBuffer is told to write to slot 0.
    ASSERT_TRUE(output.resize(1));
    // Node a moves 0 -> 10 over the clip; 400 ms steps move it 4, 4, then 2 to the end, then nothing.
    const float moves[] = {4.0f, 4.0f, 2.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(moves); ++i) {
        // Emptying the buffer first ensures that the motion read below comes from this frame's
        // call; otherwise a leftover value could hide a missing write, above all in the frames
        // expecting 0.
        output.clear();
        ASSERT_EQ(blender->animateToBuffer(400.0f, &targets, SBufferSlot{&output, 0}), 0) << "frame " << i;
        float motion[3];
        std::memcpy(motion, output.values(channel), sizeof(motion));
        EXPECT_FLOAT_EQ(motion[0], moves[i]) << "frame " << i;
    }
}

// A channel's factor selects between the first child and the weighted mix. Channel a has factor 1
// and gets the mix, 10, where the first child alone would give 5. Channel b has factor 0 and gets
// the first child's 10, where the mix would give 15.
TEST_F(BlendingTest, TrackBlenderDrivesChannelsByFactor) {
    boost::intrusive_ptr<CSceneNodeAnimatorTrackBlender> blender(new CSceneNodeAnimatorTrackBlender());
    blender->addAnimator(child(set_));
    blender->addAnimator(child(second_));
    blender->blender.setWeight(0, 0.5f);
    blender->blender.setWeight(1, 0.5f);
    boost::intrusive_ptr<CTrackBlendWeights> factors(new CTrackBlendWeights());
    factors->values.assign(2, 0.0f);
    factors->values[static_cast<size_t>(channelOf("a"))] = 1.0f;
    blender->setTrackWeights(factors);
    blender->setTarget(a_.get());
    blender->onAnimate(500.0f, blender->getTargetSet());
    EXPECT_FLOAT_EQ(x(*a_), 0.5f * 5.0f + 0.5f * 15.0f); // blended
    EXPECT_FLOAT_EQ(x(*b_), 10.0f);                      // the first child's alone

    // A third child makes the blender impossible to evaluate: it logs an error and leaves the
    // nodes where they were.
    blender->addAnimator(child(set_));
    const float before = x(*a_);
    blender->onAnimate(100.0f, blender->getTargetSet());
    EXPECT_EQ(count(kErrorLevel, "A CSceneNodeAnimatorTrackBlender can't be evaluated. See "
                                 "CSceneNodeAnimatorTrackBlender::applyAnimationValues(...)"),
              1u);
    EXPECT_EQ(x(*a_), before);
}

// The proxy drives a delegate that has the same proxy as a child. The inner call must return
// cached values instead of entering the delegate again, which would recurse without end. The cache
// therefore lags one frame: the second frame mixes the clip at 600 ms, 6, with the 2.5 stored by
// the first, giving 4.25.
TEST_F(BlendingTest, AProxyInsideItsDelegatesSubtreeServesItsCache) {
    boost::intrusive_ptr<CSceneNodeAnimatorProxy> proxy(new CSceneNodeAnimatorProxy(set_));
    boost::intrusive_ptr<CSceneNodeAnimatorWeightedBlender> delegate(new CSceneNodeAnimatorWeightedBlender());
    delegate->addAnimator(child(set_));
    delegate->addAnimator(proxy);
    delegate->blender.setWeight(0, 1.0f);
    delegate->blender.setWeight(1, 1.0f);
    proxy->setDelegate(delegate);
    proxy->setTarget(a_.get());
    // The inner proxy serves its zeroed cache: the outer result is half the clip's value.
    proxy->onAnimate(500.0f, proxy->getTargetSet());
    EXPECT_FLOAT_EQ(x(*a_), 2.5f);
    // The next frame's inner proxy serves the previous frame's values.
    proxy->onAnimate(100.0f, proxy->getTargetSet());
    EXPECT_FLOAT_EQ(x(*a_), 0.5f * 6.0f + 0.5f * 2.5f);
    proxy->setDelegate(nullptr); // the graph's cycle holds itself alive otherwise
}

} // namespace
