/*
 * Writes small database images in memory, loads them and checks the lookups that bind an animation
 * channel to what it drives. The first test gives each table row a database with a single
 * animation and compares the chosen applier by pointer. The fixture then builds one richer
 * database, and its tests go both ways through it: from an id, kind and sub-target to the record
 * that is written, and from a channel back to its animation. Sub-targets are themselves records,
 * so the fixture makes them from tiny images that it keeps loaded.
 */
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/animation/ValueTracks.h"
#include "lumora/collada/AnimationTrack.h"

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::animation_track;
using namespace lumora::collada::dbrecord;
using lumoratest::loadImageInMemory;
using lumoratest::ModelFileTest;
using lumoratest::sceneNode;

// Comparing appliers by pointer works because getInstance() gives one shared object per set of
// template arguments. An applier with another key type or component index is another object, so a
// wrong choice shows up as a different address.
template <class Value, class Mixin> const CAnimationTrackEx* expected() {
    return CVirtualEx<CApplyValueEx<Value, Mixin>>::getInstance();
}

// The target "node" need not exist: applierOf() builds a database without scenes, and the applier
// is chosen from the channel's kind and encoding alone. The default encoding -1 is the case
// without an encoding, which the table expects to behave like float keys.
bdae::SAnimationSource channel(int32_t kind, int32_t encoding = -1) {
    bdae::SAnimationSource animation;
    animation.target = "node";
    animation.kind = kind;
    animation.encoding = encoding;
    return animation;
}

// Mask and count are filled in even when selection is false, and the expected result must then
// ignore them: materialChannel(6, 1) carries count 4 but has to give the applier for one float.
bdae::SAnimationSource materialChannel(int32_t valueClass, int32_t valueType, bool selection = false,
                                       int32_t mask = 15, int32_t count = 4) {
    bdae::SAnimationSource animation = channel(97);
    animation.parameter = "Color";
    animation.valueClass = valueClass;
    animation.valueType = valueType;
    animation.hasSelection = selection;
    animation.selectionMask = mask;
    animation.selectionCount = count;
    return animation;
}

// The database lives only as long as this call. That is enough because the returned pointer is
// just compared with getInstance() results or with null.
const CAnimationTrackEx* applierOf(const bdae::SAnimationSource& animation) {
    bdae::SDatabaseSource source;
    source.animations = {animation};
    const CColladaDatabase database(loadImageInMemory(bdae::databaseImage(source)));
    return database.getValueApplier(database.getAnimation(0));
}

// For position channels, encodings 0, 1 and 2 select int8_t, int16_t and float keys, and 3 has no
// applier. Kinds whose applier has no key type in its template arguments, such as the near plane
// or the light colour, are tried without an encoding.
TEST(ChannelBindingTest, TheApplierFollowsTheKindAndTheKeyEncoding) {
    struct Case {
        const char* what;
        bdae::SAnimationSource animation;
        // Null means that no applier may be found for the channel, so the unsupported rows are
        // checked as strictly as the supported ones.
        const CAnimationTrackEx* applier;
    };
    // In the material rows a selection mask with one bit becomes a component index: mask 2 gives
    // index 1 and mask 4 gives index 2. Index -1 stands for the whole value, which is also what
    // mask 1 of a single float gives. No applier comes back for a bit beyond the count (mask 8 of
    // 3), for two bits at once (mask 3), or for count 5. A single colour byte is refused too,
    // although a single float is accepted.
    const Case cases[] = {
        {"8-bit position", channel(1, 0), expected<core::vector3df, CSceneNodePositionMixin<int8_t>>()},
        {"16-bit position", channel(1, 1), expected<core::vector3df, CSceneNodePositionMixin<int16_t>>()},
        {"float position", channel(1, 2), expected<core::vector3df, CSceneNodePositionMixin<float>>()},
        {"position without encoding", channel(1),
         expected<core::vector3df, CSceneNodePositionMixin<float>>()},
        {"position, encoding 3", channel(1, 3), nullptr},
        {"8-bit y", channel(3, 0),
         expected<core::vector3df,
                  CSceneNodePositionComponentMixin<CSceneNodePositionYEx<int8_t>, 1, int8_t>>()},
        {"16-bit rotation", channel(5, 1), expected<core::quaternion, CSceneNodeQuaternionMixin<int16_t>>()},
        {"angle", channel(8), expected<core::quaternion, CSceneNodeQuaternionAngleMixin<float>>()},
        {"scale z", channel(13, 0),
         expected<core::vector3df, CSceneNodeScaleComponentMixin<CSceneNodeScaleZEx<int8_t>, 2, int8_t>>()},
        {"near plane", channel(16), CCameraZNearEx::getInstance()},
        {"weight", channel(18), CWeightEx::getInstance()},
        {"light colour", channel(19), CLightColorEx::getInstance()},
        {"visibility", channel(24), CVisibilityEx::getInstance()},
        {"scalar emitter", channel(60), CFloatEx::getInstance()},
        {"emitter vector", channel(51), CEmitter3dParamEx::getInstance()},
        {"emitter z", channel(80), CEmitter3dParamComponentEx<2, CEmitter3dParamZEx>::getInstance()},
        {"texture transform", channel(100), CTextureTransformEx::getInstance()},
        {"kind 21", channel(21), nullptr},
        {"kind 90", channel(90), nullptr},
        {"kind 103", channel(103), nullptr},
        {"float 3, mask 2", materialChannel(6, 1, true, 2, 3),
         CMaterialParameterEx<float, 3, 1>::getInstance()},
        {"float 3, mask 8", materialChannel(6, 1, true, 8, 3), nullptr},
        {"float 1 without selection", materialChannel(6, 1),
         CMaterialParameterEx<float, 1, -1>::getInstance()},
        {"float 1, mask 1", materialChannel(6, 1, true, 1, 1),
         CMaterialParameterEx<float, 1, -1>::getInstance()},
        {"float 4 whole", materialChannel(6, 4), CMaterialParameterEx<float, 4, -1>::getInstance()},
        {"float, count 5", materialChannel(6, 1, true, 1, 5), nullptr},
        {"colour 4", materialChannel(1, 4), CMaterialParameterEx<uint8_t, 4, -1>::getInstance()},
        {"colour 3", materialChannel(1, 3), CMaterialParameterEx<uint8_t, 3, -1>::getInstance()},
        {"colour, mask 4", materialChannel(1, 1, true, 4, 4),
         CMaterialParameterEx<uint8_t, 4, 2>::getInstance()},
        {"colour, count 1", materialChannel(1, 1, true, 1, 1), nullptr},
        {"colour without selection", materialChannel(1, 1), nullptr},
        {"colour, mask 3", materialChannel(1, 1, true, 3, 4), nullptr},
        {"class 2", materialChannel(2, 1), nullptr},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label tells
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(applierOf(c.animation), c.applier) << c.what;
    // A database without an image and an empty animation record must give null instead of reading
    // a record that is not there.
    EXPECT_EQ(CColladaDatabase().getValueApplier(SResRecord()), nullptr);
}

// Nodes "root" > "child" in the first scene and "elsewhere" in the second; a camera, a light, a
// material with two parameters and a morph controller with weights.
class ChannelTargetTest : public ::testing::Test {
protected:
    // The order of the animations is part of the test data, since later checks use their indexes:
    // 0 is the y channel, 1 the position, 2 the colour and 3 the weight.
    ChannelTargetTest() {
        bdae::SDatabaseSource source;
        source.visualScenes = {{"first", "First", {sceneNode("root", {sceneNode("child")})}},
                               {"second", "Second", {sceneNode("elsewhere")}}};
        bdae::SCameraSource camera;
        camera.id = "cam";
        source.cameras = {camera};
        bdae::SLightSource light;
        light.id = "lamp";
        source.lights = {light};
        bdae::SMaterialSource material;
        material.id = "mat";
        material.parameters = {{"Shine", 6, 1}, {"Color", 6, 2}};
        source.materials = {material};
        bdae::SControllerSource morph;
        morph.id = "morph";
        morph.weights = {0.25f, 0.75f};
        source.controllers = {morph};
        // The y channel stands before the whole position channel of the same node, so a search
        // that takes the first match can be told from one that prefers the exact kind.
        bdae::SAnimationSource onY = channel(3);
        onY.id = "y";
        onY.target = "child";
        bdae::SAnimationSource onPosition = channel(1);
        onPosition.id = "position";
        onPosition.target = "child";
        // The channel says "color" while the material's parameter is called "Color". The
        // difference in case is deliberate: it separates the lookups that compare names exactly
        // from the one that ignores case.
        bdae::SAnimationSource color = materialChannel(6, 4);
        color.id = "color";
        color.target = "mat";
        color.parameter = "color";
        bdae::SAnimationSource weight = channel(18);
        weight.id = "weight";
        weight.target = "morph";
        // Index 1 is the second morph weight, 0.75. A channel on index 0 would not reveal a lookup
        // that drops the sub-target.
        weight.subTarget = 1;
        source.animations = {onY, onPosition, color, weight};
        database_ = CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)));
    }

    // The place of a text written into a small image, for sub-targets that name parameters.
    SResRecord nameOf(const std::string& name) {
        // The root of this image is a four-byte reference to the text, not the text itself, so the
        // sub-target record has the form of a field that refers to a name.
        bdae::CImageWriter image;
        const bdae::SPlace root = image.reserve(4);
        image.setReference(root, image.addText(name));
        image.setRoot(root);
        // Storing the database keeps the image loaded after this function returns, while the test
        // still uses the record taken from it.
        names_.push_back(CColladaDatabase(loadImageInMemory(image.finish())));
        return names_.back().getResFile()->getRoot();
    }

    // Weight sub-targets are read as an index in the first byte of the record. byteOf(1) therefore
    // means the weight at index 1, which lies 1 * 4 = 4 bytes into the weight array.
    SResRecord byteOf(uint8_t value) {
        bdae::CImageWriter image;
        const bdae::SPlace root = image.reserve(4);
        image.setU8(root, value);
        image.setRoot(root);
        names_.push_back(CColladaDatabase(loadImageInMemory(image.finish())));
        return names_.back().getResFile()->getRoot();
    }

    CColladaDatabase database_;
    // Owners of the images behind the records from nameOf() and byteOf(). One test may ask for
    // several, so they are collected here and released with the fixture.
    std::vector<CColladaDatabase> names_;
};

// The result is compared as a place inside the image, not as a value, so a record with equal
// contents at another address would fail.
TEST_F(ChannelTargetTest, TargetsAreTheFieldsOfTheirRecords) {
    const SDatabaseRoot root = database_.getRoot();
    const SResRecord child = database_.findNodeInScene("child");
    ASSERT_TRUE(child);
    struct Case {
        const char* id;
        int32_t kind;
        SResRecord subTarget;
        SResRecord expected;
    };
    // The weights lie behind two references, first to the controller's data and then to its weight
    // array, so the expected address is worked out by following both.
    const SResRecord weights = root.getControllers()[0].ref(kControllerData).ref(kControllerWeights);
    // An empty expected record marks a target that must not be found: a node outside the first
    // scene, a parameter the material lacks, or a kind that has no field in a node.
    const Case cases[] = {
        {"child", 2, SResRecord(), child.at(kNodePosition)},
        {"child", 7, SResRecord(), child.at(kNodeRotation)},
        {"child", 11, SResRecord(), child.at(kNodeScale)},
        {"child", 24, SResRecord(), child.at(kNodeVisible)},
        {"elsewhere", 1, SResRecord(), SResRecord()}, // second scene: not searched
        {"cam", 15, SResRecord(), root.getCameras()[0].at(kCameraYFovOrMagy)},
        {"cam", 17, SResRecord(), root.getCameras()[0].at(kCameraZFar)},
        {"lamp", 19, SResRecord(), root.getLights()[0].at(kLightColor)},
        {"morph", 18, byteOf(1), weights.at(4)},
        {"mat", 97, nameOf("Color"),
         SResList::of(root.getMaterials()[0], kMaterialParameters, kParameterSize)[1].ref(kParameterValue)},
        {"mat", 97, nameOf("Gloss"), SResRecord()},
        {"child", 100, SResRecord(), SResRecord()},
    };
    for (const Case& c : cases) {
        // Starting from a valid record shows that a failed lookup clears the output. With an empty
        // start, a function that left it untouched would pass as well.
        SResRecord out = root; // overwritten either way
        EXPECT_EQ(database_.getTargetAddress(c.id, c.kind, out, c.subTarget), c.expected ? 1 : 0)
            << c.id << c.kind;
        EXPECT_EQ(out, c.expected) << c.id << " " << c.kind;
    }
    // Reading the value confirms that offset 4 used in the table really is the second weight and
    // not merely a matching address.
    EXPECT_FLOAT_EQ(weights.at(4).f32(0), 0.75f);
}

// The logger must exist before the lookup to catch its message. Exactly one entry is expected, so
// loading the name image for the sub-target must log nothing itself.
TEST_F(ChannelTargetTest, AMissingMaterialIsLogged) {
    testsupport::CapturingLogger logger;
    SResRecord out;
    EXPECT_EQ(database_.getTargetAddress("no_mat", 97, out, nameOf("Color")), 0);
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].level, ELL_WARNING);
    EXPECT_EQ(logger.entries[0].text, "database memory.bdae: material \"no_mat\" not found");
}

TEST_F(ChannelTargetTest, ChannelsFindTheirAnimations) {
    const SDatabaseRoot root = database_.getRoot();
    const SResList animations = root.getAnimations();
    // Every position kind matches every other: the first position channel of the node wins.
    EXPECT_EQ(database_.findChannelAnimation("child", 2, SResRecord()), animations[0]);
    // animations[1] has exactly kind 1 on this node, yet the y channel at index 0 is returned,
    // because the search stops at the first position channel.
    EXPECT_EQ(database_.findChannelAnimation("child", 1, SResRecord()), animations[0]);
    EXPECT_FALSE(database_.findChannelAnimation("root", 1, SResRecord()));
    EXPECT_FALSE(database_.findChannelAnimation("mat", 97, nameOf("Color"))); // names compared exactly
    EXPECT_EQ(database_.findChannelAnimation("mat", 97, nameOf("color")), animations[2]);
    EXPECT_EQ(database_.findChannelAnimation("morph", 18, byteOf(1)), animations[3]);
    EXPECT_FALSE(database_.findChannelAnimation("morph", 18, byteOf(0)));
    // An animation's own channel record leads back to that animation, so target, kind and
    // sub-target together are enough to find it again.
    EXPECT_EQ(database_.findAnimationForChannel(animations[3].ref(kAnimationChannel)), animations[3]);
    EXPECT_FALSE(database_.findAnimationForChannel(SResRecord()));
    // Parameter names ignore case, target ids do not.
    EXPECT_EQ(database_.findAnimationForParameter("mat", 97, "COLOR"), animations[2]);
    EXPECT_FALSE(database_.findAnimationForParameter("MAT", 97, "color"));
    SResRecord out;
    // The channel drives y alone, but its address is the start of the whole position field. The
    // component is left to the applier, which has the index as a template argument.
    EXPECT_EQ(database_.getChannelTargetAddress(animations[0].ref(kAnimationChannel), out), 1);
    EXPECT_EQ(out, database_.findNodeInScene("child").at(kNodePosition));
}

} // namespace
