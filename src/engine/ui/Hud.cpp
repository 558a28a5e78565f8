#include "engine/ui/Hud.h"

#include "core/constants/ConstantsTable.h"
#include "plume/fx/FlashFX.h"
#include "twf/app/App.h"

namespace {

constexpr int32_t kReceiverPriority = 200;
constexpr size_t kRecordedCallLimit = 256; // the latest calls are enough to see what the movie shows
constexpr int32_t kHomeIsland = 0;
constexpr char kCareContainer[] = "containerCare";
constexpr char kTopBar[] = "TopBar";
constexpr char kBottomBar[] = "BottomBar";

} // namespace

Hud::Hud(NativeRegistration registerNatives) {
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
    movie_.Load(ConstantsTable::GetInstance().Get(ConstantId::HudMovie).GetString());
    floatingTexts_ = std::make_unique<FloatingTextContainer>(movie_.Get());
    if (registerNatives && movie_.Get()) registerNatives();
    movie_.Update(0);
}

void Hud::RefreshStrings() {
    movie_.Call(kCareContainer, "refreshStrings");
}

void Hud::Resize(int32_t width, int32_t height) {
    const plume::ASValue args[] = {plume::ASValue(width), plume::ASValue(height)};
    movie_.Call(kCareContainer, "resizeHUD", args, 2);
}

void Hud::SetMode(int32_t gameplayState) {
    if (gameplayState != kHomeIsland) return;
    const plume::ASValue care("Care");
    movie_.Call(kTopBar, "setMode", &care, 1);
    movie_.Call(kBottomBar, "setMode", &care, 1);
}

void Hud::RefreshTopBar(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level) {
    const TopBarArguments args(hard, friends, soft, xpPercent, level);
    movie_.Call(kTopBar, "refreshTopBar", args.values, TopBarArguments::kCount);
}

void Hud::SendCursorEvent(int32_t x, int32_t y, bool buttonDown) {
    cursor_ = {x, y, buttonDown};
    movie_.SetCursor(x, y, buttonDown);
}

bool Hud::onEvent(twf::CoreEvent& event) {
    if (IsUiLocalizationChange(event)) return true;
    int32_t width = 0, height = 0;
    if (ReadUiResize(event, &width, &height)) Resize(width, height);
    return false;
}

int32_t Hud::OnInput(twf::CoreEvent* record) {
    if (!inputEnabled || !record) return 0;
    return movie_.OnInput(*record) ? 1 : 0;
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

void Hud::StopAtLabel(const std::string& path, const std::string& label) {
    ClipState& clip = clips_[path];
    clip.label = label;
    clip.playing = false;
    Record(path + " gotoAndStop " + label);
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
