#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

class DriverCallbackSourceInterface;
struct BusGainCommand;
struct RawSourceParams;

// The output driver as the engine core holds it: it owns the device output and mixes every voice.
class DriverInterface : public ZelAllocated {
public:
    virtual ~DriverInterface() = default;

    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    // The engine's first suspension fades the output out; its last resumption fades it back in.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // One update tick of the engine.
    virtual void Update(float elapsedSeconds) = 0;
    // Copies the value(s) of a global 3D parameter, as raw 32-bit words.
    virtual void Set3DParameter(int32_t id, const void* values) = 0;
    // Flag 0 passes the command to the buses; others do nothing.
    virtual void SetBusGain(int32_t flag, const BusGainCommand& command) = 0;
    // A voice for a sound of the format with the ring size (3 when null); null while the output is
    // not running.
    virtual DriverCallbackSourceInterface* CreateDriverSource(const RawSourceParams& format,
                                                              const int32_t* bufferCount) = 0;
    virtual void DestroyDriverSource(DriverCallbackSourceInterface* source) = 0;
    // 16-bit interleaved stereo frames of the mix.
    virtual void FillBuffer(int16_t* buffer, int32_t frames) = 0;
};

// The driver of this platform, initialized.
DriverInterface* CreateDriver();

} // namespace zel
