#include "core/audio/SoundManager.h"

#include "zel/core/ZelEngine.h"

#include <algorithm>

bool SoundManager::Init() {
    zel::ZelEngineMusicAware::GetEngine()->Initialize();
    initialized_ = true;
    return true;
}

void SoundManager::Shutdown() {
    StopBankLoader();
    zel::ZelEngine::DestroyEngine();
    groups_.clear();
    initialized_ = false;
}

void SoundManager::PauseAll() {
    paused_ = true;
    if (initialized_) zel::ZelEngine::GetEngine()->Suspend();
}

void SoundManager::ResumeAll() {
    paused_ = false;
    if (initialized_) zel::ZelEngine::GetEngine()->Resume();
}

void SoundManager::Update(uint32_t elapsedMs) {
    for (auto& entry : groups_) {
        GroupFade& fade = entry.second;
        const float step = fade.ratePerMs * static_cast<float>(elapsedMs);
        if (fade.volume > fade.target)
            fade.volume = std::max(fade.target, fade.volume - step);
        else
            fade.volume = std::min(fade.target, fade.volume + step);
    }
}

void SoundManager::LoadBanks(const std::string& path) {
    bankPath_ = path;
}

void SoundManager::FadeOutGroup(int32_t group, float seconds) {
    GroupFade& fade = groups_[group];
    fade.target = 0.0f;
    fade.ratePerMs = seconds > 0.0f ? 1.0f / (seconds * 1000.0f) : 1.0f;
}

void SoundManager::CancelGroupFade(int32_t group) {
    auto found = groups_.find(group);
    if (found != groups_.end()) found->second.target = 1.0f;
}

float SoundManager::GetGroupVolume(int32_t group) const {
    auto found = groups_.find(group);
    return found == groups_.end() ? 1.0f : found->second.volume;
}
