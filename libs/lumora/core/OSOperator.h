#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>
#include <string>

namespace lumora {

// Answers a few questions about the platform.
class COSOperator : public virtual IReferenceCounted {
public:
    explicit COSOperator(const char* operatingSystem);

    const wchar_t* getOperatingSystemVersion() const { return operatingSystem_.c_str(); }

    // The kernel's clock tick frequency; false (and nothing stored) when the system does not tell.
    bool getClockRate(int32_t* rate) const;

private:
    std::wstring operatingSystem_;
};

} // namespace lumora
