// The soundpack and its banks as the game loads them: the file from the bundle's sounds folder, the
// priority banks 1 to n - 1, and the sound-bank archives of the folder searched before the disk.
#include "AudioFixture.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/WavWriter.h"
#include "zel/core/ZelEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

class LoadBanksTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    LoadBanksTest() {
        mkdir(dir.file("bundle/data").c_str(), 0755);
        mkdir(dir.file("bundle/data/sounds").c_str(), 0755);
        const std::string wav = sampledata::WavWriter::Pcm16(
            1, kRate, sampledata::WavWriter::Tone(500.0, 0.5, kRate / 2, 1, kRate));
        std::ofstream(dir.file("bundle/data/sounds/bank.zip"), std::ios::binary)
            << sampledata::FormatShaderPack({{"SFX/Beep.wav", wav}});
        std::ofstream(dir.file("bundle/data/sounds/pack.xml"))
            << "<soundpack><sounds size=\"1\"><sound uid=\"0\" label=\"beep\" format=\"pcm\" "
               "filename=\"Beep.wav\" bank=\"1\" group=\"0\"/></sounds><groups size=\"0\"><group uid=\"0\"/>"
               "</groups><banks size=\"1\"><bank uid=\"1\" maxplaybacks=\"1\"/></banks><events size=\"1\">"
               "<event uid=\"0\" label=\"EVT_BEEP\" type=\"playlist\" value=\"0\"/></events></soundpack>";
    }
};

TEST_F(LoadBanksTest, ASoundInsideTheFoldersArchivePlaysUnderItsBanksLimit) {
    sounds.LoadBanks("pack.xml");
    ASSERT_EQ(sounds.GetGroupVolumeCount(), 1);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const zel::EmitterHandle first = sounds.PlayEvent("EVT_BEEP", origin);
    EXPECT_TRUE(sounds.IsEmitterPlaying(first)) << "the sound is only inside the archive";
    // Bank 1 admits one voice and steals none.
    const zel::EmitterHandle second = sounds.PlayEvent("EVT_BEEP", origin);
    EXPECT_FALSE(sounds.IsEmitterPlaying(second));
    EXPECT_GT(Rms(TickAndPull()), 1000.0);
}

TEST_F(LoadBanksTest, AMissingSoundPackLeavesNoGroups) {
    sounds.LoadBanks("none.xml");
    EXPECT_EQ(sounds.GetGroupVolumeCount(), 0);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(zel::ZelEngine::GetEngine()->IsEmitterValid(sounds.PlayEvent("EVT_BEEP", origin)));
}

} // namespace
