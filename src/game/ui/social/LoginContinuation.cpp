/*
 * Carries an action through up to two log-ins, first the one for its login kind and then the one
 * on the providers it needs, and runs its completion last.
 */
#include "game/ui/social/LoginContinuation.h"

#include "game/social/FriendManager.h"

void RunAfterProviderLogin(FriendManager& friends, const LoginContinuation& request, bool proceed) {
    if (!proceed || !request.completion) return;
    // Captured by value below, this copy keeps the completion alive even if the request is gone
    // when the log-in answers.
    const std::shared_ptr<std::function<void(bool)>> completion = request.completion;
    if (!friends.IsLoggedIn(int32_t(request.providers), request.loginKind)) {
        auto done = [completion](bool ok) { (*completion)(ok); };
        if (friends.LogInProvider(int32_t(request.providers), request.loginKind, done) !=
            FriendManager::kNothingToDo)
            return;
    }
    (*completion)(true);
}

void LogInThenContinue(FriendManager& friends, const std::shared_ptr<LoginContinuation>& request) {
    FriendManager* manager = &friends;
    auto loggedIn = [manager, request](bool ok) { RunAfterProviderLogin(*manager, *request, ok); };
    if (friends.LogIn(request->loginKind, loggedIn)) RunAfterProviderLogin(friends, *request, true);
}
