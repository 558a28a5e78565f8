#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

namespace lumora {
namespace video {

class IShader;

// The object through which the driver batches the draws of one shader. Made by the shader's manager
// and cached with the shader; for now it says which parameter types stay out of a material's batch
// hash.
class CDriverBinding : public virtual IReferenceCounted {
public:
    // Parameter types (bit t for type t) left out of batch hashes: Bone Matrices and Weight Mask.
    virtual uint64_t getBatchFlags() const;
};

// The binding of every shader that is not a fixed-function one.
class CGenericDriverBinding : public CDriverBinding {
public:
    explicit CGenericDriverBinding(IShader* shader) : shader_(shader) {}

    IShader* getShader() const { return shader_; }

private:
    IShader* shader_; // not counted: the binding lives in the shader's cache
};

} // namespace video
} // namespace lumora
