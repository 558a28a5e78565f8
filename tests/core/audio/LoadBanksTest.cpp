// The soundpack and its banks as the game loads them: the file from the bundle's sounds folder, the
// priority banks 1 to n - 1, and the sound-bank archives of the folder searched before the disk.
#include "AudioFixture.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/WavWriter.h"
#include "support/LogCapture.h"
#include "support/NestedText.h"
#include "zel/core/ZelEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>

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

// A sound pack nested 200,000 deep, or cut, holds no sound: loading goes on, without the sounds, and
// says so within a second; a missing pack says so as well.
TEST_F(LoadBanksTest, ASoundPackThatHoldsNoSoundIsAnErrorLine) {
    const std::string cut = "<soundpack><sounds size=\"1\"><sound uid=\"0\" label=\"beep\"";
    const std::string deep =
        "<soundpack>" + testsupport::nestedText(200000, "<sounds>", "</sounds>") + "</soundpack>";
    for (const std::string* text : {&cut, &deep}) {
        std::ofstream(dir.file("bundle/data/sounds/damaged.xml"), std::ios::binary) << *text;
        testsupport::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        sounds.LoadBanks("damaged.xml");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(sounds.GetSoundCount(), 0);
        EXPECT_TRUE(log.contains(twf::kStandardError,
                                 "Error: the sound pack damaged.xml holds no sound: the game is silent\n"));
    }
    testsupport::LogCapture log;
    sounds.LoadBanks("none.xml");
    EXPECT_TRUE(log.contains(twf::kStandardError,
                             "Error: the sound pack none.xml holds no sound: the game is silent\n"));
}

} // namespace
