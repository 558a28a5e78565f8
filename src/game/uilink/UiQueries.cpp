/*
 * Picks who answers the game's questions about its screens: the running game's own object, or a
 * fixed set of answers when there is no game. Callers always get a reference and need no null
 * check.
 */
#include "game/uilink/UiQueries.h"

#include "core/services/GameServices.h"

namespace {

constexpr int32_t kCommunityAccountState = 2;

// No screen is up: nothing shows, no gift or help goes out.
class NoScreenAnswers final : public UiQueries {
public:
    bool IsCareViewActive() const override { return false; }
    bool IsLevelUpDialogPlayerShown() const override { return false; }
    std::string GetGoalDialogId() const override { return std::string(); }
    // Not 0, which would mean a Facebook account.
    int32_t SocialConnectionState() const override { return kCommunityAccountState; }
    bool SendGiftToFriend(const std::shared_ptr<Friend>&, bool, int32_t) override { return false; }
    bool RegisterVisitHelp() override { return false; }
    int32_t GetVisitHelpCount() const override { return 0; }
    int32_t GetSecondsSinceHelpReward() const override { return 0; }
};

} // namespace

UiQueries& UiQueries::Of(GameServices* game) {
    return game ? game->GetUiQueries() : NoScreens();
}

UiQueries& UiQueries::NoScreens() {
    // Built on the first call and shared by later ones, which is harmless as it holds no state.
    static NoScreenAnswers none;
    return none;
}
