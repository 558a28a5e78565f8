#pragma once

namespace plume {

// Fills built-in table 1 with the movie clip methods that need only a clip's frames, play state, depth
// and bounds.
void buildMovieClipMethods();

} // namespace plume
