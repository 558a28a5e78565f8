#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/driver/DriverInterface.h"
#include "zel/driver/Global3DParameters.h"

#include <vector>

namespace zel {

// The part of a driver common to software mixing: the global 3D parameters, the 32-bit mix block and
// the mix of every voice through the buses, saturated to 16 bits. Every operation holds the driver
// lock.
class MixingDriver : public DriverInterface {
public:
    static constexpr int32_t kEngineRate = 32000;
    static constexpr int32_t kLastParameterId = 24;

    MixingDriver() = default;
    ~MixingDriver() override;
    MixingDriver(const MixingDriver&) = delete;
    MixingDriver& operator=(const MixingDriver&) = delete;

    void Init() override;
    // Updates the aux buses.
    void Update(float elapsedSeconds) override;
    // Ids outside 0..24 change nothing.
    void Set3DParameter(int32_t id, const void* values) override;
    void SetBusGain(int32_t flag, const BusGainCommand& command) override;
    void FillBuffer(int16_t* buffer, int32_t frames) override;

    Global3DParameters Get3DParameters();

protected:
    // The caller holds the driver lock. Leaves the output unwritten when the block cannot grow.
    void Mix(int16_t* out, int32_t frames);
    void Reset3DParameters() { parameters_ = Global3DParameters(); }
    void SetDefaultOrientation();

    ZelMutex lock_;
    bool active_ = false;
    int32_t nextSourceNumber_ = 1;

private:
    Global3DParameters parameters_;
    std::vector<int32_t, ZelStlAllocator<int32_t>> mixBlock_;
};

} // namespace zel
