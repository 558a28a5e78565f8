/*
 * Follows effects from their request to their removal, with small model files and enciphered
 * templates made by the fixture. A spawn looks up the template, loads its model and lists the
 * instance in the manager; updates then carry it along until its time, its clip, its particles or
 * its anchor brings it to an end. Most timing checks count updates, because an effect leaves the
 * list one update after its time has passed. Zoom runs beside this: it hides and pauses effects
 * without ending them.
 */
#include "core/audio/AudioEvent.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/LayeredParticleSystemSceneNode.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/FxManager.h"
#include "game/data/ParticleFxInstance.h"
#include "game/data/templates/FxTemplate.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/AudioEventRecorder.h"
#include "support/EmitterScene.h"
#include "support/EncipheredFiles.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace scene = lumora::scene;
namespace collada = lumora::collada;
using lumoratest::instanceOf;
using lumoratest::sceneNode;
using NodePtr = boost::intrusive_ptr<scene::ISceneNode>;

// A node "top" holding "Chimney"; with an animation of the top node over 0 to end ms when end > 0.
bdae::SDatabaseSource nodesScene(int32_t end) {
    bdae::SDatabaseSource source;
    source.visualScenes = {{"scene", "Scene", {sceneNode("top", {sceneNode("chimney")})}}};
    // The name is set on top of the id because the placement test looks the node up by name.
    source.visualScenes[0].nodes[0].children[0].name = "chimney";
    source.sceneInstances = {instanceOf(collada::instrecord::kVisualSceneInstance, "#scene")};
    // With end 0 the scene has no animation at all, and the loaded model gets no animator; the
    // tests on "still" depend on that.
    if (end > 0) {
        bdae::SAnimationSource animation;
        animation.id = "spin";
        animation.target = "top";
        source.animations = {animation};
        source.animationEnd = end;
    }
    return source;
}

class FxInstanceTest : public lumoratest::ModelFileTest {
protected:
    // Three models cover the kinds of effect: "still" has no animation, "clip" has one of 800 ms,
    // and "sparks" has a particle emitter. The loader is initialised before the manager receives
    // its address.
    FxInstanceTest() {
        loader_.Init(device_->getVideoDriver());
        manager_.Init(fxManager_, &loader_, nullptr);
        writeModel("data/fx/still/still.bdae", bdae::databaseImage(nodesScene(0)));
        writeModel("data/fx/clip/clip.bdae", bdae::databaseImage(nodesScene(800)));
        writeModel("data/fx/sparks/sparks.bdae",
                   bdae::databaseImage(testsupport::emitterScene(50, 100.0f, 2.0f)));
    }
    // Runs before the members are destroyed, so the effects are released while the sound recorder,
    // the template manager and the loader still exist.
    ~FxInstanceTest() override { manager_.Clear(); }

    // An FX template read from its enciphered info.xml, filed under the name; its model is the file of
    // the model folder beside it.
    std::shared_ptr<FxTemplate> addFx(const std::string& name, const std::string& model,
                                      const std::string& attributes, const std::string& sounds = "") {
        // The model gives both the folder and the file name, while the template is filed under its
        // own name. Two templates may thus share a model, but they then also write the same
        // info.xml, one after the other.
        const std::string path = "data/fx/" + model + "/info.xml";
        files_.Put(path, "<fx><description guid=\"" + name + "\" name=\"" + model + "\" type=\"fx\"/>" +
                             "<attributes " + attributes + "/>" + sounds + "</fx>");
        std::shared_ptr<FxTemplate> fx = FxTemplate::Create(model);
        fx->SetName(name);
        fx->Load(path);
        // The same path can be written again with other attributes, as the render pass test does
        // four times; the cache is cleared so that the next load reads the new text.
        ClearXmlDocumentCache();
        // A template of the same name is replaced, so a later spawn uses the latest one.
        fxManager_->templates[name] = fx;
        return fx;
    }

    // The attributes of an effect that stands on its own: no parent transforms, no waiting for the
    // clip, the plain render pass. Further attributes are appended behind them.
    static std::string timed(int32_t durationMs, const char* more = "") {
        return "duration=\"" + std::to_string(durationMs) +
               "\" usesParentTransforms=\"0\" completeAnimationBeforeRemoval=\"0\" renderPass=\"0\" " + more;
    }

    // The manager's updates until it lists no effect, at most the count; the number of updates.
    int updatesUntilEmpty(float dt, int most) {
        // Counts from 1, so the result is the number of the update that emptied the list. -1 says
        // that effects were still listed after the last permitted update.
        for (int update = 1; update <= most; ++update) {
            manager_.Update(dt);
            if (manager_.GetInstances().empty()) return update;
        }
        return -1;
    }

    gametest::ConstantsScope constants_{ConstantId::StaticBatching};
    gametest::InstalledEncipheredFiles files_;
    ColladaSceneLoader loader_;
    std::shared_ptr<FxManager> fxManager_ = std::make_shared<FxManager>("FxManager");
    FxInstanceManager manager_;
    testsupport::AudioEventRecorder sound_;
};

TEST_F(FxInstanceTest, UnknownTemplatesAndModelsThatDoNotLoadMakeNoInstance) {
    // The template is found here, but no model was written to the folder "missing". The name
    // "nothing" fails a step earlier, at the template.
    addFx("lost", "missing", timed(100));
    EXPECT_FALSE(manager_.SpawnAt("nothing", {1, 2, 3}));
    EXPECT_FALSE(manager_.SpawnAt("lost", {1, 2, 3}));
    EXPECT_FALSE(manager_.LoadModel("lost"));
    EXPECT_TRUE(manager_.GetInstances().empty());
    EXPECT_TRUE(fxManager_->instances.empty());
    // Two requests for three failed calls: loading a model by itself is not recorded as a spawn.
    EXPECT_EQ(2u, manager_.GetSpawnedEffects().size()) << "the requests are kept";
    // A manager without Init has no template manager to ask, and still answers with no instance.
    FxInstanceManager idle;
    EXPECT_FALSE(idle.SpawnAt("nothing", {}));
}

TEST_F(FxInstanceTest, RenderPassesChooseThePlainOrTheLayeredLoad) {
    struct Case {
        int32_t pass;
        int32_t layer; // -1: the plain load
    };
    // Pass 0 takes the plain load, 1 gives layer 10 and 2 gives layer 12. Pass 7 has no layer of
    // its own and is treated like 2.
    for (const Case& c : {Case{0, -1}, Case{1, 10}, Case{2, 12}, Case{7, 12}}) {
        addFx("sparks", "sparks", "duration=\"1\" renderPass=\"" + std::to_string(c.pass) + "\"");
        const NodePtr model = manager_.LoadModel("sparks");
        ASSERT_TRUE(model) << c.pass;
        const auto& systems = static_cast<collada::CRootSceneNode&>(*model).getParticleSystems();
        ASSERT_EQ(1u, systems.size());
        // The cast gives null for an ordinary particle node, which is how the plain load is
        // recognised.
        const auto* layered = dynamic_cast<const LayeredParticleSystemSceneNode*>(systems.front().get());
        if (c.layer < 0) {
            EXPECT_EQ(nullptr, layered) << c.pass;
        } else {
            ASSERT_NE(nullptr, layered) << c.pass;
            EXPECT_EQ(c.layer, layered->GetRenderLayer()) << c.pass;
        }
    }
}

TEST_F(FxInstanceTest, ADurationOf1500MsInHalfSecondFramesExpiresAtTheFifthUpdate) {
    addFx("puff", "still", timed(1500));
    const FxInstanceManager::InstancePtr puff = manager_.SpawnAt("puff", {4, 5, 6});
    ASSERT_TRUE(puff);
    EXPECT_NE(nullptr, dynamic_cast<TimedFxInstance*>(puff.get()));
    EXPECT_EQ(lumora::core::vector3df(4, 5, 6), puff->GetSceneNodeRef()->getAbsolutePosition());
    EXPECT_EQ(1u, fxManager_->instances.count(puff->GetName())) << "filed as live";
    // The elapsed time reaches 0.5, 1.0, 1.5 and 2.0 s. At 1.5 it equals the duration and is not
    // yet past it; at 2.0 it is, and the next update removes the effect. That update still adds
    // its half second, hence 2.5 below.
    EXPECT_EQ(5, updatesUntilEmpty(0.5f, 10));
    EXPECT_TRUE(fxManager_->instances.empty());
    EXPECT_EQ(2.5f, puff->GetElapsed());
}

TEST_F(FxInstanceTest, NoDurationAndNoAnchorLastsUntilCleared) {
    addFx("forever", "still", timed(0));
    ASSERT_TRUE(manager_.SpawnAt("forever", {}));
    // Twenty updates of 10 s make 200 s: a duration of 0 means no time limit, not an immediate
    // end.
    EXPECT_EQ(-1, updatesUntilEmpty(10.0f, 20));
    manager_.Clear();
    EXPECT_TRUE(manager_.GetInstances().empty());
    EXPECT_TRUE(manager_.GetSpawnedEffects().empty());
    // An effect that runs out is taken from this map too, as the duration test shows; Clear
    // empties the manager's own lists alone.
    EXPECT_EQ(1u, fxManager_->instances.size()) << "the live map is not touched";
}

TEST_F(FxInstanceTest, MinusOnePlaysTheClipOnceForItsLength) {
    addFx("clip", "clip", timed(FxTemplate::kAnimationLength));
    const FxInstanceManager::InstancePtr clip = manager_.SpawnAt("clip", {});
    ASSERT_TRUE(clip);
    // Guards the front() below, which needs at least one animator.
    ASSERT_FALSE(clip->GetSceneNodeRef()->getAnimators().empty());
    const auto& timeline = clip->GetSceneNodeRef()->getAnimators().front()->getTimelineController();
    ASSERT_TRUE(timeline);
    // The 800 ms are the end given to the scene when the fixture wrote the model, so the duration
    // was taken from the clip.
    EXPECT_EQ(800, clip->GetDurationMs());
    EXPECT_FALSE(timeline->isLooping());
    // 800 ms: not past it after 0.75 s, past it after 1 s.
    EXPECT_EQ(5, updatesUntilEmpty(0.25f, 20));
}

TEST_F(FxInstanceTest, MinusOneWithoutAnimatorNeverEndsByTime) {
    addFx("still", "still", timed(FxTemplate::kAnimationLength, "completeAnimationBeforeRemoval=\"1\""));
    const FxInstanceManager::InstancePtr still = manager_.SpawnAt("still", {});
    ASSERT_TRUE(still);
    // Without an animator there is no clip length to take, so the duration becomes 0, which sets
    // no limit.
    EXPECT_EQ(0, still->GetDurationMs());
    EXPECT_EQ(-1, updatesUntilEmpty(1.0f, 5));
}

TEST_F(FxInstanceTest, CompletingTheAnimationWaitsForTheClipsEnd) {
    addFx(
        "clip", "clip",
        "duration=\"100\" usesParentTransforms=\"0\" completeAnimationBeforeRemoval=\"1\" renderPass=\"0\"");
    const FxInstanceManager::InstancePtr clip = manager_.SpawnAt("clip", {});
    ASSERT_TRUE(clip);
    const auto& timeline = clip->GetSceneNodeRef()->getAnimators().front()->getTimelineController();
    // A fixed duration leaves the clip looping; the effect stops that itself once its time is up.
    EXPECT_TRUE(timeline->isLooping());
    // The clip's time is set by hand, since nothing in this test animates the node. The manager
    // adds the frame to this time to see whether the clip would end.
    timeline->setTime(500.0f);
    manager_.Update(0.2f); // not expired yet
    manager_.Update(0.2f); // expired: the clip stops looping; 500 + 200 ms stays inside 800
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(1u, manager_.GetInstances().size());
    // Still inside the clip, but 700 + 200 = 900 ms lies past its 800, so this frame is the last.
    timeline->setTime(700.0f);
    manager_.Update(0.2f); // 700 + 200 passes the end
    EXPECT_TRUE(manager_.GetInstances().empty());
}

TEST_F(FxInstanceTest, StartAndEndSoundsAtTheNode) {
    const std::shared_ptr<FxTemplate> fx = addFx("ding", "still", timed(100));
    // The manager holds this same template object, so sounds added after it was filed are known
    // when the effect is spawned.
    fx->AddSoundName(FxInstance::kStartSoundKey, "EVT_FX_START");
    fx->AddSoundName(FxInstance::kEndSoundKey, "EVT_FX_END");
    ASSERT_TRUE(manager_.SpawnAt("ding", {7, 0, -2}));
    ASSERT_EQ(1u, sound_.events.size());
    EXPECT_EQ("EVT_FX_START", sound_.events[0].GetName());
    // 0.05 s is within the 100 ms. The next update brings 0.15 s, past the duration, and the one
    // after that removes the effect and plays the end sound.
    manager_.Update(0.05f);
    EXPECT_EQ(1u, sound_.events.size());
    manager_.Update(0.1f);
    manager_.Update(0.1f);
    ASSERT_TRUE(manager_.GetInstances().empty());
    ASSERT_EQ(2u, sound_.events.size());
    EXPECT_EQ("EVT_FX_END", sound_.events[1].GetName());
    // The end sound carries the position of the spawn, although the effect is leaving at that
    // moment.
    EXPECT_EQ(7.0f, sound_.events[1].GetX());
    EXPECT_EQ(-2.0f, sound_.events[1].GetZ());
}

TEST_F(FxInstanceTest, AParticleEffectStaysUntilItsLastParticleDies) {
    addFx("sparks", "sparks", timed(100));
    const FxInstanceManager::InstancePtr sparks = manager_.SpawnAt("sparks", {});
    ASSERT_TRUE(sparks);
    // The manager chose this class by itself: the template says nothing of particles, but the
    // model contains an emitter.
    auto* particles = dynamic_cast<ParticleFxInstance*>(sparks.get());
    ASSERT_NE(nullptr, particles);
    ASSERT_EQ(1u, particles->GetParticleNodes().size());
    auto& node = static_cast<collada::IParticleSystemSceneNode&>(*particles->GetParticleNodes().front());
    collada::ps::CParticleSystem* system = node.getParticleSystem();
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(system->particles.empty()) << "restarted empty";
    // The test steps the particle system directly, so particles are born and age when it says so,
    // apart from the manager's clock.
    system->update(0.1f);
    ASSERT_FALSE(system->particles.empty());

    manager_.Update(0.2f);
    manager_.Update(0.2f); // expired: emission stops, the particles live on
    // A birth rate of 0 stops new particles without touching the living ones, which is why the
    // instance is still listed.
    EXPECT_EQ(0.0f, system->birthRate);
    EXPECT_EQ(1u, manager_.GetInstances().size());
    system->update(1.0f);
    ASSERT_FALSE(system->particles.empty());
    manager_.Update(0.2f);
    EXPECT_EQ(1u, manager_.GetInstances().size());
    // Together with the 1.0 s before, the particles are now 2.5 s older than when emission
    // stopped.
    system->update(1.5f); // past every particle's life, no new ones
    EXPECT_TRUE(system->particles.empty());
    manager_.Update(0.2f);
    EXPECT_TRUE(manager_.GetInstances().empty());
}

TEST_F(FxInstanceTest, ParticleEffectsPassFlagPauseAndVisibilityToTheirSystems) {
    // Duration 0 keeps the effect alive for the whole test; the level 0.5 makes it react to zoom.
    addFx("sparks", "sparks", timed(0, "visibilityLevel=\"0.5\""));
    const FxInstanceManager::InstancePtr sparks = manager_.SpawnAt("sparks", {});
    ASSERT_TRUE(sparks);
    auto& particles = static_cast<ParticleFxInstance&>(*sparks);
    ASSERT_EQ(1u, particles.GetParticleNodes().size());
    scene::ISceneNode& node = *particles.GetParticleNodes().front();
    collada::ps::CParticleSystem& system =
        *static_cast<collada::IParticleSystemSceneNode&>(node).getParticleSystem();
    // Both values are tried, so whichever one the system starts with, the flag has to change it
    // once.
    for (bool flag : {false, true}) {
        sparks->SetParticleFlag(flag);
        EXPECT_EQ(flag ? 1 : 0, system.alphaSort);
    }
    manager_.UpdateVisibility(0.2f);
    EXPECT_FALSE(node.isAnimating());
    EXPECT_FALSE(node.isEffectivelyVisible());
    EXPECT_FALSE(sparks->GetSceneNodeRef()->isAnimating());
    // A zoom equal to the level already shows the effect; it was 0.2, below the level, that hid
    // it.
    manager_.UpdateVisibility(0.5f);
    EXPECT_TRUE(node.isAnimating());
    EXPECT_TRUE(node.isEffectivelyVisible());
}

TEST_F(FxInstanceTest, ZoomHidesAndPausesOnlyEffectsWithALevel) {
    addFx("near", "clip", timed(0, "visibilityLevel=\"0.5\""));
    addFx("always", "still", timed(0));
    const FxInstanceManager::InstancePtr nearFx = manager_.SpawnAt("near", {});
    const FxInstanceManager::InstancePtr always = manager_.SpawnAt("always", {});
    ASSERT_TRUE(nearFx && always);
    scene::ISceneNode& nearNode = *nearFx->GetSceneNodeRef();
    scene::ISceneNode& alwaysNode = *always->GetSceneNodeRef();
    const auto& timeline = nearNode.getAnimators().front()->getTimelineController();
    // A speed that neither pausing (0) nor resuming (1) would set, so it reveals whether the
    // manager has touched the timeline.
    timeline->setSpeed(3.0f);

    // 0 is below the level 0.5, yet nothing is hidden: the call is measured against the zoom last
    // seen, which is 0 from the start.
    manager_.UpdateVisibility(0.0f); // the first zoom level is 0 already
    EXPECT_TRUE(nearNode.isEffectivelyVisible());
    EXPECT_TRUE(nearNode.isAnimating());
    EXPECT_EQ(3.0f, timeline->getSpeed());

    manager_.UpdateVisibility(0.4f);
    EXPECT_FALSE(nearNode.isEffectivelyVisible());
    EXPECT_FALSE(nearNode.isAnimating());
    EXPECT_EQ(0.0f, timeline->getSpeed());
    EXPECT_TRUE(alwaysNode.isEffectivelyVisible());
    EXPECT_TRUE(alwaysNode.isAnimating());

    // Made visible behind the manager's back. Had the repeated zoom been applied again, the node
    // would be hidden once more; the line after the check restores the state the manager left.
    nearNode.setVisible(true);
    manager_.UpdateVisibility(0.4f); // the same zoom: nothing happens
    EXPECT_TRUE(nearNode.isEffectivelyVisible());
    nearNode.setVisible(false);

    manager_.UpdateVisibility(1.0f);
    EXPECT_TRUE(nearNode.isEffectivelyVisible());
    EXPECT_TRUE(nearNode.isAnimating());
    // Resuming sets the speed to 1; the 3 from before the pause is not remembered.
    EXPECT_EQ(1.0f, timeline->getSpeed());
    EXPECT_TRUE(alwaysNode.isEffectivelyVisible());
}

TEST_F(FxInstanceTest, AnAnchorRemovedFromTheSceneEndsItsEffect) {
    // No duration, so in this test the anchor alone can end the effect.
    addFx("glow", "still", timed(0, "usesParentTransforms=\"1\""));
    const NodePtr holder(new scene::CEmptySceneNode(0));
    const NodePtr anchor(new scene::CEmptySceneNode(0));
    holder->addChild(anchor);
    anchor->setPosition({1, 2, 3});
    // Brings the anchor's absolute position up to date before the spawn, which places the effect
    // at (1, 2, 3) by it.
    holder->refreshAbsolutePosition(true);
    const FxInstanceManager::InstancePtr glow = manager_.SpawnAtNode("glow", anchor);
    ASSERT_TRUE(glow);
    EXPECT_EQ(lumora::core::vector3df(1, 2, 3), glow->GetSceneNodeRef()->getAbsolutePosition());
    EXPECT_EQ(-1, updatesUntilEmpty(0.5f, 4)) << "no duration: it follows its anchor";
    anchor->setVisible(false);
    manager_.Update(0.5f);
    EXPECT_FALSE(glow->GetSceneNodeRef()->isEffectivelyVisible()) << "hidden with its anchor";
    // The local pointer keeps the anchor alive, so the effect ends because the node has left its
    // parent, not because it was destroyed. The first update afterwards removes it.
    anchor->remove();
    EXPECT_EQ(1, updatesUntilEmpty(0.5f, 4));
}

TEST_F(FxInstanceTest, PlacementsHangAnchorsUnderTheNamedNodesOrTheRoot) {
    addFx("smoke", "still", timed(0));
    writeModel("data/items/hut.bdae", bdae::databaseImage(nodesScene(0)));
    const NodePtr hut = LoadColladaScene(loader_, "data/items/hut.bdae");
    ASSERT_TRUE(hut);
    hut->setPosition({10, 0, 0});
    const NodePtr chimney = hut->getSceneNodeFromName("chimney");
    ASSERT_TRUE(chimney);
    // A manager of its own, so that its list holds nothing but the placements.
    FxInstanceManager effects;
    effects.Init(fxManager_, &loader_, nullptr);
    // Five placements for the five situations: two spellings that differ from the node's name in
    // case, an empty name, an unknown node and an unknown effect.
    AttachPlacementEffects(hut,
                           {{"smoke", "CHIMNEY", {0, 1, 0}},
                            {"smoke", "Chimney", {}},
                            {"smoke", "", {0, 0, 5}},
                            {"smoke", "no such node", {}},
                            {"no such fx", "chimney", {}}},
                           effects);
    const auto& spawned = effects.GetInstances();
    // One fewer than the placements: the unknown template yields no instance, though its anchor is
    // made.
    ASSERT_EQ(4u, spawned.size());
    ASSERT_EQ(3u, std::distance(chimney->getChildren().begin(), chimney->getChildren().end()))
        << "two anchors, and the anchor of the unknown template";
    const scene::ISceneNode& first = chimney->getChildren().front();
    // Instances and anchors both follow the order of the placements, so the indexes here match the
    // list above.
    EXPECT_EQ(spawned[0]->GetAnchor().get(), &first);
    EXPECT_EQ(spawned[1]->GetAnchor().get(), &*std::next(chimney->getChildren().begin()));
    // The hut stands at (10, 0, 0) and the chimney adds nothing to it, so the placement's offset
    // (0, 1, 0) gives (10, 1, 0).
    EXPECT_EQ(lumora::core::vector3df(10, 1, 0), spawned[0]->GetSceneNodeRef()->getAbsolutePosition());
    EXPECT_EQ(lumora::core::vector3df(10, 0, 0), spawned[1]->GetSceneNodeRef()->getAbsolutePosition())
        << "no x, y, z: on the node";
    // An empty node name hangs the anchor on the model's root, and the offset counts from there: 5
    // along Z.
    EXPECT_EQ(hut.get(), spawned[2]->GetAnchor()->getParent());
    EXPECT_EQ(lumora::core::vector3df(10, 0, 5), spawned[2]->GetSceneNodeRef()->getAbsolutePosition());
    EXPECT_EQ(hut.get(), spawned[3]->GetAnchor()->getParent()) << "an unknown node: the root";
}

} // namespace
