// A ".fnt" bitmap font: the first byte picks preloading, the rest is the file; every glyph it claims is
// decoded at two sizes.
#include "FuzzInput.h"

#include "plume/text/FntFontEntity.h"
#include "support/PlumeRecordingHost.h"

namespace {

volatile uint32_t sink; // keeps the answers asked for
constexpr uint32_t kMaxGlyphs = 256;
constexpr int kSizes[] = {12, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    testsupport::PlumeRecordingHost host;
    host.addFile("font.fnt", fuzzsupport::inputText(data + 1, size - 1));
    host.addFont("Face", "font.fnt", (data[0] & 1) != 0);
    plume::default_bitmap_glyph_provider provider(0, 0);
    plume::bitmap_font_entity* entity = provider.get_font_entity("Face", false, false);
    if (!entity) return 0;
    auto* font = static_cast<plume::fnt_font_entity*>(entity);
    // Unsigned, so that saturated advances wrap instead of overflowing.
    uint32_t sum = uint32_t(entity->getHeight());
    const uint32_t count = font->header().count < kMaxGlyphs ? font->header().count : kMaxGlyphs;
    for (uint32_t i = 0; i <= count; ++i)
        for (int textSize : kSizes) {
            plume::BitmapGlyphImage image;
            plume::BitmapGlyphMetrics metrics;
            if (!entity->get_char_image(&image, font->header().firstCode + i, textSize, &metrics)) continue;
            sum += uint32_t(metrics.advance) + image.pixels[image.pitch * image.height - 1];
        }
    sink = sum;
    return 0;
}
