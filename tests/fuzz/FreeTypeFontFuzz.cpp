// Device fonts loaded through FreeType: the first byte picks rendering into an atlas (with a glow and a
// blur) or into a bitmap of each glyph's own, the rest is the font file; the face's metrics are read
// and a few characters are rendered at two sizes.
#include "FuzzInput.h"

#include "plume/base/Rect.h"
#include "plume/base/String.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphTextureCache.h"
#include "support/PlumeNullRenderer.h"
#include "support/PlumeRecordingHost.h"

namespace {

volatile float sink; // keeps the answers asked for
constexpr int kAtlasSide = 128;
constexpr uint32_t kCodes[] = {'A', 'B', 'C', 'I', ' ', 0, 0x263A, 0x10FFFF};
constexpr int kSizes[] = {12, 60};
constexpr uint8_t kGlow = 2, kBlur = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    testsupport::PlumeRecordingHost host;
    const testsupport::PlumeNullRenderer renderer;
    host.addFile("font.ttf", fuzzsupport::inputText(data + 1, size - 1));
    host.addFont("Face", "font.ttf");
    const bool atlas = (data[0] & 1) != 0;
    plume::FreeTypeGlyphProvider provider(atlas ? kAtlasSide : 0, atlas ? kAtlasSide : 0, 1);
    plume::FaceMetrics metrics;
    if (!provider.getFaceMetrics("Face", false, false, &metrics)) return 0;
    float sum = metrics.unitsPerEm + metrics.ascender + metrics.descender;
    plume::face_entity* face = provider.getFaceEntity(plume::String("Face"), false, false);
    for (uint32_t code : kCodes)
        for (int textSize : kSizes) {
            plume::Rect bounds;
            float advance = 0;
            if (provider.getCharImage(code, "Face", false, false, textSize, &bounds, &advance))
                sum += advance;
            if (!atlas) continue;
            plume::GlyphEffect effect;
            effect.glow = (data[0] & 2) ? kGlow : 0;
            effect.blurX = effect.blurY = (data[0] & 4) ? kBlur : 0;
            provider.getGlyphCache()->getGlyphRect(code, face, textSize, effect, &bounds);
            sum += bounds.xMax;
        }
    sink = sum;
    return 0;
}
