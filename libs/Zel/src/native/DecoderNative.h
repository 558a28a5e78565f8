#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/core/ZelVector.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/native/NativeTables.h"

#include <memory>

namespace zel {

class ZelNativeSubDecoder;
struct NativeDecoderState;

// The engine's own interactive-music format: parsed once, from the first cursor's stream.
class DecoderNative : public DecoderInterface {
public:
    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetType() override { return kDecoderNative; }

    // Null when the file could not be parsed.
    const NativeTables* Tables(StreamCursorInterface* streamCursor);

private:
    NativeTables tables_;
    bool needsParsing_ = true;
    bool parsed_ = false;
    ZelMutex parseMutex_;
};

class DecoderNativeCursor : public DecoderCursorInterface {
public:
    DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* streamCursor,
                        const NativeTables* tables);
    ~DecoderNativeCursor() override;

    int32_t Decode(void* buffer, int32_t bytes) override;
    bool HasData() override;
    int32_t Seek(uint32_t) override { return 0; }
    void SetLoop(bool) override {}
    void Reset() override;
    int32_t GetRewindLimit() override;
    void Rewind(int32_t bytes) override;

    // Queues the named state; a name the file does not have changes nothing. Any thread.
    void SetInteractiveMusicState(const char* name);
    int32_t SaveInterval() const { return saveInterval_; }

private:
    const NativeTables* tables_;
    std::unique_ptr<PlaylistSet> playlists_;
    ZelNativeSubDecoder* sub_ = nullptr;
    NativeDecoderState* older_ = nullptr;
    NativeDecoderState* newer_ = nullptr;
    ZelMutex queueMutex_;
    ZelVector<int32_t> requests_; // oldest first
    int32_t calls_ = 0;
    int32_t sinceOlder_ = 0;
    int32_t sinceNewer_ = 0;
    int32_t saveInterval_ = 0;
    int32_t sinceStateChange_ = 0;
};

DecoderInterface* CreateDecoderNative(const void* params);

} // namespace zel
