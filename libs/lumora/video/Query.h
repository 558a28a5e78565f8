#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

namespace lumora {
namespace video {

// What a GPU query counts over the draws between its begin and end.
enum E_QUERY_TYPE : uint8_t {
    EQT_SAMPLES_PASSED = 0,                  // the number of samples that passed the depth test
    EQT_ANY_SAMPLES_PASSED = 1,              // whether any did
    EQT_ANY_SAMPLES_PASSED_CONSERVATIVE = 2, // whether any may have
    EQT_COUNT
};

// A GPU query made by a driver (IVideoDriver::createQuery), begun and ended through the driver; its
// result comes later, once the GPU has drawn that far.
class IQuery : public virtual IReferenceCounted {
public:
    E_QUERY_TYPE getType() const { return static_cast<E_QUERY_TYPE>(type_); }
    // Between the driver's beginQuery and endQuery.
    bool isActive() const { return active_; }
    bool isResultAvailable() const { return isResultAvailableImpl(); }
    // The count (0 or 1 for the any-samples kinds); the GPU may have to catch up first.
    uint32_t getResult() const { return getResultImpl(); }

protected:
    friend class IVideoDriver;

    explicit IQuery(E_QUERY_TYPE type) : type_(type) {}

    virtual bool isResultAvailableImpl() const = 0;
    virtual uint32_t getResultImpl() const = 0;

private:
    uint8_t type_;
    bool active_ = false;
};

} // namespace video
} // namespace lumora
