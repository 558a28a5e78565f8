#pragma once

#include <cstddef>
#include <vector>

class ManagerRegistry;

// The per-frame update of the island's characters, built on the manager registry.
class CharacterUpdater {
public:
    explicit CharacterUpdater(ManagerRegistry& managers) : managers_(managers) {}

    void Clear() { characters_.clear(); }
    size_t GetCount() const { return characters_.size(); }

private:
    ManagerRegistry& managers_;
    std::vector<void*> characters_;
};
