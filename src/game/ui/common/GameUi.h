#pragma once

#include "core/events/EventSubscriptions.h"
#include "game/uilink/UiQueries.h"

// The screens' side of game/uilink: carries out the game's UI commands and answers its questions while
// it lives. The Game holds one and hands it out as its UiQueries.
class GameUi final : public UiQueries {
public:
    GameUi();
    ~GameUi() override;
    GameUi(const GameUi&) = delete;
    GameUi& operator=(const GameUi&) = delete;

    bool IsCareViewActive() const override;
    bool IsLevelUpDialogPlayerShown() const override;
    std::string GetGoalDialogId() const override;
    int32_t SocialConnectionState() const override;
    bool SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal,
                          int32_t trackingKind) override;
    bool RegisterVisitHelp() override;
    int32_t GetVisitHelpCount() const override;
    int32_t GetSecondsSinceHelpReward() const override;

private:
    EventSubscriptions subscriptions_;
};
