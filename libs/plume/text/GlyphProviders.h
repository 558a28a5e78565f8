#pragma once

namespace plume {

class FreeTypeGlyphProvider;
class bitmap_glyph_provider;

// The device-glyph providers of the player context, which registers them while it lives: fonts ask the
// bitmap provider first, then the outline one.
struct GlyphProviders {
    bitmap_glyph_provider* bitmap = nullptr;
    FreeTypeGlyphProvider* outline = nullptr;
};

GlyphProviders& glyphProviders();

} // namespace plume
