/*
 * Loads the HUD movie and puts a thin layer over it: bar updates, input, and clip access by path.
 * The constructor loads the movie, builds the floating texts on it, registers the natives and runs
 * a first update, in that order. Game events arrive through onEvent and touches through OnInput,
 * while the path methods all go through Find, which looks the clip up anew on each call. The top
 * bar's last values are remembered so that unchanged numbers cost no call into the movie.
 */
#include "engine/ui/Hud.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameStateKind.h"
#include "plume/fx/FlashFX.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <vector>

namespace {

constexpr int32_t kHudReceiverPriority = 200;
constexpr char kCareContainer[] = "containerCare";
constexpr char kTopBar[] = "TopBar";
constexpr char kBottomBar[] = "BottomBar";

} // namespace

Hud::Hud(NativeRegistration registerNatives) {
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kHudReceiverPriority, {});
    const std::string path = ConstantsTable::GetInstance().Get(ConstantId::HudMovie).GetString();
    movie_.Load(path);
    // Having no movie at all does not count as damaged; the flag is for one that loaded in part.
    damaged_ = movie_.Get() && !movie_.IsWhole();
    if (damaged_)
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: the HUD movie %s is damaged: the island shows no HUD\n", path.c_str());
    floatingTexts_ = std::make_unique<FloatingTextContainer>(movie_.Get());
    // The natives have to be in place before the update below, since the movie's first frame may
    // already call them.
    if (registerNatives && movie_.Get()) registerNatives();
    movie_.Update(0);
}

void Hud::RefreshStrings() {
    // Drops the remembered values, so the next RefreshTopBar calls the movie even if the numbers
    // are the same.
    topBar_.Forget();
    movie_.Call(kCareContainer, "refreshStrings");
}

void Hud::Resize(int32_t width, int32_t height) {
    const plume::ASValue args[] = {plume::ASValue(width), plume::ASValue(height)};
    movie_.Call(kCareContainer, "resizeHUD", args, 2);
}

void Hud::SetMode(int32_t gameplayState) {
    // For any other state both bars keep the mode they were last given.
    if (gameplayState != kHomeIslandState) return;
    const plume::ASValue care("Care");
    movie_.Call(kTopBar, "setMode", &care, 1);
    movie_.Call(kBottomBar, "setMode", &care, 1);
}

void Hud::RefreshTopBar(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level) {
    if (!topBar_.Change(hard, friends, soft, xpPercent, level)) return;
    const TopBarArguments args(hard, friends, soft, xpPercent, level);
    movie_.Call(kTopBar, "refreshTopBar", args.values, TopBarArguments::kCount);
}

void Hud::SendCursorEvent(int32_t x, int32_t y, bool buttonDown) {
    cursor_ = {x, y, buttonDown};
    movie_.SetCursor(x, y, buttonDown);
}

bool Hud::onEvent(twf::CoreEvent& event) {
    if (IsUiLocalizationChange(event)) {
        topBar_.Forget(); // the numbers are written in the language's form
        return true;
    }
    int32_t width = 0, height = 0;
    // A resize is handled but still returns false, so that other receivers can react to it as
    // well.
    if (ReadUiResize(event, &width, &height)) Resize(width, height);
    return false;
}

int32_t Hud::OnInput(twf::CoreEvent* record) {
    if (!inputEnabled || !record) return 0;
    // Returns 1 when the movie took the input and 0 when it did not, when input is switched off or
    // when there is no record.
    return movie_.OnInput(*record) ? 1 : 0;
}

Hud::~Hud() {
    // The event manager holds a plain pointer to this object, which must not stay registered once
    // the HUD is gone.
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
}

plume::CharacterHandle Hud::Find(const std::string& path) const {
    plume::FlashFX* movie = movie_.Get();
    plume::CharacterHandle found = movie ? movie->find(path.c_str()) : plume::CharacterHandle();
    // A damaged movie would log nearly every lookup, so its single error line from the constructor
    // has to do.
    if (!found.isValid() && !damaged_)
        twf::logf(twf::kStandardError, twf::LogSeverity::Warning, "HUD: no clip %s\n", path.c_str());
    return found;
}

void Hud::SetFieldText(const std::string& path, const std::string& text) {
    Find(path).setText(plume::String(text.c_str()));
}

std::string Hud::GetFieldText(const std::string& path) const {
    // The characters are copied into the returned string before the temporary they belong to is
    // destroyed.
    return Find(path).getText().c_str();
}

void Hud::SetClipVisible(const std::string& path, bool visible) {
    Find(path).setVisible(visible);
}

bool Hud::IsClipVisible(const std::string& path) const {
    return Find(path).isVisible();
}

void Hud::SetClipEnabled(const std::string& path, bool enabled) {
    Find(path).setEnabled(enabled);
}

bool Hud::IsClipEnabled(const std::string& path) const {
    return Find(path).isEnabled();
}

void Hud::GotoFrameAndStop(const std::string& path, int32_t frame) {
    Find(path).gotoFrameAndStop(frame);
}

void Hud::PlayFromFrame(const std::string& path, int32_t frame) {
    Find(path).gotoFrameAndPlay(frame);
}

void Hud::PlayLabel(const std::string& path, const std::string& label) {
    Find(path).gotoAndPlay(label.c_str());
}

void Hud::SetClipPosition(const std::string& path, int32_t x, int32_t y) {
    Find(path).setPosition(plume::Point(float(x), float(y)));
}

void Hud::StopAtLabel(const std::string& path, const std::string& label) {
    Find(path).gotoAndStop(label.c_str());
}

void Hud::CallMethod(const std::string& path, const std::string& method,
                     const std::vector<std::string>& arguments) {
    const plume::CharacterHandle clip = Find(path);
    // Each argument reaches the script as a string, so "5" arrives as text; CallMethodWith is the
    // way to pass real numbers and booleans.
    std::vector<plume::ASValue> values;
    values.reserve(arguments.size());
    for (const std::string& argument : arguments)
        values.emplace_back(argument.c_str());
    clip.invokeMethod(method.c_str(), values.data(), int(values.size()));
}

void Hud::CallMethodWith(const std::string& path, const std::string& method,
                         const std::vector<plume::ASValue>& arguments) {
    Find(path).invokeMethod(method.c_str(), arguments.data(), int(arguments.size()));
}

Hud::ClipState Hud::GetClip(const std::string& path) const {
    const plume::CharacterHandle clip = Find(path);
    // A missing clip reads as the defaults of ClipState: frame 0, no label, not playing, at (0,
    // 0).
    if (!clip.isValid()) return {};
    const plume::Point position = clip.getPosition();
    // The casts cut the fraction off toward zero, so a clip at 12.7 reads as 12 and one at -3.5 as
    // -3.
    return ClipState{clip.getCurrentFrame(), clip.getCurrentLabel().c_str(), clip.isPlaying(),
                     int32_t(position.x), int32_t(position.y)};
}
