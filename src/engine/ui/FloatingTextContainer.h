#pragma once

#include "engine/ui/ClipPool.h"
#include "lumora/math/Vector3d.h"
#include "plume/fx/CharacterHandle.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plume {
class RenderFX;
}

// What a floating text shows: its icon frame and the localized text after the amount.
enum class FloatingTextKind : int32_t {
    Mana = 0,
    HardCurrency = 1,
    SoftCurrency = 2,
    Experience = 3,
    Damage = 4,
    CriticalDamage = 5,
    Healing = 6,
    BonusXp = 7,
    Social = 8,
    Gift = 9,
};

// One pooled copy of the movie's "floatingText" clip.
class FloatingText {
public:
    FloatingText(plume::RenderFX* movie, const plume::CharacterHandle& clip);

    int32_t GetId() const { return id_; }
    bool IsFree() const { return free_; }
    void SetFree(bool free) { free_ = free; }
    // Also written to the clip's "floatingTextId", which the movie hands back when the text ends.
    void SetId(int32_t id);
    void BindText(const char* path);
    void BindIcon(const char* path);
    void SetText(const char* html);
    void SetIconFrame(const char* label);
    void SetIconVisible(bool visible);
    void SetVisible(bool visible);
    void Show();
    plume::Point GetPosition() const;
    void SetScreenPosition(int32_t x, int32_t y);
    // Empty, hidden, at the screen's origin, stopped at "hidden".
    void Reset();
    const plume::CharacterHandle& GetClip() const { return clip_; }

private:
    int32_t id_ = -1;
    bool free_ = true;
    plume::RenderFX* movie_;
    plume::CharacterHandle clip_;
    plume::CharacterHandle text_;
    plume::CharacterHandle icon_;
};

// The "+N" feedback texts of one movie: texts duplicated from its template clip on demand, filled for a
// kind and an amount, placed over a world position below the other texts, amounts gathered to show
// after a delay, and texts given back when the movie reports their end.
class FloatingTextContainer {
public:
    static constexpr int32_t kKindCount = 10;

    // What Spawn showed, while the text is out: for the game and its tests even without a movie.
    struct Entry {
        std::string text;
        FloatingTextKind kind = FloatingTextKind::SoftCurrency;
        lumora::core::vector3df position;
        int32_t value = 0;
        int32_t id = -1;
    };

    // Null movie: texts are recorded, never drawn.
    explicit FloatingTextContainer(plume::RenderFX* movie = nullptr);
    ~FloatingTextContainer();
    FloatingTextContainer(const FloatingTextContainer&) = delete;
    FloatingTextContainer& operator=(const FloatingTextContainer&) = delete;

    void Spawn(FloatingTextKind kind, const lumora::core::vector3df& position, int32_t amount);
    // Adds to the kind's pending amount; the last position and delay win.
    void AddDelayed(FloatingTextKind kind, const lumora::core::vector3df& position, int32_t amount,
                    int32_t delayMs);
    // Counts the delays down and shows the amounts that are due.
    void Update(int32_t ms);
    void HideById(int32_t id);
    void HideAll();
    FloatingText* Acquire(const std::string& name, plume::RenderFX* movie, int32_t step);
    FloatingText* CreateTexts(const std::string& name, plume::RenderFX* movie, int32_t total);
    void DestroyAll();

    // The whole text of a kind and an amount.
    static std::string Compose(FloatingTextKind kind, int32_t amount);
    const std::vector<Entry>& GetEntries() const { return entries_; }
    size_t GetCount() const { return entries_.size(); }

private:
    struct Pending {
        lumora::core::vector3df position;
        int32_t amount = 0;
        int32_t delayMs = 0;
        bool done = true;
    };
    void ProjectToScreen(const lumora::core::vector3df& position, int32_t* x, int32_t* y) const;
    void Place(FloatingText* text, int32_t x, int32_t y);

    std::map<int32_t, Pending> pending_;
    ClipPool<FloatingText> texts_{"floatingText_container"};
    plume::RenderFX* movie_;
    std::vector<Entry> entries_;
    int32_t nextId_ = 0;
};
