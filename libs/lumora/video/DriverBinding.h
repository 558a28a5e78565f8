#pragma once

namespace lumora {
namespace video {

// The driver's cached draw state of one mesh buffer.
class CDriverBinding {
public:
    virtual ~CDriverBinding() = default;
    // The mesh buffer it belongs to is going away.
    virtual void onBufferDeleted() = 0;
};

} // namespace video
} // namespace lumora
