#pragma once

namespace plume {

class BitmapCharacter;
class MovieDefinitionSub;
class Stream;
class String;

// DefineBits, DefineBitsJPEG2 and DefineBitsJPEG3: JPEG data is not decoded; a 1 x 1 placeholder.
void jpegPlaceholderLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// DefineBitsLossless and DefineBitsLossless2.
void losslessBitmapLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// The player's tag 200: pixel data prepared for the render handler.
void bitmapDataLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);

// Lets the host supply the texture of a bitmap by name.
void replaceBitmapTexture(const String& name, BitmapCharacter* bitmap);

} // namespace plume
