#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Friend;
class GameServices;

// What the game asks of its screens, and of the friends' glue that lives with them. The screens
// (game/ui/GameUi) answer; the Game holds them and hands them out. Without a Game every question gets
// the answer of a game with no screen up.
class UiQueries {
public:
    virtual ~UiQueries() = default;

    // Whether one of the islands (home or a visit) shows its care view.
    virtual bool IsCareViewActive() const = 0;
    virtual bool IsLevelUpDialogPlayerShown() const = 0;
    // The goal the goal dialog shows, or empty.
    virtual std::string GetGoalDialogId() const = 0;
    // The account type sent with online requests (0 on Facebook, else 2).
    virtual int32_t SocialConnectionState() const = 0;
    virtual bool SendGiftToFriend(const std::shared_ptr<Friend>& recipient, bool showRefusal,
                                  int32_t trackingKind) = 0;
    // One help action on the visited friend's island; true when it counted.
    virtual bool RegisterVisitHelp() = 0;
    virtual int32_t GetVisitHelpCount() const = 0;
    virtual int32_t GetSecondsSinceHelpReward() const = 0;

    // The screens of the game, or without one the answers of no screen.
    static UiQueries& Of(GameServices* game);
    static UiQueries& NoScreens();
};
