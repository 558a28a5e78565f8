#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <string>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

// One compiled stage of a source-built shader, shared by every program built from the same file,
// stage, options and configuration.
class IShaderCode : public virtual IReferenceCounted {
public:
    explicit IShaderCode(const char* name) : name_(name ? name : "") {}

    virtual void serializeAttributes(io::IAttributes* out) const = 0;
    virtual void deserializeAttributes(io::IAttributes* in) = 0;

    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

} // namespace video
} // namespace lumora
