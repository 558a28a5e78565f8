#pragma once
// Movies that once crashed or froze the player, for its tests and the fuzz targets' regression inputs.
#include "swf/SwfWriter.h"

#include <string>

namespace swf {

// A DefineShape of one fill of `edges` straight edges round a star, each edge crossing nearly every other.
Shape starFillShape(int edges);

// `count` sprites, each placing the next, the first placed on the movie's one frame.
std::string chainedSpritesMovie(int count);
// The star fill placed on the movie's one frame.
std::string starFillMovie(int edges);
// A DefineFont of `glyphs` glyphs that all start at one outline, whose new-styles record claims 65,535
// line styles with no byte left in the tag.
std::string fontClaimingStylesMovie(int glyphs);
// A sprite whose frame places the sprite itself at two depths, placed on the movie's one frame.
std::string selfPlacingSpriteMovie();
// A DefineSceneAndFrameLabelData tag claiming 100,000 bytes and 4,294,967,295 scenes, whose data ends
// after the count.
std::string scenesPastTheFileMovie();
// A button whose up state shows the button itself, placed on the movie's one frame.
std::string selfShowingButtonMovie();
// A movie whose one frame doubles the text "s" without end, in ActionScript 3 or 2.
std::string doublingTextMovie(bool as3);
// The ABC block of that movie: its entry script doubles the text of its global object.
std::string doublingTextAbc();

} // namespace swf
