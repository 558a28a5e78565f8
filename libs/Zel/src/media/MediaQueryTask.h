#pragma once

#include "platform/music/DeviceMusic.h"

#include <pthread.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zel {

using MediaCollections = std::vector<std::string>;

// One music-library listing fetched on a thread of its own; at most one runs in the whole program.
struct MediaQueryTask {
    MediaCollections* result = nullptr; // the handler's slot, written under its mutex
    std::mutex* mutex = nullptr;
    platform::MusicQuery query = platform::kPlaylistsQuery;
    pthread_t thread{};
    bool joinable = false;
};

// 1 when a thread was started, 0 while another query runs or when no thread starts.
int32_t StartPlaylistsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex);
int32_t StartArtistsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex);
int32_t StartAlbumsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex);
int32_t StartSongsQuery(MediaQueryTask& task, MediaCollections* result, std::mutex* mutex);
// The running query's result is thrown away and its thread waited for.
void CancelMediaQuery(MediaQueryTask& task);
// A running query ends without storing its result (the handler resets, the library changed).
void DiscardMediaQueryResult();
bool IsMediaQueryRunning();
// Waits for the task's thread, when it has one.
void JoinMediaQuery(MediaQueryTask& task);

} // namespace zel
