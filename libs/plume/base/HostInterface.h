#pragma once

#include "plume/base/String.h"

#include <cstdint>

namespace twf {
class IOStream;
}
namespace lumora {
namespace video {
class ITexture;
}
} // namespace lumora

namespace plume {

// The host's callbacks to the player.
class HostInterface {
public:
    // An image's size: on entry the size the player knows, on return the size to show it at and the pixel
    // size of the texture handed out.
    struct Size {
        int32_t width = 0;
        int32_t height = 0;
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
    };

    enum LogType { LOG_MESSAGE = 0, LOG_ERROR = 1 };

    struct FontRequest {
        String name;
        bool bold = false;
        bool italic = false;
    };
    // The file to open for a font; `flag` is set before the call and the host may clear it.
    struct FontFile {
        String path;
        bool flag = true;
    };

    virtual ~HostInterface() = default;
    // Whether the font is available, with its file.
    virtual bool getFontFile(const FontRequest& request, FontFile* file) = 0;
    // A new stream owned by the caller, opened for reading, or null.
    virtual twf::IOStream* openFile(const char* path, const char* mode) = 0;
    // One log line of the player.
    virtual void log(int type, const char* text) = 0;
    // The host's texture for an image name, with a reference for the caller; null when it has none.
    virtual lumora::video::ITexture* findTexture(const char* name, Size* size) = 0;
    // The ActionScript 3 loader's image; null lets the engine's texture manager load the name itself.
    virtual lumora::video::ITexture* getTexture(const char* name, Size* size) { return nullptr; }
};

// The host the player reports to and reads files through; null before one is installed.
void setHostInterface(HostInterface* host);
HostInterface* getHostInterface();

} // namespace plume
