#pragma once

namespace plume {
struct FunctionCall;
}

// The HUD's story button and the monster panel's rename field.
void NativeOpenCampaignMap(const plume::FunctionCall& call);
void NativeStartMonsterRename(const plume::FunctionCall& call);
void NativeQuitMonsterRename(const plume::FunctionCall& call);
void NativeConfirmMonsterRename(const plume::FunctionCall& call);
