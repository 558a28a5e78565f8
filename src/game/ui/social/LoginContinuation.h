#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class FriendManager;

// What a button that needs a social log-in does once the friend manager's log-in is done: the
// providers it needs, the log-in kind and the completion, which gets true when it may go on.
struct LoginContinuation {
    uint32_t providers = 0;
    int32_t loginKind = 0;
    std::shared_ptr<std::function<void(bool ok)>> completion;
};

// Nothing when proceed is false. Otherwise the completion runs with true, unless the player still
// lacks a log-in on the providers: then the friend manager logs in there and calls the completion
// itself (or has shown that there is no network).
void RunAfterProviderLogin(FriendManager& friends, const LoginContinuation& request, bool proceed);

// The continuation handed to the friend manager's log-in, and run at once when the player is already
// logged in for its kind.
void LogInThenContinue(FriendManager& friends, const std::shared_ptr<LoginContinuation>& request);
