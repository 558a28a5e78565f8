/*
 * Renders the economy game's scene offscreen and lets a test read single pixels back. SetUp starts
 * the engine, then the screen, then a scene on that screen's driver, and gives the scene to the
 * game; TearDown undoes this in the opposite order. In between, a test hangs nodes with placed()
 * and reads colours through frame() and at(), or centre() for one pixel.
 */
#pragma once

#include "lumora/SceneTestNodes.h"

#include "support/game/EconomyFixture.h"

#include "engine/scene/GameSceneManager.h"
#include "support/ColourQuadScreen.h"

#include "lumora/core/EngineModules.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gametest {

// The game's scene drawn through the OpenGL ES 2.0 driver on a small headless Mesa screen, for tests
// that read what the island's modes show.
class ScenePixelsFixture : public EconomyFixture {
protected:
    using Pixel = testsupport::MesaScreen::Pixel;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    static constexpr int32_t kScreenSize = 64;
    static constexpr int32_t kScreenCentre = kScreenSize / 2;

    void SetUp() override {
        EconomyFixture::SetUp();
        lumora::initEngine();
        screen_ = std::make_unique<testsupport::ColourQuadScreen>(kScreenSize, kScreenSize);
        ASSERT_TRUE(screen_->ready());
        scene_ = new GameSceneManager(screen_->driver(), nullptr, new scenetest::RecordingCuller());
        game_->UseScene(scene_.get());
    }
    void TearDown() override {
        game_->UseScene(nullptr);
        // If the screen is not ready, the ASSERT leaves SetUp early and gtest still runs TearDown,
        // so scene_ may be null here.
        if (scene_) scene_->getRootSceneNode()->removeAll();
        scene_.reset();
        screen_.reset();
        lumora::shutdownEngine();
        EconomyFixture::TearDown();
    }

    // A root under the scene's root at the position, holding the node.
    NodePtr placed(const NodePtr& node, const lumora::core::vector3df& position) {
        NodePtr root = new lumora::scene::CEmptySceneNode(0);
        root->addChild(node);
        scene_->getRootSceneNode()->addChild(root);
        root->setPosition(position);
        // Parent before child, because the node's absolute transform builds on the root's.
        root->updateAbsoluteTransformation();
        node->updateAbsoluteTransformation();
        return root;
    }
    std::vector<Pixel> frame() { return screen_->draw(*scene_); }
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return screen_->screen().at(pixels, x, y);
    }
    // Draws a new frame on every call; to compare several pixels of one picture, keep one frame()
    // and use at().
    Pixel centre() { return at(frame(), kScreenCentre, kScreenCentre); }

    std::unique_ptr<testsupport::ColourQuadScreen> screen_;
    boost::intrusive_ptr<GameSceneManager> scene_;
};

} // namespace gametest
