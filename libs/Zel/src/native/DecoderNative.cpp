/*
 * Decodes interactive music and lets the caller go back a short way in the output. DecoderNative
 * parses the file once and hands the same tables to its cursors; a cursor drives a sub-decoder
 * with a playlist set of its own. Decode keeps two snapshots, older_ and newer_, with the bytes
 * produced since each, and Rewind restores one and skips forward to the wanted point. State
 * requests are queued under a mutex and Decode takes at most one per call, so the switch happens
 * on the decoding thread.
 */
#include "zel/native/DecoderNative.h"

#include "zel/native/ZelNativeSubDecoder.h"

#include <new>

namespace zel {
namespace {

constexpr int32_t kDecoderBitsPerSample = 16;
constexpr double kSaveMilliseconds = 600.0;
constexpr double kBytesPerSampleMillisecond = 500.0; // 2 bytes a sample, 1000 ms a second

} // namespace

const NativeTables* DecoderNative::Tables(StreamCursorInterface* streamCursor) {
    ZelMutexLock hold(parseMutex_);
    if (needsParsing_) {
        parsed_ = ParseNativeFile(streamCursor, tables_);
        // Cleared after a failure too, so a bad file is not parsed again and later cursors get
        // null tables.
        needsParsing_ = false;
    }
    return parsed_ ? &tables_ : nullptr;
}

DecoderCursorInterface* DecoderNative::CreateNewCursor(StreamCursorInterface* streamCursor) {
    return new DecoderNativeCursor(this, streamCursor, Tables(streamCursor));
}

DecoderNativeCursor::DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* streamCursor,
                                         const NativeTables* tables)
    : DecoderCursorInterface(decoder, streamCursor), tables_(tables) {
    if (!tables) return;
    try {
        playlists_.reset(new PlaylistSet(tables->playlists));
        sub_ = CreateNativeSubDecoder(streamCursor, tables, playlists_.get());
        older_ = new NativeDecoderState(tables->playlists);
        newer_ = new NativeDecoderState(tables->playlists);
    } catch (const std::bad_alloc&) {
        playlists_.reset();
    }
    // A cursor that fails here is left with a null sub_, which the other methods test: Decode then
    // returns 0 and HasData false.
    if (!playlists_ || !sub_ || !older_ || !newer_ || sub_->Channels() < 1) {
        delete sub_;
        sub_ = nullptr;
        return;
    }
    format.channels = sub_->Channels();
    format.sampleRate = sub_->SampleRate();
    format.bitsPerSample = kDecoderBitsPerSample;
    format.sampleCount = 0; // interactive music has no length
    // Bytes in 600 ms of output: 2 channels at 44100 Hz give 88200 * 600 / 500 = 105840.
    saveInterval_ = static_cast<int32_t>(static_cast<double>(format.channels) * format.sampleRate *
                                         kSaveMilliseconds / kBytesPerSampleMillisecond);
}

DecoderNativeCursor::~DecoderNativeCursor() {
    delete sub_;
    delete older_;
    delete newer_;
}

void DecoderNativeCursor::SetInteractiveMusicState(const char* name) {
    if (!tables_ || !name) return;
    ZelMutexLock hold(queueMutex_);
    const auto found = tables_->stateNames.find(ZelString(name));
    if (found == tables_->stateNames.end()) return;
    try {
        requests_.push_back(found->second);
    } catch (const std::bad_alloc&) {
        // The request is lost, as one for a state the file does not have.
    }
}

int32_t DecoderNativeCursor::Decode(void* buffer, int32_t bytes) {
    if (!sub_) return 0;
    // Snapshots are taken before decoding, so they stand at the start of a call. With an interval
    // of 105840 and calls of 4096 bytes, a call that finds sinceNewer_ at 102400 would reach
    // 106496, so it saves first.
    if (calls_ == 1 || sub_->TransitionPending() || sinceNewer_ + bytes > saveInterval_) {
        // The swap keeps the last snapshot as older_ and lets the save overwrite the one before
        // it.
        std::swap(older_, newer_);
        sub_->Save(*newer_);
        sinceOlder_ = sinceNewer_;
        sinceNewer_ = 0;
    }
    int32_t request = -1;
    {
        ZelMutexLock hold(queueMutex_);
        if (!requests_.empty()) {
            request = requests_.front();
            requests_.erase(requests_.begin());
        }
    }
    if (request >= 0) {
        // A ruled change, at once or pending: rewinding must not go back across it.
        if (sub_->SetState(request)) sinceStateChange_ = 0;
    } else if (calls_ == 0) {
        sub_->SetState(0);
    }
    const int32_t produced = sub_->Decode(buffer, bytes);
    // The first call's bytes are not counted, since calls_ == 1 takes a fresh snapshot at the
    // start of the second.
    if (calls_ >= 1) {
        sinceOlder_ += produced;
        sinceNewer_ += produced;
        sinceStateChange_ += produced;
    }
    ++calls_;
    return produced;
}

bool DecoderNativeCursor::HasData() {
    return sub_ && sub_->HasData();
}

void DecoderNativeCursor::Reset() {
    if (sub_) sub_->Reset();
    calls_ = sinceOlder_ = sinceNewer_ = sinceStateChange_ = 0;
    ZelMutexLock hold(queueMutex_);
    requests_.clear();
}

int32_t DecoderNativeCursor::GetRewindLimit() {
    if (sinceNewer_ >= sinceStateChange_) return 0;
    // With 9000 bytes since older_ and 3000 since newer_, a state change 5000 bytes back allows
    // 3000, and one 12000 bytes back allows 9000.
    return sinceOlder_ < sinceStateChange_ ? sinceOlder_ : sinceNewer_;
}

void DecoderNativeCursor::Rewind(int32_t bytes) {
    if (!sub_ || bytes < 0) return;
    // With counts of 9000 and 3000, going back 1000 restores newer_ and skips 2000, leaving 8000
    // and 2000. Going back 5000 restores older_ and skips 4000, leaving both at 4000. More than
    // 9000 does nothing.
    if (bytes <= sinceNewer_) {
        sub_->Restore(*newer_);
        const int32_t forward = sinceNewer_ - bytes;
        sub_->Skip(forward);
        sinceOlder_ = sinceOlder_ - sinceNewer_ + forward;
        sinceNewer_ = forward;
    } else if (bytes <= sinceOlder_) {
        sub_->Restore(*older_);
        // The newer state lies ahead of the restored one now; both stand at the older point.
        sub_->Save(*newer_);
        const int32_t forward = sinceOlder_ - bytes;
        sub_->Skip(forward);
        sinceOlder_ = sinceNewer_ = forward;
    }
}

DecoderInterface* CreateDecoderNative(const void*) {
    return new DecoderNative();
}

} // namespace zel
