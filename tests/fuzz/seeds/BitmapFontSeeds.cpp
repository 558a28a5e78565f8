// Seeds of the bitmap font reader: fonts with literal and repeat packets and an empty record, both ways
// of reading, and their cut copies; a font whose spacing overflows the advance.
#include "SeedFolders.h"

#include "support/FntWriter.h"

namespace fuzzseeds {

void writeBitmapFontSeeds(const SeedFolders& folders) {
    testsupport::FntFont font;
    font.cellWidth = 5;
    font.cellHeight = 3;
    font.baseline = 2;
    font.spacing = 1;
    font.firstCode = 'a';
    for (int i = 0; i < 3; ++i) {
        testsupport::FntGlyph glyph;
        glyph.left = uint16_t(i);
        glyph.right = 4;
        if (i != 1)
            for (uint32_t p = 0; p < 15; ++p)
                glyph.pixels.push_back(p < 6 ? 0xFF0000FF : 0x01020300 + p);
        font.glyphs.push_back(glyph);
    }
    const std::string bytes = testsupport::writeFnt(font);
    for (char preload : {'\0', '\1'}) {
        const std::string input = std::string(1, preload) + bytes;
        const std::string name = preload ? "preloaded" : "on-disk";
        folders.seed("bitmap_font", name + ".fnt", input);
        for (size_t cut = 1; cut < input.size(); cut += 7)
            folders.regression("bitmap_font", name + "-cut-" + std::to_string(cut) + ".fnt",
                               input.substr(0, cut));
    }
    std::string huge = std::string(1, '\1') + bytes;
    huge[1 + 12] = char(0x7F); // a glyph count far past the file
    folders.regression("bitmap_font", "huge-count.fnt", huge);
    font.spacing = 0x7FFFFFFF; // an advance far past the int range
    folders.regression("bitmap_font", "huge-spacing.fnt", std::string(1, '\1') + testsupport::writeFnt(font));
}

} // namespace fuzzseeds
