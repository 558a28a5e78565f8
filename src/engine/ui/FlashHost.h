#pragma once

#include "plume/base/HostInterface.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace io {
class IFileSystem;
}
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace lumora

namespace plume {
class Character;
class CharacterHandle;
} // namespace plume

// The Flash player's host: the device font of the language, the textures movies ask for by name (with
// the fallback picture folders), kept alive until released, the files it opens, and the player's
// start and end.
class FlashHost : public plume::HostInterface {
public:
    // The glyph cache for a window: its size and the scale of the glyphs in it.
    struct GlyphCache {
        int32_t width;
        int32_t height;
        float scale;
    };
    static GlyphCache GlyphCacheForWindow(int32_t width, int32_t height);

    FlashHost();
    ~FlashHost() override;
    FlashHost(const FlashHost&) = delete;
    FlashHost& operator=(const FlashHost&) = delete;

    bool getFontFile(const FontRequest& request, FontFile* file) override;
    lumora::video::ITexture* findTexture(const char* name, Size* size) override;
    twf::IOStream* openFile(const char* path, const char* mode) override;
    void log(int type, const char* text) override;

    // Mounts the player's shaders and starts the player with a glyph cache for the window.
    bool InitFlashPlayer(lumora::io::IFileSystem* fileSystem, lumora::video::IVideoDriver* driver);
    // Drops every kept texture whose name contains the pattern.
    void ReleaseTextures(const char* pattern);
    void Shutdown();
    // Scales the picture a clip just loaded: 100 % for default pictures and those outside a "/swf/"
    // folder, the picture-set percentage otherwise.
    void FitLoadedImage(plume::Character* clip, const char* pattern);

    size_t GetKeptTextureCount() const { return keptTextures_.size(); }

private:
    std::vector<boost::intrusive_ptr<lumora::video::ITexture>> keptTextures_;
    boost::intrusive_ptr<lumora::video::IVideoDriver> driver_;
};

// Loads the picture in the holder's place and fits it through the game's Flash host; what now stands
// there, or null.
plume::Character* LoadFittedPicture(const plume::CharacterHandle& holder, const char* path);
