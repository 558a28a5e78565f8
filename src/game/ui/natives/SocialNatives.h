#pragma once

namespace plume {
struct FunctionCall;
}

// The natives of the social bar and the social menus.
// The like button of a visit's social bar.
void NativeSendLike(const plume::FunctionCall& call);
// The close buttons of the neighbours, connection and friends menus.
void NativeQuitNeighboursMenu(const plume::FunctionCall& call);
void NativeQuitConnectionMenu(const plume::FunctionCall& call);
void NativeQuitFriendsMenu(const plume::FunctionCall& call);
