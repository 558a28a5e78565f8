// Seeds of the model-file and animation targets, written by the model writer: scenes of every kind of
// instance, a skinned strip, particles with a force, animation packages, animations of several samplers
// and streamed segments, and models that play them; and the damaged files that once broke scene
// building, skinning, particles, the animation library and segment streaming.
#include "SeedFolders.h"

#include "bdae/DatabaseWriter.h"
#include "bdae/SkinnedStrip.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ResFile.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/scene/MeshRecords.h"
#include "support/AnimationSegmentWriter.h"
#include "support/ByteEdits.h"
#include "support/EmitterScene.h"
#include "support/SharedChildLists.h"

#include <limits>
#include <stdexcept>

namespace fuzzseeds {
namespace {

using namespace lumora::collada;
using namespace lumora::collada::dbrecord;
using namespace lumora::collada::instrecord;

// The name the targets give their input: node instances naming it name the file itself.
constexpr const char* kInputName = "fuzz.bdae";
constexpr int32_t kAnimationEnd = 3000;
constexpr int kSamplers = 5;
constexpr int kFiveSamplerAnimations = 12;
constexpr uint32_t kMostParticles = 50;
constexpr float kParticleRate = 100.0f;
// Where the coloured triangle's colours start in each vertex, and where a damaged model says they do:
// a gigabyte into a buffer of 48 bytes.
constexpr uint32_t kColourOffset = 12;
constexpr uint32_t kFarColourOffset = 1u << 30;

bdae::SInstanceSource instanceOf(int32_t kind, const char* url) {
    bdae::SInstanceSource instance;
    instance.kind = kind;
    instance.url = url;
    return instance;
}

bdae::SNodeSource node(const char* id, std::vector<bdae::SInstanceSource> instances = {},
                       std::vector<bdae::SNodeSource> children = {}) {
    bdae::SNodeSource source;
    source.id = source.name = id;
    source.instances = std::move(instances);
    source.children = std::move(children);
    return source;
}

// Lists the scene and gives it the one effect and material the instances bind.
void finish(bdae::SDatabaseSource& source, std::vector<bdae::SNodeSource> nodes) {
    source.effects = {bdae::SEffectSource{"plain", {}}};
    source.materials = {{"plain_material", 0, "", "", {}}};
    source.visualScenes = {{"scene", "Scene", std::move(nodes)}};
    source.sceneInstances = {instanceOf(kVisualSceneInstance, "#scene")};
}

// A camera, a light and a quad, a node instanced from the same file, and the extra instances given.
bdae::SDatabaseSource instanceScene(std::vector<bdae::SInstanceSource> extra) {
    bdae::SDatabaseSource source;
    bdae::SCameraSource camera;
    camera.id = "cam";
    source.cameras = {camera};
    bdae::SLightSource lamp;
    lamp.id = "lamp";
    source.lights = {lamp};
    source.geometries = {bdae::SGeometrySource{"quad"}};
    bdae::SInstanceSource quad = instanceOf(EIK_GEOMETRY, "#quad");
    quad.materials = {0};
    std::vector<bdae::SInstanceSource> instances = {
        instanceOf(EIK_CAMERA, "#cam"), instanceOf(EIK_LIGHT, "#lamp"), quad, instanceOf(EIK_NODE, "#other")};
    instances.insert(instances.end(), extra.begin(), extra.end());
    finish(source, {node("top", instances, {node("child")}), node("other")});
    return source;
}

// The two-bone strip drawn through its skin controller.
bdae::SDatabaseSource skinnedScene(uint32_t normalOffset) {
    bdae::SDatabaseSource source = bdae::twoBoneStrip();
    source.geometries[0].mesh.sources[1].offset = normalOffset;
    bdae::SInstanceSource skin = instanceOf(EIK_CONTROLLER, "#skin");
    skin.materials = {0};
    std::vector<bdae::SNodeSource> nodes = source.visualScenes[0].nodes;
    nodes.push_back(node("skinned", {skin}));
    finish(source, nodes);
    return source;
}

// An emitter under one node, acted on by the gravity force under another.
bdae::SDatabaseSource particleScene(float life, float strength) {
    bdae::SDatabaseSource source;
    source.emitters = testsupport::emitterScene(kMostParticles, kParticleRate, life).emitters;
    bdae::SForceSource pull;
    pull.id = "pull";
    pull.data = {bdae::floatWord(strength), bdae::floatWord(0.5f), 1};
    source.forces = {pull};
    bdae::SInstanceSource particles = instanceOf(EIK_EMITTER, "#fx");
    particles.forces = {"holder"};
    particles.materials = {0};
    finish(source, {node("emitter_node", {particles}), node("holder", {instanceOf(EIK_FORCE, "#pull")})});
    return source;
}

// A triangle of float positions and byte colours, one 16-byte stream, whose colours are said to start
// this far into each vertex (12 where they are).
bdae::SDatabaseSource colouredTriangle(uint32_t colourOffset) {
    constexpr uint16_t kFloatType = 6, kByteType = 1;
    constexpr uint16_t kPositionComponents = 3, kColourComponents = 4;
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const char colour[kColourComponents] = {char(0xFF), 0, 0, char(0xFF)};
    bdae::SMeshSource mesh;
    mesh.vertexCount = 3;
    mesh.strides = {sizeof(positions[0]) + sizeof(colour)};
    mesh.sources = {{0, 0, kFloatType, kPositionComponents}, {0, colourOffset, kByteType, kColourComponents}};
    for (const auto& position : positions) {
        mesh.vertexData.append(reinterpret_cast<const char*>(position), sizeof(position));
        mesh.vertexData.append(colour, sizeof(colour));
    }
    bdae::SPrimitiveSource triangle;
    triangle.slots[lumora::collada::meshrecord::EAS_COLOR0] = 1;
    triangle.highest = 2;
    triangle.indices = {0, 1, 2};
    mesh.primitives = {triangle};
    mesh.box = {0, 0, 0, 1, 1, 0};
    bdae::SDatabaseSource source;
    source.geometries = {bdae::SGeometrySource{"triangle", 0, 0, mesh}};
    bdae::SInstanceSource instance = instanceOf(EIK_GEOMETRY, "#triangle");
    instance.materials = {0};
    finish(source, {node("coloured", {instance})});
    return source;
}

// The particle scene with an emitter that draws nothing (kind 2) asking for the most particles its
// record can hold.
bdae::SDatabaseSource greedyUndrawnParticleScene() {
    constexpr uint8_t kUndrawnKind = 2;
    bdae::SDatabaseSource source = particleScene(0.5f, 0.01f);
    bdae::SEmitterSource& fx = source.emitters.front();
    fx.kind = kUndrawnKind;
    fx.words.front().second = uint32_t(std::numeric_limits<int32_t>::max());
    return source;
}

// The first node of the image's scene, through a probe of the image.
struct SSceneProbe {
    explicit SSceneProbe(const std::string& image)
        : read(lumora::io::createMemoryReadFile(image.data(), static_cast<int32_t>(image.size()), kInputName,
                                                false)),
          file(new CResFile(kInputName, read.get())),
          scene(CColladaDatabase(file).getRoot().getVisualScenes()[0]),
          nodes(SResList::of(scene, kVisualSceneNodes, kNodeSize)) {}
    lumora::io::ReadFilePtr read;
    boost::intrusive_ptr<CResFile> file;
    SResRecord scene;
    SResList nodes;
};

// The image with the first node's child list made the scene's node list: the node is its own child.
std::string withLoopingChildren(const std::string& image) {
    const SSceneProbe probe(image);
    const uint32_t top =
        probe.file->referenceTo(probe.nodes[0], SResRecord::kImageBlock) - probe.file->getBase();
    const std::string looped = testsupport::withLE32(
        testsupport::withLE32(image, top + kNodeChildren, static_cast<uint32_t>(probe.nodes.size())),
        top + kNodeChildren + 4, probe.scene.u32(kVisualSceneNodes + 4));
    const SSceneProbe check(looped);
    if (SResList::of(check.nodes[0], kNodeChildren, kNodeSize)[0] != check.nodes[0])
        throw std::runtime_error("the child list does not loop");
    return looped;
}

// A streamed segment whose one position animation has a key at its start and its end.
bdae::SSegmentSource segment(int32_t start, int32_t end) {
    bdae::SSegmentSource source;
    source.start = start;
    source.end = end;
    source.block = testsupport::animationSegmentBlock(testsupport::positionKeyBuffers(start, end),
                                                      source.relocationCount);
    return source;
}

// One animation of one sampler, then animations of five, whose samplers cross the blocks a reader may
// keep them in.
bdae::SDatabaseSource fiveSamplerAnimations() {
    bdae::SDatabaseSource source;
    bdae::SAnimationSource single;
    single.target = "single";
    source.animations = {single};
    for (int a = 0; a < kFiveSamplerAnimations; ++a) {
        bdae::SAnimationSource five;
        five.target = "node" + std::to_string(a);
        five.samplerCount = kSamplers;
        for (int i = 1; i < kSamplers; ++i) {
            bdae::SSamplerSource more;
            more.outputBuffer = static_cast<uint32_t>(i + 1);
            more.target = five.target + "_" + std::to_string(i);
            five.moreSamplers.push_back(more);
        }
        source.animations.push_back(five);
    }
    source.animationEnd = kAnimationEnd;
    return source;
}

// A package of two clips of a library in the same file and a one-dimensional controller over them.
bdae::SDatabaseSource packageFile() {
    bdae::SDatabaseSource source;
    source.clips = {"walk", "run"};
    source.animationSets = {"package"};
    source.animationSetLibraries = {{kInputName}};
    bdae::SAnimationPackageSource package;
    package.name = "package";
    package.libraries = {{"lib", kInputName}};
    package.clips = {{"lib", "walk"}, {"lib", "run"}};
    bdae::SParametricControllerSource aim;
    aim.name = "aim";
    aim.vertices = {{0, {1, 0, 0}, 0.0f}, {1, {0, 1, 0}, 0.5f}};
    aim.segments = {{0, 1}};
    package.controllers = {aim};
    package.graphCount = 1;
    source.animationPackages = {package};
    return source;
}

} // namespace

void writeModelSeeds(const SeedFolders& folders) {
    const char* const model = "model_file";
    const std::string scene = bdae::databaseImage(instanceScene({}));
    folders.seed(model, "instances.bdae", scene);
    folders.seed(model, "skinned.bdae", bdae::databaseImage(skinnedScene(3 * sizeof(float))));
    folders.seed(model, "particles.bdae", bdae::databaseImage(particleScene(10.0f, 0.01f)));
    folders.seed(model, "coloured.bdae", bdae::databaseImage(colouredTriangle(kColourOffset)));
    folders.regression(model, "node-instances-itself",
                       bdae::databaseImage(instanceScene({instanceOf(EIK_NODE, "#top")})));
    bdae::SInstanceSource byOwnName = instanceOf(EIK_NODE, "#top");
    byOwnName.file = kInputName;
    folders.regression(model, "node-instances-its-own-file", bdae::databaseImage(instanceScene({byOwnName})));
    folders.regression(model, "child-list-loops", withLoopingChildren(scene));
    folders.regression(model, "skin-stream-past-its-buffer", bdae::databaseImage(skinnedScene(16)));
    const std::string farColours = bdae::databaseImage(colouredTriangle(kFarColourOffset));
    folders.regression(model, "colour-stream-past-its-buffer", farColours);
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    folders.regression(model, "nan-emitter-and-force",
                       bdae::databaseImage(particleScene(notANumber, notANumber)));
    const std::string greedy = bdae::databaseImage(greedyUndrawnParticleScene());
    folders.regression(model, "undrawn-emitter-asking-for-every-particle", greedy);
    constexpr int kSharedLevels = 20;
    folders.regression(model, "siblings-sharing-one-child-list",
                       testsupport::sharedChildListModel(kSharedLevels));

    const char* const played = "model_animation";
    folders.seed(played, "bending-strip.bdae", bdae::databaseImage(skinnedScene(3 * sizeof(float))));
    folders.seed(played, "particles.bdae", bdae::databaseImage(particleScene(0.5f, 0.01f)));
    bdae::SDatabaseSource streamed =
        testsupport::streamedPositionClip({segment(0, 1500), segment(1500, 3000)}, kAnimationEnd);
    finish(streamed, {node("node")});
    folders.seed(played, "streamed.bdae", bdae::databaseImage(streamed));
    bdae::SDatabaseSource backwards =
        testsupport::streamedPositionClip({segment(1500, 3000), segment(0, 1500)}, kAnimationEnd);
    finish(backwards, {node("node")});
    folders.regression(played, "segments-out-of-order.bdae", bdae::databaseImage(backwards));
    folders.regression(played, "nan-emitter-and-force.bdae",
                       bdae::databaseImage(particleScene(notANumber, notANumber)));
    folders.regression(played, "undrawn-emitter-asking-for-every-particle.bdae", greedy);
    folders.regression(played, "colour-stream-past-its-buffer.bdae", farColours);

    const char* const animation = "animation_package";
    folders.seed(animation, "package.bdae", bdae::databaseImage(packageFile()));
    folders.seed(animation, "segments.bdae",
                 bdae::databaseImage(testsupport::streamedPositionClip(
                     {segment(0, 1500), segment(1500, 3000)}, kAnimationEnd)));
    folders.seed(animation, "five-samplers.bdae", bdae::databaseImage(fiveSamplerAnimations()));
    folders.regression(animation, "segments-out-of-order",
                       bdae::databaseImage(testsupport::streamedPositionClip(
                           {segment(1500, 3000), segment(0, 1500)}, kAnimationEnd)));
    folders.regression(animation, "segment-ending-before-it-starts",
                       bdae::databaseImage(testsupport::streamedPositionClip(
                           {segment(0, 1500), segment(3000, 1500)}, kAnimationEnd)));
    folders.regression(animation, "segments-with-a-gap",
                       bdae::databaseImage(testsupport::streamedPositionClip(
                           {segment(0, 1000), segment(2000, 3000)}, kAnimationEnd)));
    folders.regression(animation, "five-sampler-animations", bdae::databaseImage(fiveSamplerAnimations()));
}

} // namespace fuzzseeds
