#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>
#include <string>

// The counted base of the game's records that have a name: objects on the islands and templates. The
// name starts as a fresh random identifier until the owner sets another; the numeric id is written by
// the game database and read by tracking.
class NamedObject : public lumora::IReferenceCounted {
public:
    NamedObject();
    ~NamedObject() override = default;

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int32_t GetNumericId() const { return numericId_; }
    void SetNumericId(int32_t id) { numericId_ = id; }

private:
    std::string name_;
    int32_t numericId_ = 0;
};
