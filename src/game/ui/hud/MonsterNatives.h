#pragma once

namespace plume {
struct FunctionCall;
}

// The HUD's monster screens: the team list of a combat, the close-up's information panel with its
// rename field, and leaving the close-up. Without a monster in the close-up the panel's natives do
// nothing.

// Appends an entry for every own monster from its first adult form on to the array it is given and
// answers that array; anything but an array answers null.
void NativeGetMonsterList(const plume::FunctionCall& call);
// The combat's script hears the listed monster's id (empty without one).
void NativeMonsterListOnUp(const plume::FunctionCall& call);
// Shown on the home island, the close-up's monster counts for the goals on its element and species.
void NativeOnMonsterInfoVisible(const plume::FunctionCall& call);
void NativeStartMonsterRename(const plume::FunctionCall& call);
void NativeQuitMonsterRename(const plume::FunctionCall& call);
// The typed name, filtered, becomes the monster's; the renaming is tracked.
void NativeConfirmMonsterRename(const plume::FunctionCall& call);
void NativeCloseCareZoomMode(const plume::FunctionCall& call);
