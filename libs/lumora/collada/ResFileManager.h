#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {

class CDeviceStub;

namespace collada {

// The device-wide registry of loaded model files. It reaches the driver, the scene manager and the
// file system through its device; the last one made is the process-wide instance.
class CResFileManager : public IReferenceCounted {
public:
    explicit CResFileManager(CDeviceStub* device);
    ~CResFileManager() override;
    CResFileManager(const CResFileManager&) = delete;
    CResFileManager& operator=(const CResFileManager&) = delete;

    static CResFileManager* getInstance();

    CDeviceStub* getDevice() const { return device_; }
    // Whether the quantized variant of model files is preferred (fixed-function drivers).
    bool isQuantized() const { return quantized_; }
    void setQuantized(bool quantized) { quantized_ = quantized; }

private:
    CDeviceStub* device_;
    bool quantized_ = false;
};

} // namespace collada
} // namespace lumora
