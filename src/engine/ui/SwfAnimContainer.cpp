/*
 * Controls pooled HUD clips through handles to their named parts. The container takes an anim from
 * the pool, resets it and marks it taken; the holder binds the parts it needs, sets their contents
 * and finally releases the anim. Visibility rests on two shared flags: the wanted state, and
 * whether a caller currently hides the clip. Reset applies the wanted state, so code that puts an
 * anim away must clear that state first.
 */
#include "engine/ui/SwfAnimContainer.h"

#include "engine/ui/FlashHost.h"
#include "plume/fx/RenderFX.h"
#include "plume/player/Root.h"

namespace {

constexpr int32_t kFullScale = 100;
constexpr float kHalfBounds = 0.5f;

} // namespace

SwfAnim::SwfAnim(plume::RenderFX* movie, const plume::CharacterHandle& clip) : movie_(movie), clip_(clip) {}

// The path is searched from this anim's own clip, so copies of one template each find their own
// parts.
plume::CharacterHandle SwfAnim::Part(const char* path) const {
    return movie_ && path ? movie_->find(path, clip_) : plume::CharacterHandle();
}

void SwfAnim::SetVisible(bool visible) {
    wantedVisible_ = visible;
    if (!hidden_) clip_.setVisible(visible);
}

void SwfAnim::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (hidden) {
        // The current visibility is saved before the clip is hidden; read afterwards, it would be
        // lost and showing again could not restore it.
        wantedVisible_ = clip_.isVisible();
        clip_.setVisible(false);
    } else {
        clip_.setVisible(wantedVisible_);
    }
}

void SwfAnim::SetType(int32_t type) {
    clip_.setMember(plume::String("type"), plume::ASValue(type));
}

void SwfAnim::SetScale(int32_t percent) {
    clip_.setMember(plume::String("_xscale"), plume::ASValue(percent));
    clip_.setMember(plume::String("_yscale"), plume::ASValue(percent));
}

void SwfAnim::SetId(const std::string& id) {
    clip_.setMember(plume::String("id"), plume::ASValue(id.c_str()));
}

void SwfAnim::BindText(const char* path) {
    text_ = Part(path);
}

void SwfAnim::BindSecondText(const char* path) {
    secondText_ = Part(path);
}

void SwfAnim::SetText(const std::string& text) {
    text_.setText(plume::String(text.c_str()));
}

void SwfAnim::SetSecondText(const std::string& text) {
    secondText_.setText(plume::String(text.c_str()));
}

void SwfAnim::BindBar(const char* barPath, const char* backgroundPath) {
    // The old bar is rewound while bar_ still refers to it; after the next line this anim no
    // longer has a handle on it.
    bar_.gotoFrameAndStop(0);
    bar_ = Part(barPath);
    // Without a background path, the background bound earlier stays in use.
    if (backgroundPath) barBackground_ = Part(backgroundPath);
}

void SwfAnim::BindIcon(const char* iconPath, const char* holderPath) {
    icon_ = Part(iconPath);
    if (holderPath) iconHolder_ = Part(holderPath);
}

void SwfAnim::SetBarFrame(int32_t frame) {
    bar_.gotoFrameAndStop(frame);
}

void SwfAnim::SetBarBackgroundFrame(int32_t frame) {
    barBackground_.gotoFrameAndStop(frame);
}

bool SwfAnim::IsBarVisible() const {
    // The bar answers for the pair, and the background is asked only when no bar is bound.
    if (bar_.isValid()) return bar_.isVisible();
    return barBackground_.isVisible();
}

void SwfAnim::SetBarVisible(bool visible) {
    bar_.setVisible(visible);
    barBackground_.setVisible(visible);
}

bool SwfAnim::IsIconVisible() const {
    if (icon_.isValid()) return icon_.isVisible();
    return iconHolder_.isVisible();
}

void SwfAnim::SetIconVisible(bool visible) {
    icon_.setVisible(visible);
    iconHolder_.setVisible(visible);
}

void SwfAnim::SetIconAlpha(float alpha) {
    icon_.setAlpha(alpha);
    iconHolder_.setAlpha(alpha);
}

void SwfAnim::SetIconImage(const char* path) {
    if (!iconHolder_.isValid() || !path) return;
    plume::Character* loaded = LoadFittedPicture(iconHolder_, path);
    if (!loaded) return;
    // The loaded character replaces the holder, so later visibility, alpha and image calls act on
    // the picture.
    iconHolder_ = plume::CharacterHandle(loaded);
    const plume::Rect bounds = iconHolder_.getBound();
    // Minus half the size on each axis: bounds 200 wide and 100 high give x -100 and y -50.
    icon_.setX(-kHalfBounds * (bounds.xMax - bounds.xMin));
    icon_.setY(-kHalfBounds * (bounds.yMax - bounds.yMin));
}

void SwfAnim::SetScreenPosition(int32_t x, int32_t y) {
    plume::Point point{float(x), float(y)};
    // The point is converted in place; without a root the screen values are used unchanged.
    if (movie_ && movie_->getRoot()) movie_->getRoot()->screenToMovie(&point);
    clip_.setPosition(point);
}

// Bindings, texts, type, id and icon alpha survive a reset, so the next holder must set those it
// depends on.
void SwfAnim::Reset() {
    icon_.setVisible(false);
    iconHolder_.setVisible(false);
    bar_.gotoFrameAndStop(0);
    bar_.setVisible(false);
    barBackground_.setVisible(false);
    SetScale(kFullScale);
    hidden_ = false;
    clip_.setVisible(wantedVisible_);
}

SwfAnim* SwfAnimContainer::Acquire(const std::string& name, plume::RenderFX* movie, int32_t step) {
    SwfAnim* found = anims_.Find(name, movie, step);
    if (!found) return nullptr;
    found->Reset();
    found->SetFree(false);
    return found;
}

SwfAnim* SwfAnimContainer::CreateAnims(const std::string& name, plume::RenderFX* movie, int32_t total) {
    return anims_.Create(name, movie, total);
}

void SwfAnimContainer::Release(SwfAnim* anim) {
    if (!anim) return;
    // Clearing the wanted visibility has to come before Reset, which would otherwise show the clip
    // again.
    anim->SetVisible(false);
    anim->SetFree(true);
    anim->Reset();
}

void SwfAnimContainer::HideAll() {
    // The free flag is left alone, so a held anim is not given to another caller.
    anims_.ForEach([](SwfAnim* anim) {
        anim->SetVisible(false);
        anim->Reset();
    });
}
