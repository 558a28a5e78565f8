#pragma once

#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <string>
#include <vector>

// The icons of the feedback texts that float up from the world.
enum class FloatingTextKind : int32_t { HardCurrency = 1, SoftCurrency = 2, Experience = 3 };

// Texts that float over the world for a while and then expire.
class FloatingTextContainer {
public:
    static constexpr int32_t kSpawnedLifeMs = 1500;

    struct Entry {
        std::string text;
        int32_t remainingMs;
        FloatingTextKind kind = FloatingTextKind::SoftCurrency;
        lumora::core::vector3df position;
        int32_t value = 0;
    };

    void Add(const std::string& text, int32_t lifeMs) {
        texts_.push_back(Entry{text, lifeMs, FloatingTextKind::SoftCurrency, {}, 0});
    }
    // A signed amount with the icon of the kind at a world position.
    void Spawn(FloatingTextKind kind, const lumora::core::vector3df& position, int32_t value);
    void Update(int32_t ms);
    size_t GetCount() const { return texts_.size(); }
    const std::vector<Entry>& GetEntries() const { return texts_; }

private:
    std::vector<Entry> texts_;
};
