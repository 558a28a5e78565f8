// The mixer buses: routing voices by name, the aux buses' dry gains and the master's sum.
#include "zel/driver/MiniBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zel::MiniBusManager;

// Drives the bus manager through its singleton: generators are attached by bus name, gains are
// commanded, and a block is pulled from the master bus and compared sample by sample. Because
// LevelGenerator adds a constant, the value of a mixed block shows which generators were heard and
// at what gain. A gain command shows its effect only after an UpdateBuses call, so the gain tests
// step time by hand.
constexpr int32_t kFrames = 256;

// Adds one level to every sample it is asked for, counting the frames.
class LevelGenerator : public zel::MinibusDataGeneratorInterface {
public:
    explicit LevelGenerator(int32_t level) : level_(level) {}
    ~LevelGenerator() override { MiniBusManager::GetInstance()->DetachSource(this); }

    void Generate(int32_t* block, int32_t frames, int32_t) override {
        // A frame is a left and a right sample, hence twice the count. Adding rather than
        // assigning lets several generators share one block.
        for (int32_t i = 0; i < 2 * frames; ++i)
            block[i] += level_;
        generated += frames;
    }
    int32_t GetGeneratorId() override { return id_; }

    int32_t generated = 0;

private:
    static inline int32_t next_ = 1000;
    const int32_t id_ = next_++;
    const int32_t level_;
};

class MiniBusTest : public ::testing::Test {
protected:
    // A test's generators are locals of its body, so they detach themselves before the manager is
    // destroyed here.
    ~MiniBusTest() override { MiniBusManager::Destroy(); }

    // One mixed block, written over a block of garbage.
    static std::vector<int32_t> Mixed() {
        std::vector<int32_t> out(2 * kFrames, 12345);
        buses()->GetMasterBus()->FillBuffer(out.data(), kFrames);
        return out;
    }
    static MiniBusManager* buses() { return MiniBusManager::GetInstance(); }
    void Route(LevelGenerator& generator, const char* name) {
        buses()->AttachSource(zel::BusKindOfName(name), &generator);
    }
};

TEST_F(MiniBusTest, WithoutGeneratorsTheMixIsSilence) {
    EXPECT_EQ(Mixed(), std::vector<int32_t>(2 * kFrames, 0));
}

TEST_F(MiniBusTest, AVoiceOnAnAuxBusSoundsAsOnTheMaster) {
    LevelGenerator voice(700);
    // The voice is not detached between names. "reverb" and "AUX3" name no aux bus and go to the
    // master.
    for (const char* name : {"", "aux1", "AUX1", "aUx2", "AUX2", "reverb", "AUX3"}) {
        Route(voice, name);
        EXPECT_EQ(Mixed(), std::vector<int32_t>(2 * kFrames, 700)) << name;
    }
    EXPECT_EQ(zel::BusKindOfName("aux2"), zel::kAux2Bus);
    EXPECT_EQ(zel::BusKindOfName("Aux1"), zel::kAux1Bus);
    EXPECT_EQ(zel::BusKindOfName("AUX"), zel::kMasterBus);
}

TEST_F(MiniBusTest, RoutingTwiceMovesTheVoiceAndItIsMixedOnce) {
    LevelGenerator voice(300);
    Route(voice, "AUX1");
    Route(voice, "AUX2");
    Route(voice, "AUX2");
    EXPECT_EQ(Mixed(), std::vector<int32_t>(2 * kFrames, 300));
    // Heard on two buses, the voice would have been asked for 512 frames.
    EXPECT_EQ(voice.generated, kFrames);
}

TEST_F(MiniBusTest, AnAuxBusDryGainLandsAtTheNextUpdateAndScalesOnlyItsVoices) {
    LevelGenerator onAux(1000);
    LevelGenerator onMaster(10);
    Route(onAux, "AUX2");
    Route(onMaster, "other");
    zel::BusGainCommand command;
    command.busName = "AUX2";
    command.kind = zel::kBusDryGain;
    command.dryGain = 0.5f;
    command.fadeSeconds = 0.0f;
    buses()->SetBusGain(command);
    zel::MiniAuxBus* aux2 = buses()->FindAuxBus("aux2");
    ASSERT_NE(aux2, nullptr);
    // Gains are fixed point with 16384 as 1.0, and the command is still waiting here.
    EXPECT_EQ(aux2->GetDryGain(), 16384);
    buses()->UpdateBuses(0.033f);
    EXPECT_EQ(aux2->GetDryGain(), 8192);
    EXPECT_EQ(buses()->FindAuxBus("AUX1")->GetDryGain(), 16384);
    // 1000 × 8192 / 16384 = 500, plus the master's untouched 10.
    EXPECT_EQ(Mixed(), std::vector<int32_t>(2 * kFrames, 500 + 10));
}

TEST_F(MiniBusTest, AnAuxBusFadeGlidesOverItsTime) {
    zel::BusGainCommand command;
    command.busName = "AUX1";
    command.kind = zel::kBusBothGains;
    command.dryGain = 0.0f;
    command.fadeSeconds = 1.0f;
    buses()->SetBusGain(command);
    zel::MiniAuxBus* aux1 = buses()->FindAuxBus("AUX1");
    buses()->UpdateBuses(0.25f);
    // A quarter of the one-second fade is done: 16384 × 0.75 = 12288.
    EXPECT_EQ(aux1->GetDryGain(), 12288);
    buses()->UpdateBuses(0.25f);
    EXPECT_EQ(aux1->GetDryGain(), 8192);
    // These ticks bring the total to 1.25 s, so the gain must stop at 0 and not run on below it.
    for (int tick = 0; tick < 3; ++tick)
        buses()->UpdateBuses(0.25f);
    EXPECT_EQ(aux1->GetDryGain(), 0);
    // Other names and kinds change nothing.
    command.busName = "MASTER";
    command.dryGain = 1.0f;
    buses()->SetBusGain(command);
    command.busName = "AUX1";
    command.kind = 7;
    buses()->SetBusGain(command);
    // An accepted command would show after this tick, as a quarter of the way up to 16384.
    buses()->UpdateBuses(0.25f);
    EXPECT_EQ(aux1->GetDryGain(), 0);
}

} // namespace
