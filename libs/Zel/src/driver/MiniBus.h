#pragma once

#include "zel/core/Fade.h"
#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"

#include <cstdint>
#include <vector>

namespace zel {

// What a bus mixes: a voice adds its frames to a 32-bit stereo block at the mixing rate.
class MinibusDataGeneratorInterface {
public:
    virtual ~MinibusDataGeneratorInterface() = default;
    virtual void Generate(int32_t* block, int32_t frames, int32_t mixingRate) = 0;
    virtual int32_t GetGeneratorId() = 0;
};

enum BusKind : int32_t { kMasterBus = 0, kAux1Bus = 1, kAux2Bus = 2 };
enum BusGainKind : int32_t { kBusDryGain = 0, kBusWetGain = 1, kBusBothGains = 2 };

struct BusGainCommand {
    const char* busName = nullptr;
    int32_t unused = 0;
    int32_t kind = kBusDryGain;
    float dryGain = 1.0f;
    float wetGain = 0.0f;
    float fadeSeconds = 0.0f;
};

// A summing stage: its generators add into a dry block; gains are Q14.
class MiniBus : public ZelAllocated {
public:
    static constexpr int32_t kUnityGain = 16384;

    explicit MiniBus(int32_t id) : id_(id) {}
    virtual ~MiniBus() = default;
    MiniBus(const MiniBus&) = delete;
    MiniBus& operator=(const MiniBus&) = delete;

    virtual void Update(float elapsedSeconds) = 0;

    int32_t GetId() const { return id_; }
    void Attach(MinibusDataGeneratorInterface* generator);
    bool Detach(int32_t generatorId);
    int32_t GetDryGain();

protected:
    // The caller holds the mutex. False (the bus silent for this call) when the blocks cannot grow.
    bool MakeRoom(int32_t frames);
    void GenerateInto(int32_t* block, int32_t frames);

    ZelMutex mutex_;
    std::vector<int32_t, ZelStlAllocator<int32_t>> wet_;
    std::vector<int32_t, ZelStlAllocator<int32_t>> dry_;
    int32_t dryGain_ = kUnityGain;
    int32_t wetGain_ = 0;
    Fade dryFade_;
    Fade wetFade_;
    std::vector<MinibusDataGeneratorInterface*, ZelStlAllocator<MinibusDataGeneratorInterface*>> generators_;

private:
    int32_t id_;
};

// An auxiliary bus: its dry block reaches the master scaled by its dry gain. No effect is ever attached
// here, so its wet path stays silent.
class MiniAuxBus : public MiniBus {
public:
    using MiniBus::MiniBus;
    void Update(float elapsedSeconds) override;
    void FillBuffer(int32_t* masterDry, int32_t* masterWet, int32_t frames);
    void StartFade(int32_t kind, float dryGain, float wetGain, float seconds);
};

class MiniMasterBus : public MiniBus {
public:
    MiniMasterBus() : MiniBus(kMasterBus) {}
    void Update(float) override {}
    // Overwrites frames stereo frames of out with the mix of every bus; leaves it when out of memory.
    void FillBuffer(int32_t* out, int32_t frames);
    void AddAux(MiniAuxBus* bus);
    void RemoveAux(MiniAuxBus* bus);

private:
    std::vector<MiniAuxBus*, ZelStlAllocator<MiniAuxBus*>> aux_;
};

// The master bus with "AUX1" and "AUX2", one for the process.
class MiniBusManager : public ZelAllocated {
public:
    static MiniBusManager* GetInstance();
    static void Destroy();
    static void SetMixingRate(int32_t rate);
    static int32_t GetMixingRate();

    ~MiniBusManager();
    MiniBusManager(const MiniBusManager&) = delete;
    MiniBusManager& operator=(const MiniBusManager&) = delete;

    // Moves the generator onto the bus of the kind (the master for a kind without a bus).
    void AttachSource(int32_t kind, MinibusDataGeneratorInterface* generator);
    void DetachSource(MinibusDataGeneratorInterface* generator);
    void UpdateBuses(float elapsedSeconds);
    void SetBusGain(const BusGainCommand& command);
    MiniMasterBus* GetMasterBus() { return master_; }
    // "AUX1" or "AUX2" in any case; null for another name.
    MiniAuxBus* FindAuxBus(const char* name);

private:
    MiniBusManager() = default;
    void DetachLocked(int32_t generatorId);

    MiniMasterBus* master_ = nullptr;
    std::vector<MiniAuxBus*, ZelStlAllocator<MiniAuxBus*>> aux_;
};

// The bus kind a routing name asks for: "AUX1" and "AUX2" in any case, else the master.
int32_t BusKindOfName(const char* name);

} // namespace zel
