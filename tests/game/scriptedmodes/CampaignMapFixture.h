/*
 * Builds a small campaign map in memory, so that the map's mode can be entered, driven by Lua
 * lines and left without real scenes or scripts. SetUp writes the constants, the script and the
 * missions first, then makes the mode and gives it makeScene as its source of scenes. A test calls
 * enter(), acts through run() and reads the events the script has written with log(). The clip
 * tables are members which the scenes' timelines point to, so a test can change the pin's clips
 * before a visit. A visit still open at the end is closed by TearDown.
 */
#pragma once

#include "game/GameSceneFixture.h"

#include "core/constants/ConstantsTable.h"
#include "game/data/FxInstanceManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/scriptedmodes/campaign/CampaignMapMode.h"
#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "support/RequirementRecorder.h"
#include "support/ScriptFiles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Holds a node's timeline and moves nothing.
class ClipHolder : public lumora::scene::ISceneNodeAnimator {
public:
    void animateNode(lumora::scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override { return nullptr; }
};

// An empty node with a box of two units around it, so that rays can hit it.
class BoxNode : public lumora::scene::CEmptySceneNode {
public:
    BoxNode() : CEmptySceneNode(0) {}
    const lumora::core::aabbox3df& getBoundingBox() const override { return box_; }

private:
    lumora::core::aabbox3df box_{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
};

// Answers every screen point with a vertical ray through the point it is given.
class DownwardRayCollider : public lumora::scene::CSceneCollider {
public:
    DownwardRayCollider(lumora::scene::CSceneManager* manager,
                        const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver)
        : CSceneCollider(manager, driver) {}
    lumora::core::line3df getScreenRay(const lumora::core::vector2di&,
                                       lumora::scene::CCameraSceneNode*) override {
        // The screen point and the camera are ignored: the ray falls from 50 to -50 at the x and z
        // of "at", so a test picks what is hit by moving that point over a node.
        return lumora::core::line3df(lumora::core::vector3df(at.X, 50.0f, at.Z),
                                     lumora::core::vector3df(at.X, -50.0f, at.Z));
    }
    // Starts far from the nodes, which lie within 10 by 100 units, so rays miss until a test sets
    // it.
    lumora::core::vector3df at{1000.0f, 0.0f, 1000.0f};
};

// The script of these tests: it writes each event it gets into "log" as "category|name;".
constexpr char kCampaignLoggingScript[] =
    "log = \"\"\n"
    "function init() end\n"
    "function update(dt) end\n"
    "function runPending() loadstring(pending)() end\n"
    "function event(c, n, v) log = log .. c .. \"|\" .. n .. \";\" end\n";

// A campaign of three missions, the first won, with encounters on the first mission's node and on a
// node of no mission, on a map of stand-in scenes: mission nodes named by
// their ids, clips named by node ids on the map and the paths, a pin with its clips and a marker
// scene with the three marker clips and a "bbox".
class CampaignMapFixture : public GameSceneFixture {
protected:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using Timeline = boost::intrusive_ptr<lumora::collada::CTimelineController>;
    static constexpr int32_t kPinClipMs = 800;

    // The base fixture comes first because it makes the game and the scene. Constants and script
    // must be in place before the map is entered.
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->UseGestures();
        setText(ConstantId::MapScene, "map");
        setText(ConstantId::MapPathsScene, "paths");
        setText(ConstantId::MapPinScene, "pin");
        setText(ConstantId::MapMarkerScene, "marker");
        setText(ConstantId::MapBackdropScene, "backdrop");
        setText(ConstantId::MapPathsOverlay, "overlay");
        setText(ConstantId::MapScriptFile, "campaign.lua");
        setText(ConstantId::PinPlacedClip, "jump");
        setText(ConstantId::PinLandClip, "land");
        setText(ConstantId::MapSelectionFx, "fx_selection");
        setText(ConstantId::CurrentMissionFx, "fx_current");
        // The stand-in map lies at the origin, whatever height the sample data gives.
        ConstantsTable::GetInstance().GetMutable(ConstantId::BattlefieldHeight)->SetFloat(0.0f);
        files_.Put("campaign.lua", kCampaignLoggingScript);
        collider_ = new DownwardRayCollider(scene_.get(), driver_);
        scene_->setSceneCollisionManager(collider_);
        // The first two nodes lie ten units apart along x, which gives the trips of the pin and
        // the path effect a known length.
        addMission("first", "MAP01_01_01", {0.0f, 0.0f, 0.0f});
        addMission("second", "MAP01_02_01", {10.0f, 0.0f, 0.0f});
        addMission("third", "MAP02_01_01", {10.0f, 0.0f, 100.0f});
        addEncounter("side", "MAP01_01_01");
        addEncounter("far", "MAP03_01_01");
        // Index 1 means that the first mission is won and the second is the current one.
        game_->campaign.SetUnlockedIndex(1);
        recorder_ = std::make_unique<testsupport::RequirementRecorder>(game_->getEventManager());
        mode_ = std::make_unique<CampaignMapMode>(*game_);
        // The mode asks for its scenes by the names set above and gets them from makeScene. The
        // function keeps a pointer to the fixture, so the mode must not outlive it.
        mode_->SetSceneSource([this](const std::string& path) { return makeScene(path); });
    }
    // The mode refers to the game and so goes before the base fixture takes that down. The
    // recorder goes after the mode and still hears what the mode sends while leaving.
    void TearDown() override {
        if (entered_) mode_->Exit();
        mode_.reset();
        recorder_.reset();
        GameSceneFixture::TearDown();
    }

    static void setText(ConstantId id, const char* value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }
    // Also notes where the node lies; makeScene builds the map's nodes from these positions, so
    // missions have to be added before enter().
    void addMission(const char* id, const char* nodeId, const lumora::core::vector3df& at) {
        boost::shared_ptr<MissionRecord> mission(new MissionRecord());
        mission->id = id;
        mission->nodeId = nodeId;
        game_->campaign.AddMission(mission);
        nodePositions_[nodeId] = at;
    }
    // Notes no position, so an encounter has a node on the map just when a mission uses the same
    // node id: "side" has one, "far" has none.
    void addEncounter(const char* id, const char* nodeId) {
        boost::shared_ptr<MissionRecord> encounter(new MissionRecord());
        encounter->id = id;
        encounter->nodeId = nodeId;
        encounter->isEncounter = true;
        game_->campaign.AddEncounter(encounter);
    }
    void enter() {
        mode_->Enter();
        entered_ = true;
    }
    void exit() {
        mode_->Exit();
        entered_ = false;
    }
    std::string log() { return mode_->GetMachine().GetScript().ReadGlobal("log").AsText(); }
    void clearLog() { run("log = \"\""); }
    // Runs a line of Lua in the map's script.
    void run(const std::string& line) {
        // The line is handed over in the global "pending", which runPending compiles and calls. It
        // runs as a chunk of its own, so it sees the script's globals and must leave any result in
        // a global.
        ScriptValue text;
        text.SetString(line.c_str());
        mode_->GetMachine().GetScript().WriteGlobal("pending", text);
        mode_->GetMachine().GetScript().Call("runPending");
    }
    // Counts matches that do not overlap, as the search goes on behind each one: "aa" is found
    // twice in "aaaa". The part must not be empty, or the search would never move on.
    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++found;
        return found;
    }
    static Timeline timelineOf(const NodePtr& node) {
        // Expects the clip holder to be the node's first animator, as addTimeline leaves it;
        // animators added later for a trip stand behind it. The cast is unchecked and relies on
        // the controller made there.
        return Timeline(static_cast<lumora::collada::CTimelineController*>(
            node->getAnimators().front()->getTimelineController().get()));
    }
    NodePtr missionNode(const char* nodeId) { return mode_->GetMapScene()->getSceneNodeFromName(nodeId); }

    // The root takes the path as its name, by which tests find it in the scene. An unknown path
    // gives null.
    NodePtr makeScene(const std::string& path) {
        NodePtr root = new lumora::scene::CEmptySceneNode(0);
        root->setName(path.c_str());
        if (path == "map") {
            for (const auto& node : nodePositions_)
                child(root, node.first.c_str(), node.second);
            addTimeline(root, &mapClips_);
        } else if (path == "paths") {
            addTimeline(root, &mapClips_);
        } else if (path == "pin") {
            addTimeline(root, &pinClips_);
            // Follows the latest pin scene, so it is null before the first one is built.
            pin_ = root;
        } else if (path == "marker") {
            // The marker needs a child with a real box, as an empty node alone would give rays
            // nothing to hit.
            NodePtr box = new BoxNode();
            box->setName("bbox");
            root->addChild(box);
            addTimeline(root, &markerClips_);
        } else if (path != "backdrop" && path != "overlay") {
            return nullptr;
        }
        return root;
    }
    static void child(const NodePtr& parent, const char* name, const lumora::core::vector3df& at) {
        NodePtr node = new lumora::scene::CEmptySceneNode(0);
        node->setName(name);
        node->setPosition(at);
        parent->addChild(node);
    }
    // The table is passed by address, so it has to outlive the timeline; that is why the tables
    // are members and not locals.
    static void addTimeline(const NodePtr& node, const lumora::collada::SAnimationClipTable* clips) {
        Timeline timeline = new lumora::collada::CTimelineController();
        timeline->setClipTable(clips);
        // A node takes animators and not timelines, so the timeline hangs on one that does nothing
        // else.
        boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> holder = new ClipHolder();
        holder->setTimelineController(timeline);
        node->addAnimator(holder);
    }

    // The clips lie end to end on one timeline, each 500 long.
    const lumora::collada::SAnimationClip mapClipList_[3] = {
        {"MAP01_01_01", 0, 500}, {"MAP01_02_01", 500, 1000}, {"MAP02_01_01", 1000, 1500}};
    const lumora::collada::SAnimationClipTable mapClips_{3, mapClipList_};
    // Not const, unlike the other lists, so that a test can change how long the pin's trip lasts.
    // The landing clip starts where the jump ends.
    lumora::collada::SAnimationClip pinClipList_[2] = {{"jump", 0, kPinClipMs},
                                                       {"land", kPinClipMs, kPinClipMs + 200}};
    lumora::collada::SAnimationClipTable pinClips_{2, pinClipList_};
    const lumora::collada::SAnimationClip markerClipList_[3] = {
        {"current", 0, 100}, {"unlocked", 100, 200}, {"locked", 200, 300}};
    const lumora::collada::SAnimationClipTable markerClips_{3, markerClipList_};

    testsupport::ScriptFiles files_;
    std::map<std::string, lumora::core::vector3df> nodePositions_;
    boost::intrusive_ptr<DownwardRayCollider> collider_;
    std::unique_ptr<testsupport::RequirementRecorder> recorder_;
    std::unique_ptr<CampaignMapMode> mode_;
    NodePtr pin_;
    // Tells TearDown whether a visit is still open, so that Exit is not called twice for one
    // visit.
    bool entered_ = false;
};

} // namespace gametest
