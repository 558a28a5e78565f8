/*
 * Keeps one process-wide flag that registering sets and nothing here clears.
 */
#include "game/ui/social/SocialLogin.h"

namespace {

bool registered = false;

} // namespace

void RegisterSocialLoginListener() {
    registered = true;
}

bool IsSocialLoginListenerRegistered() {
    return registered;
}
