#pragma once

#include <cstdint>

// Result codes of a conversion.
enum SoundConversionResult : int32_t {
    kConverted = 0,
    kSourceUnreadable = -2,
    kUnknownExtension = -3,
    kSourceRefused = -4,
    kUnusableFormat = -5,
    kWriteFailed = -6,
};

constexpr char kConversionTemporaryFile[] = "../tmp/snd.tmp";

// Converts a WAV, Ogg Vorbis or Musepack file (banks first, then the disk) into a 16-bit PCM WAV of
// its base name in the target folder, through the temporary file, which is renamed only when whole; a
// target already present is kept. A failed write marks the temporary file "NULL".
int32_t DecodeSoundToWav(const char* source, const char* targetFolder, int32_t pauseMs, int32_t chunkBytes,
                         const char* temporaryFile = kConversionTemporaryFile);
