#pragma once

#include <cstdint>

namespace plume {

// The audio interface a host may register for the movies' sounds; the player only calls it.
class SoundHandler {
public:
    // Format codes: the file's sound formats, and 16-bit samples in the machine's byte order.
    enum Format {
        FORMAT_NATIVE_ENDIAN = 0,
        FORMAT_ADPCM = 1,
        FORMAT_MP3 = 2,
        FORMAT_UNCOMPRESSED = 3,
        FORMAT_NATIVE16 = 7,
    };

    virtual ~SoundHandler() = default;
    virtual int createSound(const void* data, int dataSize, int sampleCount, int format, int sampleRate,
                            bool stereo) = 0;
    virtual int loadSound(const char* path) = 0;
    virtual void appendSound(int soundId, const void* data, int dataSize) = 0;
    virtual void playSound(int soundId, int loopCount) = 0;
    virtual void setVolume(int soundId, int volume) = 0;
    virtual void stopSound(int soundId) = 0;
    virtual void stopAllSounds() = 0;
    virtual void deleteSound(int soundId) = 0;
    // 1 when the handler can play.
    virtual int isOpen() = 0;
    virtual int getPosition(int soundId) = 0;
};

// The process-wide slot, empty at start; the player never fills it itself.
void setSoundHandler(SoundHandler* handler);
// The registered handler while it is open, else null.
SoundHandler* getSoundHandler();

} // namespace plume
