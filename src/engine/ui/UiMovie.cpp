/*
 * Wraps one Flash movie and translates between the device's screen and the movie. Load() creates
 * the movie, Update() and Render() advance and draw it, and OnInput() turns touches into landscape
 * pixels and feeds them to cursor 0, whose focus then decides whether the touch was taken. A null
 * movie_ means that nothing was loaded, so the methods here check it first, directly or through
 * IsLoaded(). The free functions supply screen and stage sizes, recognise two framework events and
 * find a clip's rectangle on the screen.
 */
#include "engine/ui/UiMovie.h"

#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "lumora/device/TwfDevice.h"
#include "plume/display/Character.h"
#include "plume/display/SpriteInstance.h"
#include "plume/fx/FlashFX.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Init.h"
#include "plume/player/Root.h"
#include "plume/script/ClassIds.h"
#include "twf/app/App.h"
#include "twf/input/InputEvents.h"

#include <algorithm>

namespace {

constexpr float kStageAspect = 1.3333334f; // 4:3 in single precision
// Far off to the left and above the picture, so that the cursor rests on no character.
constexpr float kCursorAway = -3000.0f;
constexpr int kExactFit = 0;
constexpr int kNoBorder = 1;
constexpr int kNoScale = 3;

// A value as the bars show it: grouped, without decimals or currency sign.
plume::ASValue formatted(int32_t value) {
    GameServices* game = GameServices::Get();
    LocalizationService* localization = game ? game->GetLocalizationService() : nullptr;
    // Without the localization service the bar still gets its digits, only ungrouped.
    return localization ? plume::ASValue(localization->FormatNumber(value, true))
                        : plume::ASValue(std::to_string(value).c_str());
}

} // namespace

TopBarArguments::TopBarArguments(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent,
                                 int32_t level)
    : values{formatted(hard), formatted(friends), formatted(soft), plume::ASValue(xpPercent),
             formatted(level)} {}

bool TopBarValues::Change(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level) {
    const int32_t values[TopBarArguments::kCount] = {hard, friends, soft, xpPercent, level};
    // known_ is needed beside the comparison: last_ starts as zeros, so a first refresh with five
    // zeros would otherwise be taken for a repeat and dropped.
    if (known_ && std::equal(std::begin(values), std::end(values), std::begin(last_))) return false;
    std::copy(std::begin(values), std::end(values), std::begin(last_));
    known_ = true;
    return true;
}

bool IsUiLocalizationChange(const twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    return app && event.type == LocalizationChangedEvent::GetType(app->getEventManager());
}

bool ReadUiResize(const twf::CoreEvent& event, int32_t* width, int32_t* height) {
    if (event.type != lumora::CTwfDevice::getResizeEventType()) return false;
    // The cast holds only because the type was compared first; for other events width and height
    // stay untouched.
    const auto& resize = static_cast<const lumora::CDeviceResizeEvent&>(event);
    *width = resize.newWidth;
    *height = resize.newHeight;
    return true;
}

void GetUiScreenSize(int32_t* width, int32_t* height) {
    int32_t first = 0, second = 0;
    // Without the app both sizes stay 0, and so does the result.
    if (twf::App* app = twf::App::getInstance()) app->getScreenSize(&first, &second, 0);
    // The game is played in landscape, whichever way the window was made.
    *width = std::max(first, second);
    *height = std::min(first, second);
}

// In a portrait window 768 wide and 1024 high, the touch (100, 200) becomes (200, 668): y turns
// into x, and 768 - 100 into y.
void ToLandscape(int32_t x, int32_t y, float* landscapeX, float* landscapeY) {
    int32_t width = 0, height = 0;
    if (twf::App* app = twf::App::getInstance()) app->getWindowSize(&width, &height, 0);
    // A screen held in portrait shows the landscape picture turned: its top edge is the picture's left.
    // Held in landscape, the touches already come turned.
    const bool portrait = width < height;
    *landscapeX = float(portrait ? y : x);
    *landscapeY = float(portrait ? width - x : y);
}

int32_t GetUiStageHeight(int32_t width) {
    // The fraction is cut before the extra pixel is added: a width of 1334 gives 1000.5, then
    // 1000, then 1001.
    return int32_t(float(width) / kStageAspect) + 1;
}

UiMovie::UiMovie() = default;
UiMovie::~UiMovie() = default;

void UiMovie::Load(const std::string& path) {
    // Leaves movie_ as it was, which is null before a first load, so the other methods do nothing.
    if (!plume::getPlayerContext()) return;
    movie_ = std::make_unique<plume::FlashFX>();
    movie_->load(path.c_str());
    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    movie_->setViewport(0, 0, width, height, kExactFit);
    movie_->forceViewport(0, 0, width, height, kNoScale);
    // Texts draw over the rest of the movie, in one batch of glyphs.
    movie_->setDeferTextDisplay(true);
}

bool UiMovie::IsLoaded() const {
    return movie_ && movie_->getRoot();
}

bool UiMovie::IsWhole() const {
    const plume::MovieDefImpl* file = IsLoaded() ? movie_->getRoot()->getMovieDefinition() : nullptr;
    // Compares the frames read so far with the count the file declares; a movie without a root or
    // definition is not whole either.
    return file && file->getLoadingFrame() >= file->getFrameCount();
}

void UiMovie::Update(int32_t milliseconds) {
    if (movie_) movie_->update(milliseconds);
}

void UiMovie::Render() {
    if (!movie_) return;
    int32_t width = 0, height = 0;
    // The size is asked anew at each drawing, so a resized window takes effect without loading the
    // movie again.
    GetUiScreenSize(&width, &height);
    movie_->setViewport(0, 0, width, height, kExactFit);
    // The height comes from the width alone, not from the screen: a 1334 by 750 screen gets a
    // stage 1001 high.
    movie_->forceViewport(0, 0, width, GetUiStageHeight(width), kNoBorder);
    movie_->display(0);
}

bool UiMovie::OnInput(const twf::CoreEvent& record) {
    if (!movie_) return false;
    switch (record.type) {
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED: {
        const auto& touch = static_cast<const twf::TouchEvent&>(record);
        const bool ended = record.type == twf::IET_TOUCHPAD_ENDED;
        float x = 0, y = 0;
        ToLandscape(touch.x, touch.y, &x, &y);
        // The cursor must move before its focus is read below, or the answer would belong to the
        // previous touch. An ended touch arrives as a release at its last position.
        movie_->onReceiveCursorState({x, y, !ended}, 0);
        if (!movie_->getCursorState(0)->focus) return false;
        // Gestures are reset only by a release that landed on the movie; one beside it has already
        // returned false and leaves them alone.
        if (ended) {
            GameServices* game = GameServices::Get();
            if (GestureManager* gestures = game ? game->GetGestureManager() : nullptr)
                gestures->ResetGestureState();
        }
        return true;
    }
    case twf::IET_TOUCHPAD_PINCH:
    case twf::IET_TOUCHPAD_CANCELLED:
        // A pinch or a cancelled touch ends without a release on the movie, so the cursor is taken
        // off whatever it was over. The record is still reported as not taken.
        MoveCursorAway();
        return false;
    default:
        return false;
    }
}

void UiMovie::SetCursor(int32_t x, int32_t y, bool pressed) {
    if (movie_) movie_->onReceiveCursorState({float(x), float(y), pressed}, 0);
}

void UiMovie::MoveCursorAway() {
    if (movie_) movie_->onReceiveCursorState({kCursorAway, kCursorAway, false}, 0);
}

plume::ASValue UiMovie::Call(const char* path, const char* method, const plume::ASValue* args,
                             int count) const {
    if (!movie_) return plume::ASValue();
    const plume::CharacterHandle clip = path && *path ? movie_->find(path) : movie_->getRootHandle();
    return clip.invokeMethod(method, args, count);
}

namespace {

// What a character shows, in its parent's space: its shown children only, so that a hidden glow or
// panel does not widen a button.
bool shownBound(plume::Character* character, plume::Rect* bound, bool evenHidden = false) {
    // evenHidden excuses only the character asked about. The recursion below leaves it false, so
    // hidden children are left out even when their hidden parent is measured.
    if (!evenHidden && !character->getVisible()) return false;
    plume::SpriteInstance* clip = character->is(plume::CLASS_SPRITE_INSTANCE)
                                      ? static_cast<plume::SpriteInstance*>(character)
                                      : nullptr;
    if (!clip) {
        character->getBound(bound);
        // A shape without width or height counts as nothing shown and cannot stretch its parent's
        // rectangle.
        return bound->xMax > bound->xMin && bound->yMax > bound->yMin;
    }
    bool any = false;
    for (const plume::DisplayObjectInfo& child : clip->getDisplayList().entries) {
        plume::Rect part;
        if (!child || !shownBound(child.get(), &part)) continue;
        // The first shown child replaces whatever the rectangle held, and later ones widen it: x
        // from 10 to 20 joined with 15 to 40 gives 10 to 40.
        if (!any) *bound = part;
        bound->xMin = std::min(bound->xMin, part.xMin);
        bound->yMin = std::min(bound->yMin, part.yMin);
        bound->xMax = std::max(bound->xMax, part.xMax);
        bound->yMax = std::max(bound->yMax, part.yMax);
        any = true;
    }
    // The union is in the clip's own space until here; its matrix takes it to the parent's space,
    // where the caller joins it with the siblings.
    if (any) character->getMatrix().transformRect(bound);
    return any;
}

} // namespace

bool FindOnScreen(plume::FlashFX* movie, const char* path, ScreenArea* area) {
    plume::Root* root = movie ? movie->getRoot() : nullptr;
    plume::Character* clip = root ? movie->find(path).getCharacter() : nullptr;
    if (!clip) return false;
    // One hidden ancestor is enough to clear this, yet the area is still worked out and returned.
    bool shown = true;
    for (plume::Character* up = clip; up; up = up->getParent())
        shown = shown && up->getVisible();
    plume::Rect bound;
    // A hidden clip is placed by what it would show.
    if (!shownBound(clip, &bound, true)) return false;
    // shownBound() has already applied the clip's own matrix, so the parent's world matrix
    // continues from there; the clip's own would count that step twice.
    if (plume::Character* parent = clip->getParent()) parent->getWorldMatrix().transformRect(&bound);
    root->getMovieToScreen().transformRect(&bound);
    *area = ScreenArea{bound.xMin, bound.yMin, bound.xMax, bound.yMax, shown};
    return true;
}
