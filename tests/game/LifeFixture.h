/*
 * Gives tests a Game with one monster, need templates loaded from generated XML, and recorders for
 * need-status events and audio. SetUp extends the economy fixture: it registers the needs, makes
 * the monster from its template and then attaches the recorders, and TearDown takes these down
 * before the economy fixture's own teardown. Tests hand the monster its clips, advance them by
 * milliseconds, and read the outcome from the logged states, the widget or the kinds of the
 * recorded events.
 */
#pragma once

#include "support/game/EconomyFixture.h"

#include "core/audio/GameAudio.h"
#include "core/audio/SoundManager.h"
#include "core/memory/GameNew.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/behaviors/NeedStatusEvent.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/AudioEventRecorder.h"
#include "support/EncipheredFiles.h"
#include "support/game/ClipLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

// An animation table that loads nothing: the tests give it its clips.
class ClipTable : public AnimationSet {
public:
    // Ignores the path, so the table holds just the lists that clipPlayer puts into it.
    void Load(const std::string&) override {}
};

// A player whose keys each play one clip of the given length in milliseconds.
inline std::shared_ptr<AnimationPlayer> clipPlayer(const std::vector<std::pair<int32_t, int32_t>>& clips) {
    // The table and the set are filled in step: addDatabase returns the clip's index in the set,
    // and the key's descriptor stores it, which ties a key to its clip. The pair {3, 500} gives
    // clip3.bdae with a clip named clip3 from 0 to 500.
    auto table = std::make_shared<ClipTable>();
    boost::intrusive_ptr<lumora::collada::CAnimationSet> set = new lumora::collada::CAnimationSet();
    for (const auto& [key, ms] : clips) {
        const std::string name = "clip" + std::to_string(key);
        table->GetList(key) = AttackDescriptor::MakeSingleList(name + ".bdae", "");
        table->GetList(key)[0]->index = set->addDatabase(lumora::collada::CColladaDatabase(
            lumoratest::loadImageInMemory(clipLibrary({{name, 0, ms}}), (name + ".bdae").c_str())));
    }
    // Built after the loop, once the set has its databases, and before the library and controller
    // are made from it.
    set->build();
    return std::make_shared<AnimationPlayer>(
        AnimationController::Create(std::make_shared<AnimationLibrary>(table, set)));
}

// The states of the need-status events sent while it lives.
class StatusLog : public twf::EventReceiver {
public:
    explicit StatusLog(twf::EventManager& events) : events_(events) {
        // Looked up before registering, so that onEvent compares with the real type number from
        // the first event on.
        type_ = uint16_t(game::modes::events::NeedStatusEvent::GetType(events));
        events_.addEventReceiver(this, 0, {});
    }
    // The manager was given a plain pointer to this log, so the log must unregister before it
    // dies. Copying is deleted because a copy's destructor would remove a receiver that was not
    // added.
    ~StatusLog() override { events_.removeEventReceiver(this); }
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;
    bool onEvent(twf::CoreEvent& event) override {
        // The cast below relies on this check of the type number.
        if (event.type == type_)
            states.push_back(static_cast<const game::modes::events::NeedStatusEvent&>(event).state);
        return false;
    }
    std::vector<int32_t> states;

private:
    twf::EventManager& events_;
    uint16_t type_ = 0;
};

// A Game with audio, the needs of the care actions, the egg, the hatching, the level-up and the
// quick-time offers, and a monster of template "drake01" on a node of its own.
class LifeFixture : public EconomyFixture {
protected:
    static constexpr char kNeedClass[] = "care";
    static constexpr char kIcon[] = "icon.png";

    void SetUp() override {
        EconomyFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        const std::pair<ConstantId, const char*> needs[] = {
            {ConstantId::EatNeedId, "eat"},
            {ConstantId::CleanNeedId, "clean"},
            {ConstantId::AdultFunNeedId, "dance"},
            {ConstantId::TrainingNeedId, "train"},
            {ConstantId::BabyFunNeedId, "bounce"},
            {ConstantId::QuickTimeNeedId, "quick"},
            {ConstantId::PersistentNeedId, "level"},
            {ConstantId::EggNeedId, "egg"},
            {ConstantId::EggOpeningNeedId, "opening"},
        };
        // The name serves both as the string constant's value and as the template's id, so the two
        // must stay equal: EatNeedId holds "eat", and the template is stored under "eat".
        for (const auto& [id, name] : needs) {
            setString(id, name);
            addNeed(name, 0.0f);
        }
        drake_->SetName("drake01");
        drake_->SetTrackingId(7);
        monster_ = new MonsterInstance(drake_);
        monster_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        // The recorders start last, so what the setup itself triggers stays out of the tests'
        // lists.
        status_ = std::make_unique<StatusLog>(game_->getEventManager());
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        audio_.reset();
        // The log's destructor calls the Game's event manager, so it has to run before the economy
        // fixture's teardown.
        status_.reset();
        monster_->RemoveAllBehaviours();
        monster_.reset();
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        EconomyFixture::TearDown();
    }

    // A need template of the id with the window (or duration) and one soft-currency reward of 5.
    void addNeed(const std::string& id, float duration) {
        // A path of its own each time: documents once read are cached.
        const std::string path = "needs/" + id + std::to_string(++needFiles_) + "/info.xml";
        // The counter runs across ids: the first two calls of SetUp write needs/eat1/info.xml and
        // needs/clean2/info.xml.
        files_.Put(path,
                   "<root><description guid=\"" + id + "\" name=\"" + id +
                       "\" type=\"need\"/><need><translate value=\"1\"/><itemSelectType value=\"any\"/>"
                       "<characterAnim guid=\"any\"/><needSelectClass value=\"" +
                       kNeedClass + "\"/><icon value=\"" + kIcon + "\"/><duration value=\"" +
                       std::to_string(duration) +
                       "\"/><rewards><reward type=\"softcurrency\" value=\"5\"/></rewards></need></root>");
        auto need = NeedTemplate::Create(id);
        // On failure this returns from addNeed alone: the caller goes on and the map is left
        // without the new template.
        ASSERT_TRUE(need->Load(path));
        need->SetName(id);
        // A second call with the same id replaces the template, which lets a test give a need
        // another duration.
        game_->GetManagers().GetNeedManager()->templates[id] = need;
    }
    void givePlayer(const std::vector<std::pair<int32_t, int32_t>>& clips) {
        monster_->SetAnimationPlayer(clipPlayer(clips));
    }
    // Advances the monster's clips by the milliseconds.
    void animate(float ms) {
        // Needs givePlayer first, as the controller belongs to the monster's player.
        const AnimationControllerPtr& controller = monster_->GetAnimationPlayer()->GetController();
        controller->onAnimate(ms, controller->getTargetSet());
    }
    FloatingMonsterWidget* widget() const {
        // Null when the monster has no widget or one of another type.
        return dynamic_cast<FloatingMonsterWidget*>(monster_->GetWidget().get());
    }
    SoundManager& sounds() { return game_->GetGameAudio()->GetSoundManager(); }
    std::vector<int32_t> requirementKinds() const {
        std::vector<int32_t> kinds;
        for (const auto& sent : recorder_->events)
            kinds.push_back(sent.kind);
        return kinds;
    }

    InstalledEncipheredFiles files_;
    int32_t needFiles_ = 0;
    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    MonsterInstancePtr monster_;
    std::unique_ptr<StatusLog> status_;
};

} // namespace gametest
