#pragma once

#include "engine/save/SaveableObject.h"

#include <cstdint>

class ItemInstance;

// A coin maker's production, saved by reference under its class name.
class GeneratorBehavior : public SaveableObject {
public:
    static constexpr const char* kClassName = "GeneratorBehavior";

    const char* GetClassName() const override { return kClassName; }
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;

    // The item the generator's widget attaches to; not owned.
    void SetOwner(ItemInstance* owner) { owner_ = owner; }
    ItemInstance* GetOwner() const { return owner_; }
    // Hands the stored production over; answers how much.
    int32_t Collect();
    void AddProduction(int32_t amount) { stored_ += amount; }
    int32_t GetStored() const { return stored_; }

private:
    ItemInstance* owner_ = nullptr;
    int32_t stored_ = 0;
};
