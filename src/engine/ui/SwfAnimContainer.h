#pragma once

#include "engine/ui/ClipPool.h"
#include "plume/fx/CharacterHandle.h"

#include <cstdint>
#include <string>

namespace plume {
class RenderFX;
}

// One pooled copy of a world clip of the HUD movie ("swfanim_monsterinfo"): handles on its parts,
// bound by name, and its visibility while a caller hides it.
class SwfAnim {
public:
    SwfAnim(plume::RenderFX* movie, const plume::CharacterHandle& clip);

    bool IsFree() const { return free_; }
    void SetFree(bool free) { free_ = free; }
    const plume::CharacterHandle& GetClip() const { return clip_; }
    bool IsVisible() const { return clip_.isVisible(); }
    // While hidden only the wanted visibility is kept.
    void SetVisible(bool visible);
    void SetHidden(bool hidden);
    void SetType(int32_t type);
    void SetScale(int32_t percent);
    void SetId(const std::string& id);
    void BindText(const char* path);
    void BindSecondText(const char* path);
    void SetText(const char* text);
    void SetSecondText(const char* text);
    // A bar bound before goes back to its first frame.
    void BindBar(const char* barPath, const char* backgroundPath = nullptr);
    void BindIcon(const char* iconPath, const char* holderPath = nullptr);
    void SetBarFrame(int32_t frame);
    void SetBarBackgroundFrame(int32_t frame);
    bool IsBarVisible() const;
    void SetBarVisible(bool visible);
    bool IsIconVisible() const;
    void SetIconVisible(bool visible);
    void SetIconAlpha(float alpha);
    // The picture goes into the icon's holder, fitted by the Flash host, and the icon is centred on it.
    void SetIconImage(const char* path);
    void SetScreenPosition(int32_t x, int32_t y);
    void Reset();

private:
    plume::CharacterHandle Part(const char* path) const;

    bool free_ = true;
    plume::RenderFX* movie_;
    plume::CharacterHandle clip_;
    plume::CharacterHandle text_;
    plume::CharacterHandle secondText_;
    plume::CharacterHandle bar_;
    plume::CharacterHandle barBackground_;
    plume::CharacterHandle icon_;
    plume::CharacterHandle iconHolder_;
    bool hidden_ = false;
    bool wantedVisible_ = false;
};

// The HUD's pool of world clips, duplicated from the templates in "swfanim_container".
class SwfAnimContainer {
public:
    // A free anim of the template, reset and taken; null when the movie lacks the template.
    SwfAnim* Acquire(const std::string& name, plume::RenderFX* movie, int32_t step);
    SwfAnim* CreateAnims(const std::string& name, plume::RenderFX* movie, int32_t total);
    void Release(SwfAnim* anim);
    // Hides and resets every anim; those callers hold stay theirs.
    void HideAll();
    void DestroyAll() { anims_.DestroyAll(); }

private:
    ClipPool<SwfAnim> anims_{"swfanim_container"};
};
