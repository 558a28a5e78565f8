/*
 * Takes the place of the player's sound output: created sounds are stored with their data and
 * format, and later operations on them become short text lines in call order. Constructing an
 * object registers it, so a test declares it before the code that makes sounds.
 */
#pragma once
// A sound handler that keeps every call; registered while it lives.
#include "plume/sound/SoundHandler.h"

#include <cstring>
#include <string>
#include <vector>

namespace plumetest {

class RecordingSoundHandler : public plume::SoundHandler {
public:
    struct Sound {
        std::string data;
        int sampleCount;
        int format;
        int rate;
        bool stereo;
    };

    RecordingSoundHandler() { plume::setSoundHandler(this); }
    // Registration goes back to null and not to an earlier handler, so the lifetimes of two such
    // objects must not overlap.
    ~RecordingSoundHandler() override { plume::setSoundHandler(nullptr); }

    int createSound(const void* data, int size, int sampleCount, int format, int rate, bool stereo) override {
        sounds.push_back(
            {std::string(static_cast<const char*>(data), size_t(size)), sampleCount, format, rate, stereo});
        // Ids follow the order of creation: the first sound gets 100, the second 101. A sound's
        // index in the list is its id minus kFirstId.
        return int(sounds.size()) + kFirstId - 1;
    }
    int loadSound(const char*) override { return -1; }
    void appendSound(int id, const void* data, int size) override {
        calls.push_back("append " + std::to_string(id) + " " +
                        std::string(static_cast<const char*>(data), size_t(size)));
    }
    void playSound(int id, int loops) override {
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(loops));
    }
    // Volume changes leave no line in the list of calls.
    void setVolume(int, int) override {}
    void stopSound(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAllSounds() override { calls.push_back("stop all"); }
    void deleteSound(int id) override { calls.push_back("delete " + std::to_string(id)); }
    int isOpen() override { return 1; }
    int getPosition(int) override { return 0; }

    // The 16-bit samples of a sound's data.
    std::vector<int16_t> samples(int index) const {
        // Two bytes make one sample and an odd last byte is dropped, so 5 bytes give 2 samples.
        // The index must be that of a stored sound.
        std::vector<int16_t> out(sounds[index].data.size() / 2);
        std::memcpy(out.data(), sounds[index].data.data(), out.size() * 2);
        return out;
    }

    static constexpr int kFirstId = 100;
    std::vector<Sound> sounds;
    std::vector<std::string> calls;
};

} // namespace plumetest
