/*
 * Stands in for real scene parts so that scene tests can look at what the engine did to them. A
 * test builds a TestScene, hangs nodes under its root and drives the manager or a node; the node,
 * culler and animator doubles append each recorded call to public vectors, which the test then
 * compares. Nothing here empties those vectors, so a test interested in one step clears them
 * before it.
 */
#pragma once

#include "lumora/scene/ICuller.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"

#include <string>
#include <vector>

namespace scenetest {

using namespace lumora;

// A node with a box of its own. A renderable one reports part 0 to the culler; every node keeps the
// parts it registered and the effective-visibility changes it was told of.
class TestNode : public scene::ISceneNode {
public:
    explicit TestNode(int32_t id = 0,
                      const lumora::core::aabbox3df& box = lumora::core::aabbox3df(-1, -1, -1, 1, 1, 1),
                      bool renderable = false)
        : ISceneNode(id, lumora::core::vector3df(0, 0, 0), lumora::core::quaternion(),
                     lumora::core::vector3df(1, 1, 1)),
          box(box), renderable(renderable) {}

    const lumora::core::aabbox3df& getBoundingBox() const override { return box; }
    void enumerateParts(scene::SCullingProcess& process) override {
        if (renderable) process(this, 0);
    }
    bool registerPart(uint32_t part) override {
        // Duplicates are kept: registering part 0 twice leaves two entries, so a test can catch
        // double registration.
        registered.push_back(part);
        return true;
    }
    uint32_t getType() const override { return type; }
    void onEffectiveVisibilityChanged(bool visible) override { visibilityChanges.push_back(visible); }
    boost::intrusive_ptr<scene::ISceneNode> clone() override {
        boost::intrusive_ptr<TestNode> copy(new TestNode(getID(), box, renderable));
        // The constructor has no argument for the type, so it is set by hand; the base class's
        // share is left to cloneMembers. The recorded vectors are not carried over here.
        copy->type = type;
        copy->cloneMembers(this);
        return copy;
    }

    // Places the node with its parent's transformation brought up to date.
    void moveTo(float x, float y, float z) {
        // The position has to be set first, or the absolute transformation would be worked out
        // from the old one.
        setPosition(lumora::core::vector3df(x, y, z));
        updateAbsoluteTransformation();
    }

    lumora::core::aabbox3df box;
    bool renderable;
    uint32_t type = scene::ESNT_UNKNOWN;
    std::vector<uint32_t> registered;
    std::vector<bool> visibilityChanges;
};

inline boost::intrusive_ptr<TestNode> makeNode(int32_t id = 0) {
    return boost::intrusive_ptr<TestNode>(new TestNode(id));
}

// Logs what it is told and ran; culls nothing.
class RecordingCuller : public scene::ICuller {
public:
    // With both cull calls empty, this culler never reaches a node's enumerateParts, so rendering
    // through it registers no parts.
    void cull(scene::CSceneManager* manager, const boost::intrusive_ptr<scene::ISceneNode>& start) override {}
    void cullList(scene::CSceneManager* manager, const NodeList& starts) override {}
    void onChildChanged(scene::ISceneNode* parent, scene::ISceneNode* child) override {
        log.push_back("child " + name(parent) + " " + name(child));
    }
    void onVisibilityChanged(scene::ISceneNode* node) override { log.push_back("visibility " + name(node)); }
    void onActiveCameraChanged(scene::CSceneManager* manager) override { log.push_back("camera"); }
    void onNodeEnteredScene(scene::CSceneManager* manager, scene::ISceneNode* node) override {
        log.push_back("entered " + name(node));
    }

    std::vector<std::string> log;

private:
    // Lets the callbacks take a null node, which is logged as "null".
    static std::string name(scene::ISceneNode* node) { return node ? node->getName() : "null"; }
};

// Counts the frames it animated and the times it was given.
class RecordingAnimator : public scene::ISceneNodeAnimator {
public:
    void animateNode(scene::ISceneNode* node, uint32_t timeMs) override { animated.push_back(node); }
    void updateTime(uint32_t time) override { times.push_back(time); }
    // The clone starts with empty records and both event flags false, whatever this animator
    // holds.
    boost::intrusive_ptr<scene::ISceneNodeAnimator> createClone() override { return new RecordingAnimator(); }
    bool isEventReceiverEnabled() const override { return receivesEvents; }
    bool onEvent(twf::CoreEvent& event) override {
        ++eventsSeen;
        return takesEvents;
    }
    void onAttach(scene::ISceneNode* node) override { attached.push_back(node); }
    void onDetach(scene::ISceneNode* node) override { detached.push_back(node); }

    // Raw pointers keep no node alive, so entries are for comparing addresses once a node may be
    // gone.
    std::vector<scene::ISceneNode*> animated;
    std::vector<uint32_t> times;
    std::vector<scene::ISceneNode*> attached;
    std::vector<scene::ISceneNode*> detached;
    bool receivesEvents = false;
    bool takesEvents = false;
    int eventsSeen = 0;
};

// A scene over a recording driver, with a culler of the caller's choice.
struct TestScene {
    explicit TestScene(const boost::intrusive_ptr<scene::ICuller>& culler = new RecordingCuller(),
                       uint16_t dynamicLights = 1, CDeviceStub* device = nullptr)
        : driver(new testsupport::RecordingVideoDriver({640, 480}, dynamicLights, device)),
          manager(new scene::CSceneManager(driver, nullptr, culler)) {
        // The manager gets the address of a member, so it must not be used after this struct is
        // gone. Members are destroyed in reverse order, which releases this struct's hold on the
        // manager before the registerer goes.
        manager->setRegisterer(&registerer);
    }

    scene::ISceneNode* root() const { return manager->getRootSceneNode(); }
    // The cast is unchecked: call this only when the scene was built with a RecordingCuller, as it
    // is by default.
    RecordingCuller& recordingCuller() const { return static_cast<RecordingCuller&>(*manager->getCuller()); }

    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver;
    testsupport::RecordingRegisterer registerer;
    boost::intrusive_ptr<scene::CSceneManager> manager;
};

} // namespace scenetest
