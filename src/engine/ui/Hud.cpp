#include "engine/ui/Hud.h"

#include "twf/app/App.h"

namespace {

constexpr int32_t kReceiverPriority = 200;
constexpr size_t kRecordedCallLimit = 256; // the latest calls are enough to see what the movie shows

} // namespace

Hud::Hud() {
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
}

Hud::~Hud() {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
}

std::string Hud::GetFieldText(const std::string& path) const {
    auto it = fieldTexts_.find(path);
    return it == fieldTexts_.end() ? std::string() : it->second;
}

void Hud::SetClipVisible(const std::string& path, bool visible) {
    if (visible)
        hiddenClips_.erase(path);
    else
        hiddenClips_.insert(path);
}

void Hud::SetClipEnabled(const std::string& path, bool enabled) {
    if (enabled)
        disabledClips_.erase(path);
    else
        disabledClips_.insert(path);
    Record(path + (enabled ? " enabled" : " disabled"));
}

void Hud::GotoFrameAndStop(const std::string& path, int32_t frame) {
    clips_[path] = ClipState{frame, {}, false};
    Record(path + " gotoAndStop " + std::to_string(frame));
}

void Hud::PlayFromFrame(const std::string& path, int32_t frame) {
    clips_[path] = ClipState{frame, {}, true};
    Record(path + " gotoAndPlay " + std::to_string(frame));
}

void Hud::PlayLabel(const std::string& path, const std::string& label) {
    ClipState& clip = clips_[path];
    clip.label = label;
    clip.playing = true;
    Record(path + " gotoAndPlay " + label);
}

void Hud::CallMethod(const std::string& path, const std::string& method,
                     const std::vector<std::string>& arguments) {
    std::string line = path + " " + method + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
        line += (i ? ", " : "") + arguments[i];
    Record(line + ")");
}

Hud::ClipState Hud::GetClip(const std::string& path) const {
    auto it = clips_.find(path);
    return it == clips_.end() ? ClipState{} : it->second;
}

void Hud::Record(std::string call) {
    if (calls_.size() == kRecordedCallLimit) calls_.erase(calls_.begin());
    calls_.push_back(std::move(call));
}
