#include "game/ui/natives/SocialNatives.h"

#include "game/ui/LikesGiftsHelp.h"
#include "game/ui/SocialMenus.h"

void NativeSendLike(const plume::FunctionCall&) {
    SendLike();
}

void NativeQuitNeighboursMenu(const plume::FunctionCall&) {
    CloseNeighboursMenu();
}

void NativeQuitConnectionMenu(const plume::FunctionCall&) {
    CloseConnectionMenu();
}

void NativeQuitFriendsMenu(const plume::FunctionCall&) {
    CloseFriendsMenu();
}
