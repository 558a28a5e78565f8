#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace io {

class IAttributes;
struct SAttributeReadWriteOptions;

// An object that writes its settings into an attribute container and reads them back.
class IAttributeExchangingObject : public virtual IReferenceCounted {
public:
    virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options) const {}
    virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options) {}
};

} // namespace io
} // namespace lumora
