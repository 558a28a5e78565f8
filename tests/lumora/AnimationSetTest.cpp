/*
 * Writes small model files, adds them to an animation set, builds it and checks the channels and
 * bindings that result. Libraries are added first; build then merges their animations into sorted
 * channels and gives each library a binding for each channel, which is animated, constant or
 * unbound. A hook can refuse channels and fill gaps. Other tests read library records, clip tables
 * and event tables straight from a database. Damaged records are expected to be logged and left
 * out while sound ones still load.
 */
#include "lumora/animation/AnimationSet.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/animation/AnimationEventsManager.h"
#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/animation/ValueTracks.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::ModelFileTest;
using lumoratest::sceneNode;

// Compared as a plain number with the severity of a captured log line.
constexpr int kErrorLevel = 3;

bdae::SAnimationSource animation(const char* target, int32_t kind) {
    bdae::SAnimationSource source;
    source.target = target;
    source.kind = kind;
    source.valueType = EATT_S32_MS;
    // Animations of these kinds are dropped by the reader when they have no static value, so the
    // helper supplies one. Kinds 1, 5 and 10 start the groups and do without.
    if ((kind >= 2 && kind <= 4) || (kind >= 6 && kind <= 9) || (kind >= 11 && kind <= 13))
        source.staticValue = {0.0f, 0.0f, 1.0f};
    return source;
}

// A file of animations whose scene holds the nodes named, at rest at (1, 2, 3).
std::string library(std::vector<bdae::SAnimationSource> animations, std::vector<const char*> nodes = {},
                    int32_t start = 0, int32_t end = 1000) {
    bdae::SDatabaseSource source;
    source.animations = std::move(animations);
    source.animationStart = start;
    source.animationEnd = end;
    // Without nodes no scene is written, and the file then has no rest value to offer for a
    // channel it does not animate.
    if (!nodes.empty()) {
        bdae::SVisualSceneSource scene;
        scene.id = "scene";
        for (const char* id : nodes) {
            bdae::SNodeSource node = sceneNode(id);
            node.position = {1.0f, 2.0f, 3.0f};
            scene.nodes.push_back(node);
        }
        source.visualScenes.push_back(scene);
    }
    return bdae::databaseImage(source);
}

class AnimationSetTest : public ModelFileTest {
protected:
    boost::intrusive_ptr<CAnimationSet> set_{new CAnimationSet()};

    // Lists the channels in set order as kind and target. The parameter name is left out, so two
    // channels that differ just by parameter look the same here.
    std::vector<std::pair<int32_t, std::string>> channels() const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const SChannel* channel : set_->getChannels())
            out.emplace_back(channel->Property, channel->TargetName);
        return out;
    }
};

TEST_F(AnimationSetTest, AFileAddedTwiceIsOneLibrary) {
    writeModel("a.bdae", library({animation("A", 1)}));
    EXPECT_EQ(set_->addAnimationLibrary("a.bdae"), 0);
    EXPECT_EQ(set_->addAnimationLibrary("a.bdae"), 0);
    // Adding the database of a library already held gives back its index, as adding the same file
    // name does.
    EXPECT_EQ(set_->addDatabase(set_->getLibraries()[0]), 0);
    set_->build();
    EXPECT_EQ(set_->getLibraryCount(), 1);
    EXPECT_EQ(set_->getChannelCount(), 1);
    // One library times one channel makes one binding.
    EXPECT_EQ(set_->getBindings().size(), 1u);
}

TEST_F(AnimationSetTest, AMissingFileIsLoggedAndNotAdded) {
    EXPECT_EQ(set_->addAnimationLibrary("missing.bdae"), -1);
    EXPECT_TRUE(logged(kErrorLevel, "CAnimationSet::addAnimationLibrary: Unable to add url: missing.bdae\n"));
    writeModel("a.bdae", library({animation("A", 1)}));
    EXPECT_EQ(set_->addAnimationLibrary("a.bdae"), 0);
    EXPECT_EQ(set_->addAnimationLibrary("other.bdae"), 0);
    set_->build();
    EXPECT_EQ(set_->getLibraryCount(), 1);
}

TEST_F(AnimationSetTest, ADatabaseBuildsItsNamedSetsFromFilesBesideIt) {
    writeModel("models/walk.bdae", library({animation("A", 1), animation("B", 5)}));
    writeModel("models/run.bdae", library({animation("A", 1)}));
    bdae::SDatabaseSource source;
    source.animationSets = {"empty", "walkers"};
    // This list runs parallel to the set names: "empty" has no files and "walkers" has three. The
    // file names are relative to the folder of hero.bdae.
    source.animationSetLibraries = {{}, {"walk.bdae", "run.bdae", "gone.bdae"}};
    writeModel("models/hero.bdae", bdae::databaseImage(source));
    const CColladaDatabase database("models/hero.bdae");
    ASSERT_TRUE(database);
    boost::intrusive_ptr<CAnimationSet> set = database.constructAnimationSet("walkers");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getLibraryCount(), 2);
    // B is animated by walk.bdae alone and run.bdae has no rest value for it, so just A remains.
    EXPECT_EQ(set->getChannelCount(), 1);
    EXPECT_TRUE(logged(kErrorLevel, "Unable to add url"));
    // A set that is listed without files comes back empty, while a name that is not listed gives
    // null.
    EXPECT_EQ(database.constructAnimationSet("empty")->getLibraryCount(), 0);
    EXPECT_EQ(database.constructAnimationSet("none"), nullptr);
}

TEST_F(AnimationSetTest, NoLibrariesBuildNothing) {
    set_->build();
    EXPECT_EQ(set_->getChannelCount(), 0);
    EXPECT_TRUE(set_->getBindings().empty());
    EXPECT_TRUE(set_->getLibraryStartTimes().empty());
    // With no channels every index is out of range, and the getters answer null.
    EXPECT_EQ(set_->getChannel(0), nullptr);
    EXPECT_EQ(set_->getTrack(-1), nullptr);
}

TEST_F(AnimationSetTest, CompatibleTypesOfOneTargetShareAChannel) {
    writeModel("a.bdae", library({animation("A", 1)}, {}, 100, 900));
    // The start of -50 checks that times before zero survive: the length is 50 - (-50) = 100.
    writeModel("b.bdae", library({animation("A", 2)}, {}, -50, 50));
    set_->addAnimationLibrary("a.bdae");
    set_->addAnimationLibrary("b.bdae");
    set_->build();
    ASSERT_EQ(set_->getChannelCount(), 1);
    // Kinds 1 and 2 of target A merge, and the channel takes the kind of the first library.
    EXPECT_EQ(set_->getChannel(0)->Property, 1);
    EXPECT_EQ(set_->getTrack(0), animation_track::getSceneNodeTrack(1, EAKT_FLOAT));
    // Each library binds its own animation.
    const CAnimationSet::SBinding& first = set_->getBinding(0, 0);
    const CAnimationSet::SBinding& second = set_->getBinding(1, 0);
    EXPECT_EQ(first.kind, CAnimationSet::EBK_ANIMATED);
    EXPECT_EQ(second.kind, CAnimationSet::EBK_ANIMATED);
    // Merging does not rewrite the animation: the second binding still points at a target of kind
    // 2.
    EXPECT_EQ(static_cast<const SAnimation*>(second.data)->Targets->Property, 2);
    EXPECT_EQ(set_->getLibraryStartTimes(), (std::vector<float>{100.0f, -50.0f}));
    EXPECT_EQ(set_->getLibraryEndTimes(), (std::vector<float>{900.0f, 50.0f}));
    EXPECT_EQ(set_->getLibraryLengths(), (std::vector<float>{800.0f, 100.0f}));

    // Kinds are compatible inside a group, not by being close: 10 and 13 share one, while the
    // neighbours 4 and 5 do not.
    EXPECT_TRUE(CAnimationSet::areCompatible(10, 13));
    EXPECT_TRUE(CAnimationSet::areCompatible(26, 29));
    EXPECT_FALSE(CAnimationSet::areCompatible(4, 5));
    EXPECT_FALSE(CAnimationSet::areCompatible(97, 98));
    EXPECT_FALSE(CAnimationSet::areCompatible(1, 103));
}

TEST_F(AnimationSetTest, ChannelsSortByTypeThenTargetWithRunningOffsets) {
    writeModel("a.bdae", library({animation("Z", 24), animation("B", 5), animation("A", 5), animation("A", 1),
                                  animation("A", 0), animation("A", 103)}));
    // Six animations give four channels, because kinds 0 and 103 make none. The file order is
    // deliberately not the sorted order.
    set_->addAnimationLibrary("a.bdae");
    set_->build();
    EXPECT_EQ(channels(),
              (std::vector<std::pair<int32_t, std::string>>{{1, "A"}, {5, "A"}, {5, "B"}, {24, "Z"}}));
    EXPECT_EQ(set_->getValueSizes(), (std::vector<uint8_t>{12, 16, 16, 4}));
    // Each offset is the sum of the sizes before it: 12, then 12 + 16 = 28, then 28 + 16 = 44.
    EXPECT_EQ(set_->getValueOffsets(), (std::vector<uint32_t>{0, 12, 28, 44}));
    EXPECT_EQ(set_->getTrack(3), animation_track::CVisibilityEx::getInstance());
}

TEST_F(AnimationSetTest, ValueOffsetsPastSixteenBitsDoNotWrap) {
    std::vector<bdae::SAnimationSource> animations;
    std::vector<std::string> names;
    constexpr int kChannels = 5500; // 5500 positions of 12 bytes: the last starts at 65988
    for (int i = 0; i < kChannels; ++i)
        names.push_back("node" + std::to_string(100000 + i));
    for (const std::string& name : names)
        animations.push_back(animation(name.c_str(), 1));
    writeModel("a.bdae", library(animations));
    set_->addAnimationLibrary("a.bdae");
    set_->build();
    ASSERT_EQ(set_->getChannelCount(), kChannels);
    // An offset held in 16 bits would have wrapped to 65988 - 65536 = 452.
    EXPECT_EQ(set_->getValueOffsets().back(), 65988u);
}

TEST_F(AnimationSetTest, PartialChannelsDropUnlessKeptOrConstant) {
    writeModel("a.bdae", library({animation("A", 1), animation("B", 1)}, {}));
    writeModel("b.bdae", library({animation("A", 1)}, {}));
    writeModel("c.bdae", library({animation("A", 1)}, {"B"}));
    set_->addAnimationLibrary("a.bdae");
    set_->addAnimationLibrary("b.bdae");
    set_->build();
    // B is missing from b.bdae, which has no scene to supply a rest value, so the channel goes.
    EXPECT_EQ(channels(), (std::vector<std::pair<int32_t, std::string>>{{1, "A"}}));

    boost::intrusive_ptr<CAnimationSet> kept(new CAnimationSet());
    // Has to be set before build, which is where partial channels are dropped.
    kept->setKeepPartialChannels(1);
    kept->addAnimationLibrary("a.bdae");
    kept->addAnimationLibrary("b.bdae");
    kept->build();
    ASSERT_EQ(kept->getChannelCount(), 2);
    // A kept channel can have no data in some libraries, so a reader has to look at the kind
    // before using the data pointer.
    EXPECT_EQ(kept->getBinding(1, 1).kind, CAnimationSet::EBK_UNBOUND);

    // The second library's scene holds B at rest: B's position becomes a constant.
    boost::intrusive_ptr<CAnimationSet> constant(new CAnimationSet());
    constant->addAnimationLibrary("a.bdae");
    constant->addAnimationLibrary("c.bdae");
    constant->build();
    ASSERT_EQ(constant->getChannelCount(), 2);
    const CAnimationSet::SBinding& rest = constant->getBinding(1, 1);
    ASSERT_EQ(rest.kind, CAnimationSet::EBK_CONSTANT);
    float position[3];
    // The constant is untyped bytes. Copying them into floats avoids assuming a type or alignment
    // for the pointer.
    std::memcpy(position, rest.data, sizeof(position));
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[1], 2.0f);
    EXPECT_EQ(position[2], 3.0f);
}

TEST_F(AnimationSetTest, MaterialParametersCompareNamesTextureTransformsDoNot) {
    // Target, value class and value type are the same for each of these, so the kind and the
    // parameter name alone can keep two channels apart.
    auto parameter = [](const char* name, int32_t kind) {
        bdae::SAnimationSource source = animation("mat", kind);
        source.parameter = name;
        source.valueClass = 6;
        source.valueType = 4;
        return source;
    };
    writeModel("a.bdae", library({parameter("Diffuse", 97), parameter("Specular", 97), parameter("", 98),
                                  parameter("", 101)}));
    set_->addAnimationLibrary("a.bdae");
    set_->build();
    // The two animations of kind 97 stay apart because their parameters differ. Kind 101 joins the
    // channel of kind 98, so four animations give three channels.
    EXPECT_EQ(channels(),
              (std::vector<std::pair<int32_t, std::string>>{{97, "mat"}, {97, "mat"}, {98, "mat"}}));
}

TEST_F(AnimationSetTest, DamagedRecordsAreLoggedAndGiveNoChannel) {
    bdae::SAnimationSource noSampler = animation("A", 1);
    noSampler.samplerCount = 0;
    bdae::SAnimationSource manySamplers = animation("B", 1);
    // Far more samplers than the file holds: the reader must find this out before it walks them.
    manySamplers.samplerCount = 1000000;
    bdae::SAnimationSource noRest = animation("C", 3);
    noRest.staticValue.clear();
    bdae::SAnimationSource noScale = animation("D", 5);
    // Keys stored as shorts need a scale and a bias to become values again. The animation for E is
    // the same with both given, and it loads.
    noScale.encoding = EAKT_SHORT;
    bdae::SAnimationSource good = animation("E", 5);
    good.encoding = EAKT_SHORT;
    good.scale = {1.0f, 1.0f, 1.0f, 1.0f};
    good.bias = {0.0f, 0.0f, 0.0f, 0.0f};
    writeModel("a.bdae", library({noSampler, manySamplers, noRest, noScale, good}));
    set_->addAnimationLibrary("a.bdae");
    set_->build();
    EXPECT_EQ(channels(), (std::vector<std::pair<int32_t, std::string>>{{5, "E"}}));
    // The record number in the log is the position in the file, counted from 0, so dropped records
    // do not renumber the later ones.
    EXPECT_TRUE(logged(kErrorLevel, "a.bdae: missing sampler record (record 0)"));
    EXPECT_TRUE(logged(kErrorLevel, "missing sampler record (record 1)"));
    EXPECT_TRUE(logged(kErrorLevel, "no static value (record 2)"));
    EXPECT_TRUE(logged(kErrorLevel, "missing key scale or bias (record 3)"));
    // Damaged animations are also absent from the library's own list, not just from the channels.
    EXPECT_EQ(set_->getLibraryAnimations(0).size(), 1u);
}

// Animations of five samplers after one of a single sampler: their records run across every block
// the reader keeps them in, yet each animation's samplers and targets are read as one array.
TEST_F(AnimationSetTest, AnAnimationOfFiveSamplersIsReadWhole) {
    constexpr int kAnimations = 12;
    constexpr int kSamplers = 5;
    auto targetOf = [](int a, int i) { return "node" + std::to_string(a) + "_" + std::to_string(i); };
    // The single sampler shifts the others by one, so the runs of five start at records 1, 6, 11
    // and so on.
    std::vector<bdae::SAnimationSource> animations = {animation("single", 1)};
    for (int a = 0; a < kAnimations; ++a) {
        bdae::SAnimationSource five = animation("", 1);
        five.target = targetOf(a, 0);
        five.samplerCount = kSamplers;
        // Buffer numbers serve as tags: 100 * a + i is different for each sampler, so a sampler
        // read from the wrong place shows up. Animation 2, sampler 3 has 203.
        five.outputBuffer = 100 * a;
        // The source itself describes sampler 0; the remaining four go into moreSamplers.
        for (int i = 1; i < kSamplers; ++i) {
            bdae::SSamplerSource more;
            more.outputBuffer = static_cast<uint32_t>(100 * a + i);
            more.target = targetOf(a, i);
            five.moreSamplers.push_back(more);
        }
        animations.push_back(five);
    }
    writeModel("five.bdae", library(animations));
    const CColladaDatabase database("five.bdae");
    SLibraryRecords records;
    readLibraryRecords(database, records);
    ASSERT_EQ(records.animations.size(), static_cast<size_t>(kAnimations + 1));
    for (int a = 0; a < kAnimations; ++a) {
        // The + 1 skips the animation with one sampler at the front.
        const SAnimation& read = records.animations[static_cast<size_t>(a) + 1];
        ASSERT_EQ(read.SamplerCount, kSamplers);
        for (int i = 0; i < kSamplers; ++i) {
            EXPECT_EQ(read.Samplers[i].OutputBuffer, static_cast<uint32_t>(100 * a + i));
            EXPECT_EQ(read.Targets[i].TargetName, targetOf(a, i));
        }
    }
}

TEST_F(AnimationSetTest, ACountPastTheImageIsLogged) {
    bdae::SDatabaseSource source;
    source.animations = {animation("A", 1)};
    bdae::CImageWriter image;
    const bdae::SPlace root = bdae::writeDatabase(image, source);
    // The count is overwritten in the written image before it is finished, so the rest of the file
    // stays sound and only the count is wrong.
    image.setI32(root + dbrecord::kRootAnimations, INT32_MAX);
    writeModel("a.bdae", image.finish());
    // The library still gets its index; the bad count costs it its animations, not its place in
    // the set.
    EXPECT_EQ(set_->addAnimationLibrary("a.bdae"), 0);
    set_->build();
    EXPECT_EQ(set_->getChannelCount(), 0);
    EXPECT_TRUE(logged(kErrorLevel, "animation count runs past the image"));
}

// Writes each call into the caller's vector, so that a test can check the order. The vector is
// held by reference and must still exist whenever the set is built.
class RecordingHook : public IAnimationSetChannelHook {
public:
    explicit RecordingHook(std::vector<std::string>& calls) : calls_(calls) {
        entry_.Value = 7;
        // The hook registers its own entry, which has no source, so the value 7 is what the record
        // carries.
        addEntry(&entry_);
    }
    bool acceptChannel(const SChannel* channel) override {
        calls_.push_back(std::string("accept ") + channel->TargetName);
        return std::strcmp(channel->TargetName, "refused") != 0;
    }
    bool resolveChannel(const SChannel* channel, const void*& value) override {
        // The suffix records whether prepare had already run when the channel was resolved.
        calls_.push_back(std::string("resolve ") + channel->TargetName +
                         (entry_.Prepared ? " prepared" : ""));
        // The record pointer itself becomes the data of the binding, which is why the entry has to
        // be prepared first.
        value = entry_.Record;
        return true;
    }

private:
    std::vector<std::string>& calls_;
    SEntry entry_;
};

TEST_F(AnimationSetTest, TheHookChoosesAndFillsChannels) {
    writeModel("a.bdae", library({animation("A", 1), animation("refused", 1)}));
    writeModel("b.bdae", library({animation("B", 1)}));
    std::vector<std::string> calls;
    set_->setChannelHook(std::make_unique<RecordingHook>(calls));
    set_->addAnimationLibrary("a.bdae");
    set_->addAnimationLibrary("b.bdae");
    set_->build();
    // Acceptance is asked for each animation in library order, before anything is resolved. Then
    // the gaps are asked for: B, which a.bdae lacks, and A, which b.bdae lacks. The whole round
    // happens twice, so a hook must give the same answer to a repeated question.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"accept A", "accept refused", "accept B", "resolve B prepared",
                                        "resolve A prepared", "resolve B prepared", "resolve A prepared"}));
    // Without the hook both channels would be partial and dropped; the refused target is gone
    // although a.bdae animates it.
    EXPECT_EQ(channels(), (std::vector<std::pair<int32_t, std::string>>{{1, "A"}, {1, "B"}}));
    // Library 0 is a.bdae and channel 1 is B, the gap that the hook filled.
    const CAnimationSet::SBinding& filled = set_->getBinding(0, 1);
    ASSERT_EQ(filled.kind, CAnimationSet::EBK_CONSTANT);
    EXPECT_EQ(static_cast<const IAnimationSetChannelHook::SValueRecord*>(filled.data)->Words[1], 7u);
}

TEST_F(AnimationSetTest, ClipAndEventTablesDriveTimelinesAndEvents) {
    bdae::SDatabaseSource source;
    source.timedClips = {{"Idle", 0, 500}, {"Walk", 500, 1500}};
    bdae::SEventTableSource events;
    events.keyType = EATT_U16_FRAMES;
    events.keys = {3, 30};
    // One list of names for each key: the second key carries two events.
    events.names = {{"step"}, {"hit", "land"}};
    source.events = {events};
    const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source)));

    SClipTableRecords clips;
    ASSERT_TRUE(readClipTable(database, clips));
    boost::intrusive_ptr<CTimelineController> timeline(new CTimelineController());
    timeline->setClipTable(&clips.table);
    // The clip is stored as "Walk", so the lookup by name ignores case.
    EXPECT_EQ(timeline->setCurrentClipByName("walk"), 1);
    EXPECT_EQ(timeline->getRangeEnd(), 1500.0f);

    SEventTableRecords table;
    ASSERT_TRUE(readEventTable(database, table));
    boost::intrusive_ptr<CAnimationEventsManager> manager(new CAnimationEventsManager(&table.table));
    // Frame 30 falls just short of 1000 ms and is cut to 999, as frame times are in the key
    // search.
    EXPECT_EQ(manager->findEventTime("land"), 999);
    std::vector<std::string> fired;
    // The callback gets the vector back through the user pointer, because a lambda passed as a
    // plain function pointer cannot capture it.
    manager->setEventsCallback(
        [](const scene::SAnimationEvent& event, void* user) {
            static_cast<std::vector<std::string>*>(user)->push_back(event.Name);
        },
        &fired);
    // The step from 50 to 1000 passes the keys at 99 and 999, and both events of the second key
    // fire in their stored order.
    manager->onTimeChanged(50.0f, 1000.0f, 0.0f, 1500.0f, true);
    EXPECT_EQ(fired, (std::vector<std::string>{"step", "hit", "land"}));

    const CColladaDatabase none(lumoratest::loadImageInMemory(bdae::databaseImage(bdae::SDatabaseSource())));
    // A file without events makes the reader return false, but a file without clips counts as read
    // and gives an empty table.
    EXPECT_FALSE(readEventTable(none, table));
    EXPECT_TRUE(readClipTable(none, clips));
    EXPECT_EQ(clips.table.Count, 0);
}

TEST_F(AnimationSetTest, DamagedEventTablesAreLoggedAndGiveNoEvents) {
    struct Case {
        const char* what;
        int32_t keyCount;
        std::vector<std::vector<std::string>> names;
        const char* logLine;
    };
    const Case cases[] = {
        {"count past the image", 1000000, {{"a"}, {"b"}}, "event table runs past the image"},
        {"empty name", -1, {{"a"}, {""}}, "missing event name (record 1)"},
    };
    for (const Case& c : cases) {
        bdae::SDatabaseSource source;
        bdae::SEventTableSource events;
        // Two keys match the two name lists below, so each case is damaged in one way.
        events.keys = {0, 100};
        events.keyCount = c.keyCount;
        events.names = c.names;
        source.events = {events};
        const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source)));
        // A new capture for each case, so that a line logged by the first cannot satisfy the
        // second.
        testsupport::LogCapture log;
        SEventTableRecords table;
        EXPECT_FALSE(readEventTable(database, table)) << c.what;
        // The table is left empty after a failure, even when the first event was sound: in the
        // second case "a" is not kept.
        EXPECT_EQ(table.table.KeyCount, 0u) << c.what;
        bool found = false;
        // Other lines may be logged too; one line of error severity that contains the text is
        // enough.
        for (const auto& line : log.lines())
            found = found || (static_cast<int>(line.severity) == kErrorLevel &&
                              line.text.find(c.logLine) != std::string::npos);
        EXPECT_TRUE(found) << c.what;
    }
}

} // namespace
