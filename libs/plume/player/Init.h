#pragma once

namespace twf {
class IOStream;
}

namespace plume {

class PlayerContext;
struct InitializationParameters;

// Starts the library once: the host, the render handler, the built-in tables and the player context. A
// second call changes nothing; the first host stays.
void init(const InitializationParameters& params);
// Ends it; init may run again afterwards.
void shutdown();
PlayerContext* getPlayerContext();
// Forgets every glyph of the context's caches (null: the global context).
void flushGlyphCaches(PlayerContext* context = nullptr);
const char* getPlatformName();
// A stream the library allocated and opened for reading on the path, for hosts to hand out.
twf::IOStream* openFileStream(const char* path);

} // namespace plume
