#include "game/economy/Inventory.h"

#include "engine/save/SaveArchive.h"

#include <algorithm>
#include <climits>

int32_t Inventory::GetCount(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? 0 : it->second;
}

void Inventory::Add(const std::string& name, int32_t delta) {
    auto it = items_.find(name);
    if (it == items_.end()) {
        if (delta > 0) items_.emplace(name, delta);
        return;
    }
    const int64_t count = int64_t(it->second) + delta;
    if (count <= 0)
        items_.erase(it);
    else
        it->second = int32_t(std::min<int64_t>(count, INT32_MAX));
}

void Inventory::Save(SaveArchive& archive) const {
    archive.WriteSize(uint32_t(items_.size()));
    for (const auto& [name, count] : items_) {
        archive.WritePooledString(name);
        archive.WriteInt(count);
    }
}

void Inventory::Load(SaveArchive& archive) {
    int32_t count = 0;
    archive.ReadInt(count);
    for (int32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string name;
        int32_t held = 0;
        archive.ReadPooledString(name).ReadInt(held);
        if (archive.HasReadError()) return;
        // A count of no items (a debt older saves kept) would take the next item won with it.
        if (held > 0) items_.emplace(name, held); // a name already held keeps its count
    }
}
