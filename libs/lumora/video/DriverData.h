#pragma once

namespace lumora {
namespace video {

// What a driver keeps about one mesh buffer between its draws; the mesh buffer owns it.
class IDriverData {
public:
    virtual ~IDriverData() = default;
    // The mesh buffer it belongs to is going away.
    virtual void onBufferDeleted() = 0;
};

} // namespace video
} // namespace lumora
