#pragma once

#include "ContractHud.h"
#include "GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "support/RequirementRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// A Game with a HUD, a shop and a player profile, saving allowed: what the economy reaches through the
// Game. The log holds requirement events, account notifications and the pending saves in their order.
class EconomyFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game_->saveLock = 0;
        game_->hud = contractHud_.Make();
        game_->shop = new Shop();
        recorder_ = std::make_unique<testsupport::RequirementRecorder>(game_->getEventManager(), &log_);
    }
    void TearDown() override {
        recorder_.reset();
        GameFixture::TearDown();
    }

    static void setInt(ConstantId id, int32_t value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetInt(value);
    }
    static void setFloat(ConstantId id, float value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetFloat(value);
    }
    static void setString(ConstantId id, const std::string& value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }

    // A new profile in the Game, made with the constants as they are now.
    PlayerProfile& makeProfile() {
        delete game_->playerProfile;
        game_->playerProfile = new PlayerProfile();
        return *game_->playerProfile;
    }
    Hud& hud() { return *game_->GetHud(); }
    int32_t pendingSaves() const { return game_->GetPendingSaves(); }

    ContractHud contractHud_; // outlives the Game's HUD
    std::vector<std::string> log_;
    std::unique_ptr<testsupport::RequirementRecorder> recorder_;
};

} // namespace gametest
