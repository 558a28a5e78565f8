// One frame's update of 200 playing effects loaded from model files: 100 animated effects and 100
// particle effects, each following an anchor in a scene (half of them with the anchor's whole
// transformation), and of 50 monsters walking about, against the 16.7 ms of a frame.
#include "bdae/DatabaseWriter.h"
#include "core/memory/GameNew.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/CharacterInstance.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/FxManager.h"
#include "game/data/templates/FxTemplate.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EmitterScene.h"
#include "support/FsSandbox.h"
#include "support/RecordingVideoDriver.h"
#include "support/SandboxModelDevice.h"

#include "TiCPP/ticpp.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;

// Builds one scene of playing effects and walking characters, then times frame steps over it. The
// fixture writes two model files into a sandbox, registers two templates per model and spawns the
// effects from them by name, so files and templates have to be in place before the first spawn. In
// the timed loop the characters move first, the effect manager follows, and a visibility pass with
// a changing zoom closes the frame. The effects are counted before and after the loop, so a run
// that lost some reports an error instead of a flattering time.
constexpr int kEffectsOfEachKind = 100;
constexpr int kCharacters = 50;
constexpr float kWalkRadius = 2.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kFrameMs = 16.7;

bdae::SNodeSource node(const char* id) {
    bdae::SNodeSource source;
    source.id = id;
    return source;
}

// A node with an animation over one second.
std::string animatedFile() {
    bdae::SDatabaseSource source;
    source.visualScenes = {{"scene", "Scene", {node("top")}}};
    // The reference "#scene" and the animation's target "top" have to match the ids given to the
    // visual scene and its node; renaming one side alone breaks the link.
    source.sceneInstances = {bdae::SInstanceSource{collada::instrecord::kVisualSceneInstance, "#scene"}};
    bdae::SAnimationSource animation;
    animation.id = "spin";
    animation.target = "top";
    source.animations = {animation};
    source.animationEnd = 1000;
    return bdae::databaseImage(source);
}

// Goes through a parsed XML element because ReadInfo takes its attributes from one. Only
// usesParentTransforms varies between the templates; the visibility level of 0.5 is what the
// benchmark's zoom later crosses.
std::shared_ptr<FxTemplate> makeTemplate(const std::string& model, bool parentTransforms) {
    ticpp::Document document;
    document.Parse(std::string("<fx><attributes duration=\"0\" usesParentTransforms=\"") +
                   (parentTransforms ? "1" : "0") +
                   "\" completeAnimationBeforeRemoval=\"0\" renderPass=\"2\" visibilityLevel=\"0.5\"/></fx>");
    std::shared_ptr<FxTemplate> fx = FxTemplate::Create(model);
    fx->SetModelPath(model + ".bdae");
    // With false, ticpp returns null instead of throwing when the document has no child element,
    // so this test is what keeps ReadInfo from a null root.
    if (const ticpp::Element* root = document.FirstChildElement(false)) fx->ReadInfo(*root);
    return fx;
}

// Walks its owner's node round a circle: a behaviour's usual share of a frame.
class WalkBehaviour : public CharacterComponent {
public:
    void OnRestored() override {}
    void OnAttach() override {}
    void OnDetach() override {}
    void Save(SaveArchive&) const override {}
    void Load(SaveArchive&) override {}
    const char* GetName() const override { return "BenchWalkBehaviour"; }
    void Update(float seconds) override {
        // One radian per second: a 1/60 s frame turns the node by about 0.017 rad, or 0.033 units
        // along the circle of radius 2, and a full round takes about 377 frames. The angle is not
        // wrapped.
        angle_ += seconds;
        // The owner's node is used without a null check, so a character needs its scene node
        // before its first Update.
        const boost::intrusive_ptr<scene::ISceneNode>& node = GetOwner()->GetSceneNodeRef();
        node->setPosition(
            lumora::core::vector3df(kWalkRadius * std::cos(angle_), 0.0f, kWalkRadius * std::sin(angle_)));
    }

private:
    float angle_ = 0.0f;
};

// Member order matters: the device is built from the sandbox's file system, and the constructor
// body needs all members ready. Destruction runs in reverse, so the effect manager goes before the
// loader whose address it was given, and the sandbox goes last. Because of that stored address, a
// fixture should stay where it was built.
struct SFixture {
    SFixture() {
        sandbox.write("bundle/animated.bdae", animatedFile());
        sandbox.write("bundle/particles.bdae",
                      bdae::databaseImage(testsupport::emitterScene(50, 100.0f, 2.0f)));
        loader.Init(device->getVideoDriver());
        const char* models[] = {"animated", "particles"};
        // Yields four names: animated_moved, animated_whole, particles_moved and particles_whole.
        // The spawn loop below composes the same names, so the suffixes have to change in both
        // places.
        for (const char* model : models)
            for (bool parentTransforms : {false, true})
                fxManager->templates[std::string(model) + (parentTransforms ? "_whole" : "_moved")] =
                    makeTemplate(model, parentTransforms);
        manager.Init(fxManager, &loader, nullptr);
        for (int i = 0; i < kEffectsOfEachKind; ++i)
            for (const char* model : models) {
                const boost::intrusive_ptr<scene::ISceneNode> anchor(new scene::CEmptySceneNode(0));
                root->addChild(anchor);
                // Lays the anchors on a 10 by 10 grid. For i = 37 both models get an anchor at (7,
                // 0, 3), and as 37 is odd both effects use the "_whole" template.
                anchor->setPosition(lumora::core::vector3df(float(i % 10), 0.0f, float(i / 10)));
                // Brings the new anchor's absolute position up to date before an effect is spawned
                // on it; setPosition alone changes the relative one.
                root->refreshAbsolutePosition(true);
                manager.SpawnAtNode(std::string(model) + (i % 2 ? "_whole" : "_moved"), anchor);
            }
        for (int i = 0; i < kCharacters; ++i) {
            CharacterInstancePtr c(GAME_NEW CharacterInstance(CharacterInstance::kMonsterKind));
            const boost::intrusive_ptr<scene::ISceneNode> body(new scene::CEmptySceneNode(0));
            root->addChild(body);
            // Set before the behaviour is added, since WalkBehaviour moves this node through its
            // owner.
            c->SetSceneNode(body);
            c->AddBehaviour(CharacterComponentPtr(GAME_NEW WalkBehaviour));
            characters.push_back(c);
        }
    }
    // Bodies and anchors are separate children of the root, so the walking does not carry the
    // effects along. The step itself does not refresh the root's absolute positions.
    void Update(float seconds) {
        for (const CharacterInstancePtr& character : characters)
            character->Update(seconds);
        manager.Update(seconds);
    }
    testsupport::FsSandbox sandbox;
    // The callback supplies the driver, so the device runs on a recording one instead of a real
    // display.
    boost::intrusive_ptr<testsupport::SandboxModelDevice> device{
        new testsupport::SandboxModelDevice(sandbox.fs(), [](CDeviceStub* device) {
            return new testsupport::RecordingVideoDriver({320, 480}, 1, device);
        })};
    ColladaSceneLoader loader;
    std::shared_ptr<FxManager> fxManager = std::make_shared<FxManager>("FxManager");
    FxInstanceManager manager;
    boost::intrusive_ptr<scene::ISceneNode> root{new scene::CEmptySceneNode(0)};
    std::vector<CharacterInstancePtr> characters;
};

void BM_Update200EffectsAnd50Characters(benchmark::State& state) {
    SFixture fixture;
    // SkipWithError only marks the run as failed and does not leave the function, hence the return
    // before the timed loop.
    if (fixture.manager.GetInstances().size() != 2 * kEffectsOfEachKind) {
        state.SkipWithError("the effects were not made");
        return;
    }
    // Climbs by 0.01 a frame and falls back to 0 once it reaches 1, a cycle of about 100 frames.
    // It passes the templates' level of 0.5 twice per cycle: on the way up and at the reset.
    float zoom = 0.0f;
    for (auto _ : state) {
        fixture.Update(kFrameSeconds);
        // The care mode's zoom every frame, crossing the effects' level now and then.
        zoom = zoom >= 1.0f ? 0.0f : zoom + 0.01f;
        fixture.manager.UpdateVisibility(zoom);
    }
    // Checked again because effects that ended during the loop would have made the later frames
    // cheaper.
    if (fixture.manager.GetInstances().size() != 2 * kEffectsOfEachKind) state.SkipWithError("effects ended");
    state.counters["effects"] = double(fixture.manager.GetInstances().size());
    state.counters["characters"] = double(fixture.characters.size());
    state.counters["frame_ms"] = kFrameMs;
}
// Times are printed in microseconds while frame_ms is in milliseconds, so the budget to compare
// with is 16,700.
BENCHMARK(BM_Update200EffectsAnd50Characters)->Unit(benchmark::kMicrosecond);

} // namespace
