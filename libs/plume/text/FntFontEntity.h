#pragma once

#include "plume/text/BitmapGlyphProvider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plume {

class File;

// A ".fnt" bitmap font: a header with one cell size for every glyph, then run-length glyph records.
// Read whole at once when preloaded, else record by record from the open file.
class fnt_font_entity : public bitmap_font_entity {
public:
    fnt_font_entity(bitmap_glyph_provider* owner, const String& path, bool preload);
    ~fnt_font_entity() override;

    int get_char_image(BitmapGlyphImage* image, uint32_t code, int size,
                       BitmapGlyphMetrics* metrics) override;

    // The header's numbers; all 0 for a file that could not be read.
    struct Header {
        uint32_t count = 0;
        int32_t cellWidth = 0;
        int32_t cellHeight = 0;
        int32_t baseline = 0;
        int32_t nominalSize = 0;
        int32_t spacing = 0;
        uint32_t firstCode = 0;
    };
    const Header& header() const { return header_; }

private:
    bool readHeader();
    bool readRecord(uint32_t index);
    bool decode();

    Header header_;
    int64_t fileLength_ = 0;
    std::vector<uint8_t> headerBytes_;
    std::vector<uint8_t> record_;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> preloaded_;
    std::unique_ptr<File> file_;
};

} // namespace plume
