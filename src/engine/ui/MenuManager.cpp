/*
 * Forwards the menu stack operations to ActionScript methods of the root movie and keeps on this
 * side the loads awaiting a report, the last top bar values and the flag that stands in for the
 * loading screen. RootLoadSwf opens an entry in pendingLoads_, OnMenuMovieLoaded or RootUnLoadSwf
 * removes it, and Update expires it when its time runs out. Pushes, pops and load reports make
 * topBar_ forget its values, so the next refresh reaches the movie even with unchanged numbers.
 */
#include "engine/ui/MenuManager.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/LoadingNatives.h"
#include "plume/fx/FlashFX.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kMenuReceiverPriority = 200;
constexpr char kLoadingMovie[] = "Loading";
constexpr int32_t kNotOnStack = -1;

twf::EventManager* events() {
    twf::App* app = twf::App::getInstance();
    return app ? &app->getEventManager() : nullptr;
}

// Toward zero, saturating at the 32-bit range.
int32_t truncated(double number) {
    // The range is tested before the cast because converting an out-of-range double to int32_t is
    // undefined. 3e9 gives 2147483647 and -2.7 gives -2. NaN passes both tests, so callers have to
    // rule it out first.
    if (number >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (number <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(number);
}

} // namespace

MenuManager::MenuManager(NativeRegistration registerNatives) {
    if (twf::EventManager* manager = events()) manager->addEventReceiver(this, kMenuReceiverPriority, {});
    rootMovie_ = ConstantsTable::GetInstance().Get(ConstantId::RootMenuMovie).GetString();
    movie_.Load(rootMovie_);
    // Logged only when a movie object exists but did not load; with no object at all the
    // constructor goes on silently.
    if (movie_.Get() && !movie_.IsLoaded())
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: the root menu movie %s does not load: no menu opens\n", rootMovie_.c_str());
    floatingTexts_ = std::make_unique<FloatingTextContainer>(movie_.Get());
    // Registered ahead of the zero-length update below, so script run by that first advance
    // already finds the natives.
    if (registerNatives && movie_.Get()) registerNatives();
    movie_.Update(0);
}

MenuManager::~MenuManager() {
    // Keeps the event manager from calling a destroyed receiver. The app is looked up again
    // because it may no longer exist.
    if (twf::EventManager* manager = events()) manager->removeEventReceiver(this);
}

bool MenuManager::RootLoadSwf(const std::string& name) {
    const bool loadingScreen = name == kLoadingMovie;
    if (!movie_.IsLoaded()) {
        // With no movie to show, the request only raises a flag, which the next Update turns into
        // NativeSkipNextLoadingStep.
        if (loadingScreen) loadingScreenWaiting_ = true;
        return false;
    }
    // Entered before the call into the movie, so a report made while the call runs is recognised.
    // The empty value means no deadline yet.
    if (!loadingScreen) pendingLoads_[name] = std::nullopt;
    topBar_.Forget();
    const plume::ASValue argument(name.c_str());
    const bool shown = movie_.Call("", "RootLoadSwf", &argument, 1).toBool();
    if (loadingScreen && !shown) {
        twf::logf(
            twf::kStandardError, twf::LogSeverity::Error,
            "Error: the root menu movie %s cannot show the loading screen: loading goes on without it\n",
            rootMovie_.c_str());
        loadingScreenWaiting_ = true;
    }
    // Looked up only now because script run by the call may already have reported or unloaded the
    // movie and so erased the entry. A surviving entry of a shown movie gets its 1000 ms; a
    // refused one stays pending without a deadline.
    const auto pending = pendingLoads_.find(name);
    if (shown && pending != pendingLoads_.end()) pending->second = kReportMs;
    return shown;
}

bool MenuManager::OnMenuMovieLoaded(const std::string& name) {
    // The erase is also the test: a second report of the same load finds no entry and is turned
    // away.
    if (pendingLoads_.erase(name) == 0) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Warning,
                  "The menu movie %s reports a load nobody asked for: nothing is done\n", name.c_str());
        return false;
    }
    topBar_.Forget();
    return true;
}

void MenuManager::RootUnLoadSwf(const std::string& name) {
    pendingLoads_.erase(name);
    // An unload that comes before the next Update cancels the skip that was waiting.
    if (name == kLoadingMovie) loadingScreenWaiting_ = false;
    const plume::ASValue argument(name.c_str());
    movie_.Call("", "RootUnLoadSwf", &argument, 1);
}

void MenuManager::RootLoadRemainingSwfs() {
    movie_.Call("", "RootLoadRemainingSwfs");
}

void MenuManager::PushMenu(const std::string& path) {
    topBar_.Forget();
    if (plume::FlashFX* movie = movie_.Get()) movie->find(path.c_str()).setEnabled(true);
    const plume::ASValue argument(path.c_str());
    movie_.Call("", "PushMenu", &argument, 1);
}

void MenuManager::PopMenu(const std::string& path) {
    topBar_.Forget();
    if (plume::FlashFX* movie = movie_.Get()) movie->find(path.c_str()).setEnabled(false);
    const plume::ASValue argument(path.c_str());
    movie_.Call("", "PopMenu", &argument, 1);
}

void MenuManager::PopTopMenu() {
    topBar_.Forget();
    movie_.Call("", "PopMenu");
}

int32_t MenuManager::GetNumMenusInStack() const {
    // An answer that is not a number counts as an empty stack, and NaN never reaches the cast.
    const double count = movie_.Call("", "getNumMenusInStack").toNumber();
    return std::isnan(count) ? 0 : truncated(count);
}

int32_t MenuManager::GetMenuIndexInStack(const std::string& path) const {
    const plume::ASValue argument(path.c_str());
    const plume::ASValue index = movie_.Call("", "getMenuIndexInStack", &argument, 1);
    // An undefined answer would read as the bottom of the stack.
    if (index.getType() != plume::ASValue::NUMBER || std::isnan(index.toNumber())) return kNotOnStack;
    return truncated(index.toNumber());
}

bool MenuManager::IsMenuVisible(const std::string& path) const {
    plume::FlashFX* movie = movie_.Get();
    return movie && movie->find(path.c_str()).isVisible();
}

void MenuManager::Resize(int32_t width, int32_t height) {
    const plume::ASValue args[] = {plume::ASValue(width), plume::ASValue(height)};
    movie_.Call("", "ResizeMenus", args, 2);
}

void MenuManager::RefreshTopBarOfMenu(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent,
                                      int32_t level) {
    if (!topBar_.Change(hard, friends, soft, xpPercent, level)) return;
    const TopBarArguments args(hard, friends, soft, xpPercent, level);
    movie_.Call("", "RefreshTopBarOfMenu", args.values, TopBarArguments::kCount);
}

// Without a loaded movie, the loading screen once shown lets loading go on past the wait for the player.
void MenuManager::Update(int32_t elapsedMs) {
    // The movie advances first, so a report made during this frame removes its entry before any
    // time is taken off.
    movie_.Update(elapsedMs);
    for (auto pending = pendingLoads_.begin(); pending != pendingLoads_.end();) {
        std::optional<int32_t>& msLeft = pending->second;
        // Time is taken off only where a deadline exists. With updates of 400 ms an entry goes
        // from 1000 to 600, 200 and then -200, and expires on the third.
        if (!msLeft || (*msLeft -= elapsedMs) > 0) {
            ++pending;
            continue;
        }
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: the menu movie %s does not load: its menu does not open\n", pending->first.c_str());
        pending = pendingLoads_.erase(pending);
        // Opening it took the HUD's touches until the menu showed.
        if (Hud* hud = GetGameHud()) hud->inputEnabled = true;
    }
    if (!loadingScreenWaiting_) return;
    // Cleared before the call, so each request skips once, and a flag raised again during the call
    // survives until the next update.
    loadingScreenWaiting_ = false;
    NativeSkipNextLoadingStep();
}

void MenuManager::SendCursorEvent(int32_t x, int32_t y, bool buttonDown) {
    cursor_ = {x, y, buttonDown};
    movie_.SetCursor(x, y, buttonDown);
}

bool MenuManager::onEvent(twf::CoreEvent& event) {
    if (IsUiLocalizationChange(event)) {
        topBar_.Forget(); // the numbers are written in the language's form
        return true;
    }
    int32_t width = 0, height = 0;
    // A resize is passed on to the movie but still answers false, unlike the language change
    // above.
    if (ReadUiResize(event, &width, &height)) Resize(width, height);
    return false;
}

int32_t MenuManager::OnInput(twf::CoreEvent* record) {
    return record && movie_.OnInput(*record) ? 1 : 0;
}
