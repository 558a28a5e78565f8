#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/video/IImageLoader.h"
#include "lumora/video/ITexture.h"
#include "twf/thread/SpinLock.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// The driver's registry of textures: each held under its own name and a 16-bit id, with the name of
// the file it came from. Images are read from files through its image loaders; textures are not loaded
// from files yet, so a texture request finds only the textures the manager holds.
class CTextureManager {
public:
    CTextureManager();

    // Takes the texture in under its name and answers its id; kNoIndex when the name is taken or no
    // id is left.
    uint16_t addTexture(const boost::intrusive_ptr<ITexture>& texture, const char* fileName);

    // The texture of that name (the file name when no name is given), or null.
    boost::intrusive_ptr<ITexture> getTexture(const char* fileName, const char* name = nullptr);

    // The file name recorded for the id, or null when the id is unknown or its file name is empty.
    // The text stays valid while the texture is held.
    const char* getTextureFileName(uint16_t id) const;

    uint32_t getTextureCount() const;

    // The image of the file through the first loader that recognises its content (the file is put back
    // where it was after each test), else the first that recognises its name; null when none does or
    // loading fails.
    boost::intrusive_ptr<CImage> createImageFromFile(io::IReadFile* file);
    void clear();

private:
    IImageLoader* findImageLoader(io::IReadFile& file) const;

    struct SEntry {
        boost::intrusive_ptr<ITexture> texture;
        std::string fileName;
    };

    mutable twf::SpinLock lock_;
    std::map<std::string, uint16_t> ids_;
    std::vector<SEntry> entries_;
    std::vector<boost::intrusive_ptr<IImageLoader>> loaders_;
};

} // namespace video
} // namespace lumora
