#pragma once

#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/scene/GameSceneManager.h"
#include "game/economy/Lottery.h"
#include "game/economy/Shop.h"
#include "game/scriptedmodes/lottery/LotteryStateMachine.h"
#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/scene/ICuller.h"

#include <memory>
#include <string>

namespace gametest {

// Keeps a prop's timeline for the test to play.
class TimelineOnlyAnimator : public lumora::scene::ISceneNodeAnimator {
public:
    void animateNode(lumora::scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override { return nullptr; }
};

// A prop of the lottery in the world: a named node with an animator whose timeline knows the clips
// "arrive", "trip", "wait", "moored" and "ring", each lasting kClipMs.
struct LotteryProp {
    static constexpr int32_t kClipMs = 500;

    explicit LotteryProp(const char* name, lumora::scene::ISceneNode* parent) {
        node = namedNode(name, lumora::core::vector3df(), parent);
        timeline->setClipTable(&table);
        timeline->setLooping(false);
        timeline->setCurrentClip(0);
        boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> animator = new TimelineOnlyAnimator();
        animator->setTimelineController(timeline);
        node->addAnimator(animator);
    }
    std::string CurrentClip() const { return timeline->getClipName(timeline->getCurrentClip()); }
    // Past the current clip's end: its end is reported.
    void PlayToEnd() { timeline->update(float(kClipMs) * 2.0f); }

    const lumora::collada::SAnimationClip clips[5] = {{"arrive", 0, kClipMs},
                                                      {"trip", kClipMs, 2 * kClipMs},
                                                      {"wait", 2 * kClipMs, 3 * kClipMs},
                                                      {"moored", 3 * kClipMs, 4 * kClipMs},
                                                      {"ring", 4 * kClipMs, 5 * kClipMs}};
    const lumora::collada::SAnimationClipTable table{5, clips};
    boost::intrusive_ptr<lumora::collada::CTimelineController> timeline =
        new lumora::collada::CTimelineController();
    boost::intrusive_ptr<lumora::scene::ISceneNode> node;
};

// The combat fixture's Game over a game scene manager, with the lottery's boat and bell in its world,
// the lottery's clip names set, and the logging script as the lottery's script.
class LotteryFixture : public CombatFixture {
protected:
    static constexpr int32_t kSilverPrice = 5;
    static constexpr int32_t kGoldPrice = 15;

    void SetUp() override {
        CombatFixture::SetUp();
        driver_ = new RecordingDriver(calls_);
        scene_ = new GameSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
        game_->shop = new Shop();
        setText(ConstantId::BoatNodeName, "lottery_boat");
        setText(ConstantId::BellNodeName, "lottery_bell");
        setText(ConstantId::LotteryCameraScene, "");
        setText(ConstantId::BoatSetupClip, "arrive");
        setText(ConstantId::BoatTripClip1, "trip");
        setText(ConstantId::BoatTripClip2, "none2");
        setText(ConstantId::BoatTripClip3, "none3");
        setText(ConstantId::BoatReturnClip, "wait");
        setText(ConstantId::BoatTeardownClip, "moored");
        setText(ConstantId::BellClip, "ring");
        setText(ConstantId::LotteryScriptFile, "scripts/lottery.lua");
        setInt(ConstantId::SilverDrawPrice, kSilverPrice);
        setInt(ConstantId::GoldDrawPrice, kGoldPrice);
        files_.Put("scripts/lottery.lua", kLoggingScript);
        boat_ = std::make_unique<LotteryProp>("lottery_boat", scene_->getRootSceneNode());
        bell_ = std::make_unique<LotteryProp>("lottery_bell", scene_->getRootSceneNode());
    }
    void TearDown() override {
        game_->lottery.ReleaseBellWidget();
        boat_.reset();
        bell_.reset();
        scene_->getRootSceneNode()->removeAll();
        game_->UseScene(nullptr);
        CombatFixture::TearDown();
    }
    static void setText(ConstantId id, const char* value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }
    static void setInt(ConstantId id, int32_t value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetInt(value);
    }
    static int32_t entry(ConstantId id) { return int32_t(id); }

    CallLog calls_;
    boost::intrusive_ptr<RecordingDriver> driver_;
    boost::intrusive_ptr<GameSceneManager> scene_;
    std::unique_ptr<LotteryProp> boat_;
    std::unique_ptr<LotteryProp> bell_;
};

// The lottery fixture with a lottery machine of its own, visited with the fixture's script file.
class LotteryMachineFixture : public LotteryFixture {
protected:
    void SetUp() override {
        LotteryFixture::SetUp();
        machine_ = std::make_unique<LotteryStateMachine>(game_->lottery, game_->lottery);
    }
    void TearDown() override {
        machine_.reset();
        LotteryFixture::TearDown();
    }
    void visit() {
        machine_->Setup();
        machine_->Init("scripts/lottery.lua");
    }
    std::unique_ptr<LotteryStateMachine> machine_;
};

} // namespace gametest
